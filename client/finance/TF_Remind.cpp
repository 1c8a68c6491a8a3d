/*
 * Builds a seven-tab reminder window from one table of page designs and fills a tab's grid by SQL.
 * buildPage stores a tab's controls, dataset and grid in its RemindPage; presetDays then writes
 * the starting day counts, so it must run after the tabs exist. Query reads the tab's controls,
 * picks the matching SQL builder and loads the dataset. SendSms and ShowBill work on the rows
 * already loaded. Tab index, index into pages and Page value are one number, and a radio button's
 * position doubles as the window passed to the SQL.
 */
#include "finance/TF_Remind.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/wait_cursor.h"
#include "finance/reminder_queries.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "messaging/messaging_entries.h"
#include "printing/U_Print.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pageCount = 7;
// Used twice: as the validator's upper limit while typing and as the clamp in number(), because
// text put in by setText passes no validator.
constexpr int maxDays = 9999; // a day count the edit accepts; longer windows make no sense

// What differs between the tabs as plain data, so that buildPage can be one routine. The texts are
// UTF-16 literals that buildPage turns into QString.
struct PageDesign
{
    const char16_t *caption;
    const char16_t *name; // the dataset's suffix: CDS_Khhk
    // Field that SendSms reads the number from, so it has to exist in the rows the page's SQL
    // returns.
    const char16_t *phone;
    QList<const char16_t *> choices; // a choice with "%N" holds the day edit, "%M" the second edit
    // Index into choices; not read for Khxs, whose choices are empty because it uses check boxes.
    int defaultChoice;
};

// The rows must stand in the order of TF_Remind::Page, since buildPage takes designs[index]. The
// order of the choices counts too: Query casts the position to DueWindow or BirthdayWindow, so
// moving a caption without changing those enums would run the SQL of another choice.
const PageDesign designs[pageCount] = {
    {u"客户还款提醒",
     u"Khhk",
     u"C_Tel",
     {u"显示当天还款客户", u"显示超期还款客户", u"显示所有还款客户", u"显示近%N天还款的客户"},
     0},
    {u"客户销售提醒", u"Khxs", u"C_Tel", {}, 0},
    {u"客户交车提醒",
     u"Khjc",
     u"Tel",
     {u"显示当天交车客户", u"显示超期交车客户", u"显示所有交车客户", u"显示近%N天交车的客户"},
     0},
    {u"车辆保养提醒",
     u"Clby",
     u"Tel",
     {u"显示当天保养提醒", u"显示超期保养车辆", u"显示所有保养车辆", u"显示近%N天保养的车辆"},
     3},
    {u"保险或年审到期提醒",
     u"Qt",
     u"C_Tel",
     {u"显示当天提醒", u"显示超期提醒", u"显示所有提醒", u"显示近%N天的提醒"},
     3},
    {u"生日提醒",
     u"Srtx",
     u"tel",
     {u"显示当天生日的会员或客户", u"显示近%N天过生日的会员或客户", u"显示%M天后过生日的会员或客户"},
     1},
    {u"会员到期提醒", u"Dqtx", u"M_Tel", {u"显示所有到期会员", u"显示近%N天到期的会员"}, 1},
};

QList<grids::GridColumn> columnsOf(int page)
{
    using namespace kit;
    // Khhk and Khjc share one column set and differ only in the date column, which is chosen by
    // page inside the list. Dqtx has no case of its own and takes the default branch.
    switch (page) {
    case TF_Remind::Khhk:
    case TF_Remind::Khjc:
        return {labelled(textColumn(u"id"_s, u"单据号"_s, 110)),
                counted(textColumn(u"Date_Time"_s, u"日期"_s, 145)),
                textColumn(u"C_Name"_s, u"客户名称"_s, 140),
                textColumn(u"CarNO"_s, u"车牌号码"_s, 80),
                textColumn(u"Linkman"_s, u"联系人"_s, 70),
                textColumn(u"Tel"_s, u"联系电话"_s, 100),
                textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
                moneyColumn(u"qk"_s, u"欠款金额"_s, 80),
                page == TF_Remind::Khhk ? dateColumn(u"HK_Date_Time"_s, u"还款日期"_s, 80)
                                        : textColumn(u"End_Date_Time"_s, u"交车日期"_s, 145),
                textColumn(u"bz"_s, u"备注"_s, 140)};
    case TF_Remind::Khxs:
        return {
            labelled(textColumn(u"C_ID"_s, u"客户编号"_s, 90)), counted(textColumn(u"C_Name"_s, u"客户名称"_s, 150)),
            textColumn(u"rq"_s, u"最后消费时间"_s, 130),        moneyColumn(u"zje"_s, u"消费总额"_s, 90),
            textColumn(u"C_Linkman"_s, u"联系人"_s, 70),        textColumn(u"C_Tel"_s, u"联系电话"_s, 100),
            textColumn(u"C_Address"_s, u"联系地址"_s, 150),     textColumn(u"C_BZ"_s, u"备注"_s, 120)};
    case TF_Remind::Clby:
        return {labelled(textColumn(u"Date_Time"_s, u"上次保养时间"_s, 145)),
                counted(textColumn(u"C_Name"_s, u"客户名称"_s, 140)),
                textColumn(u"CarNO"_s, u"车牌号码"_s, 80),
                textColumn(u"Linkman"_s, u"联系人"_s, 70),
                textColumn(u"Tel"_s, u"联系电话"_s, 100),
                textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
                textColumn(u"lcs"_s, u"里程数"_s, 70),
                dateColumn(u"next_by"_s, u"提醒保养时间"_s, 90),
                textColumn(u"bz"_s, u"备注"_s, 140)};
    case TF_Remind::Bxns:
        return {labelled(textColumn(u"C_Name"_s, u"客户名称"_s, 140)),
                counted(textColumn(u"C_CarNO"_s, u"车牌号码"_s, 80)),
                textColumn(u"CarType"_s, u"车型"_s, 100),
                textColumn(u"C_Linkman"_s, u"联系人"_s, 70),
                textColumn(u"C_Tel"_s, u"联系电话"_s, 100),
                textColumn(u"lx"_s, u"提醒类别"_s, 80),
                textColumn(u"tx"_s, u"到期日期"_s, 80),
                textColumn(u"bz"_s, u"备注"_s, 140)};
    case TF_Remind::Srtx:
        return {labelled(textColumn(u"id"_s, u"编号"_s, 90)), counted(textColumn(u"mc"_s, u"姓名"_s, 100)),
                textColumn(u"lx"_s, u"类型"_s, 50),           textColumn(u"Remind_bz"_s, u"会员(客户)生日"_s, 110),
                textColumn(u"cp"_s, u"车牌号码"_s, 80),       textColumn(u"tel"_s, u"联系电话"_s, 100),
                textColumn(u"Address"_s, u"联系地址"_s, 150), textColumn(u"bz"_s, u"备注"_s, 120)};
    default:
        return {
            labelled(textColumn(u"M_ID"_s, u"会员编号"_s, 90)), counted(textColumn(u"M_Name"_s, u"会员姓名"_s, 100)),
            textColumn(u"M_CarNo"_s, u"车牌号码"_s, 80),        textColumn(u"M_Type"_s, u"会员类型"_s, 80),
            dateColumn(u"End_Data"_s, u"到期日期"_s, 80),       textColumn(u"M_Tel"_s, u"联系电话"_s, 100),
            textColumn(u"M_Address"_s, u"联系地址"_s, 150),     textColumn(u"M_Bz"_s, u"备注"_s, 120)};
    }
}

// Makes an edit for a day count (whole numbers, 0 to maxDays) or, with decimals set, for an amount
// with two places. The validator is a child of the edit and goes with it. It also holds back
// returnPressed while the text is not acceptable, so Enter in an empty field starts no query.
QLineEdit *numberEdit(QWidget *parent, const QString &name, bool decimals)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(60);
    if (decimals) {
        auto *validator = new QDoubleValidator(0, 1e9, 2, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    } else {
        edit->setValidator(new QIntValidator(0, maxDays, edit));
    }
    return edit;
}

// A choice's caption with its edit in place of %N or %M.
void addChoice(QHBoxLayout *row, QAbstractButton *button, const QString &design, QLineEdit *edit)
{
    // For "显示近%N天还款的客户" the mark is at 3: the button gets "显示近", then comes the edit, then a label
    // with "天还款的客户" from position 5, past both characters of the mark. buildPage later recognises
    // the day choice by that shortened button text. Without a mark or an edit the whole caption
    // goes on the button.
    const qsizetype at = design.indexOf(u'%');
    if (at < 0 || !edit) {
        button->setText(design);
        row->addWidget(button);
        return;
    }
    button->setText(design.left(at));
    row->addWidget(button);
    row->addWidget(edit);
    // The row belongs to no widget yet, so the label starts without a parent; it gets the sheet as
    // parent when buildPage adds the row to the sheet's layout.
    row->addWidget(new QLabel(design.mid(at + 2), row->parentWidget()));
}

} // namespace

// Creates the buttons first and the tabs after them. The button handlers look up the current tab
// when clicked, not when they are connected, so they may refer to PageControl1 before it is set.
TF_Remind::TF_Remind(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Remind"_s);
    setWindowTitle(u"提醒查询"_s);
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"导出", {}, [this] { U_Public::SaveExcel(pages[PageControl1->currentIndex()].grid); }},
                   {u"Button2",
                    u"打印",
                    {},
                    [this] {
                        const RemindPage &p = pages[PageControl1->currentIndex()];
                        U_Public::PrintGrid(p.grid, p.caption);
                    }},
                   {u"Button3", u"退出", {}, [this] { close(); }},
                   {u"Button4", u"查看单据", {}, [this] { ShowBill(); }},
               });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    for (QPushButton *b : tools.buttons) {
        // In a dialog Enter also presses an auto-default button, so Enter in a day field would set
        // off a button such as the export besides the query.
        b->setAutoDefault(false);
    }
    CheckBox1 = new QCheckBox(u"系统启动时显示该窗口"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // Ticked when the ini file has no entry yet. The handler below listens to clicked, which
    // setChecked does not emit, so only the user's own click writes the file.
    CheckBox1->setChecked(core::IniFile(u"SysSetup.ini"_s).readBool(u"F_Remind"_s, u"CheckBox1"_s, true));
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(u"F_Remind"_s, u"CheckBox1"_s, on ? u"1"_s : u"0"_s);
    });
    tools.layout->addWidget(CheckBox1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // Tabs are added in index order, because the handlers use currentIndex() directly as the index
    // into pages.
    for (int i = 0; i < pageCount; ++i) {
        PageControl1->addTab(buildPage(i), pages[i].caption);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);
    resize(925, 565);
    U_Public::SetDBGrid(this);
    // The grids and day edits must exist by now: presetDays writes into the edits, and the saved
    // layouts are applied to the grids built above and stored again in closeEvent.
    presetDays();
    grids::restoreGridLayouts(*this);
}

TF_Remind::~TF_Remind() = default;

// Builds one tab and fills pages[index] with pointers to its controls, which the sheet owns as
// their parent. Khxs gets two independent check boxes, the other pages a group of radio buttons.
// Members of RemindPage that a page has no use for stay null, which is why later code tests
// page.later before using it.
QWidget *TF_Remind::buildPage(int index)
{
    const PageDesign &design = designs[index];
    RemindPage &page = pages[index];
    page.caption = QString::fromUtf16(design.caption);
    page.phoneField = QString::fromUtf16(design.phone);
    const QString name = QString::fromUtf16(design.name);
    auto *sheet = new QWidget(this);
    sheet->setObjectName(u"TabSheet_"_s + name);
    auto *row = new QHBoxLayout;
    page.days = numberEdit(sheet, u"Edit_"_s + name, false);
    // Both boxes may be ticked together or neither; Query passes the two states on separately. An
    // edit is enabled only while its box is ticked.
    if (index == Khxs) {
        page.idle = new QCheckBox(sheet);
        page.idle->setObjectName(u"CheckBox_Idle"_s);
        page.later = numberEdit(sheet, u"Edit_Je"_s, true);
        page.later->setText(u"0.00"_s);
        page.days->setText(u"0"_s);
        addChoice(row, page.idle, u"显示超过%N 天未销售的客户"_s, page.days);
        page.little = new QCheckBox(sheet);
        page.little->setObjectName(u"CheckBox_Little"_s);
        addChoice(row, page.little, u"显示消费总额少于%M 元的客户"_s, page.later);
        page.days->setEnabled(false);
        page.later->setEnabled(false);
        for (auto [box, edit] : {std::pair{page.idle, page.days}, std::pair{page.little, page.later}}) {
            // The edit is the context object of the connection, so the connection ends with the
            // edit the lambda points to.
            connect(box, &QCheckBox::clicked, edit, [edit](bool on) {
                edit->setEnabled(on);
                if (on) {
                    edit->setFocus();
                }
            });
        }
        for (QLineEdit *edit : {page.days, page.later}) {
            connect(edit, &QLineEdit::returnPressed, this, [this, index] { Query(index); });
        }
    } else {
        if (index == Srtx) {
            page.later = numberEdit(sheet, u"Edit_SrtxM"_s, false);
            page.later->setText(u"0"_s);
        }
        auto *group = new QButtonGroup(sheet);
        for (int c = 0; c < design.choices.size(); ++c) {
            const QString text = QString::fromUtf16(design.choices[c]);
            auto *radio = new QRadioButton(sheet);
            radio->setObjectName(u"RadioButton_%1%2"_s.arg(name).arg(c + 1));
            // The button id equals the choice's position, so idClicked delivers the same number
            // that chosen() finds.
            group->addButton(radio, c);
            // The mark in the caption decides which edit belongs to the choice; a caption without
            // a mark gets none.
            QLineEdit *edit = text.contains(u"%N"_s) ? page.days : text.contains(u"%M"_s) ? page.later : nullptr;
            addChoice(row, radio, text, edit);
            page.choices << radio;
        }
        page.choices[design.defaultChoice]->setChecked(true);
        // The birthday and expiry pages run only from the query button; there a click on a choice
        // merely switches the edits.
        const bool queriesOnClick = index != Srtx && index != Dqtx;
        connect(group, &QButtonGroup::idClicked, this, [this, index, queriesOnClick](int c) {
            RemindPage &p = pages[index];
            // The captions were cut at the mark by addChoice, so a day choice is known by its
            // remaining text "显示近". The birthday choice "显示%M天后…" is left with "显示" and does not
            // match; it is position 2 and enables the second edit instead.
            const bool next = p.choices[c]->text().startsWith(u"显示近"_s);
            p.days->setEnabled(next);
            if (p.later) {
                p.later->setEnabled(c == 2);
            }
            if (next && index == Clby) {
                p.days->setFocus();
            }
            if (queriesOnClick) {
                Query(index);
            }
        });
        // Brings the edit in line with the preset choice, as setChecked does not emit idClicked.
        // Clby, for example, starts on choice 3 with its day edit enabled, Khhk on choice 0 with
        // it disabled.
        page.days->setEnabled(QString::fromUtf16(design.choices[design.defaultChoice]).contains(u"%N"_s));
        if (page.later) {
            page.later->setEnabled(false);
        }
        if (queriesOnClick) {
            connect(page.days, &QLineEdit::returnPressed, this, [this, index] { Query(index); });
        }
    }
    if (index == Bxns) {
        row->addWidget(new QLabel(u"提醒类别："_s, sheet));
        page.kind = new QComboBox(sheet);
        page.kind->setObjectName(u"ComboBox_Lx"_s);
        // Query passes the current text itself to the SQL builder, and presetDays goes by the
        // positions 1 and 2, so both wording and order matter.
        page.kind->addItems({u"全部类别"_s, u"保险到期"_s, u"年审到期"_s});
        row->addWidget(page.kind);
    }
    page.query = new QPushButton(u"查询"_s, sheet);
    page.query->setObjectName(u"Button_Query"_s + name);
    page.query->setAutoDefault(false);
    page.sms = new QPushButton(u"群发短信"_s, sheet);
    page.sms->setObjectName(u"Button_Sms"_s + name);
    page.sms->setAutoDefault(false);
    row->addWidget(page.query);
    row->addWidget(page.sms);
    row->addStretch();
    connect(page.query, &QPushButton::clicked, this, [this, index] { Query(index); });
    connect(page.sms, &QPushButton::clicked, this, [this, index] { SendSms(index); });

    page.rows = new ClientDataSet(sheet);
    page.rows->setObjectName(u"CDS_"_s + name);
    page.grid = kit::grid(sheet, u"DBGridEh_"_s + name, page.rows, columnsOf(index));
    if (index != Srtx) {
        page.menu = new QMenu(sheet);
        // Capturing page by reference is sound because it names an element of the member array
        // pages, which lives as long as the dialog and is never resized.
        page.menu->addAction(u"设置显示列"_s, this, [&page] { U_Public::SeTtitle(page.grid); });
        page.menu->addAction(u"导    出"_s, this, [&page] { U_Public::SaveExcel(page.grid); });
        page.menu->addAction(u"打    印"_s, this, [&page] { U_Public::PrintGrid(page.grid, page.caption); });
        QAction *show = page.menu->addAction(u"查看单据"_s, this, &TF_Remind::ShowBill);
        show->setEnabled(index != Khxs && index != Bxns);
        page.menu->addAction(u"发送短信"_s, this, [this, index] { SendSms(index); });
        kit::popupMenuOn(page.grid, page.menu);
    }
    connect(page.grid, &QAbstractItemView::doubleClicked, this, &TF_Remind::ShowBill);
    auto *layout = new QVBoxLayout(sheet);
    layout->addLayout(row);
    layout->addWidget(page.grid, 1);
    return sheet;
}

// Reads one row of six day counts by position and writes them into the edits. If the query fails
// or returns no row, the counts stay 0. Khxs is left out, since buildPage has already given it its
// zeros.
void TF_Remind::presetDays()
{
    ClientDataSet parameters;
    int preset[6] = {};
    if (U_Public::Select_SQL(finance::reminderDaysSql(), parameters) && !parameters.IsEmpty()) {
        for (int i = 0; i < 6; ++i) {
            preset[i] = int(parameters.fieldAt(i).asInteger());
        }
    }
    // The names follow the column order of the query, so a change in its select list has to be
    // repeated here.
    const auto [debt, maintenance, insurance, inspection, birthday, maturity] = preset;
    pages[Khhk].days->setText(QString::number(debt));
    pages[Khjc].days->setText(u"0"_s);
    pages[Clby].days->setText(QString::number(maintenance));
    pages[Bxns].days->setText(QString::number(insurance));
    pages[Srtx].days->setText(QString::number(birthday));
    pages[Dqtx].days->setText(QString::number(maturity));
    // Insurance and inspection have separate day counts but share one edit. Picking kind 1 or 2
    // overwrites what was typed there, kind 0 keeps it, and the list is queried again in each
    // case.
    connect(pages[Bxns].kind, &QComboBox::activated, this, [this, insurance, inspection](int kind) {
        if (kind == 1) {
            pages[Bxns].days->setText(QString::number(insurance));
        } else if (kind == 2) {
            pages[Bxns].days->setText(QString::number(inspection));
        }
        Query(Bxns);
    });
}

// Position of the checked radio button; 0 also for Khxs, which has none, so Query may call this
// for any page.
int TF_Remind::chosen(int page) const
{
    const QList<QRadioButton *> &choices = pages[page].choices;
    for (int c = 0; c < choices.size(); ++c) {
        if (choices[c]->isChecked()) {
            return c;
        }
    }
    return 0;
}

// A missing edit, blank text or text that is no whole number gives 0; other values are clamped, so
// 12000 becomes 9999 and -5 becomes 0.
int TF_Remind::number(const QLineEdit *edit) const
{
    return edit ? qBound(0, edit->text().trimmed().toInt(), maxDays) : 0;
}

// Turns the tab's controls into one SELECT and loads it into the tab's dataset, which the grid
// shows. The date is read once, so the whole statement works from the same day.
void TF_Remind::Query(int index)
{
    const core::WaitCursor wait;
    RemindPage &page = pages[index];
    const QDate today = clock();
    // Built for every page, though only the four due-date pages use it. The cast relies on the
    // choices being listed in the order of DueWindow.
    const finance::DueChoice due{today, finance::DueWindow(chosen(index)), number(page.days)};
    QString sql;
    switch (index) {
    case Khhk:
        sql = finance::repaymentRemindSql(due);
        break;
    case Khxs: {
        finance::NoSalesChoice c{today, page.idle->isChecked(), number(page.days), page.little->isChecked(), 0};
        c.total = page.later->text().trimmed().toDouble();
        sql = finance::noSalesRemindSql(c);
        break;
    }
    case Khjc:
        sql = finance::pickUpRemindSql(due);
        break;
    case Clby:
        sql = finance::maintenanceRemindSql(due);
        break;
    case Bxns:
        sql = finance::insuranceRemindSql(due, page.kind->currentText());
        break;
    case Srtx: {
        const int c = chosen(index);
        const auto window = finance::BirthdayWindow(c);
        // The third choice takes its count from the second edit: with 7 in the first and 30 in the
        // second, choice 2 passes 30 and choice 1 passes 7.
        sql = finance::birthdayRemindSql({today, window, c == 2 ? number(page.later) : number(page.days)});
        break;
    }
    default:
        // Choice 0 asks for the full list of expired members; the day count matters for the other
        // choice.
        sql = finance::expiryRemindSql(today, chosen(index) == 0, number(page.days));
        break;
    }
    U_Public::Select_SQL(sql, *page.rows);
}

// Collects the non-blank phone numbers of the loaded rows, not of a fresh query, so changed
// choices count only after Query. A number standing in two rows is passed twice.
void TF_Remind::SendSms(int index)
{
    RemindPage &page = pages[index];
    if (page.rows->IsEmpty()) {
        return;
    }
    QStringList numbers;
    {
        const core::WaitCursor wait;
        // The loop moves the dataset's cursor, which the grid shares, so the user's row is noted
        // here and set again afterwards.
        const int current = page.rows->RecNo();
        for (page.rows->First(); !page.rows->Eof(); page.rows->Next()) {
            if (const QString tel = page.rows->FieldByName(page.phoneField).asString().trimmed(); !tel.isEmpty()) {
                numbers << tel;
            }
        }
        page.rows->setRecNo(current);
    }
    messaging::sendToNumbers(numbers);
}

// Reached from the button, the menu and a double click. Only the debt and pick-up lists hold
// bills; on the other pages, or with no rows, it does nothing.
void TF_Remind::ShowBill()
{
    const int index = PageControl1->currentIndex();
    ClientDataSet &rows = *pages[index].rows;
    if (rows.IsEmpty() || (index != Khhk && index != Khjc)) {
        return;
    }
    const QString id = rows.FieldByName(u"id"_s).asString();
    // Dj_zt is read for the debt list alone, because && stops early for Khjc. A debt row with 1
    // opens through Print_Xsck_Cx, any other value through Print_Wxd_Cx.
    if (index == Khhk && rows.FieldByName(u"Dj_zt"_s).asInteger() == 1) {
        U_Print::Print_Xsck_Cx(id, true);
    } else {
        U_Print::Print_Wxd_Cx(id, true, true);
    }
}

void TF_Remind::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the event, while the grids still stand as the user left
    // them. Button3 goes through close() and so arrives here too.
    grids::saveGridLayouts(*this);
    QDialog::closeEvent(event);
}
