/*
 * Runs the filter panel and the tabs that several summary reports have in common. A query collects
 * the panel into a SummaryFilter, lets the subclass turn it into SQL for the tab in front and
 * merge the rows, and hands them to the page; the page answers with detailWanted, which leads to
 * loadDetail and a second query for the lines of the current row. The tab number ties this
 * together: it picks the page in summaryPages and tells the virtual methods which grouping is
 * meant. Until the subclass has called addPages there is no page, and a query does nothing.
 */
#include "reports/summary_screen.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "reports/category_choice.h"
#include "reports/counterparty_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reports {

SummaryScreen::SummaryScreen(const SummaryScreenShape &shape, QWidget *parent) : ReportTab(parent), m_shape(shape)
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);
    const kit::ToolRow tools = reportTools(
        *this, [this] { ExportClick(); }, [this] { PrintClick(); });

    // Made before the date controls because dateRange takes the button as an argument.
    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    dates = dateRange(this, BitBtn1, QDate(today.year(), today.month(), 1));
    // The first entry is passed apart from the rest, so kindItems must hold at least one entry.
    // The position in this list is what filter() later hands to kindsAt.
    AdvComboBox_djlx = kit::filterList(this, u"AdvComboBox_djlx"_s, shape.kindItems.first(), shape.kindItems.mid(1),
                                       [this] { BitBtn1Click(); });
    AdvComboBox_ck =
        kit::filterList(this, u"AdvComboBox_ck"_s, u"所有仓库"_s, U_Public::Ware_Name, [this] { BitBtn1Click(); });
    AdvComboBox1 = staffList(this, true);
    connect(AdvComboBox1, &QComboBox::activated, this, &SummaryScreen::BitBtn1Click);
    const ChoiceBox category = choiceBox(this, u"AdvEditBtn1"_s, shape.categoryStart);
    AdvEditBtn1 = category.edit;
    SpeedButton1 = category.button;
    counterparty = new CounterpartyBox(this, shape.counterparties, shape.counterpartyEdit, u"SpeedButton2"_s,
                                       shape.counterpartyHint);
    AdvEdit_cx = new QLineEdit(this);
    AdvEdit_cx->setObjectName(u"AdvEdit_cx"_s);
    AdvEdit_cx->setToolTip(shape.partTextHint);

    auto *panel = new QGridLayout;
    // Each caption and control pair takes two grid columns: put(1, 3, ...) fills columns 6 and 7,
    // which leaves column 8 for the query button. When w is null the layout l is added instead, so
    // one of the two must be given.
    const auto put = [this, panel](int row, int column, const QString &caption, QWidget *w, QLayout *l = nullptr) {
        panel->addWidget(new QLabel(caption, this), row, column * 2, Qt::AlignRight);
        if (w) {
            panel->addWidget(w, row, column * 2 + 1);
        } else {
            panel->addLayout(l, row, column * 2 + 1);
        }
    };
    put(0, 0, u"单据类型："_s, AdvComboBox_djlx);
    put(0, 1, u"仓库名称："_s, AdvComboBox_ck);
    dates.row->addStretch();
    // Spans columns 4 to 7, the width of the two pairs below it.
    panel->addLayout(dates.row, 0, 4, 1, 4);
    put(1, 0, u"经办人："_s, AdvComboBox1);
    put(1, 1, u"商品类型："_s, nullptr, category.row);
    put(1, 2, shape.counterpartyCaption, counterparty);
    put(1, 3, shape.partTextCaption, AdvEdit_cx);
    panel->addWidget(BitBtn1, 1, 8);
    panel->setColumnStretch(9, 1);

    RadioButton1 = new QRadioButton(u"表格显示"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"图表显示"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    auto *display = new QHBoxLayout;
    display->addWidget(RadioButton1);
    display->addWidget(RadioButton2);
    display->addStretch();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(panel);
    main->addLayout(display);
    main->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &SummaryScreen::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &SummaryScreen::chooseCategory);
    connect(AdvEdit_cx, &QLineEdit::returnPressed, this, &SummaryScreen::BitBtn1Click);
    // The focus is set after the query, so the user is back in the counterparty box and can type
    // the next one at once.
    connect(counterparty, &CounterpartyBox::chosen, this, [this] {
        BitBtn1Click();
        counterparty->edit->setFocus();
    });
    connect(counterparty, &CounterpartyBox::blankEnter, this, &SummaryScreen::BitBtn1Click);
    // Switches the pages of all tabs, not just the one in front, so the radio buttons stay true
    // when the user changes tabs.
    const auto display_ = [this] {
        for (SummaryPage *p : summaryPages) {
            p->showChart(RadioButton2->isChecked());
        }
    };
    connect(RadioButton1, &QRadioButton::clicked, this, display_);
    connect(RadioButton2, &QRadioButton::clicked, this, display_);
}

// Pages and tabs are appended in the same pass, so index n in summaryPages is tab n. pageInFront
// and loadDetail both depend on that; inserting or removing a tab elsewhere would send the wrong
// number to the SQL methods.
void SummaryScreen::addPages(const QList<SummaryPageShape> &shapes)
{
    for (const SummaryPageShape &s : shapes) {
        auto *page = new SummaryPage(s, PageControl1);
        summaryPages << page;
        PageControl1->addTab(page, s.caption);
        // The title is looked up when the lambda runs, not now, so it names the tab then in front.
        reportGridMenu(page->summaryGrid, [this] { return PageControl1->tabText(PageControl1->currentIndex()); });
        connect(page, &SummaryPage::detailWanted, this, [this, page] { loadDetail(page); });
    }
    finishGrids(true);
}

// Item 0 of the warehouse and handler lists means no restriction and leaves the field empty.
// warehouses starts at item 1 for the same reason and is filled whichever item is selected.
SummaryFilter SummaryScreen::filter() const
{
    SummaryFilter f;
    f.days = daysOf(dates);
    f.kinds = kindsAt(AdvComboBox_djlx->currentIndex());
    if (AdvComboBox_ck->currentIndex() > 0) {
        f.warehouse = AdvComboBox_ck->currentText();
    }
    for (int i = 1; i < AdvComboBox_ck->count(); ++i) {
        f.warehouses << AdvComboBox_ck->itemText(i);
    }
    f.handler = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    f.counterparty = counterparty->text();
    f.partText = AdvEdit_cx->text();
    f.categoryCodes = SelectID;
    return f;
}

// currentIndex is -1 while there are no tabs, hence the lower bound; callers must check for null.
SummaryPage *SummaryScreen::pageInFront() const
{
    const int tab = PageControl1->currentIndex();
    return tab >= 0 && tab < summaryPages.size() ? summaryPages[tab] : nullptr;
}

void SummaryScreen::BitBtn1Click()
{
    SummaryPage *page = pageInFront();
    if (!page) {
        return;
    }
    const core::WaitCursor wait;
    const int tab = PageControl1->currentIndex();
    ClientDataSet groups;
    if (!U_Public::Select_SQL(groupsSql(tab, filter()), groups)) {
        page->clearSummary();
        return;
    }
    // showSummary emits detailWanted before it returns, so the detail query runs inside this call
    // and under the same wait cursor.
    page->showSummary(merged(tab, groups.packet()));
}

void SummaryScreen::loadDetail(SummaryPage *page)
{
    // Without a current row there is no key to show and nothing for linesSql to read, so the label
    // and lines are emptied instead of queried.
    if (!page->summary.active() || page->summary.IsEmpty()) {
        page->keyLabel->clear();
        page->detail.close();
        return;
    }
    const core::WaitCursor wait;
    page->keyLabel->setText(page->summary.FieldByName(page->shape().keyField).asString());
    // Taken from the page that sent the signal, not from the tab in front.
    const int tab = int(summaryPages.indexOf(page));
    ClientDataSet lines;
    if (U_Public::Select_SQL(linesSql(tab, filter(), page->summary), lines)) {
        page->detail.loadPacket(lines.packet());
    }
}

// Cancelling the choice leaves the old category in force. Otherwise SelectID is set before the
// query, because filter() reads the codes from it and not from the text in the box.
void SummaryScreen::chooseCategory()
{
    const std::optional<CategoryChoice> chosen = choosePartCategory(this);
    if (!chosen) {
        return;
    }
    AdvEditBtn1->setText(chosen->text);
    SelectID = chosen->codes;
    BitBtn1Click();
    AdvEdit_cx->setFocus();
}

void SummaryScreen::ExportClick()
{
    if (SummaryPage *page = pageInFront(); page && page->summary.active() && !page->summary.IsEmpty()) {
        U_Public::SaveExcel(page->summaryGrid);
    }
}

void SummaryScreen::PrintClick()
{
    if (SummaryPage *page = pageInFront(); page && page->summary.active() && !page->summary.IsEmpty()) {
        U_Public::PrintGrid(page->summaryGrid, PageControl1->tabText(PageControl1->currentIndex()));
    }
}

} // namespace reports
