// "提醒查询": seven lists of people to call or message today or in the next days (debts due,
// customers without sales, vehicles to collect, maintenance, insurance and annual inspection,
// birthdays, membership expiry), each exported, printed, opened bill by bill where its rows are
// bills, and handed to the SMS centre as a list of numbers.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <functional>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

// One page of the window: its choices, its list and the field of its rows' phone numbers.
struct RemindPage
{
    QString caption;
    QString phoneField;
    QList<QRadioButton *> choices; // in the order shown
    QCheckBox *idle = nullptr;     // page 1: 显示超过 N 天未销售的客户
    QCheckBox *little = nullptr;   // page 1: 显示消费总额少于 X 元的客户
    QLineEdit *days = nullptr;     // N
    QLineEdit *later = nullptr;    // page 5: M; page 1: X
    QComboBox *kind = nullptr;     // page 4: 提醒类别
    QPushButton *query = nullptr;
    QPushButton *sms = nullptr;
    ClientDataSet *rows = nullptr;
    grids::DataGrid *grid = nullptr;
    QMenu *menu = nullptr;
};

class TF_Remind : public QDialog
{
    Q_OBJECT

public:
    // Today's date for every list; tests set a day of their own.
    static inline std::function<QDate()> clock = [] { return QDate::currentDate(); };

    explicit TF_Remind(QWidget *parent = nullptr);
    ~TF_Remind() override;

    QPushButton *Button1 = nullptr; // 导出
    QPushButton *Button2 = nullptr; // 打印
    QPushButton *Button3 = nullptr; // 退出
    QPushButton *Button4 = nullptr; // 查看单据
    QCheckBox *CheckBox1 = nullptr; // 系统启动时显示该窗口
    QTabWidget *PageControl1 = nullptr;
    RemindPage pages[7];

    enum Page { Khhk, Khxs, Khjc, Clby, Bxns, Srtx, Dqtx }; // Bxns: insurance and inspection, list CDS_Qt

    void Query(int page);
    void SendSms(int page);
    void ShowBill();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildPage(int page);
    void presetDays();
    int chosen(int page) const;
    int number(const QLineEdit *edit) const;
};
