// "添加套餐包含服务项目或产品": picks one service item or one product for a package line, with its
// count, package unit price, total and remark. It only collects the values: the caller writes the
// line with U_Public::Add_Package or U_Public::Modify_Package after OK.
#pragma once

#include "member_money/package_lines.h"

#include <QDialog>

class ClientDataSet;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TFtcfwAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TFtcfwAdd(QWidget *parent = nullptr);

    // 0 service, 1 product.
    int activePage() const;
    // What the page of that kind holds; a service's list price is the unit-price label as shown.
    member_money::PackageLineValues lineValues(int page) const;
    // Opens the dialog on an existing line of `kind`: the other page and the search of this one
    // hidden, the line's values shown.
    void presetLine(const QString &caption, member_money::PackageLineKind kind,
                    const member_money::PackageLineValues &line);

    QTabWidget *PageControl1 = nullptr;
    // service page
    QLineEdit *Edit1 = nullptr;           // search text
    QPushButton *SpeedButton1 = nullptr;  // 查询服务项目
    QLabel *Labelbh = nullptr;            // the chosen service item
    QLabel *Label8 = nullptr;             // its name
    QLabel *Label12 = nullptr;            // its unit price as text
    QLineEdit *dxCurrencyEdit1 = nullptr; // times
    QLineEdit *dxCurrencyEdit2 = nullptr; // package unit price
    QLineEdit *AdvEdit1 = nullptr;        // total
    QLineEdit *Edit2 = nullptr;           // remark
    // product page
    QLineEdit *AdvEdit2 = nullptr;       // search text
    QPushButton *SpeedButton2 = nullptr; // 查询产品
    QString Labelcpbh;                   // the chosen product
    QLabel *Label20 = nullptr;           // the chosen product shown
    QLabel *Label14 = nullptr;           // its name
    QLabel *Label16 = nullptr;           // its category
    QLabel *Label19 = nullptr;           // its unit price as text
    QLineEdit *AdvEdit3 = nullptr;       // quantity
    QLineEdit *AdvEdit4 = nullptr;       // list unit price, read-only
    QLineEdit *AdvEdit5 = nullptr;       // package unit price
    QLineEdit *AdvEdit7 = nullptr;       // total
    QLineEdit *AdvEdit6 = nullptr;       // remark
    // the pickers over the pages
    QFrame *Panel1 = nullptr; // service items
    ClientDataSet *CDS_Fw = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QFrame *Panel2 = nullptr; // products
    ClientDataSet *CDS_Cp = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 退出

    void Edit1KeyEnter();
    void AdvEdit2KeyEnter();
    void openServicePicker();
    void openProductPicker();
    void chooseService();
    void chooseProduct();
    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct TotalFields
    {
        QLineEdit *count;
        QLineEdit *price;
        QLineEdit *total;
    };
    void followTotals(const TotalFields &f);
    void search(QLineEdit *field, ClientDataSet *rows, const QString &sql, QFrame *picker, void (TFtcfwAdd::*choose)());
    void showPicker(QFrame *picker, QLineEdit *searchField);
    void placePicker(QFrame *picker, QLineEdit *searchField);
};

namespace member_money {

// "添加": the dialog for a new line, appended to `lines` after OK. True when a line was added.
bool addLineThroughDialog(QWidget *parent, ClientDataSet &lines);
// "修改": the dialog on the current line (captioned by its kind), changed after OK. True when it was
// changed; false without a current line or without OK.
bool modifyLineThroughDialog(QWidget *parent, ClientDataSet &lines, const QString &serviceCaption,
                             const QString &productCaption);

} // namespace member_money
