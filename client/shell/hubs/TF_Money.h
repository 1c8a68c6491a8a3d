// The money hub page (F_Money1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_Money : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_Money(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;             // picture buttons
    QToolButton *AdvShapeButton1 = nullptr; // 费用支出
    QToolButton *AdvShapeButton2 = nullptr; // 其他收入
    QToolButton *AdvShapeButton3 = nullptr; // 现金银行
    QToolButton *AdvShapeButton4 = nullptr; // 经营情况表

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
};
