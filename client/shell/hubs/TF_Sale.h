// The sales hub page (F_Sale1 of the main window): every control opens one screen after its
// rights test, or presses another control so that that control's rules apply.
#pragma once

#include "shell/hubs/hub_frame.h"

class QToolButton;

class TF_Sale : public hubs::HubFrame
{
    Q_OBJECT

public:
    explicit TF_Sale(QWidget *parent = nullptr);

    QFrame *RzPanel1 = nullptr;              // picture buttons
    QFrame *RzPanel2 = nullptr;              // links
    QToolButton *AdvShapeButton1 = nullptr;  // 配件销售
    QToolButton *AdvShapeButton2 = nullptr;  // 销售退货
    QToolButton *AdvShapeButton3 = nullptr;  // 销售查询
    QToolButton *AdvShapeButton4 = nullptr;  // 客户往来账务
    QToolButton *AdvShapeButton5 = nullptr;  // 销售换货
    QToolButton *AdvShapeButton11 = nullptr; // 销售订单
    QToolButton *AdvShapeButton12 = nullptr; // 库存查询
    QToolButton *AdvShapeButton8 = nullptr;  // 配件设置
    QToolButton *AdvShapeButton9 = nullptr;  // 客户设置
    hubs::HubLink *Label1 = nullptr;         // "商品销售跟踪分析"
    hubs::HubLink *Label2 = nullptr;         // "客户销售跟踪分析"
    hubs::HubLink *Label3 = nullptr;         // "会员销售跟踪分析"
    hubs::HubLink *Label4 = nullptr;         // "客户事件跟踪"
    hubs::HubLink *Label5 = nullptr;         // "客户销售能力分析"
    hubs::HubLink *Label6 = nullptr;         // "员工销售能力和提成"
    hubs::HubLink *Label7 = nullptr;         // "经营历程"
    hubs::HubLink *Label8 = nullptr;         // "滞销商品查询"
    hubs::HubLink *Label9 = nullptr;         // "销售日报"
    hubs::HubLink *Label10 = nullptr;        // "销售月报"
    hubs::HubLink *Label11 = nullptr;        // "商品销售月分析"
    hubs::HubLink *Label12 = nullptr;        // "销售汇总报表"
    hubs::HubLink *Label13 = nullptr;        // "临时配件销售查询"
    hubs::HubLink *Label14 = nullptr;        // "临时保存记录"

public slots:
    void AdvShapeButton1Click();
    void AdvShapeButton2Click();
    void AdvShapeButton3Click();
    void AdvShapeButton4Click();
    void AdvShapeButton5Click();
    void AdvShapeButton11Click();
    void AdvShapeButton12Click();
    void AdvShapeButton8Click();
    void AdvShapeButton9Click();
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void Label8Click();
    void Label9Click();
    void Label10Click();
    void Label11Click();
    void Label12Click();
    void Label13Click();
    void Label14Click();
};
