// The settings hub page (F_Setup1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_Setup : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_Setup(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;              // picture buttons
    QToolButton *AdvShapeButton1 = nullptr;  // 配件设置
    QToolButton *AdvShapeButton3 = nullptr;  // 供货商设置
    QToolButton *AdvShapeButton4 = nullptr;  // 客户设置
    QToolButton *AdvShapeButton5 = nullptr;  // 仓库设置
    QToolButton *AdvShapeButton6 = nullptr;  // 员工设置
    QToolButton *AdvShapeButton7 = nullptr;  // 操作员设置
    QToolButton *AdvShapeButton8 = nullptr;  // 其他设置
    QToolButton *AdvShapeButton9 = nullptr;  // 服务项目
    QToolButton *AdvShapeButton10 = nullptr; // 期初建账
    QToolButton *AdvShapeButton11 = nullptr; // 条码打印
    QToolButton *AdvShapeButton12 = nullptr; // 参数设置
    QToolButton *AdvShapeButton13 = nullptr; // 数据备份
    QToolButton *AdvShapeButton14 = nullptr; // 数据恢复
    QToolButton *AdvShapeButton15 = nullptr; // 报表设计
    QToolButton *AdvShapeButton16 = nullptr; // 付款方式
    QToolButton *AdvShapeButton17 = nullptr; // 查看日志

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton5Click();
    void AdvShapeButton6Click();
    void AdvShapeButton7Click();
    void AdvShapeButton8Click();
    void AdvShapeButton9Click();
    void AdvShapeButton10Click();
    void AdvShapeButton11Click();
    void AdvShapeButton12Click();
    void AdvShapeButton13Click();
    void AdvShapeButton14Click();
    void AdvShapeButton15Click();
    void AdvShapeButton16Click();
    void AdvShapeButton17Click();
};
