/*
 * Runs a business report on two tabs, one by day and one by month, with the same builder and the
 * same handlers serving both through a ReportPage reference. A query loads the summary rows from
 * the server. Opening a row sums its fields into the labels of the detail panel and fetches that
 * row's items with a second server call. The detail print then works from those labels and items
 * without asking the server again. The owner's phone memo is shared by both tabs and supplies the
 * numbers for the SMS dialog, whose figures come from the current summary row.
 */
#include "finance/TF_yybb.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "finance/TF_yybb_sms.h"
#include "finance/business_report.h"
#include "finance/finance_form_parts.h"
#include "finance/owner_sms.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print_report.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Goes with exportRight to core::checkRight, which stands before both the summary export and the
// summary print, whether a tool button, its key or the grid's menu starts them.
constexpr int reportGroup = 7;
constexpr int exportRight = 7; // 导出、打印营业报表

// Adds up the named fields of the current row. A field the dataset does not have is skipped, so a
// figure made of several columns still gets a sum: with 100 in the first, 20 in the second and the
// third absent the result is 120, and with none present it is 0.
double figureOf(ClientDataSet &rows, const QStringList &fields)
{
    double sum = 0;
    for (const QString &f : fields) {
        if (const std::optional<Field> field = rows.FindField(f)) {
            sum += field->asFloat();
        }
    }
    return sum;
}

// The warehouses of the query: the chosen one, or every permitted one under "所有仓库".
QString warehouseList(QComboBox *combo)
{
    // Index 0 is the "所有仓库" entry and -1 means nothing is selected; both take the list from
    // Get_Selectck. From index 1 on, the one chosen name goes out as a quoted literal.
    return combo->currentIndex() <= 0 ? U_Public::Get_Selectck(combo) : sql::quoted(combo->currentText());
}

QString phonesFromDatabase()
{
    ClientDataSet setup;
    // A failed read and a table without rows both end in an empty text, which OwnerSmsClick later
    // takes as "no number entered yet". The row test must come second, since the dataset is filled
    // only by the select.
    if (!U_Public::Select_SQL(u"SELECT Tel FROM Sys_Setup"_s, setup) || setup.IsEmpty()) {
        return {};
    }
    return setup.fieldAt(0).asString();
}

} // namespace

TF_yybb::TF_yybb(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_yybb"_s);
    setWindowTitle(u"营业报表"_s);
    // The button members and the key hints below go by position in this list, so a tool added or
    // moved here has to be moved there too. "退出" gets no key because keyPressEvent already closes
    // the screen on Esc.
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"导出", Qt::Key_F2, [this] { ExportSummary(); }},
                                    {u"Button2", u"打印", Qt::Key_F3, [this] { PrintSummary(); }},
                                    {u"Button3", u"退出", {}, [this] { close(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    finance::hintKeys(tools.buttons, {u"F2"_s, u"F3"_s, u"Esc"_s});
    auto *note = new QLabel(u"说明：本报表只统计营业数据和营业产生的利润。不包括商品调价差异、退货差价、\n"
                            "其它收入、费用支出这些数据。如果需要更精确的数据，请到“钱流管理”-->\n"
                            "“经营情况表”中查询。"_s,
                            this);
    note->setObjectName(u"Label_Note"_s);
    note->setStyleSheet(u"color: blue;"_s);
    tools.layout->addWidget(note);

    // Has to be set before buildPage(monthly), which picks object names, date format, presets,
    // columns and captions from it.
    monthly.monthly = true;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(buildPage(daily), u"营业日报表"_s);
    PageControl1->addTab(buildPage(monthly), u"营业月报表"_s);

    // The owner's phones are read at every opening, so a list saved meanwhile is the one shown.
    Panel_Tel = new QFrame(this);
    Panel_Tel->setObjectName(u"Panel_Tel"_s);
    Panel_Tel->setFrameShape(QFrame::Box);
    Memo_Tel = new QPlainTextEdit(phonesFromDatabase(), Panel_Tel);
    Memo_Tel->setObjectName(u"Memo_Tel"_s);
    Button_TelSave = new QPushButton(u"保存"_s, Panel_Tel);
    Button_TelSave->setObjectName(u"Button_TelSave"_s);
    Button_TelCancel = new QPushButton(u"取消"_s, Panel_Tel);
    Button_TelCancel->setObjectName(u"Button_TelCancel"_s);
    auto *telLayout = new QVBoxLayout(Panel_Tel);
    telLayout->addWidget(new QLabel(u"可以设置多个电话，一行一个号码"_s, Panel_Tel));
    telLayout->addWidget(Memo_Tel);
    auto *telButtons = new QHBoxLayout;
    telButtons->addStretch();
    telButtons->addWidget(Button_TelSave);
    telButtons->addWidget(Button_TelCancel);
    telLayout->addLayout(telButtons);
    // The panel belongs to no layout of the screen, so it needs a size of its own; its place is
    // worked out when "设置电话" is clicked.
    Panel_Tel->setFixedSize(260, 200);
    Panel_Tel->hide();
    connect(Button_TelSave, &QPushButton::clicked, this, &TF_yybb::SaveTel);
    connect(Button_TelCancel, &QPushButton::clicked, Panel_Tel, &QWidget::hide);

    auto *status = new QLabel(u"  F2-导出 F3-打印 Esc-退出"_s, this);
    status->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(status);
    U_Public::SetDBGrid(this);
    // Comes after both buildPage calls, because a grid that does not exist yet could not get its
    // saved layout back. closeEvent is the counterpart that saves it.
    grids::restoreGridLayouts(*this);
    // The page is looked up when F4 is pressed, so the key follows the tab in front. The shortcut
    // context limits it to times when the focus is on this screen or one of its child widgets.
    new QShortcut(
        QKeySequence(Qt::Key_F4), this, [this] { RowClick(shownPage()); }, Qt::WidgetWithChildrenShortcut);
}

TF_yybb::~TF_yybb() = default;

// Builds one tab and stores its widgets in the page. The lambdas connected here keep the page by
// reference, so it must live as long as the widgets do; daily and monthly are members of the
// screen and meet that.
QWidget *TF_yybb::buildPage(ReportPage &page)
{
    auto *sheet = new QWidget(this);
    // Keeps the object names of the two tabs apart: the summary dataset, for example, is CDS_Rb on
    // the daily tab and CDS_Yb on the monthly one.
    const QString prefix = page.monthly ? u"Yb"_s : u"Rb"_s;
    page.from = kit::dateField(sheet, u"DateTimePicker_"_s + prefix + u'1');
    page.to = kit::dateField(sheet, u"DateTimePicker_"_s + prefix + u'2');
    page.query = new QPushButton(u"查询"_s, sheet);
    page.query->setObjectName(u"BitBtn_"_s + prefix);
    if (page.monthly) {
        for (QDateEdit *d : {page.from, page.to}) {
            // Only the display is cut to year and month. The field still holds a full date, and
            // Query drops the day when it formats the text for the server.
            d->setDisplayFormat(u"yyyy-MM"_s);
        }
        page.more = new QPushButton(u"▼"_s, sheet);
        page.more->setObjectName(u"BitBtn_More"_s + prefix);
        page.more->setToolTip(u"更多查询"_s);
        page.more->setFixedWidth(28);
        auto *menu = new QMenu(page.more);
        const QDate today = QDate::currentDate();
        // The first of this month is the base of the presets. If today is 2024-03-15, "上月" runs
        // from 2024-02-01 to 2024-02-29, the day before the first, and "本年" starts at 2024-01-01.
        const QDate month(today.year(), today.month(), 1);
        const std::pair<QString, std::pair<QDate, QDate>> presets[] = {
            {u"本月"_s, {month, today}},
            {u"上月"_s, {month.addMonths(-1), month.addDays(-1)}},
            {u"本年"_s, {QDate(today.year(), 1, 1), today}},
        };
        for (const auto &preset : presets) {
            // Copied out of the array and then captured by value, since the array is gone when
            // this block ends while the menu action stays usable as long as the page.
            const std::pair<QDate, QDate> range = preset.second;
            menu->addAction(preset.first, this, [this, &page, range] {
                page.from->setDate(range.first);
                page.to->setDate(range.second);
                Query(page);
            });
        }
        connect(page.more, &QPushButton::clicked, menu,
                [menu, button = page.more] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    } else {
        // Takes both date fields and the query button, so it cannot move above the lines that
        // create them.
        page.more = kit::datePresetButton(sheet, page.from, page.to, page.query);
    }
    page.warehouse = new QComboBox(sheet);
    page.warehouse->setObjectName(u"AdvComboBox_Ck"_s + prefix);
    // Has to stay the first entry, because warehouseList reads index 0 as all warehouses.
    page.warehouse->addItem(u"所有仓库"_s);
    page.warehouse->addItems(U_Public::Ware_Name);
    page.branch = new QComboBox(sheet);
    page.branch->setObjectName(u"AdvComboBox_Fd"_s + prefix);
    // The combo and branchIds are loaded together, then each gets one more entry at the front, so
    // the same index means the same branch in both. Without the prepended empty id, picking the
    // first branch at index 1 would send the id of the second.
    U_Public::Load_Chain(page.branch, page.branchIds);
    page.branch->insertItem(0, u"所有分店"_s);
    page.branchIds.prepend(QString());
    // Inserting in front of a selected entry moves the selection along with it, so the combo is
    // set back to "所有分店" explicitly.
    page.branch->setCurrentIndex(0);
    page.ownerSms = new QPushButton(u"给老板发短信"_s, sheet);
    page.ownerSms->setObjectName(u"Label_Sms"_s + prefix);
    page.ownerSms->setFlat(true);
    page.ownerSms->setStyleSheet(u"color: blue; text-decoration: underline;"_s);
    page.setPhones = new QPushButton(u"设置电话"_s, sheet);
    page.setPhones->setObjectName(u"Button_Tel"_s + prefix);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(page.monthly ? u"查询月份："_s : u"查询日期："_s, sheet));
    filters->addWidget(page.from);
    filters->addWidget(new QLabel(u"至"_s, sheet));
    filters->addWidget(page.to);
    filters->addWidget(page.more);
    filters->addWidget(new QLabel(u"仓库名称："_s, sheet));
    filters->addWidget(page.warehouse);
    filters->addWidget(new QLabel(u"分店名称："_s, sheet));
    filters->addWidget(page.branch);
    filters->addWidget(page.query);
    filters->addWidget(page.ownerSms);
    filters->addWidget(page.setPhones);
    filters->addStretch();

    page.rows = new ClientDataSet(sheet);
    page.rows->setObjectName(u"CDS_"_s + prefix);
    page.items = new ClientDataSet(sheet);
    page.items->setObjectName(u"CDS_"_s + prefix + u"_Mx"_s);
    QList<grids::GridColumn> columns;
    for (const finance::SummaryColumn &c : finance::reportSummaryColumns(page.monthly)) {
        // rq is the day or month of a row and stays text; the remaining columns are amounts.
        columns << (c.field == u"rq"_s ? kit::textColumn(c.field, c.title, 80)
                                       : kit::moneyColumn(c.field, c.title, 80));
    }
    page.grid = kit::grid(sheet, page.monthly ? u"DBGridEh3"_s : u"DBGridEh1"_s, page.rows, columns);
    grids::GridColumn item = kit::textColumn(u"xm"_s, u"项目名称"_s, 120);
    page.itemGrid =
        kit::grid(sheet, page.monthly ? u"DBGridEh4"_s : u"DBGridEh2"_s, page.items,
                  {item, kit::moneyColumn(u"je"_s, u"金额"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 160)});
    page.menu = new QMenu(sheet);
    page.menu->addAction(u"设置显示列"_s, this, [&page] { U_Public::SeTtitle(page.grid); });
    page.menu->addAction(u"导    出"_s, this, &TF_yybb::ExportSummary);
    page.menu->addAction(u"打    印"_s, this, &TF_yybb::PrintSummary);
    page.menu->addAction(u"查看明细"_s, this, [this, &page] { RowClick(page); });
    page.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in the coordinates of its viewport. Mapping it
    // through the grid itself would shift the menu by the frame and the headers.
    connect(page.grid, &QWidget::customContextMenuRequested, page.menu,
            [&page](const QPoint &at) { page.menu->popup(page.grid->viewport()->mapToGlobal(at)); });
    // This signal comes from the mouse. After moving through the rows with the arrow keys, F4 or
    // "查看明细" brings the detail up to date.
    connect(page.grid, &QAbstractItemView::clicked, this, [this, &page] { RowClick(page); });

    auto *summary = new QGroupBox(u"营业数据汇总"_s, sheet);
    (new QVBoxLayout(summary))->addWidget(page.grid);
    auto *detail = new QGroupBox(u"营业数据明细"_s, sheet);
    // Created without a parent, because setWidget below hands it to the scroll area, which then
    // owns it. The layout is attached and filled before that call.
    auto *figuresBox = new QWidget;
    auto *figuresLayout = new QVBoxLayout(figuresBox);
    auto *head = new QGridLayout;
    page.period = new QLabel(figuresBox);
    page.warehouseShown = new QLabel(figuresBox);
    head->addWidget(new QLabel(page.monthly ? u"查询月份："_s : u"查询日期："_s, figuresBox), 0, 0);
    head->addWidget(page.period, 0, 1);
    head->addWidget(new QLabel(u"仓库名称："_s, figuresBox), 1, 0);
    head->addWidget(page.warehouseShown, 1, 1);
    figuresLayout->addLayout(head);
    // One framed block for each figure group. The group number of a DetailFigure is used as the
    // index here, so it must lie between 0 and 2.
    QGridLayout *groups[3];
    for (QGridLayout *&g : groups) {
        auto *frame = new QFrame(figuresBox);
        frame->setFrameShape(QFrame::StyledPanel);
        g = new QGridLayout(frame);
        figuresLayout->addWidget(frame);
    }
    for (const finance::DetailFigure &f : finance::reportDetailFigures(page.monthly)) {
        QGridLayout *g = groups[f.group];
        // Each figure adds two items, caption and value, so half the count is the number of
        // figures already placed. Two figures share a row: the fifth of a group has at = 4 and
        // goes to row 2, columns 0 and 1; the sixth has at = 5 and goes to row 2, columns 2 and 3.
        const int at = g->count() / 2;
        auto *value = new QLabel(figuresBox);
        value->setObjectName(f.caption);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(90);
        g->addWidget(new QLabel(f.caption + u'：', figuresBox), at / 2, (at % 2) * 2);
        g->addWidget(value, at / 2, (at % 2) * 2 + 1);
        // RowClick and PrintDetail find the label again by its caption, so captions must be unique
        // within a page; a repeated one would replace the earlier label in the hash.
        page.figures.insert(f.caption, value);
    }
    for (const QString &text : finance::reportDefinitions(page.monthly)) {
        auto *definition = new QLabel(text, figuresBox);
        definition->setWordWrap(true);
        figuresLayout->addWidget(definition);
    }
    auto *scroll = new QScrollArea(detail);
    scroll->setWidget(figuresBox);
    scroll->setWidgetResizable(true);
    page.print = new QPushButton(u"打印"_s, detail);
    page.print->setObjectName(u"Button_Print"_s + prefix);
    connect(page.print, &QPushButton::clicked, this, [this, &page] { PrintDetail(page); });
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->addWidget(scroll, 3);
    detailLayout->addWidget(page.itemGrid, 2);
    detailLayout->addWidget(page.print, 0, Qt::AlignRight);

    auto *halves = new QHBoxLayout;
    halves->addWidget(summary, 1);
    halves->addWidget(detail, 1);
    auto *layout = new QVBoxLayout(sheet);
    layout->addLayout(filters);
    layout->addLayout(halves, 1);

    connect(page.query, &QPushButton::clicked, this, [this, &page] { Query(page); });
    // Connected only after the combos are filled, so building the page starts no query. From here
    // on a change of warehouse or branch queries at once.
    for (QComboBox *combo : {page.warehouse, page.branch}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, &page] { Query(page); });
    }
    connect(page.ownerSms, &QPushButton::clicked, this, [this, &page] { OwnerSmsClick(page); });
    connect(page.setPhones, &QPushButton::clicked, this, [this] {
        // Top right, below the tool row and its note.
        Panel_Tel->move(width() - Panel_Tel->width() - 8, PageControl1->geometry().top());
        Panel_Tel->raise();
        Panel_Tel->show();
        Memo_Tel->setFocus();
    });
    return sheet;
}

// Relies on the constructor adding the daily tab first. The tool buttons and F4 go through here,
// while the controls inside a tab carry their own page.
ReportPage &TF_yybb::shownPage()
{
    return PageControl1->currentIndex() == 0 ? daily : monthly;
}

// Loads the summary rows for the page's filters. The detail side is not touched and keeps the row
// opened last until RowClick runs again.
void TF_yybb::Query(ReportPage &page)
{
    // The server gets the dates as text: 2024-03-15 leaves the monthly page as 2024-03 and the
    // daily page unchanged.
    const QString format = page.monthly ? u"yyyy-MM"_s : u"yyyy-MM-dd"_s;
    const QString from = page.from->date().toString(format);
    const QString to = page.to->date().toString(format);
    const QString warehouses = warehouseList(page.warehouse);
    // For an index outside the list, such as -1 with nothing selected, value() gives an empty
    // string, the same as for "所有分店".
    const QString branch = page.branchIds.value(page.branch->currentIndex());
    VariantValue v0;
    const bool read = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return page.monthly ? server.Select_yybb_My(U_Public::Client_Database, U_Public::Result_Str, from, to,
                                                    warehouses, branch, 0, v0)
                            : server.Select_yybb(U_Public::Client_Database, U_Public::Result_Str, from, to, warehouses,
                                                 branch, 0, v0);
    });
    // The rows are replaced only if the call succeeded and the result really holds a packet;
    // otherwise the grid keeps what it had. The packet can be moved out because v0 is not read
    // again.
    if (DataPacket *rows = std::get_if<DataPacket>(&v0); read && rows) {
        page.rows->loadPacket(std::move(*rows));
    }
}

void TF_yybb::RowClick(ReportPage &page)
{
    // True before the first query and after one that found nothing. The field reads below need a
    // current row.
    if (page.rows->IsEmpty()) {
        return;
    }
    const core::WaitCursor wait;
    // The same text labels the detail panel and selects the items on the server, so both halves of
    // the panel belong to one row.
    const QString rq = page.rows->FieldByName(u"rq").asString();
    page.period->setText(rq);
    page.warehouseShown->setText(page.warehouse->currentText());
    for (const finance::DetailFigure &f : finance::reportDetailFigures(page.monthly)) {
        // An unknown caption would give a null label here. That cannot happen as long as buildPage
        // made its labels from this same list. Amounts get two decimals, so 1234.5 reads 1234.50.
        page.figures.value(f.caption)->setText(QString::number(figureOf(*page.rows, f.fields), 'f', 2));
    }
    const QString warehouses = warehouseList(page.warehouse);
    const QString branch = page.branchIds.value(page.branch->currentIndex());
    VariantValue v0;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Select_yybb_Mx(U_Public::Client_Database, U_Public::Result_Str, rq, warehouses, branch, 0,
                                         v0);
        })) {
        if (DataPacket *items = std::get_if<DataPacket>(&v0)) {
            page.items->loadPacket(std::move(*items));
        }
    }
}

// Prints what the panel shows, taking the texts from its labels, so the sheet repeats the row
// opened last even if the summary has been queried again since. Each caption is also the name of
// the variable given to the template, so renaming one means changing both.
void TF_yybb::PrintDetail(ReportPage &page)
{
    QList<std::pair<QString, QString>> variables{{u"查询日期"_s, page.period->text()},
                                                 {u"仓库名称"_s, page.warehouseShown->text()}};
    for (const finance::DetailFigure &f : finance::reportDetailFigures(page.monthly)) {
        // Figures without this mark appear on the screen but are not passed to the template.
        if (f.printed) {
            variables.append({f.caption, page.figures.value(f.caption)->text()});
        }
    }
    U_Print::Print_Report(page.monthly ? u"yybb_my.xml"_s : u"yybb_mr.xml"_s, *page.items, variables);
}

void TF_yybb::ExportSummary()
{
    if (core::checkRight(reportGroup, exportRight)) {
        U_Public::SaveExcel(shownPage().grid);
    }
}

void TF_yybb::PrintSummary()
{
    if (core::checkRight(reportGroup, exportRight)) {
        // The title is the text of the tab in front, so the sheet is headed "营业日报表" or "营业月报表" to
        // match its grid.
        U_Public::PrintGrid(shownPage().grid, PageControl1->tabText(PageControl1->currentIndex()));
    }
}

// Stores the whole memo as one text: line breaks between the numbers stay, and only blank space at
// either end is cut. The UPDATE has no condition and so sets every row of Sys_Setup;
// phonesFromDatabase reads the first.
void TF_yybb::SaveTel()
{
    const QString phones = Memo_Tel->toPlainText().trimmed();
    Panel_Tel->hide();
    U_Public::Exec_SQL(u"UPDATE Sys_Setup SET Tel = "_s + sql::quoted(phones));
}

// Checks for a number first and for a row second, then opens the SMS dialog with the text made
// from the current row. The numbers come from the memo, not from a new read of the database.
void TF_yybb::OwnerSmsClick(ReportPage &page)
{
    if (Memo_Tel->toPlainText().trimmed().isEmpty()) {
        core::dialogs().inform(u"请先输入发送手机号！"_s, u"系统信息"_s);
        // Runs the slot that places and shows the phone panel, so the number can be typed right
        // away. The SMS itself has to be asked for again afterwards.
        page.setPhones->click();
        return;
    }
    if (page.rows->IsEmpty()) {
        core::dialogs().inform(u"请选择要发送短信的记录！"_s, u"系统信息"_s);
        return;
    }
    finance::ReportRow row;
    row.rq = page.rows->FieldByName(u"rq").asString();
    // Ties each member of row to the server field that fills it, so the loop needs no code per
    // amount. A field missing from the dataset leaves 0 through figureOf.
    const std::pair<double *, const char16_t *> amounts[] = {
        {&row.rk_je, u"rk_je"}, {&row.ck_je, u"ck_je"}, {&row.xs_je, u"xs_je"}, {&row.xs_cb, u"xs_cb"},
        {&row.qk_je, u"qk_je"}, {&row.jfje, u"jfje"},   {&row.lr_je, u"lr_je"}, {&row.yyzz, u"yyzz"}};
    for (const auto &[target, field] : amounts) {
        *target = figureOf(*page.rows, {QString::fromUtf16(field)});
    }
    TF_yybb_sms sms(this);
    // The dialog copies nothing from this screen by itself, so its texts must be set before it
    // runs.
    sms.setMessage(finance::ownerSmsText(row, page.monthly), Memo_Tel->toPlainText().trimmed());
    core::dialogs().exec(sms);
}

void TF_yybb::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// The focused child widget sees a key first, so Esc arrives here only if that widget left it
// unhandled. It is not passed on to the base class; other keys are.
void TF_yybb::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void TF_yybb::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the close, while the grids are certain to exist. The
    // tool button and Esc both end up here through close().
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
