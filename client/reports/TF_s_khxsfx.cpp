/*
 * Finds customers by last purchase, total spending or debt, and passes the phone numbers of those
 * found to the messaging part. The complete customer list is built once, on the first search, from
 * three queries merged into CDS. Each search then only swaps the filter on that list:
 * chosenCondition reads the visible parameter page, and customerFilter turns it into a filter for
 * CDS. The message button works on CDS as filtered, so it reaches the customers shown.
 */
#include "reports/TF_s_khxsfx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "messaging/messaging_entries.h"
#include "reports/report_parts.h"
#include "reports/screen_parts.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

QComboBox *comparisonList(QWidget *parent, const QString &name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    // The chosen text itself goes into the filter as its comparison, so these entries are data as
    // well as captions and can't be translated or decorated.
    list->addItems({u"="_s, u">"_s, u"<"_s, u"<>"_s});
    return list;
}

QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(u"0"_s, parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(90);
    auto *v = new QDoubleValidator(-1e12, 1e12, 2, edit);
    // Standard notation rejects exponents, so 1e5 can't be entered. Unfinished input such as a
    // lone minus sign still stays in the field, and chosenCondition has to cope with it.
    v->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(v);
    return edit;
}

QRadioButton *radio(QWidget *parent, const QString &name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

TF_s_khxsfx::TF_s_khxsfx(QWidget *parent) : reports::ReportTab(reports::GridLayouts::Kept, parent)
{
    setObjectName(u"F_s_khxsfx"_s);
    setWindowTitle(u"客户销售跟踪分析"_s);
    const kit::ToolRow tools = exportPrintQuit(
        *this, [this] { U_Public::SaveExcel(DBGridEh1); }, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); },
        false, u"F2"_s, u"F3"_s);

    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    // The order is shared by three places: these entries, the pages added to Notebook1 and the
    // cases in chosenCondition. A new condition has to take the same position in each.
    AdvComboBox1->addItems({u"消费时间跟踪"_s, u"消费金额跟踪"_s, u"客户欠款跟踪"_s});
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(u"Notebook1"_s);

    auto *time = new QWidget(Notebook1);
    RadioButton1 = radio(time, u"RadioButton1"_s, u"显示最后一次消费后"_s);
    RadioButton1->setChecked(true);
    AdvEdit1 = new QLineEdit(u"0"_s, time);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaximumWidth(60);
    // Accepts 0 to 36500 days. An empty field isn't acceptable input, so Enter does nothing there,
    // while the query button still searches and reads it as 0.
    AdvEdit1->setValidator(new QIntValidator(0, 36500, AdvEdit1));
    RadioButton2 = radio(time, u"RadioButton2"_s, u"从未消费过的客户"_s);
    auto *timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(RadioButton1);
    timeRow->addWidget(AdvEdit1);
    timeRow->addWidget(new QLabel(u"天内未再消费的客户"_s, time));
    timeRow->addSpacing(20);
    timeRow->addWidget(RadioButton2);
    timeRow->addStretch();
    Notebook1->addWidget(time);

    auto *spending = new QWidget(Notebook1);
    AdvComboBox2 = comparisonList(spending, u"AdvComboBox2"_s);
    AdvEdit2 = amountEdit(spending, u"AdvEdit2"_s);
    auto *spendingRow = new QHBoxLayout(spending);
    spendingRow->setContentsMargins(0, 0, 0, 0);
    spendingRow->addWidget(new QLabel(u"累计消费金额"_s, spending));
    spendingRow->addWidget(AdvComboBox2);
    spendingRow->addWidget(AdvEdit2);
    spendingRow->addWidget(new QLabel(u" 元的客户"_s, spending));
    spendingRow->addStretch();
    Notebook1->addWidget(spending);

    auto *debt = new QWidget(Notebook1);
    // This pair has its own page as parent, so Qt keeps it exclusive separately from the pair on
    // the time page, and each page remembers its choice.
    RadioButton3 = radio(debt, u"RadioButton3"_s, u"累计欠款金额"_s);
    RadioButton3->setChecked(true);
    AdvComboBox3 = comparisonList(debt, u"AdvComboBox3"_s);
    AdvEdit3 = amountEdit(debt, u"AdvEdit3"_s);
    RadioButton4 = radio(debt, u"RadioButton4"_s, u"无欠款的客户"_s);
    auto *debtRow = new QHBoxLayout(debt);
    debtRow->setContentsMargins(0, 0, 0, 0);
    debtRow->addWidget(RadioButton3);
    debtRow->addWidget(AdvComboBox3);
    debtRow->addWidget(AdvEdit3);
    debtRow->addWidget(new QLabel(u" 元的客户"_s, debt));
    debtRow->addSpacing(20);
    debtRow->addWidget(RadioButton4);
    debtRow->addStretch();
    Notebook1->addWidget(debt);

    BitBtn1 = queryButton(this);
    BitBtn2 = new QPushButton(u"群发短信"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    auto *conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(u"查询条件："_s, this));
    conditions->addWidget(AdvComboBox1);
    conditions->addWidget(Notebook1, 1);
    conditions->addWidget(BitBtn1);
    conditions->addWidget(BitBtn2);

    CDS.setObjectName(u"CDS"_s);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS,
        {kit::labelled(kit::textColumn(u"c_id"_s, u"客户编号"_s)),
         kit::counted(kit::textColumn(u"c_name"_s, u"客户名称"_s, 160)), kit::textColumn(u"khlx"_s, u"客户类型"_s),
         kit::textColumn(u"lxr"_s, u"联系人"_s, 70), kit::textColumn(u"lxdh"_s, u"联系电话"_s),
         kit::textColumn(u"ywy"_s, u"业务员"_s, 70), kit::textColumn(u"cphm"_s, u"车牌号码"_s),
         kit::textColumn(u"xsrq"_s, u"最后消费日期"_s, 140), kit::moneyColumn(u"xsje"_s, u"累计消费"_s, 100),
         kit::moneyColumn(u"qkje"_s, u"欠款金额"_s, 100), kit::textColumn(u"lxdz"_s, u"联系地址"_s, 200)});
    reportGridMenu(DBGridEh1, [this] { return windowTitle(); });

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(conditions);
    main->addWidget(DBGridEh1, 1);

    // The list index is used directly as page index, which works as long as entries and pages have
    // the same order.
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, Notebook1, &QStackedWidget::setCurrentIndex);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_s_khxsfx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_s_khxsfx::BitBtn2Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_s_khxsfx::BitBtn1Click);

    U_Public::SetDBGrid(this);
    // Comes last because the grid has to exist and the object name has to be set before a stored
    // layout can be applied.
    grids::restoreGridLayouts(*this, objectName());
}

// Builds the list on the first call and returns true at once afterwards, so later searches use the
// same rows and don't pick up sales made since.
bool TF_s_khxsfx::loadList()
{
    if (m_listBuilt) {
        return true;
    }
    const core::WaitCursor wait;
    ClientDataSet customers, sales, totals;
    // The chain stops at the first failure and CDS is left alone. m_listBuilt stays false then, so
    // the next search tries again.
    if (!U_Public::Select_SQL(trackedCustomersSql(), customers) || !U_Public::Select_SQL(customerSalesSql(), sales) ||
        !U_Public::Select_SQL(customerTotalsSql(), totals)) {
        return false;
    }
    CDS.loadPacket(customerList(customers.packet(), sales.packet(), totals.packet()));
    m_listBuilt = true;
    return true;
}

// Reads the parameter page that belongs to the chosen condition. With the second entry, > and 500,
// the result is Spending, > and 500.00.
CustomerFilter TF_s_khxsfx::chosenCondition() const
{
    CustomerFilter f;
    switch (AdvComboBox1->currentIndex()) {
    case 0:
        f.condition = RadioButton2->isChecked() ? CustomerCondition::NeverSold : CustomerCondition::NotSeenFor;
        // Filled for both choices; the condition tells whether the days or the absence of any sale
        // is meant. Text that isn't a number gives 0.
        f.days = AdvEdit1->text().toInt();
        break;
    case 1:
        f.condition = CustomerCondition::Spending;
        f.comparison = AdvComboBox2->currentText();
        // An empty or unreadable amount counts as zero, so the search still runs.
        f.amount = Currency::parse(AdvEdit2->text()).value_or(Currency());
        break;
    default:
        f.condition = RadioButton4->isChecked() ? CustomerCondition::NoDebt : CustomerCondition::Debt;
        f.comparison = AdvComboBox3->currentText();
        f.amount = Currency::parse(AdvEdit3->text()).value_or(Currency());
        break;
    }
    return f;
}

// Applies the chosen condition to the cached list. If the list can't be loaded, the filter,
// sorting and grid stay as they were.
void TF_s_khxsfx::BitBtn1Click()
{
    if (!loadList()) {
        return;
    }
    // A new condition drops the title sort as a new query does on the other report screens.
    CDS.clearIndex();
    // The markers are removed along with the index; otherwise a title would still show a sort that
    // no longer applies.
    for (int c = 0; c < DBGridEh1->model()->columnCount(); ++c) {
        DBGridEh1->setSortMarker(c, grids::SortMarker::None);
    }
    CDS.setFilter({});
    // Today's date is taken at each search, so a tab left open overnight counts the days from the
    // new date. The old filter is lifted first, so the new condition applies to the whole list and
    // not to the previous result.
    CDS.setFilter(customerFilter(chosenCondition(), QDate::currentDate()));
    CDS.First();
}

// Does nothing before the first successful search or when no customer matches.
void TF_s_khxsfx::BitBtn2Click()
{
    if (!CDS.active() || CDS.IsEmpty()) {
        return;
    }
    // Collecting the numbers works on the grid's own dataset, so the user's row is noted first and
    // restored after sending.
    const int current = CDS.RecNo();
    messaging::sendToNumbers(phonesOf(CDS, u"lxdh"_s));
    CDS.setRecNo(current);
}
