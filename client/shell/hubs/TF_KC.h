// The inventory hub page (F_KC1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_KC : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_KC(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;             // picture buttons
    QFrame *RzPanel2 = nullptr;             // links
    QToolButton *AdvShapeButton1 = nullptr; // 库存调拨
    QToolButton *AdvShapeButton2 = nullptr; // 商品报损
    QToolButton *AdvShapeButton3 = nullptr; // 商品报溢
    QToolButton *AdvShapeButton4 = nullptr; // 库存盘点
    QToolButton *AdvShapeButton7 = nullptr; // 库存查询
    hubs::HubLink *Label1 = nullptr;        // "库存调拨查询"
    hubs::HubLink *Label2 = nullptr;        // "报损报溢查询"
    hubs::HubLink *Label8 = nullptr;        // "库存报警"
    hubs::HubLink *Label5 = nullptr;        // "库存分布情况"
    hubs::HubLink *Label6 = nullptr;        // "进销存变动情况"
    hubs::HubLink *Label7 = nullptr;        // "库存综合查询"
    hubs::HubLink *Label3 = nullptr;        // "商品移库"

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton7Click();
    void AdvShapeButton8Click();
    void AdvShapeButton9Click();
    void AdvShapeButton10Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void Label3Click();
};
