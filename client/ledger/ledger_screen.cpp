/*
 * Supplies the building steps and shared actions of a ledger screen, which a derived class calls
 * from its own constructor. addSummaryTab creates PageControl1, so it has to run before layOut,
 * which places the tabs and sets the widget's single layout. buildFilterStrip creates the party
 * box that showPartyOn later writes to. Export and print find their grid by matching the current
 * tab index with the list given to setTabGrids, so that list must follow the order of the tabs.
 */
#include "ledger/ledger_screen.h"

#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace ledger {

namespace {

constexpr int partyButtonWidth = 24;

} // namespace

LedgerScreen::LedgerScreen(const LedgerTexts &texts, QWidget *parent) : core::TabScreen(parent), m_texts(texts)
{
    setObjectName(texts.formName);
    setWindowTitle(texts.caption);
}

QHBoxLayout *LedgerScreen::buildTools(std::function<void()> act, std::function<void()> view)
{
    // The button list takes a raw pointer into this string, so the string has to live through the
    // toolButtons call.
    const std::u16string action = m_texts.action.toStdU16String();
    // Button5 gets an empty key because Esc reaches close() through FormKeyDown instead. The other
    // keys must agree with the text of the status line in layOut.
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", action.c_str(), Qt::Key_F2, std::move(act)},
                                                           {u"Button2", u"导出", Qt::Key_F3, [this] { ExportClick(); }},
                                                           {u"Button3", u"打印", Qt::Key_F4, [this] { PrintClick(); }},
                                                           {u"Button4", u"查看单据", Qt::Key_F5, std::move(view)},
                                                           {u"Button5", u"退出", {}, [this] { close(); }},
                                                       });
    return tools.layout;
}

QWidget *LedgerScreen::buildFilterStrip(const std::function<void(QWidget &, QHBoxLayout &)> &moreFilters)
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Created ahead of the other filters because dateRange needs it, yet added to the row last, so
    // it stands at the end of the strip.
    BitBtn1 = new QPushButton(u"查询"_s, bar);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    const kit::DateRange dates = kit::dateRange(bar, row, BitBtn1);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    // The callback given to the list and the button's click both end in BitBtn1Click, which is the
    // derived screen's own query.
    AdvComboBox1 = kit::loadedFilterList(
        bar, u"AdvComboBox1"_s, u"所有员工"_s, [](QComboBox *c) { U_Public::Load_Ygxx(c, 1, false); },
        [this] { BitBtn1Click(); });
    row->addWidget(new QLabel(u"经办人："_s, bar));
    row->addWidget(AdvComboBox1);
    if (moreFilters) {
        moreFilters(*bar, *row);
    }
    AdvEdit1 = new QLineEdit(bar);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"可以输入"_s + m_texts.party + u"编号、名称、简码查询"_s);
    SpeedButton1 = new QPushButton(u">"_s, bar);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setFixedWidth(partyButtonWidth);
    SpeedButton1->setAutoDefault(false);
    row->addWidget(new QLabel(m_texts.party + u"名称："_s, bar));
    row->addWidget(AdvEdit1);
    row->addWidget(SpeedButton1);
    row->addWidget(BitBtn1);
    row->addStretch();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    return bar;
}

QList<QCheckBox *> LedgerScreen::addSummaryTab(const SummarySetup &setup)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *summary = new QWidget(PageControl1);
    QList<QCheckBox *> checks;
    for (const QString &caption : setup.checks) {
        auto *box = new QCheckBox(caption, summary);
        // The size is read before the box is appended, so three captions give CheckBox1, CheckBox2
        // and CheckBox3.
        box->setObjectName(u"CheckBox%1"_s.arg(checks.size() + 1));
        checks << box;
    }
    // With no captions value(0) yields nullptr, so a screen without check boxes must not use
    // CheckBox1.
    CheckBox1 = checks.value(0);
    auto *note = new QLabel(setup.note, summary);
    note->setWordWrap(true);
    DBGridEh1 = kit::grid(summary, u"DBGridEh1"_s, setup.rows, setup.columns);
    auto *detail = new QGroupBox(m_texts.party + u"帐务明细"_s, summary);
    Label_mx = new QLabel(detail);
    Label_mx->setObjectName(u"Label_mx"_s);
    DBGridEh2 = kit::grid(detail, u"DBGridEh2"_s, setup.detailRows, setup.detailColumns);
    auto *detailLayout = new QVBoxLayout(detail);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(m_texts.party + u"名称："_s, detail));
    heading->addWidget(Label_mx, 1);
    detailLayout->addLayout(heading);
    detailLayout->addWidget(DBGridEh2);
    auto *split = new QSplitter(Qt::Vertical, summary);
    split->addWidget(DBGridEh1);
    split->addWidget(detail);
    auto *layout = new QVBoxLayout(summary);
    auto *checkRow = new QHBoxLayout;
    for (QCheckBox *box : checks) {
        checkRow->addWidget(box);
    }
    checkRow->addWidget(note, 1);
    layout->addLayout(checkRow);
    // The splitter takes all spare height, and the user divides it between the sums and the
    // detail.
    layout->addWidget(split, 1);
    PageControl1->addTab(summary, setup.caption);
    return checks;
}

void LedgerScreen::layOut(QHBoxLayout *tools, QWidget *filterStrip, const QList<QWidget *> &panels)
{
    auto *status = new QLabel(u"  F2-"_s + m_texts.action + u" F3-导出 F4-打印 F5-查看单据 Esc-退出"_s, this);
    status->setObjectName(u"RzStatusBar1"_s);
    auto *main = new QVBoxLayout(this);
    main->addLayout(tools);
    main->addWidget(filterStrip);
    // A hidden panel takes no room in the layout; when shown, it opens between the filter strip
    // and the tabs and pushes the tabs down.
    for (QWidget *panel : panels) {
        main->addWidget(panel);
    }
    main->addWidget(PageControl1, 1);
    main->addWidget(status);
}

grids::DataGrid *LedgerScreen::gridInFront() const
{
    // An index outside the list gives nullptr, and export and print then do nothing. With two
    // grids registered, a third tab (index 2) has nothing to export, and neither has an empty tab
    // widget (index -1).
    return m_tabGrids.value(PageControl1->currentIndex(), nullptr);
}

void LedgerScreen::ExportClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::SaveExcel(grid);
    }
}

void LedgerScreen::PrintClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::PrintGrid(grid, PageControl1->tabText(PageControl1->currentIndex()));
    }
}

// The actions capture `grid` as a plain pointer, so the grid must outlive the menu.
void LedgerScreen::addGridActions(QMenu &menu, grids::DataGrid *grid, bool columnsOnly)
{
    menu.addAction(u"设置显示列"_s, this, [grid] { U_Public::SeTtitle(grid); });
    if (columnsOnly) {
        return;
    }
    menu.addAction(u"导    出"_s, this, [grid] { U_Public::SaveExcel(grid); });
    // The grid is fixed when the action is made, but the title is read at the click. The two match
    // only while the grid's own tab is in front.
    menu.addAction(u"打    印"_s, this,
                   [this, grid] { U_Public::PrintGrid(grid, PageControl1->tabText(PageControl1->currentIndex())); });
}

void LedgerScreen::filterByKind(ClientDataSet &rows, int kind)
{
    if (kind == 0) {
        // An empty filter lets every row through, so kind 0 cannot be used to pick out rows whose
        // Dj_zt is 0.
        rows.setFilter({});
    } else {
        // The column index is looked up once and captured by value, which spares a search by name
        // for each row tested. With kind 2, a row passes when its Dj_zt equals 2.
        const int column = rows.packet().fieldIndex(u"Dj_zt");
        rows.setFilter([column, kind](const DataPacket &p, int row) { return p.integer(row, column) == kind; });
    }
    // The row that was current may have been filtered out, so the cursor moves to the first row
    // that is left.
    rows.First();
}

void LedgerScreen::showPartyOn(ClientDataSet &summary, QStringView nameField, int tab)
{
    // Without a current row there is no party to show; the party box and the front tab stay as
    // they are.
    if (!summary.active() || summary.IsEmpty()) {
        return;
    }
    // The party and the tab must be set before the query, because BitBtn1Click works on the tab in
    // front.
    AdvEdit1->setText(summary.FieldByName(nameField).asString());
    PageControl1->setCurrentIndex(tab);
    BitBtn1Click();
}

void LedgerScreen::FormKeyDown(QKeyEvent *event)
{
    // Esc is handled before the base class and ends here, so the base never sees a key for a
    // screen that is closing.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

} // namespace ledger
