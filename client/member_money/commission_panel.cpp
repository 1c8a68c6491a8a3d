/*
 * Shows a staff table in which a commission amount can be typed for each person. The constructor
 * builds the panel hidden and loads the staff once; the owner places it with showOver and reads
 * the entries with rows. The search field only hides table rows, so amounts already typed survive
 * a change of filter.
 */
#include "member_money/commission_panel.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "base/wait_cursor.h"
#include "member_money/charge_amounts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

namespace {

// The order is shared by the header labels and the cell array in load; change all three together.
enum CommissionColumn { StaffId, StaffName, Amount, ShortName };
constexpr int columnCount = 4;

} // namespace

CommissionPanel::CommissionPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"Panel1"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    AdvEdit5 = new QLineEdit(this);
    AdvEdit5->setObjectName(u"AdvEdit5"_s);
    DBGridEh1 = new QTableWidget(0, columnCount, this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setHorizontalHeaderLabels({u"员工编号"_s, u"服务员工"_s, u"提成金额"_s, u""_s});
    DBGridEh1->setColumnHidden(ShortName, true);
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);
    DBGridEh1->horizontalHeader()->setSectionResizeMode(StaffName, QHeaderView::Stretch);
    auto *close = new QPushButton(u"×"_s, this);
    close->setToolTip(u"关闭"_s);
    close->setFixedWidth(28);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"在下列表格中输入员工的提成比例或金额"_s, this), 1);
    top->addWidget(close);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"查询条件："_s, this));
    filterRow->addWidget(AdvEdit5, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(filterRow);
    layout->addWidget(DBGridEh1, 1);
    connect(AdvEdit5, &QLineEdit::textChanged, this, &CommissionPanel::filter);
    // The panel stays out of sight until showOver. load comes last because it fills the table
    // created above.
    hide();
    load();
}

// A 400 by 300 window with top 60 gives a panel 394 wide and 190 high, leaving 50 at the bottom
// for the buttons.
void CommissionPanel::showOver(QWidget &window, int top)
{
    constexpr int margin = 3;
    constexpr int buttonRow = 50;
    setGeometry(margin, top, window.width() - 2 * margin, window.height() - top - buttonRow);
    raise();
    show();
}

// Returns every person, including rows hidden by the filter and those still at 0.00; text that is
// no amount counts as 0. The item pointers are used unchecked, which holds because load sets all
// four cells of each row.
QList<CommissionRow> CommissionPanel::rows() const
{
    QList<CommissionRow> rows;
    for (int r = 0; r < DBGridEh1->rowCount(); ++r) {
        rows << CommissionRow{DBGridEh1->item(r, StaffName)->text(), DBGridEh1->item(r, ShortName)->text(),
                              DBGridEh1->item(r, StaffId)->text(),
                              amountOf(DBGridEh1->item(r, Amount)->text()).value_or(Currency())};
    }
    return rows;
}

void CommissionPanel::load()
{
    // If the query gives no dataset, the table stays empty and rows returns an empty list.
    const std::unique_ptr<ClientDataSet> staff = query::rows(commissionStaffQuery(U_Public::Chain_Name));
    if (!staff) {
        return;
    }
    for (staff->First(); !staff->Eof(); staff->Next()) {
        const int r = DBGridEh1->rowCount();
        DBGridEh1->insertRow(r);
        const QString cells[] = {staff->FieldByName(u"Personnel_ID").asString(),
                                 staff->FieldByName(u"Personnel_Name").asString(), u"0.00"_s,
                                 staff->FieldByName(u"Personnel_NameShort").asString()};
        for (int c = 0; c < columnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Only the amount may be edited; the other cells identify the person in rows.
            if (c != Amount) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            DBGridEh1->setItem(r, c, item);
        }
    }
}

void CommissionPanel::filter(const QString &text)
{
    const core::WaitCursor wait;
    for (int r = 0; r < DBGridEh1->rowCount(); ++r) {
        // Empty text matches every row; otherwise a hit in id, name or the hidden short name is
        // enough, ignoring case.
        bool match = text.isEmpty();
        for (const int c : {StaffId, StaffName, ShortName}) {
            match = match || DBGridEh1->item(r, c)->text().contains(text, Qt::CaseInsensitive);
        }
        DBGridEh1->setRowHidden(r, !match);
    }
}

} // namespace member_money
