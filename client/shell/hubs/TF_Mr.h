// The member consumption and car care hub page (F_Mr1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_Mr : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_Mr(QWidget *parent = nullptr);

    QFrame *RzPanel2 = nullptr;             // picture buttons
    QFrame *RzPanel3 = nullptr;             // links
    QToolButton *AdvShapeButton1 = nullptr; // 会员消费
    QToolButton *AdvShapeButton2 = nullptr; // 会员交费
    QToolButton *AdvShapeButton3 = nullptr; // 套餐设置
    QToolButton *AdvShapeButton4 = nullptr; // 会员管理
    QToolButton *AdvShapeButton5 = nullptr; // 积分管理
    QToolButton *AdvShapeButton6 = nullptr; // 综合统计
    QToolButton *AdvShapeButton7 = nullptr; // 消费统计
    hubs::HubLink *Label1 = nullptr;        // "参数设置"
    hubs::HubLink *Label2 = nullptr;        // "会员消费分析"
    hubs::HubLink *Label3 = nullptr;        // "会员交费统计"
    hubs::HubLink *Label4 = nullptr;        // "员工业绩统计"
    hubs::HubLink *Label5 = nullptr;        // "员工提成统计"
    hubs::HubLink *Label6 = nullptr;        // "意向会员查询"
    hubs::HubLink *Label7 = nullptr;        // "车辆预约查询"

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton5Click();
    void AdvShapeButton6Click();
    void AdvShapeButton7Click();
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
};
