// The points-scheme panel: how members earn points (per amount, by member type, by part category),
// multiple points on dates or weekdays, the customers' points rate, and clearing every member's
// points or consumption totals. Shown by "积分方案设置" and on the members screen's page, which
// differ in a few details (Host).
#pragma once

#include <QWidget>
#include <array>
#include <client_dataset.h>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}

namespace members {

class PointsSchemePanel : public QWidget
{
    Q_OBJECT

public:
    enum class Host { SchemeScreen, MembersScreen };
    // `types` is the member-type list the panel shows and edits: its own on the scheme screen, the
    // types page's on the members screen.
    PointsSchemePanel(Host host, ClientDataSet &types, QWidget *parent = nullptr);

    // Reads the scheme, the customers' rate and the category tree (the type list is the host's).
    void load();

    // 积分设置
    QRadioButton *RadioButton1 = nullptr; // 每消费
    QLineEdit *AdvEdit1 = nullptr;        // jf_je
    QLineEdit *AdvEdit2 = nullptr;        // jf_jf
    QRadioButton *RadioButton2 = nullptr; // 根据会员类型积分
    grids::DataGrid *DBGridEh1 = nullptr; // the member types
    QRadioButton *RadioButton3 = nullptr; // 根据商品类别积分
    QTreeWidget *RzTreeView1 = nullptr;   // the part categories with their rate
    QCheckBox *CheckBox1 = nullptr;       // 特价商品不参与积分 (not shown)
    QLabel *Label_Note = nullptr;         // the members screen's note
    QPushButton *Button1 = nullptr;       // 保存
    // multiple points
    QCheckBox *CheckBox2 = nullptr;       // 启用双倍积分
    QRadioButton *RadioButton4 = nullptr; // 指定日期
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QRadioButton *RadioButton5 = nullptr;    // 指定星期
    std::array<QCheckBox *, 7> Weekday = {}; // Sunday first; shown Monday to Saturday, then Sunday
    QCheckBox *CheckBox3 = nullptr;          // 会员生日当天成倍积分
    QSpinBox *SpinEdit1 = nullptr;           // the multiplier
    QPushButton *Button2 = nullptr;          // 保存
    // 会员积分消费 (not shown)
    QGroupBox *GroupBox_Xf = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QPushButton *Button3 = nullptr;
    // 客户积分设置
    QLineEdit *AdvEdit4 = nullptr; // amount
    QLineEdit *AdvEdit5 = nullptr; // points
    QPushButton *Button4 = nullptr;
    // 清除会员信息
    QCheckBox *CheckBox5 = nullptr; // 清除会员积分
    QCheckBox *CheckBox6 = nullptr; // 清除会员消费金额
    QPushButton *Button5 = nullptr; // 清除
    QPushButton *Button6 = nullptr; // 特殊商品积分设置 (not shown)
    QPushButton *Button7 = nullptr; // 退出

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void TypeDoubleClick();
    void CategoryDoubleClick(QTreeWidgetItem *node);
    void Button6Click();

signals:
    void closeRequested();
    // A type was changed here; the members screen reloads its own type list.
    void typesChanged();

private:
    QGroupBox *earningGroup();
    QGroupBox *doublingGroup();
    QGroupBox *redemptionGroup();
    QGroupBox *customerGroup();
    QGroupBox *clearingGroup();
    void chooseMode(int mode);
    bool save(const DataPacket &rows);

    Host m_host;
    ClientDataSet &m_types;
};

} // namespace members
