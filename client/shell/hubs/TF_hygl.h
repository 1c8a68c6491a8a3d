// The members hub page (F_hygl1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_hygl : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_hygl(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;             // picture buttons
    QFrame *RzPanel2 = nullptr;             // links
    QToolButton *AdvShapeButton1 = nullptr; // 会员类型设置
    QToolButton *AdvShapeButton2 = nullptr; // 会员积分方案
    QToolButton *AdvShapeButton3 = nullptr; // 会员IC卡设置
    QToolButton *AdvShapeButton4 = nullptr; // 会员基本信息
    QToolButton *AdvShapeButton5 = nullptr; // 会员储值管理
    QToolButton *AdvShapeButton6 = nullptr; // 会员积分管理
    QToolButton *AdvShapeButton7 = nullptr; // 会员消费统计
    hubs::HubLink *Label8 = nullptr;        // "会员消费统计"
    hubs::HubLink *Label1 = nullptr;        // "会员储值统计"
    hubs::HubLink *Label2 = nullptr;        // "会员积分查询"
    hubs::HubLink *Label9 = nullptr;        // "会员销售跟踪分析"

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton5Click();
    void AdvShapeButton6Click();
    void Label8Click();
    void Label1Click();
    void Label2Click();
    void Label9Click();
};
