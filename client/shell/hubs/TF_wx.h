// The repair workshop hub page (F_wx1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_wx : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_wx(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;                // picture buttons
    QToolButton *AdvShapeButton1 = nullptr;    // 估价单
    QToolButton *AdvShapeButton2 = nullptr;    // 快修单
    QToolButton *AdvShapeButton3 = nullptr;    // 维修查询
    QToolButton *AdvShapeButton4 = nullptr;    // 收款分析
    QToolButton *AdvShapeButton10 = nullptr;   // 派工单
    QToolButton *AdvShapeButton11 = nullptr;   // 维修领料
    QToolButton *AdvShapeButton12 = nullptr;   // 费用结算
    QToolButton *AdvShapeButton6 = nullptr;    // 估价单查询
    QToolButton *AdvShapeButton5 = nullptr;    // 派工单查询
    QToolButton *AdvShapeButton8 = nullptr;    // 领料单查询
    QToolButton *AdvShapeButton7 = nullptr;    // 积分管理
    QToolButton *AdvShapeButton_Jcd = nullptr; // 接车单

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton10Click();
    void AdvShapeButton11Click();
    void AdvShapeButton12Click();
    void AdvShapeButton6Click();
    void AdvShapeButton5Click();
    void AdvShapeButton8Click();
    void AdvShapeButton7Click();
    void AdvShapeButton_JcdClick();
};
