// The purchasing hub page (F_Purchase1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_Purchase : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_Purchase(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;              // picture buttons
    QFrame *RzPanel2 = nullptr;              // links
    QToolButton *AdvShapeButton1 = nullptr;  // 配件进货
    QToolButton *AdvShapeButton2 = nullptr;  // 采购退货
    QToolButton *AdvShapeButton3 = nullptr;  // 采购查询
    QToolButton *AdvShapeButton4 = nullptr;  // 供货商往来账务
    QToolButton *AdvShapeButton9 = nullptr;  // 采购订单
    QToolButton *AdvShapeButton10 = nullptr; // 库存查询
    QToolButton *AdvShapeButton6 = nullptr;  // 配件设置
    QToolButton *AdvShapeButton7 = nullptr;  // 供货商设置
    QToolButton *AdvShapeButton8 = nullptr;  // 员工设置
    hubs::HubLink *Label1 = nullptr;         // "采购汇总报表"
    hubs::HubLink *Label2 = nullptr;         // "供货商配件销售查询"
    hubs::HubLink *Label3 = nullptr;         // "采购或退货查询"
    hubs::HubLink *Label4 = nullptr;         // "供货商往来账务"
    hubs::HubLink *Label5 = nullptr;         // "供货商事件跟踪"
    hubs::HubLink *Label6 = nullptr;         // "商品进价分析"
    hubs::HubLink *Label7 = nullptr;         // "商品进货月分析"
    hubs::HubLink *Label8 = nullptr;         // "经营历程"
    hubs::HubLink *Label9 = nullptr;         // "临时保存记录"

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton9Click();
    void AdvShapeButton10Click();
    void AdvShapeButton6Click();
    void AdvShapeButton7Click();
    void AdvShapeButton8Click();
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void Label8Click();
    void Label9Click();
};
