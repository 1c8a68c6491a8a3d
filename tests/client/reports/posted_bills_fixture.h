// The fixture of the sales and purchase report tests: three weeks of receipts, a purchase return,
// sales and a sales return posted through the real save methods, and the fixture's own lines from
// which the tests work out every figure by plain arithmetic.
#pragma once

#include "base/U_Public.h"
#include "base/server_call.h"
#include "logged_in_client.h"
#include "pickers/sales_part_picker.h"
#include "purchasing/stock_bill_packets.h"
#include "reports/reports_screens.h"
#include "sales/sale_save.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QMap>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <sql_literal.h>

namespace report_fixture {

using namespace Qt::Literals::StringLiterals;

// The three weeks run up to today, so the last posted day, 15, is still six days in the past and a
// range from firstDay to the current date covers each bill. The dates move with the day of the run
// and may cross a month or year end, which the monthly test has to allow for.
const QDate firstDay = QDate::currentDate().addDays(-21);

struct Part
{
    QString id, name, category; // category code; "Z" has no category row
};
// P2 carries the code Z although SetUp inserts no row for it, so a grouping by category has to
// cope with a code that cannot be looked up.
const QList<Part> parts = {{u"P1"_s, u"机油"_s, u"A"_s}, {u"P2"_s, u"滤芯"_s, u"Z"_s}};

struct Received
{
    int day; // after firstDay
    QString part;
    // The net price of a unit is price times rate. The quantity stays positive for returns too,
    // because the save method chosen for the bill gives the direction.
    double quantity, price, rate;
    bool returned = false; // a purchase return of `quantity`
    double signedQuantity() const { return returned ? -quantity : quantity; }
};
// The lines net to P1 14 pieces for 10*40*0.9 + 4*50 = 560 and P2 4 pieces for 100 - 20 = 80, 640
// in all. Lines of one day go out as one bill, so a day must not mix receipts and returns. A new
// day also needs its own call in SetUp.
const QList<Received> received = {
    {0, u"P1"_s, 10, 40, 0.9}, {0, u"P2"_s, 5, 20, 1}, {7, u"P1"_s, 4, 50, 1}, {10, u"P2"_s, 1, 20, 1, true}};

struct Sold
{
    int day;
    QString customer, customerName;
    QString part; // "临时配件" for a temporary part named `name`
    QString name;
    double quantity, price, rate;
    bool returned = false; // a sales return of `quantity`
    double signedQuantity() const { return returned ? -quantity : quantity; }
    // A return gives a negative amount: the line of day 9 counts as -1 * 100 * 0.9 = -90.
    double amount() const { return signedQuantity() * price * rate; }
};
// Has to stand before `sold`, whose initializer copies it; constants of one source file are
// initialized in the order they are written.
const QString temporary = u"临时配件"_s;
// The sales net to 180 + 30 + 50 - 90 + 100 = 270, of which K2 has 220 and K0 50. Sales of one day
// share one bill and so need the same customer. SetUp names the days to post, so a new day must be
// added there as well.
const QList<Sold> sold = {{1, u"K2"_s, u"张三汽修"_s, u"P1"_s, u"机油"_s, 2, 100, 0.9},
                          {1, u"K2"_s, u"张三汽修"_s, temporary, u"雨刮片"_s, 1, 30, 1},
                          {8, u"K0"_s, u"散客"_s, u"P2"_s, u"滤芯"_s, 1, 50, 1},
                          {9, u"K2"_s, u"张三汽修"_s, u"P1"_s, u"机油"_s, 1, 100, 0.9, true},
                          {15, u"K2"_s, u"张三汽修"_s, u"P1"_s, u"机油"_s, 1, 100, 1}};

// Expected and shown figures are compared as text, so both go through this one format. Twelve
// significant digits hide binary rounding, as 0.1 + 0.2 gives "0.3", and the 'g' format leaves out
// trailing zeros, as 360.0 gives "360".
inline QString n(double v)
{
    return QString::number(v, 'g', 12);
}

// Turns each row into one string such as "P1/14/560", in the dataset's own order; callers sort the
// list where order does not matter. The walk leaves the cursor at the end, so a later field read
// needs a Locate first.
inline QStringList rows(ClientDataSet &ds, const QStringList &fields)
{
    QStringList out;
    if (!ds.active()) {
        return out;
    }
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (const QString &f : fields) {
            const QString cell = ds.FieldByName(f).asString();
            bool number = false;
            const double v = cell.toDouble(&number);
            // Any cell that parses as a number is rewritten, so "360.00" from one backend and
            // "360" from another compare equal. Text that does not parse, the empty cell included,
            // stays as it is.
            cells << (number ? n(v) : cell);
        }
        out << cells.join(u'/');
    }
    return out;
}

class SalesPurchaseReports : public LoggedInClient
{
protected:
    // This hides the base class's static method and the test framework calls just the one it finds
    // here, so the base version has to be called by hand.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        reports::registerScreens();
    }
    // The order matters: tables are emptied, master rows inserted, purchases posted, then sales
    // and the sales return, and the main form is created last, over finished data.
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base SetUp returns from that method alone, so this one has to check for it
        // before it touches the server.
        if (IsSkipped()) {
            return;
        }
        // The warehouse list is global to the process; the old value is kept so that TearDown can
        // put it back for later tests.
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {u"总仓库"_s};
        U_Public::Set_Ys();
        // The tests compare whole totals with sums over `received` and `sold`, so a row left by an
        // earlier test would falsify them.
        for (const QString &table : {u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"PJ_RK"_s,
                                     u"CustomerBasic"_s, u"Member"_s, u"ProvideBasic"_s, u"PersonnelBasic"_s}) {
            // An empty string means that the statement succeeded. A fatal failure here ends SetUp,
            // and the framework then does not run the test body.
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
        }
        QStringList sql;
        for (const Part &p : parts) {
            sql << u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Specifications, Kc_SP, P_StopUse) VALUES "
                   "(%1, %2, '个', %3, 0, 0)"_s.arg(sql::quoted(p.id), sql::quoted(p.name), sql::quoted(p.category));
        }
        // Part_Class keeps its other rows, so just these two codes are cleared. A is inserted
        // again and Z is left out, which is what makes P2's category unknown.
        sql << u"DELETE FROM Part_Class WHERE Child_Num IN ('A', 'Z')"_s
            << u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
               "('00000001', 'A', '油品', 0, 0)"_s
            << u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Money, C_Stop, mr, mrsj) VALUES "
               "('K0', '散客', 'sk', '', 0, 0, 1, 0), ('K2', '张三汽修', 'zsqx', '13800000000', 0, 0, 0, 0), "
               "('K3', '张三停用', 'zsty', '', 0, 1, 0, 0)"_s
            << u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_Money, M_State) VALUES "
               "('H1', '李四', 'ls', '13900000000', 0, 0)"_s
            << u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Stop) VALUES "
               "('G1', '王伟配件', 'wwpj', 0)"_s
            << u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop, Chain_Name) VALUES "
               "('Y1', '陈刚', 0, %1)"_s.arg(sql::quoted(U_Public::Chain_Name));
        exec(sql);
        // The purchases come first so that stock is there to sell: 14 of P1 and 4 of P2 once the
        // return of day 10 is posted. A bill's date comes from its header, so posting day 10
        // before day 1's sale does not change the periods.
        receive(0);
        receive(7);
        receive(10);
        for (int day : {1, 8, 15}) {
            sell(day);
        }
        returnSale(9);
        form = std::make_unique<TForm1>();
        form->show();
        // Both timers are stopped so that neither fires while a test drives the screens or waits
        // for a dialog.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
    }
    void TearDown() override
    {
        // The form goes before the globals are restored and before the base class tears down the
        // session it was opened in.
        form.reset();
        U_Public::Ware_Name = m_warehouses;
        LoggedInClient::TearDown();
    }

    // A receipt, or a return to the supplier, of the day's lines through Save_cgjh or Save_cgth.
    void receive(int day)
    {
        bool returned = false;
        purchasing::BillHeader h;
        h.supplierId = u"G1"_s;
        h.supplierName = u"王伟配件"_s;
        h.date = firstDay.addDays(day);
        h.time = QTime(10, 0);
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.account = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        ClientDataSet header, lines;
        lines.createDataSet(purchasing::billLineFields());
        for (const Received &r : received) {
            if (r.day != day) {
                continue;
            }
            // The bill's kind is that of its last matching line. A day without lines would go out
            // as an empty receipt, so callers pass days that occur in `received`.
            returned = r.returned;
            lines.Append();
            lines.FieldByName(u"P_ID").setString(r.part);
            lines.FieldByName(u"T_P_Unit").setString(u"个"_s);
            lines.FieldByName(u"dj").setFloat(r.price);
            lines.FieldByName(u"sl").setFloat(r.quantity);
            lines.FieldByName(u"dzl").setFloat(r.rate);
            // The line total carries the discount: 10 * 40 * 0.9 = 360 for the first receipt. The
            // same product is added to the header, so the header's due equals the sum of its
            // lines.
            lines.FieldByName(u"zje").setFloat(r.price * r.quantity * r.rate);
            lines.FieldByName(u"Kc_SP").setInteger(0);
            lines.Post();
            h.due += r.price * r.quantity * r.rate;
        }
        // The bill is paid in full. Due and paid must both be final before fillSettledHeader
        // copies them into the packet's dataset.
        h.paid = h.due;
        purchasing::fillSettledHeader(header, h,
                                      returned ? purchasing::SettledKind::Return : purchasing::SettledKind::Receipt);
        QString number;
        // A failed save is recorded without stopping the helper, and the texts shown to the user
        // are added to the message to tell why.
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return returned ? s.Save_cgth(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                                          header.packet())
                            : s.Save_cgjh(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                                          header.packet());
        })) << shownTexts();
    }

    // A return of the day's returned lines through Save_XsTh, not tied to a sale.
    void returnSale(int day)
    {
        purchasing::BillHeader h;
        h.date = firstDay.addDays(day);
        h.time = QTime(11, 0);
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.account = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.counterpartyKind = 0;
        ClientDataSet header, lines;
        lines.createDataSet(purchasing::billLineFields());
        for (const Sold &s : sold) {
            // Takes the returned lines and sell takes the others, so one day could hold both a
            // sale and a return.
            if (s.day != day || !s.returned) {
                continue;
            }
            // The customer is set again by each line and the last one stays, so the returned lines
            // of one day must belong to one customer.
            h.supplierId = s.customer;
            h.supplierName = s.customerName;
            lines.Append();
            lines.FieldByName(u"P_ID").setString(s.part);
            lines.FieldByName(u"P_Name").setString(s.name);
            lines.FieldByName(u"dj").setFloat(s.price);
            lines.FieldByName(u"sl").setFloat(s.quantity);
            lines.FieldByName(u"dzl").setFloat(s.rate);
            lines.FieldByName(u"zje").setFloat(s.price * s.quantity * s.rate);
            lines.FieldByName(u"Kc_SP").setInteger(0);
            lines.Post();
            h.due += s.price * s.quantity * s.rate;
        }
        h.paid = h.due;
        purchasing::fillSettledHeader(header, h, purchasing::SettledKind::SalesReturn);
        QString number;
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Save_XsTh(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                               header.packet());
        })) << shownTexts();
    }

    void sell(int day)
    {
        ClientDataSet lines;
        lines.createDataSet(sales::saleLineFields());
        double due = 0;
        QString customer, customerName;
        for (const Sold &s : sold) {
            if (s.day != day || s.returned) {
                continue;
            }
            // The header takes the customer of the day's last line; the lines themselves carry
            // none.
            customer = s.customer;
            customerName = s.customerName;
            pickers::PickedLine l;
            l.partId = s.part;
            l.partName = s.name;
            l.price = s.price;
            l.quantity = s.quantity;
            l.rate = s.rate;
            l.total = s.price * s.quantity * s.rate;
            // The temporary part has no row in PartBasic, so its line is marked as not stocked;
            // the real parts get 0.
            l.notStocked = s.part == temporary ? 1 : 0;
            l.warehouse = u"总仓库"_s;
            // Each line gets the same cost of 12, whatever the part was bought for, so a cost
            // taken from these lines does not follow the purchase prices.
            l.cost = *Currency::parse(u"12"_s);
            pickers::appendPickedLine(lines, l);
            due += l.total;
        }
        sales::SaleHeader h;
        h.counterpartyId = customer;
        h.counterpartyName = customerName;
        h.billTime = QDateTime(firstDay.addDays(day), QTime(9, 0));
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.paymentMethod = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.branchId = U_Public::Chain_ID;
        h.operatorId = U_Public::Uses_ID;
        // An amount that cannot be converted becomes a default Currency instead of stopping the
        // test. Day 1 gives 180 + 30 = 210 for both due and paid.
        h.due = h.paid = Currency::fromDouble(due).value_or(Currency());
        QString number;
        const DataPacket head = sales::settledHeaderPacket(h);
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Save_PfXs(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(), head);
        })) << shownTexts();
    }

    // The cast gives null when the opened tab is of another class. A function that returns a value
    // cannot use a fatal assertion, so the failure is just recorded here, and callers must assert
    // on the pointer again before they use it.
    template <typename Screen> Screen *open(const QString &className, int group, int position)
    {
        auto *screen = qobject_cast<Screen *>(screens::openTab(className, group, position));
        EXPECT_NE(screen, nullptr) << shownTexts();
        return screen;
    }

    // Sums of the fixture's sales per key, ordered by amount descending as the summary is.
    template <typename Key> static QStringList salesBy(Key key)
    {
        QMap<QString, std::pair<double, double>> sums; // quantity, amount
        for (const Sold &s : sold) {
            // A key met for the first time starts at zero for both sums.
            auto &v = sums[key(s)];
            v.first += s.signedQuantity();
            v.second += s.amount();
        }
        QList<std::pair<double, QString>> ordered;
        for (auto it = sums.begin(); it != sums.end(); ++it) {
            // The amount is kept beside the finished text so that sorting uses the number. Keyed
            // by customer, the result is "K2/3/220" and then "K0/1/50".
            ordered << std::pair{it.value().second,
                                 it.key() + u'/' + n(it.value().first) + u"/"_s + n(it.value().second)};
        }
        // Just the amounts are compared and std::sort does not keep the order of equals, so the
        // keys need different amounts for a fixed result.
        std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QStringList out;
        for (const auto &o : ordered) {
            out << o.second;
        }
        return out;
    }

    std::unique_ptr<TForm1> form;
    QStringList m_warehouses;
};

// Gives the code stored on the part, so P2 yields Z although that code has no row. A part missing
// from `parts`, such as the temporary one, yields "0".
const auto categoryOf = [](const QString &part) {
    for (const Part &p : parts) {
        if (p.id == part) {
            return p.category;
        }
    }
    return u"0"_s;
};

} // namespace report_fixture
