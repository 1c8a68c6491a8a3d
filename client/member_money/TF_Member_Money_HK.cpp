/*
 * Collects the repayment of a member's arrears. setRecords copies the rows into m_records and the
 * grid; a tick in the grid travels through itemChanged and tick back to m_records, and
 * totalFollows derives hjje and its label from there. Row r of the grid stands for m_records[r], a
 * pairing the handlers rely on. The opener calls showMember and setRecords first; Button1Click
 * then charges hjje and sends a header and the records in one call.
 */
#include "member_money/TF_Member_Money_HK.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "member_money/TF_xfsf.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// 12.5 becomes 12.50元; the two decimals are fixed.
QString yuanText(Currency amount)
{
    return amount.toString(2) + u"元"_s;
}

} // namespace

TF_Member_Money_HK::TF_Member_Money_HK(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Member_Money_HK"_s);
    setWindowTitle(u"会员还款"_s);
    Label2 = kit::valueLabel(this, u"Label2"_s);
    Label4 = kit::valueLabel(this, u"Label4"_s);
    Label6 = kit::valueLabel(this, u"Label6"_s);
    Label8 = kit::valueLabel(this, u"Label8"_s);
    Label10 = kit::valueLabel(this, u"Label10"_s);
    Label10->setText(u"0.00元"_s);
    auto *info = new QGridLayout;
    const std::pair<QString, QLabel *> lines[] = {
        {u"会员卡号："_s, Label2}, {u"会员姓名："_s, Label4}, {u"联系电话："_s, Label6}, {u"欠款金额："_s, Label8}};
    // Lays four pairs out in two rows: i / 2 is the row, and the remainder picks columns 0 and 1
    // or 2 and 3. The phone, i = 2, lands in row 1 with its caption in column 0 and its value in
    // column 1.
    for (int i = 0; i < 4; ++i) {
        info->addWidget(new QLabel(lines[i].first, this), i / 2, (i % 2) * 2, Qt::AlignRight);
        info->addWidget(lines[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // Sorting must stay off, since a row number is used directly as an index into m_records.
    DBGridEh1 = new QTableWidget(0, 7, this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setHorizontalHeaderLabels({u""_s, u"交费日期"_s, u"说明"_s, u"应收"_s, u"实收"_s, u"优惠"_s, u"欠款"_s});
    DBGridEh1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    DBGridEh1->setColumnWidth(0, 28);
    DBGridEh1->setColumnWidth(1, 140);
    // This is the one route from the grid to m_records. itemChanged fires for the operator's click
    // and for setCheckState in code alike; the column test leaves the text cells out.
    connect(DBGridEh1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0) {
            tick(item->row(), item->checkState() == Qt::Checked);
        }
    });
    CheckBox1 = new QCheckBox(u"全部选中"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // The loop only sets the check marks; each mark that changes goes through itemChanged to tick,
    // which updates the record and the total. It needs an item in column 0 of every row, which
    // setRecords creates.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        for (int r = 0; r < m_records.size(); ++r) {
            DBGridEh1->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    });
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"收款(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *total = new QHBoxLayout;
    total->addWidget(CheckBox1);
    total->addStretch();
    total->addWidget(new QLabel(u"还款金额合计："_s, this));
    total->addWidget(Label10);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(total);
    layout->addLayout(tools.layout);
    resize(640, 420);
}

// Only the arrears are shown. The balance is kept in knje for the charge window, and Label2 later
// supplies the card number for the packet.
void TF_Member_Money_HK::showMember(const QString &card, const QString &name, const QString &phone, Currency arrears,
                                    Currency balance)
{
    Label2->setText(card);
    Label4->setText(name);
    Label6->setText(phone);
    Label8->setText(yuanText(arrears));
    knje = balance;
}

void TF_Member_Money_HK::setRecords(const QList<member_money::ArrearsRecord> &records)
{
    // Keeps the filling of the grid from running the itemChanged handler cell by cell; the total
    // is worked out once at the end instead.
    const QSignalBlocker quiet(DBGridEh1);
    m_records = records;
    DBGridEh1->setRowCount(int(records.size()));
    for (int r = 0; r < records.size(); ++r) {
        const member_money::ArrearsRecord &a = records[r];
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        check->setCheckState(a.ticked ? Qt::Checked : Qt::Unchecked);
        DBGridEh1->setItem(r, 0, check);
        const QString cells[] = {
            a.time, a.remark, a.due.toString(2), a.paid.toString(2), a.discount.toString(2), a.owed.toString(2)};
        // Column 0 holds the check mark, so text c goes to column c + 1: the amount due, c = 2,
        // lands in column 3. From there on the cells are amounts and are aligned right.
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c >= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            DBGridEh1->setItem(r, c + 1, item);
        }
    }
    totalFollows();
}

// Updates the record and the total but not the check mark, so code calling it directly has to keep
// the grid in step. A row outside the list is ignored.
void TF_Member_Money_HK::tick(int row, bool ticked)
{
    if (row >= 0 && row < m_records.size()) {
        m_records[row].ticked = ticked;
        totalFollows();
    }
}

// The total is taken anew from the whole list at each change rather than raised or lowered, so
// repeated ticks cannot make it drift.
void TF_Member_Money_HK::totalFollows()
{
    hjje = member_money::tickedTotal(m_records);
    Label10->setText(yuanText(hjje));
}

// A cancelled charge window or a failed call returns with the dialog open and the ticks as they
// were, ready for another try.
void TF_Member_Money_HK::Button1Click()
{
    if (hjje.isZero()) {
        core::dialogs().inform(u"请选择要还款的记录！"_s, u"系统信息"_s);
        return;
    }
    TF_xfsf charge(this);
    charge.setRequest({hjje, hjje, {}, knje, false});
    if (core::dialogs().exec(charge) != QDialog::Accepted) {
        return;
    }
    const member_money::SplitCharge paid = charge.charge();
    const VariantValue header =
        member_money::repaymentHeader(Label2->text(), paid, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
    // The whole list is handed over, and each record carries its own ticked flag.
    const VariantValue records = member_money::arrearsPacket(m_records);
    const core::WaitCursor wait;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Member_HK(U_Public::Client_Database, U_Public::Result_Str, header, records);
        })) {
        // With a balance of 200 and 50 of the repayment taken from the card, knje ends at 150 for
        // the opener to read.
        knje -= paid.card;
        accept();
    }
}
