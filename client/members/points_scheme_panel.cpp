/*
 * Builds the points settings panel, fills it from the database and saves it group by group. The
 * constructor only makes the controls; load then reads the scheme row, the customer rate kept in
 * U_Public and the category tree. A save button collects the controls of its own group into a
 * packet for save, so edits in the other groups stay on screen unsent. Member types and categories
 * are changed through dialogs on a double click, apart from the save buttons. The host decides on
 * details such as which fields are disabled and whether a right is asked.
 */
#include "members/points_scheme_panel.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "members/TF_member_hylx.h"
#include "members/TF_splxjf.h"
#include "members/TF_tssp.h"
#include "members/points_scheme.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace members {

namespace {

constexpr int maxMultiplier = 100;
// The points-scheme right (group 8).
constexpr int membersGroup = 8;
constexpr int schemeRight = 2;
// Display, parsing and saving share this format, so a change touches the stored dates too. MM is
// the month; mm would be minutes.
const QString dayFormat = u"yyyy-MM-dd"_s;

// The validator limits typing only: text put in by setText is not checked, and a field can be left
// empty, so readers must cope with that. The C locale makes the point the decimal separator
// whatever the system uses.
QLineEdit *numberEdit(QWidget *parent, const QString &name, bool whole)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(90);
    if (whole) {
        e->setValidator(new QIntValidator(0, 99999999, e));
    } else {
        auto *v = new QDoubleValidator(0, 1e9, 4, e);
        v->setLocale(QLocale::c());
        e->setValidator(v);
    }
    return e;
}

template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton *saveButton(QWidget *parent, const QString &name)
{
    return named(new QPushButton(u"保存"_s, parent), name);
}

// Empty or unreadable text gives a default Currency instead of stopping the save.
Currency typed(const QLineEdit *edit)
{
    return Currency::parse(edit->text().trimmed()).value_or(Currency());
}

// Only the first ten characters count, so "2024-03-05 00:00:00" reads as 2024-03-05; empty or
// invalid text gives the fallback.
QDate dayOr(const QString &text, QDate fallback)
{
    const QDate d = QDate::fromString(text.left(10), dayFormat);
    return d.isValid() ? d : fallback;
}

} // namespace

// Holds types by reference and hands its address to the grid, so the dataset must outlive the
// panel. No data is read here: the caller has to call load afterwards.
PointsSchemePanel::PointsSchemePanel(Host host, ClientDataSet &types, QWidget *parent)
    : QWidget(parent), m_host(host), m_types(types)
{
    setObjectName(u"PointsSchemePanel"_s);
    auto *left = new QVBoxLayout;
    left->addWidget(earningGroup(), 1);
    auto *right = new QVBoxLayout;
    right->addWidget(doublingGroup());
    right->addWidget(redemptionGroup());
    right->addWidget(customerGroup());
    right->addWidget(clearingGroup());
    Button6 = named(new QPushButton(u"特殊商品积分设置"_s, this), u"Button6"_s);
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    Button6->hide();
    Button7 = named(new QPushButton(u"退出"_s, this), u"Button7"_s);
    connect(Button7, &QPushButton::clicked, this, &PointsSchemePanel::closeRequested);
    auto *exitRow = new QHBoxLayout;
    exitRow->addWidget(Button6);
    exitRow->addStretch(1);
    exitRow->addWidget(Button7);
    right->addLayout(exitRow);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
}

QGroupBox *PointsSchemePanel::earningGroup()
{
    auto *box = new QGroupBox(u"积分设置"_s, this);
    // The three mode radios exclude each other because they share this box as parent; the pair in
    // the doubling group has its own box and stays independent.
    RadioButton1 = named(new QRadioButton(u"每消费"_s, box), u"RadioButton1"_s);
    AdvEdit1 = numberEdit(box, u"AdvEdit1"_s, false);
    AdvEdit2 = numberEdit(box, u"AdvEdit2"_s, false);
    RadioButton2 = named(new QRadioButton(u"根据会员类型积分(双击修改积分规则)"_s, box), u"RadioButton2"_s);
    DBGridEh1 = kit::grid(
        box, u"DBGridEh1"_s, &m_types,
        {kit::textColumn(u"M_T_Name"_s, u"会员类型名称"_s, 140), kit::textColumn(u"M_T_Jf"_s, u"多少元积一分"_s, 100)},
        2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { TypeDoubleClick(); });
    RadioButton3 = named(new QRadioButton(u"根据商品类别积分(双击修改积分规则)"_s, box), u"RadioButton3"_s);
    RzTreeView1 = named(new QTreeWidget(box), u"RzTreeView1"_s);
    RzTreeView1->setColumnCount(2);
    RzTreeView1->setHeaderLabels({u"商品类别"_s, u"多少元积一分"_s});
    RzTreeView1->setColumnWidth(0, 200);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *node) { CategoryDoubleClick(node); });
    CheckBox1 = named(new QCheckBox(u"特价商品不参与积分"_s, box), u"CheckBox1"_s);
    // Hidden but still in use: load puts the stored jf_tjsp into it and Button1Click sends it
    // back, so saving keeps the value. Removing the box would lose that.
    CheckBox1->hide();
    Label_Note = named(new QLabel(u"即是特价商品又是特殊商品的商品也不参与积分。"_s, box), u"Label_Note"_s);
    Label_Note->setVisible(m_host == Host::MembersScreen);
    Button1 = saveButton(box, u"Button1"_s);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    for (QRadioButton *radio : {RadioButton1, RadioButton2, RadioButton3}) {
        // clicked comes from the user only, not from setChecked, which is why load calls
        // chooseMode itself.
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            chooseMode(radio == RadioButton1 ? 0 : radio == RadioButton2 ? 1 : 2);
        });
    }

    auto *perAmount = new QHBoxLayout;
    perAmount->addWidget(RadioButton1);
    perAmount->addWidget(AdvEdit1);
    perAmount->addWidget(new QLabel(u"元积"_s, box));
    perAmount->addWidget(AdvEdit2);
    perAmount->addWidget(new QLabel(u"分"_s, box));
    perAmount->addStretch(1);
    auto *lists = new QHBoxLayout;
    auto *typeSide = new QVBoxLayout;
    typeSide->addWidget(RadioButton2);
    typeSide->addWidget(DBGridEh1, 1);
    auto *classSide = new QVBoxLayout;
    classSide->addWidget(RadioButton3);
    classSide->addWidget(RzTreeView1, 1);
    lists->addLayout(typeSide, 1);
    lists->addLayout(classSide, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label_Note);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(perAmount);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    return box;
}

QGroupBox *PointsSchemePanel::doublingGroup()
{
    auto *box = new QGroupBox(this); // the multiple points
    CheckBox2 = named(new QCheckBox(u"启用双倍积分"_s, box), u"CheckBox2"_s);
    RadioButton4 = named(new QRadioButton(u"指定日期"_s, box), u"RadioButton4"_s);
    // Gives the pair a choice from the start, as load leaves both radios alone while doubling is
    // off.
    RadioButton4->setChecked(true);
    DateTimePicker1 = named(new QDateEdit(QDate::currentDate(), box), u"DateTimePicker1"_s);
    DateTimePicker2 = named(new QDateEdit(QDate::currentDate(), box), u"DateTimePicker2"_s);
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(dayFormat);
        d->setCalendarPopup(true);
    }
    RadioButton5 = named(new QRadioButton(u"指定星期"_s, box), u"RadioButton5"_s);
    const QString dayNames[] = {u"星期日"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                                u"星期四"_s, u"星期五"_s, u"星期六"_s};
    // The index is the day number with Sunday as 0, the order of the stored weekday list; load and
    // Button2Click rely on it.
    for (int d = 0; d < 7; ++d) {
        Weekday[d] = named(new QCheckBox(dayNames[d], box), u"CheckBox_Week%1"_s.arg(d));
    }
    CheckBox3 = named(new QCheckBox(u"会员生日当天成倍积分"_s, box), u"CheckBox3"_s);
    SpinEdit1 = named(new QSpinBox(box), u"SpinEdit1"_s);
    SpinEdit1->setRange(1, maxMultiplier);
    SpinEdit1->setValue(2);
    Button2 = saveButton(box, u"Button2"_s);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    auto *layout = new QGridLayout(box);
    layout->addWidget(CheckBox2, 0, 0, 1, 4);
    layout->addWidget(RadioButton4, 1, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(u"至"_s, box));
    dates->addWidget(DateTimePicker2);
    dates->addStretch(1);
    layout->addLayout(dates, 1, 1, 1, 3);
    layout->addWidget(RadioButton5, 2, 0);
    auto *days = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        const int d = (i + 1) % 7; // Monday first on screen, Sunday last
        // Four boxes to a line: i = 0 puts Weekday[1] at 0,0, i = 3 puts Weekday[4] at 0,3 and i =
        // 6 puts Weekday[0] at 1,2.
        days->addWidget(Weekday[d], i / 4, i % 4);
    }
    layout->addLayout(days, 2, 1, 1, 3);
    layout->addWidget(CheckBox3, 3, 0, 1, 4);
    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(u"满足以上条件的会员积"_s, box));
    times->addWidget(SpinEdit1);
    times->addWidget(new QLabel(u"倍积分"_s, box));
    times->addStretch(1);
    times->addWidget(Button2);
    layout->addLayout(times, 4, 0, 1, 4);
    return box;
}

QGroupBox *PointsSchemePanel::redemptionGroup()
{
    GroupBox_Xf = named(new QGroupBox(u"会员积分消费"_s, this), u"GroupBox_Xf"_s);
    CheckBox4 = named(new QCheckBox(u"启用POS端会员使用积分消费"_s, GroupBox_Xf), u"CheckBox4"_s);
    AdvEdit3 = numberEdit(GroupBox_Xf, u"AdvEdit3"_s, true);
    // Has to match the unticked box by hand: toggled comes only on a change, so loading a rate of
    // 0 into a new panel emits nothing.
    AdvEdit3->setEnabled(false);
    connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) {
        AdvEdit3->setEnabled(on);
        if (on) {
            AdvEdit3->setFocus();
        }
    });
    Button3 = saveButton(GroupBox_Xf, u"Button3"_s);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // With a validator set, Qt emits returnPressed only for acceptable text, so Enter in an empty
    // field does not save.
    if (m_host == Host::MembersScreen) {
        connect(AdvEdit3, &QLineEdit::returnPressed, this, [this] { Button3Click(); });
    }
    auto *layout = new QHBoxLayout(GroupBox_Xf);
    layout->addWidget(CheckBox4);
    layout->addWidget(AdvEdit3);
    layout->addWidget(new QLabel(u"积分抵一元"_s, GroupBox_Xf));
    layout->addStretch(1);
    layout->addWidget(Button3);
    // An explicitly hidden group takes no room in the layout. Its controls exist all the same, and
    // load fills them.
    GroupBox_Xf->hide();
    return GroupBox_Xf;
}

QGroupBox *PointsSchemePanel::customerGroup()
{
    auto *box = new QGroupBox(u"客户积分设置"_s, this);
    AdvEdit4 = numberEdit(box, u"AdvEdit4"_s, true);
    AdvEdit5 = numberEdit(box, u"AdvEdit5"_s, true);
    Button4 = saveButton(box, u"Button4"_s);
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(new QLabel(u"客户消费 "_s, box));
    layout->addWidget(AdvEdit4);
    layout->addWidget(new QLabel(u"元积 "_s, box));
    layout->addWidget(AdvEdit5);
    layout->addWidget(new QLabel(u"分"_s, box));
    layout->addStretch(1);
    layout->addWidget(Button4);
    return box;
}

QGroupBox *PointsSchemePanel::clearingGroup()
{
    auto *box = new QGroupBox(u"清除会员信息"_s, this);
    CheckBox5 = named(new QCheckBox(u"清除会员积分"_s, box), u"CheckBox5"_s);
    CheckBox6 = named(new QCheckBox(u"清除会员消费金额"_s, box), u"CheckBox6"_s);
    Button5 = named(new QPushButton(u"清除"_s, box), u"Button5"_s);
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    auto *layout = new QGridLayout(box);
    layout->addWidget(new QLabel(u"该功能只能admin用户操作"_s, box), 0, 0, 1, 3);
    layout->addWidget(CheckBox5, 1, 0);
    layout->addWidget(CheckBox6, 1, 1);
    layout->addWidget(Button5, 1, 2);
    return box;
}

// Mode 0 opens the amount fields under either host, but the other modes close them only on the
// members screen. Closed or not, Button1Click sends their values whatever the mode.
void PointsSchemePanel::chooseMode(int mode)
{
    if (mode == 0) {
        AdvEdit1->setEnabled(true);
        AdvEdit2->setEnabled(true);
        AdvEdit1->setFocus();
    } else if (m_host == Host::MembersScreen) {
        AdvEdit1->setEnabled(false);
        AdvEdit2->setEnabled(false);
    }
}

// When the query fails or finds no row, the scheme controls keep what they show; the customer rate
// and the tree are filled in either case.
void PointsSchemePanel::load()
{
    ClientDataSet row;
    if (U_Public::Select_SQL(pointsSchemeSql(), row) && !row.IsEmpty()) {
        const PointsScheme s = pointsSchemeOf(row);
        QRadioButton *modes[] = {RadioButton1, RadioButton2, RadioButton3};
        // The index stays within the three buttons because pointsSchemeOf lets only 0 to 2
        // through; ByCategory, 2, ticks RadioButton3.
        modes[int(s.mode)]->setChecked(true);
        chooseMode(int(s.mode));
        AdvEdit1->setText(s.perAmount.toString(2));
        AdvEdit2->setText(s.points.toString(2));
        CheckBox2->setChecked(s.doubling != DoublePoints::Off);
        // Only the controls of the active kind are filled; the others keep what they show, which
        // for new date pickers is today.
        if (s.doubling == DoublePoints::OnDates) {
            RadioButton4->setChecked(true);
            DateTimePicker1->setDate(dayOr(s.from, QDate::currentDate()));
            DateTimePicker2->setDate(dayOr(s.to, QDate::currentDate()));
        } else if (s.doubling == DoublePoints::OnWeekdays) {
            RadioButton5->setChecked(true);
            for (int d = 0; d < 7; ++d) {
                // value gives false past the end of the list, so a short one leaves the remaining
                // days unticked.
                Weekday[d]->setChecked(s.weekdays.value(d));
            }
        }
        CheckBox3->setChecked(s.onBirthday);
        // The spin box clamps to its range: a stored 0 shows as 1 and 150 as 100, and the next
        // save sends the shown number.
        SpinEdit1->setValue(s.multiplier);
        // Ticking the box emits toggled, which enables AdvEdit3, so the field follows the stored
        // rate.
        CheckBox4->setChecked(s.pointsPerYuan != 0);
        AdvEdit3->setText(QString::number(s.pointsPerYuan));
        CheckBox1->setChecked(s.specialPriceExcluded);
    }
    // The fields take whole numbers, so the fraction is cut: a rate of 10.75 shows as 10.
    AdvEdit4->setText(QString::number(qint64(U_Public::Kh_jfje.toDouble())));
    AdvEdit5->setText(QString::number(qint64(U_Public::Kh_jfjf.toDouble())));
    U_Public::LoadTree_Hyjf(RzTreeView1);
}

// Shared by the four save buttons. True means the server call succeeded and the operator was told;
// Button4Click needs that result before it touches its cached rate.
bool PointsSchemePanel::save(const DataPacket &rows)
{
    const core::WaitCursor wait;
    const QString screen = QString::fromUtf16(pointsSchemeScreen);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Settings(U_Public::Client_Database, U_Public::Result_Str, screen, rows);
        })) {
        return false;
    }
    core::dialogs().inform(u"保存完成！"_s);
    return true;
}

void PointsSchemePanel::Button1Click()
{
    // Fields outside the earning group keep their defaults here, which does no harm because
    // earningPacket does not read them.
    PointsScheme s;
    s.mode = RadioButton2->isChecked()   ? EarningMode::ByMemberType
             : RadioButton3->isChecked() ? EarningMode::ByCategory
                                         : EarningMode::PerAmount;
    s.perAmount = typed(AdvEdit1);
    s.points = typed(AdvEdit2);
    s.specialPriceExcluded = CheckBox1->isChecked();
    save(earningPacket(s));
}

void PointsSchemePanel::Button2Click()
{
    PointsScheme s;
    // Unticked, the doubling stays Off by default; the dates and days below are collected all the
    // same.
    if (CheckBox2->isChecked()) {
        s.doubling = RadioButton5->isChecked() ? DoublePoints::OnWeekdays : DoublePoints::OnDates;
    }
    s.from = DateTimePicker1->date().toString(dayFormat);
    s.to = DateTimePicker2->date().toString(dayFormat);
    // The list starts empty and gets one entry per box, Sunday first, as the mask expects.
    for (const QCheckBox *day : Weekday) {
        s.weekdays << day->isChecked();
    }
    s.onBirthday = CheckBox3->isChecked();
    s.multiplier = SpinEdit1->value();
    save(doublingPacket(s));
}

void PointsSchemePanel::Button3Click()
{
    // An unticked box sends 0 whatever the field holds. Ticked, "100" sends 100, and an empty
    // field reads as 0, which also means off.
    save(redemptionPacket(CheckBox4->isChecked() ? AdvEdit3->text().trimmed().toLongLong() : 0));
}

void PointsSchemePanel::Button4Click()
{
    const Currency amount = typed(AdvEdit4);
    const Currency points = typed(AdvEdit5);
    // The cached rate changes only after a successful save, so load, which reads it instead of
    // asking the server, does not show a rate that was refused.
    if (save(customerRatePacket(amount, points))) {
        U_Public::Kh_jfje = amount;
        U_Public::Kh_jfjf = points;
    }
}

void PointsSchemePanel::Button5Click()
{
    // The name is compared before the question, so other users never get as far as confirming.
    if (U_Public::U_Name != u"admin"_s) {
        core::dialogs().inform(u"该功能只能admin用户操作！"_s);
        return;
    }
    if (!core::dialogs().ask(u"确定要执行该功能吗?"_s, u"系统提示"_s)) {
        return;
    }
    const bool points = CheckBox5->isChecked();
    const bool totals = CheckBox6->isChecked();
    // The host decides which prefix goes with this call; save and CategoryDoubleClick use the
    // standard one under both.
    const QString prefix = m_host == Host::SchemeScreen ? core::prefix::error : core::prefix::standard;
    const core::WaitCursor wait;
    if (core::callServer(prefix, [&](TServerMethods1Client &server) {
            return server.Delete_Hy_jf_je(U_Public::Client_Database, U_Public::Result_Str, points, totals);
        })) {
        core::dialogs().inform(u"清除完成！"_s);
    }
}

void PointsSchemePanel::Button6Click()
{
    // The scheme screen was opened under this right; the members screen asks it here.
    if (m_host == Host::MembersScreen && !core::checkRight(membersGroup, schemeRight)) {
        return;
    }
    TF_tssp window(this);
    core::dialogs().exec(window);
}

void PointsSchemePanel::TypeDoubleClick()
{
    // The dataset belongs to the owner of the panel, so the signal leaves it to that side to react
    // to a changed type.
    if (changeType(this, m_types)) {
        emit typesChanged();
    }
}

void PointsSchemePanel::CategoryDoubleClick(QTreeWidgetItem *node)
{
    TTree_NodeDate *data = SystemCell::nodeData(node);
    // A node without data has no category id to save under, so a double click on it does nothing.
    if (!data) {
        return;
    }
    const QString name = node->text(0);
    TF_splxjf dialog(this);
    dialog.showCategory(name, data->jf);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    const Currency rate = dialog.rate();
    const bool children = dialog.forChildren();
    const qint32 id = qint32(data->Auto_ID);
    // The server goes first: when the call fails the tree stays untouched and keeps showing the
    // earlier rate.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_PartClass_Jf(U_Public::Client_Database, U_Public::Result_Str, id, rate, children);
        })) {
        return;
    }
    // Brings a node in line with the new rate in three places: the data that prefills the next
    // dialog, the Caption and the second column. With splx "A" and a rate of 5 the Caption becomes
    // "A;5.00".
    const auto show = [&rate](QTreeWidgetItem *item) {
        if (TTree_NodeDate *d = SystemCell::nodeData(item)) {
            d->jf = rate;
            d->Caption = d->splx + u';' + rate.toString(2);
            item->setText(1, rate.toString(2));
        }
    };
    show(node);
    if (children) {
        // Goes one level down only; nodes below the direct children keep the rate they show.
        for (int i = 0; i < node->childCount(); ++i) {
            show(node->child(i));
        }
    }
}

} // namespace members
