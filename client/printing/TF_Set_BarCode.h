// TF_Set_BarCode "条码打印": the part list with label counts, setting and clearing counts, and the
// label print through the chosen template of the BarCode folder. It runs as a tab screen: "退出" and
// Esc close its tab.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace grids {
class DataGrid;
}
namespace platform::report_engine {
class Report;
}

class TF_Set_BarCode : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Set_BarCode(QWidget *parent = nullptr);
    ~TF_Set_BarCode() override;

    // Shows a prepared label report; false and *error when it could not. The default is the
    // engine's modal preview; tests install their own.
    using LabelPreview = std::function<bool(const platform::report_engine::Report &, QString *error)>;
    static void setLabelPreview(LabelPreview preview);

    QToolButton *SpeedButton1 = nullptr; // "条码设置"
    QToolButton *SpeedButton3 = nullptr; // "打印条码"
    QToolButton *SpeedButton5 = nullptr; // "退出"
    QLineEdit *AdvEdit2 = nullptr;       // "配件编码或名称："
    QLineEdit *AdvEditBtn2 = nullptr;    // "配件类型：" with the button ">"
    QPushButton *BitBtn5 = nullptr;      // "查询"
    QPushButton *BitBtn6 = nullptr;      // "设置数量"
    QPushButton *BitBtn7 = nullptr;      // "清除数量"
    QCheckBox *CheckBox1 = nullptr;      // "只显示有数量的记录"
    QMenu *PopupMenu2 = nullptr;
    QAction *N9 = nullptr;  // "清除当前打印数量"
    QAction *N10 = nullptr; // "清除所有打印数量"
    QMenu *PopupMenu3 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QFrame *Panel2 = nullptr;
    QTreeWidget *RzTreeView1 = nullptr;
    QToolButton *SpeedButton4 = nullptr; // "确定"
    QToolButton *SpeedButton2 = nullptr; // "取消"

    ClientDataSet CDS_Tm;

    void BitBtn5Click();                         // query
    void BitBtn6Click();                         // set the count of the current part
    void N9Click();                              // clear the current part's count
    void N10Click();                             // clear every count
    void SpeedButton1Click();                    // label settings
    void SpeedButton3Click();                    // print
    void AdvEditBtn2Click();                     // show the category panel
    void SpeedButton4Click();                    // take the category
    void FormKeyDown(QKeyEvent *event) override; // Esc closes the screen

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QString m_categoryCodes;                                   // quoted codes of the chosen category and those below it
    std::unique_ptr<platform::report_engine::Report> m_report; // the label report
};
