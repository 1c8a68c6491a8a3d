// The member analyses, slow movers and event trackings offscreen through the real proxy on both
// backends. The fixture posts three weeks of purchases, sales and car-care consumptions through the
// real save methods; each figure a screen shows is checked against sums the test works out from
// the fixture's own lines.
#include "base/U_Public.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "messaging/messaging_entries.h"
#include "pickers/sales_part_picker.h"
#include "printing/U_Print.h"
#include "purchasing/stock_bill_packets.h"
#include "report_test_helpers.h"
#include "reports/TF_R_Hyxffx.h"
#include "reports/TF_R_Hyxftj.h"
#include "reports/TF_hygztj.h"
#include "reports/TF_p_ghssjgz.h"
#include "reports/TF_s_khsjgz.h"
#include "reports/TF_s_khxsfx.h"
#include "reports/TF_s_zxsptj.h"
#include "reports/TF_spxsfx.h"
#include "reports/event_tracking.h"
#include "reports/member_analysis.h"
#include "reports/member_statistics.h"
#include "reports/member_tracking.h"
#include "reports/reports_screens.h"
#include "reports/slow_movers.h"
#include "sales/sale_save.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_Mr.h"
#include "shell/hubs/TF_Purchase.h"
#include "shell/hubs/TF_Sale.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;
using namespace report_test;

namespace {

// Read once when the program starts, so the fixture's dates and the expected ones count from the
// same day.
const QDate today = QDate::currentDate();
const QString warehouse = u"总仓库"_s;
// The names must match those SetUp inserts into CustomerBasic, because sell() writes them into the
// sale header and the tracking test expects to read them back.
const QHash<QString, QString> customerNames{{u"C1"_s, u"甲客户"_s}, {u"C2"_s, u"乙客户"_s}, {u"C3"_s, u"丙客户"_s}};

// One receipt with a single line. The day is given as a distance from today, so the gaps the
// reports measure stay the same whenever the tests run.
struct Purchase
{
    const char *part;
    double quantity, price;
    int daysAgo;
};
// One customer sale with a single line. Part and customer are ids that SetUp inserts, converted
// with fromLatin1, so they must stay plain ASCII.
struct Sale
{
    const char *customer;
    const char *part;
    double quantity, price;
    int daysAgo;
};

// Purchases and customer sales of the fixture. P2 is never sold to a customer; P3 sells after its
// purchase within days; P1 sells ten days after its purchase.
const QList<Purchase> purchases = {{"P1", 10, 4, 20}, {"P2", 5, 10, 20}, {"P3", 3, 2, 3}};
// Together with the purchases these give the figures the tests rest on: P1 has 10 bought and 4
// sold, P2 has 5 and 0, and P3 has 3 and 1. C3 buys nothing here.
const QList<Sale> sales = {{"C1", "P1", 4, 10, 10}, {"C2", "P3", 1, 5, 1}};

// Each test starts from emptied tables, and the fixture's purchases and sales are then posted
// through the server. The tests share one database and several global settings, so what SetUp
// replaces is put back in TearDown.
class MemberReports : public LoggedInClient
{
protected:
    // This hides the base class's static function of the same name, so it has to call it itself.
    // The screens are registered once per suite, before a test opens one by its class name.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        reports::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base's SetUp ends that function alone. Without this check the set-up would
        // carry on and post bills without a usable login.
        if (IsSkipped()) {
            return;
        }
        // The operator's warehouse list is a global that the reports depend on. It is kept here
        // for TearDown, since SetUp narrows it to one warehouse and a test empties it.
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {warehouse};
        // Rows left by an earlier test would enter the sums, so the tables are emptied first; of
        // the suppliers, G1 alone is replaced. The differences between the new rows matter: C2 and
        // member 80003 have no phone, the memberships end today, in 3 and in 4 days, and the
        // balances are 50, 0 and 100.01. The day placeholders carry no quotes because day()
        // supplies them.
        exec({u"DELETE FROM StockChange"_s, u"DELETE FROM Stock"_s, u"DELETE FROM PJ_CK"_s, u"DELETE FROM PJ_RK"_s,
              u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Consumption"_s,
              u"DELETE FROM Member_Account_FKJL"_s, u"DELETE FROM Member_Package"_s, u"DELETE FROM Member"_s,
              u"DELETE FROM PartBasic"_s, u"DELETE FROM RepairBasic"_s, u"DELETE FROM CustomerBasic"_s,
              u"DELETE FROM ProvideBasic WHERE Provide_id = 'G1'"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_RetailPrice) VALUES "
              "('P1', '机油', 'jy', '桶', 10), ('P2', '滤芯', 'lx', '个', 20), ('P3', '雨刮', 'yg', '副', 5)"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense) VALUES ('S1', '精致洗车', 'jzxc', 40), "
              "('S2', '全车打蜡', 'qcdl', 120)"_s,
              u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Stop) "
              "VALUES ('G1', '王伟配件', 'wwpj', '0755-1', 0)"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop) VALUES "
              "('C1', '甲客户', 'jkh', '13800000001', 0), ('C2', '乙客户', 'ykh', '', 0), "
              "('C3', '丙客户', 'bkh', '13800000003', 0)"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_Type, M_Money, End_Data, M_CarNo) VALUES "
              "('80001', '赵敏', 'zm', '13900000001', '普通会员', 50, %1, '京A1'), "
              "('80002', '钱多', 'qd', '13900000002', '普通会员', 0, %2, '京A2'), "
              "('80003', '孙立', 'sl', '', '普通会员', 100.01, %3, '')"_s.arg(day(today), day(today.addDays(3)),
                                                                              day(today.addDays(4)))});
        printed.clear();
        // Report output is recorded in `printed` instead of reaching a printer or a preview
        // window. The recorder holds a pointer to that member, so it must be removed before the
        // fixture goes.
        U_Print::setReportOutput(std::make_unique<RecordedOutput>(&printed));
        U_Print::setReportFolder(QStringLiteral(WX_REPORT_FOLDER));
        // Receipts are posted before sales so that the parts are in stock when they are sold.
        for (const Purchase &p : purchases) {
            receive(QString::fromLatin1(p.part), p.quantity, p.price, today.addDays(-p.daysAgo));
        }
        for (const Sale &s : sales) {
            sell(QString::fromLatin1(s.customer), QString::fromLatin1(s.part), s.quantity, s.price,
                 today.addDays(-s.daysAgo));
        }
        form = std::make_unique<TForm1>();
        form->show();
        // The main form's timers are stopped so that their work cannot run in the middle of a test
        // while events are being processed.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
        // Bulk SMS is caught here: each send adds one list of numbers to `texted`, so a test can
        // tell one message to two people from two messages.
        messaging::sendToNumbers.install([this](const QStringList &numbers) { texted << numbers; });
    }
    void TearDown() override
    {
        // The installed callback captures this fixture, so it is taken out before the fixture is
        // destroyed.
        messaging::sendToNumbers.install({});
        form.reset();
        // deleteLater() takes effect when its event is delivered, and no event loop runs here to
        // do that. Delivering the events now destroys the widgets before the globals below are put
        // back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        U_Print::setReportOutput(nullptr);
        U_Public::Ware_Name = m_warehouses;
        LoggedInClient::TearDown();
    }

    // The quotes are part of the result, so the SQL around it must not add its own.
    static QString day(const QDate &d) { return u"'"_s + d.toString(u"yyyy-MM-dd"_s) + u"'"_s; }

    // Runs one server call and turns a failure into a test failure showing the texts the client
    // displayed. EXPECT lets the calling helper run to its end, so later failures may follow from
    // the first one.
    void ok(const std::function<int(TServerMethods1Client &)> &call)
    {
        EXPECT_TRUE(core::callServer(core::prefix::hint, call)) << shownTexts();
    }

    // Posts a receipt from G1 with one line, paid in full. The total goes into both the header and
    // the line and has to agree; for P3 it is 3 × 2 = 6, the amount the supplier tracking test
    // looks for.
    void receive(const QString &part, double quantity, double price, const QDate &on)
    {
        purchasing::BillHeader h;
        h.supplierId = u"G1"_s;
        h.supplierName = u"王伟配件"_s;
        h.date = on;
        // Receipts are at 09:00 and sales at 15:00, so each gap is a number of whole days plus six
        // hours. The day limits of the part sales analysis are tested against that surplus.
        h.time = QTime(9, 0);
        h.warehouse = warehouse;
        h.handler = u"陈刚"_s;
        h.account = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.due = h.paid = quantity * price;
        ClientDataSet header, lines;
        // The header is filled by the purchasing code's own function, so the test sends the same
        // header fields as the client does.
        purchasing::fillSettledHeader(header, h, purchasing::SettledKind::Receipt);
        lines.createDataSet(purchasing::billLineFields());
        lines.Append();
        lines.FieldByName(u"P_ID").setString(part);
        lines.FieldByName(u"T_P_Unit").setString(u"个"_s);
        lines.FieldByName(u"dj").setFloat(price);
        lines.FieldByName(u"sl").setFloat(quantity);
        lines.FieldByName(u"zje").setFloat(quantity * price);
        lines.FieldByName(u"dzl").setFloat(1);
        lines.FieldByName(u"Kc_SP").setInteger(0);
        lines.Post();
        QString number;
        // The save call takes the bill number by reference; a receipt's number is not needed
        // afterwards, so it is dropped here.
        ok([&](TServerMethods1Client &s) {
            return s.Save_cgjh(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                               header.packet());
        });
    }

    // A settled customer sale, `paid` of it paid; its number.
    QString sell(const QString &customer, const QString &part, double quantity, double price, const QDate &on,
                 double unpaid = 0)
    {
        ClientDataSet lines;
        lines.createDataSet(sales::saleLineFields());
        pickers::PickedLine l;
        l.partId = part;
        l.price = price;
        l.quantity = quantity;
        l.total = price * quantity;
        l.warehouse = warehouse;
        // The line is added by the picker's own function, so the sale line has the fields the
        // client would fill in.
        pickers::appendPickedLine(lines, l);
        sales::SaleHeader h;
        h.counterpartyId = customer;
        // value() gives an empty name for an id that is not in the hash, so a new customer has to
        // be added there as well as in SetUp.
        h.counterpartyName = customerNames.value(customer);
        h.billTime = QDateTime(on, QTime(15, 0));
        h.warehouse = warehouse;
        h.handler = u"陈刚"_s;
        h.paymentMethod = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.branchId = U_Public::Chain_ID;
        h.operatorId = U_Public::Uses_ID;
        // The amount due stays whole and the unpaid part is taken off the amount paid. One P1 at
        // 10 with 3 unpaid gives 10 due and 7 paid, which the tracking screen shows as a debt of
        // 3.
        h.due = *Currency::fromDouble(l.total);
        h.paid = *Currency::fromDouble(l.total - unpaid);
        QString number;
        const DataPacket head = sales::settledHeaderPacket(h);
        ok([&](TServerMethods1Client &s) {
            return s.Save_PfXs(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(), head);
        });
        return number;
    }

    // One line of a car-care bill. `product` decides whether the item is a part id, sent with the
    // products, or a service id, sent with the services.
    struct Consumed
    {
        QString item;
        bool product;
        double quantity, price;
    };
    // A settled car-care bill of `card` ("无" for a walk-in) paid in cash but `owed`; its number.
    QString consume(const QString &card, const QList<Consumed> &lines, double owed = 0, const QString &walkInName = {})
    {
        // The rows are lists of values matched to fields by position, so their order must follow
        // consumptionServiceFields() and consumptionProductFields(). Services and products share
        // one running id: in a bill of S1 and P2, S1 gets 1 and P2 gets 2.
        QList<QVariantList> services, products;
        double due = 0;
        qint64 id = 1;
        for (const Consumed &c : lines) {
            const double total = c.price * c.quantity;
            due += total;
            // The two layouts differ: a product row starts with the line id, while a service row
            // starts with the item and carries the id in tenth place.
            if (c.product) {
                products << QVariantList{int(id++), c.item, u"产品"_s, c.price, c.quantity, c.price,   total,
                                         u""_s,     0.0,    0.0,       false,   0.0,        warehouse, u"个"_s};
            } else {
                services << QVariantList{c.item,       u"项目"_s, c.price, c.quantity, c.price, total,
                                         u"王建国;"_s, 0.0,       0.0,     int(id++),  false,   0.0};
            }
        }
        const DataPacket fw = packetOf(consumptionServiceFields(), services);
        const DataPacket cp = packetOf(consumptionProductFields(), products);
        // No package is used up in these bills, but the save call takes the packet regardless, so
        // an empty one with the right fields is sent.
        const DataPacket tc = emptyLike(packageUseFields());
        // The card "无" marks a walk-in. The name and phone then travel in the bill's temporary
        // fields, which stay empty for a member.
        const bool walkIn = card == u"无"_s;
        // The debt is what is left of the sum: 40 + 2 × 20 = 80 with 30 owed makes 50 paid.
        const double paid = due - owed;
        // The first list names the fields, each with a sample value of its kind; the second holds
        // the single row. The two are matched by position, so a field added above needs its value
        // at the same place below.
        const DataPacket dj = packetOf({{u"Member_ID"_s, u""_s},
                                        {u"ys"_s, 0.5},
                                        {u"ss"_s, 0.5},
                                        {u"yh"_s, 0.5},
                                        {u"U_Name"_s, u""_s},
                                        {u"Chain_ID"_s, u""_s},
                                        {u"Chain_Name"_s, u""_s},
                                        {u"ssxj"_s, 0.5},
                                        {u"CZK"_s, 0.5},
                                        {u"Xyk"_s, 0.5},
                                        {u"DJQ"_s, 0.5},
                                        {u"NR"_s, u""_s},
                                        {u"Consumption_Integral"_s, 1},
                                        {u"Temp_M_Name"_s, u""_s},
                                        {u"Temp_M_Tel"_s, u""_s},
                                        {u"Temp_M_Add"_s, u""_s},
                                        {u"Temp_M_Bz"_s, u""_s},
                                        {u"CpNO"_s, u""_s},
                                        {u"u_id"_s, u""_s},
                                        {u"Provide_Name"_s, u""_s},
                                        {u"fkfs"_s, u""_s},
                                        {u"Provide_ID"_s, u""_s},
                                        {u"Personnel_Name"_s, u""_s},
                                        {u"Date_Time"_s, u""_s},
                                        {u"bz"_s, u""_s},
                                        {u"KhHyZt"_s, 1},
                                        {u"Wx"_s, 0.5},
                                        {u"Zfb"_s, 0.5}},
                                       {{card,
                                         due,
                                         paid,
                                         0.0,
                                         u"admin"_s,
                                         u"01"_s,
                                         u"总店"_s,
                                         paid,
                                         0.0,
                                         0.0,
                                         0.0,
                                         u"消费"_s,
                                         0,
                                         walkIn ? walkInName : QString(),
                                         walkIn ? u"13700000000"_s : QString(),
                                         u""_s,
                                         u""_s,
                                         u"京A1"_s,
                                         u"01"_s,
                                         walkIn ? walkInName : u"会员"_s,
                                         u"现金"_s,
                                         card,
                                         u""_s,
                                         QDateTime(today, QTime(10, 0)).toString(u"yyyy-MM-dd HH:mm:ss"_s),
                                         u"消费"_s,
                                         1,
                                         0.0,
                                         0.0}});
        // This packet has its fields but no rows; the save call expects it even when there is
        // nothing to put in it.
        const DataPacket ygtc = packetOf({{u"ID"_s, 1},
                                          {u"Staff_name"_s, u""_s},
                                          {u"tclx"_s, 1},
                                          {u"tcbl"_s, 0.5},
                                          {u"tcje"_s, 0.5},
                                          {u"bz"_s, u""_s},
                                          {u"T_id"_s, u""_s},
                                          {u"zt"_s, 1}},
                                         {});
        QString number;
        ok([&](TServerMethods1Client &s) {
            return s.Update_Save_Consumption(U_Public::Client_Database, U_Public::Result_Str, number, fw, cp, tc, dj,
                                             ygtc);
        });
        return number;
    }

    // Moves a bill's consumption rows `days` back, as if it had been entered then.
    void backdate(const QString &bill, int days, QTime at = QTime(10, 0))
    {
        // The bill's date stands in two tables, under Consumption_id in one and DJ_ID in the
        // other. Both are moved, otherwise reports reading different tables would disagree about
        // the day.
        const QString when = u"'"_s + QDateTime(today.addDays(-days), at).toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"'"_s;
        exec({u"UPDATE Member_Consumption SET Date_Time = %1 WHERE Consumption_id = '%2'"_s.arg(when, bill),
              u"UPDATE Member_Account SET Date_Time = %1 WHERE DJ_ID = '%2'"_s.arg(when, bill)});
    }

    // Opens a screen by class name and casts it, so a wrong class gives null just as a refused
    // opening does. The EXPECT does not stop the test, which is why callers assert the pointer
    // before using it. Group and position are the place of the screen's right, as the last test
    // shows.
    template <typename Screen> Screen *open(const QString &className, int group, int position)
    {
        auto *screen = qobject_cast<Screen *>(screens::openTab(className, group, position));
        EXPECT_NE(screen, nullptr) << shownTexts();
        return screen;
    }

    // The rows in the list's order, each as its fields' texts joined by "/".
    static QStringList rows(ClientDataSet &ds, const QStringList &fields)
    {
        // The walk moves the data set's current row and leaves it at the end, so a test that needs
        // a certain row has to call First() or Last() afterwards. A data set that is not open
        // gives an empty list.
        QStringList out;
        if (!ds.active()) {
            return out;
        }
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (const QString &f : fields) {
                const QString cell = ds.FieldByName(f).asString();
                // Numeric cells are rewritten in one format, so "40.00" and "40" compare equal.
                // Twelve digits keep an 11-digit phone number whole; a longer text of digits alone
                // would be rounded, and leading zeros are lost.
                bool number = false;
                const double v = cell.toDouble(&number);
                cells << (number ? QString::number(v, 'g', 12) : cell);
            }
            out << cells.join(u'/');
        }
        return out;
    }
    // The same format rows() uses, so sums worked out in a test can be compared with a screen's
    // cells as text.
    static QString n(double v) { return QString::number(v, 'g', 12); }

    QStringList m_warehouses;
    // One entry for each report output; tests clear it before checking the next preview.
    QStringList printed;
    QList<QStringList> texted;
    std::unique_ptr<TForm1> form;
};

// The expected rows are summed from the fixture's own lists, for example "P1/10/4/6/40%". The
// search is then tried with text that matches nothing, with a short code and without warehouses.
TEST_F(MemberReports, slowMoversTotalEachPartsMovementsAndFormatTheTurnoverOnTheClient)
{
    auto *screen = open<TF_s_zxsptj>(u"TF_s_zxsptj"_s, 3, 17);
    ASSERT_NE(screen, nullptr);
    screen->BitBtn1->click();
    QStringList expected;
    for (const QString part : {u"P1"_s, u"P2"_s, u"P3"_s}) {
        double bought = 0, sold = 0;
        for (const Purchase &p : purchases) {
            bought += QString::fromLatin1(p.part) == part ? p.quantity : 0;
        }
        for (const Sale &s : sales) {
            sold += QString::fromLatin1(s.part) == part ? s.quantity : 0;
        }
        expected << u"%1/%2/%3/%4/%5"_s.arg(part, n(bought), n(sold), n(bought - sold),
                                            reports::turnoverText(sold, bought));
    }
    EXPECT_EQ(rows(screen->CDS, {u"p_id"_s, u"jhsl"_s, u"xssl"_s, u"kcsl"_s, u"bl"_s}), expected) << shownTexts();
    // The loop above took its percentages from turnoverText itself, so a mistake there would
    // appear on both sides. These fixed texts check the figures independently.
    EXPECT_EQ(rows(screen->CDS, {u"bl"_s}), (QStringList{u"40%"_s, u"0%"_s, u"33.33%"_s}));
    test_support::screenshot(*screen, u"TF_s_zxsptj"_s);

    // The search text travels as a literal; an operator without warehouses sees nothing.
    screen->AdvEdit1->setText(u"雨'刮%"_s);
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS.RecordCount(), 0) << shownTexts();
    // "yg" is P3's short code, so the search has to match that column as well as the name.
    screen->AdvEdit1->setText(u"yg"_s);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS, {u"p_id"_s}), QStringList{u"P3"_s});
    screen->AdvEdit1->clear();
    // This empties a global, not something of the screen; TearDown restores the saved list.
    U_Public::Ware_Name.clear();
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS.RecordCount(), 0);
}

// Each case gives the days, the mode and the parts expected, in reverse order of the purchases.
// P3, at 2 days 6 hours, is listed for 2 and gone for 3; P1, at 10 days 6 hours, is listed for 10
// and gone for 11. P2 has no sale and appears in all of them.
TEST_F(MemberReports, thePartSalesAnalysisListsPartsUnsoldSinceTheirPurchaseAndLateSellers)
{
    auto *screen = open<TF_spxsfx>(u"TF_spxsfx"_s, 3, 14);
    ASSERT_NE(screen, nullptr);
    // P2 never sold; P1 sold 10 days 6 hours after its purchase, P3 2 days 6 hours after.
    const struct
    {
        int days;
        bool unsoldOnly;
        QStringList parts;
    } cases[] = {
        {0, false, {u"P3"_s, u"P2"_s, u"P1"_s}},
        {2, false, {u"P3"_s, u"P2"_s, u"P1"_s}},
        {3, false, {u"P2"_s, u"P1"_s}},
        {10, false, {u"P2"_s, u"P1"_s}},
        {11, false, {u"P2"_s}},
        {0, true, {u"P2"_s}},
    };
    for (const auto &c : cases) {
        screen->AdvEdit1->setText(QString::number(c.days));
        (c.unsoldOnly ? screen->RadioButton2 : screen->RadioButton1)->setChecked(true);
        screen->BitBtn1->click();
        EXPECT_EQ(rows(screen->ClientDataSet1, {u"p_id"_s}), c.parts)
            << c.days << " " << c.unsoldOnly
            << rows(screen->ClientDataSet1, {u"p_id"_s, u"jhrq"_s, u"xsrq"_s}).join(u' ').toStdString();
    }
    screen->RadioButton1->setChecked(true);
    screen->AdvEdit1->setText(u"0"_s);
    screen->BitBtn1->click();
    // P1 was bought first and therefore comes last. Its stock is 10 received less 4 sold, and the
    // supplier is the name given on the receipt.
    EXPECT_EQ(rows(screen->ClientDataSet1, {u"p_id"_s, u"kcsl"_s, u"dwname"_s}).last(), u"P1/6/王伟配件"_s);
    test_support::screenshot(*screen, u"TF_spxsfx"_s);

    // A part sold only before its last purchase has lain unsold since, like a never-sold one.
    receive(u"P3"_s, 2, 2, today);
    screen->RadioButton2->setChecked(true);
    // The query runs again to read the new receipt. Yesterday's sale of P3 now lies before its
    // last purchase at 09:00 today, so P3 joins P2 in the mode for unsold parts.
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->ClientDataSet1, {u"p_id"_s}), (QStringList{u"P3"_s, u"P2"_s}));
}

// The supplier and the customer tracking work alike: query a period, narrow it by party, then open
// a bill. The sale added here leaves 3 of 10 unpaid, so that one row shows a debt.
TEST_F(MemberReports, eventTrackingListsTheBillsWithTheirDebtAndOpensTheChosenOne)
{
    sell(u"C1"_s, u"P1"_s, 1, 10, today, 3);
    auto *suppliers = open<TF_p_ghssjgz>(u"TF_p_ghssjgz"_s, 2, 14);
    ASSERT_NE(suppliers, nullptr);
    // The fixture goes back 20 days, so the period is opened to 30 to take in all its bills.
    suppliers->dates.from->setDate(today.addDays(-30));
    suppliers->BitBtn1->click();
    // Newest first: the receipt of P3 three days ago, then the two of twenty days ago.
    ASSERT_EQ(suppliers->CDS_DJ.RecordCount(), int(purchases.size())) << shownTexts();
    suppliers->CDS_DJ.First();
    EXPECT_EQ(suppliers->CDS_DJ.FieldByName(u"sjlx").asString(), u"采购进货"_s);
    // The newest receipt is P3's, with 3 pieces at 2 each.
    EXPECT_EQ(suppliers->CDS_DJ.FieldByName(u"YF_je").asFloat(), 3 * 2);
    test_support::screenshot(*suppliers, u"TF_p_ghssjgz"_s);
    suppliers->ViewBillClick();
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();
    // The party filter is an exact name; the picker finds the supplier by part of its short code.
    suppliers->AdvEditBtn1->setText(u"王伟"_s);
    // "王伟" is the beginning of the supplier's name and finds no bill, because the query compares
    // the whole name.
    suppliers->BitBtn1->click();
    EXPECT_EQ(suppliers->CDS_DJ.RecordCount(), 0);
    suppliers->AdvEditBtn1->setText(u" ww "_s);
    // The blanks around "ww" are ignored and the short code "wwpj" contains it. The full name
    // replaces the typed text and the bills are read again, so the next count needs no click.
    suppliers->partyEntered();
    EXPECT_EQ(suppliers->AdvEditBtn1->text(), u"王伟配件"_s);
    EXPECT_EQ(suppliers->CDS_DJ.RecordCount(), int(purchases.size()));
    suppliers->close();

    // SetUp does not empty this table, so the two categories are removed before they are inserted.
    // The second lies below the first: C1 belongs to the lower one, C3 to the upper one, and C2 to
    // neither.
    exec({u"DELETE FROM Customer_Type WHERE Child_Num IN ('00000091', '00000092')"_s,
          u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000091', '维修厂'), "
          "('00000091', '00000092', '小修厂')"_s,
          u"UPDATE CustomerBasic SET C_Type = '00000092' WHERE C_ID = 'C1'"_s,
          u"UPDATE CustomerBasic SET C_Type = '00000091' WHERE C_ID = 'C3'"_s});
    auto *customers = open<TF_s_khsjgz>(u"TF_s_khsjgz"_s, 3, 19);
    ASSERT_NE(customers, nullptr);
    customers->dates.from->setDate(today.addDays(-30));
    customers->BitBtn1->click();
    // The bills come newest first: today's with 3 owed, yesterday's and the one of ten days ago,
    // both paid in full.
    EXPECT_EQ(rows(customers->CDS, {u"C_Name"_s, u"sjlx"_s, u"YS_je"_s, u"qk"_s}),
              (QStringList{u"甲客户/销售出库/10/3"_s, u"乙客户/销售出库/5/0"_s, u"甲客户/销售出库/40/0"_s}))
        << shownTexts();
    test_support::screenshot(*customers, u"TF_s_khsjgz"_s);
    customers->DBGridEh1->setFocus();
    // rows() left the data set at its end, so the current row is set to the first bill before the
    // double click opens it.
    customers->CDS.First();
    // The supplier's preview is still recorded and would be counted with this one.
    printed.clear();
    // The grid's signal is emitted directly, so the test does not depend on where the row is
    // drawn.
    emit customers->DBGridEh1->doubleClicked(customers->DBGridEh1->model()->index(0, 0));
    EXPECT_EQ(printed, QStringList{u"preview"_s}) << shownTexts();
    // The third choice of this box matches none of the fixture's customer bills, which are all
    // sales, so the list empties.
    customers->AdvComboBox1->setCurrentIndex(2);
    customers->BitBtn1->click();
    EXPECT_EQ(customers->CDS.RecordCount(), 0);
    // The customer search keeps the blanks typed: " jkh" matches no short code.
    customers->showAllParties();
    EXPECT_EQ(customers->CDS_kh.RecordCount(), 3);
    test_support::screenshot(*customers, u"TF_s_khsjgz_picker"_s);
    // A category lists its own customers and those of the categories below it; the top lists all.
    const struct
    {
        const char16_t *node;
        QStringList ids;
    } categories[] = {
        {u"维修厂", {u"C1"_s, u"C3"_s}}, {u"小修厂", {u"C1"_s}}, {u"所有客户", {u"C1"_s, u"C2"_s, u"C3"_s}}};
    for (const auto &c : categories) {
        // The search goes through all levels of the tree. Each name must be found exactly once,
        // otherwise the first hit might not be the category meant.
        const auto found = customers->RzTreeView1->findItems(QString::fromUtf16(c.node), Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << QString::fromUtf16(c.node).toStdString();
        customers->showCategory(found.first());
        EXPECT_EQ(rows(customers->CDS_kh, {u"id"_s}), c.ids) << QString::fromUtf16(c.node).toStdString();
    }
    customers->AdvEditBtn1->setText(u" jkh"_s);
    customers->partyEntered();
    EXPECT_EQ(customers->CDS_kh.RecordCount(), 0);
    customers->AdvEditBtn1->setText(u"jkh"_s);
    // Without the leading blank the text is C1's short code, and the edit takes over that
    // customer's full name.
    customers->partyEntered();
    EXPECT_EQ(customers->AdvEditBtn1->text(), u"甲客户"_s);
}

// Tries the local filters on a list read at opening: days since the last sale, debt and spending.
// C1 is still listed for N = 10, its last sale being on the cut-off day itself, and is gone for
// 11. C3 never bought and stays listed for each N.
TEST_F(MemberReports, customerTrackingKeepsTheCutOffDayAndTextsTheListedPhones)
{
    auto *screen = open<TF_s_khxsfx>(u"TF_s_khxsfx"_s, 3, 15);
    ASSERT_NE(screen, nullptr);
    // C1 last bought 10 days ago, C2 yesterday, C3 never.
    const struct
    {
        int days;
        QStringList kept;
    } cases[] = {{10, {u"C1"_s, u"C3"_s}}, {11, {u"C3"_s}}, {1, {u"C1"_s, u"C2"_s, u"C3"_s}}};
    for (const auto &c : cases) {
        screen->AdvEdit1->setText(QString::number(c.days));
        screen->BitBtn1->click();
        EXPECT_EQ(rows(screen->CDS, {u"c_id"_s}), c.kept) << c.days << shownTexts();
    }
    screen->AdvEdit1->setText(u"0"_s);
    screen->BitBtn1->click();
    const double c1Billed = 4 * 10;
    // C1 is first, with 4 × 10 = 40 billed, nothing owed and its sale at the 15:00 that sell()
    // gives each bill.
    EXPECT_EQ(rows(screen->CDS, {u"c_id"_s, u"xsje"_s, u"qkje"_s, u"xsrq"_s}).first(),
              u"C1/%1/0/%2 15:00:00"_s.arg(n(c1Billed), today.addDays(-10).toString(u"yyyy-MM-dd"_s)));
    test_support::screenshot(*screen, u"TF_s_khxsfx"_s);
    // A title click sorts the list by its local index "px": descending first, then ascending.
    screen->DBGridEh1->sortByTitle(8);
    EXPECT_EQ(screen->CDS.indexName(), u"px"_s);
    EXPECT_EQ(rows(screen->CDS, {u"c_id"_s}), (QStringList{u"C1"_s, u"C2"_s, u"C3"_s}));
    screen->DBGridEh1->sortByTitle(8);
    EXPECT_EQ(rows(screen->CDS, {u"c_id"_s}), (QStringList{u"C3"_s, u"C2"_s, u"C1"_s}));

    // A sale while the screen is open is not seen: the list is read once per opening.
    sell(u"C3"_s, u"P1"_s, 1, 10, today, 10);
    screen->AdvComboBox1->setCurrentIndex(2);
    screen->RadioButton3->setChecked(true);
    screen->AdvComboBox3->setCurrentIndex(1);
    screen->AdvEdit3->setText(u"0"_s);
    // The server now has C3 owing 10, but the debt condition runs over the rows read at opening,
    // in which nobody owes anything.
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS.RecordCount(), 0);
    screen->AdvComboBox1->setCurrentIndex(1);
    screen->AdvComboBox2->setCurrentIndex(1);
    // The bound is just below the 5 that C2 has spent, so C1 and C2 stay and C3, with 0, goes.
    screen->AdvEdit2->setText(u"4.99"_s);
    screen->BitBtn1->click();
    // The rows are back in customer order; the ascending order left by the title click does not
    // outlive a new query.
    EXPECT_EQ(rows(screen->CDS, {u"c_id"_s}), (QStringList{u"C1"_s, u"C2"_s}));
    test_support::screenshot(*screen, u"TF_s_khxsfx_spending"_s);
    // C2 has no phone: one number goes to the SMS centre, the current row stays.
    screen->CDS.Last();
    screen->BitBtn2->click();
    EXPECT_EQ(texted, QList<QStringList>{QStringList{u"13800000001"_s}});
    // Collecting the numbers walks through the list, so the screen has to return to the row that
    // was current, here the second.
    EXPECT_EQ(screen->CDS.RecNo(), 2);
    // Nobody has spent 1000, so the list is empty and the button must not send a message to no
    // one.
    screen->AdvEdit2->setText(u"1000"_s);
    screen->BitBtn1->click();
    screen->BitBtn2->click();
    EXPECT_EQ(texted.size(), 1) << "an empty list texts nobody";
}

// Goes through the three conditions of the member screen: end of membership, balance and days
// since the last visit. The expiry window includes today and its last day, so 80002, whose
// membership ends in 3 days, is listed for 3 and 80003 is added for 4.
TEST_F(MemberReports, memberTrackingIncludesBothEndsOfTheExpiryWindowAndTheBalanceBound)
{
    // Gives 80001 a visit today, which the check of days since the last visit needs; the other two
    // members have none.
    consume(u"80001"_s, {{u"S1"_s, false, 1, 40}});
    auto *screen = open<TF_hygztj>(u"TF_hygztj"_s, 8, 10);
    ASSERT_NE(screen, nullptr);
    screen->AdvComboBox1->setCurrentIndex(1);
    const struct
    {
        int days;
        QStringList listed;
    } expiring[] = {{0, {u"80001"_s}}, {3, {u"80001"_s, u"80002"_s}}, {4, {u"80001"_s, u"80002"_s, u"80003"_s}}};
    for (const auto &c : expiring) {
        screen->AdvEdit2->setText(QString::number(c.days));
        screen->BitBtn1->click();
        EXPECT_EQ(rows(screen->CDS, {u"M_ID"_s}), c.listed) << c.days << shownTexts();
    }
    // All three members are listed at this point, but 80003 has no phone, so two numbers are sent.
    screen->BitBtn2->click();
    EXPECT_EQ(texted, QList<QStringList>{(QStringList{u"13900000001"_s, u"13900000002"_s})});
    test_support::screenshot(*screen, u"TF_hygztj"_s);

    screen->AdvComboBox1->setCurrentIndex(2);
    // The bound is an upper one and includes its own value: 80001 with exactly 50 is listed, as is
    // 80002 with 0, while 80003 with 100.01 is not.
    screen->AdvEdit3->setText(u"50.00"_s);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS, {u"M_ID"_s}), (QStringList{u"80001"_s, u"80002"_s}));
    test_support::screenshot(*screen, u"TF_hygztj_balance"_s);

    // Not seen for N days: members who never came count; 80001 came today.
    screen->AdvComboBox1->setCurrentIndex(0);
    screen->AdvEdit1->setText(u"1"_s);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS, {u"M_ID"_s}), (QStringList{u"80002"_s, u"80003"_s})) << shownTexts();
    // With 0 days the cut-off is today, so the visit made today no longer keeps 80001 off the
    // list.
    screen->AdvEdit1->setText(u"0"_s);
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS.RecordCount(), 3);
}

// One member's bill with a service, a product and a debt, and one walk-in's bill paid in full, are
// followed through the three pages of the screen: bills, lines and bills owing.
TEST_F(MemberReports, theCarCareStatisticsShowEachBillWithItsLinesAndTheWalkInName)
{
    const QString first = consume(u"80001"_s, {{u"S1"_s, false, 1, 40}, {u"P2"_s, true, 2, 20}}, 30);
    const QString second = consume(u"无"_s, {{u"S2"_s, false, 1, 120}}, 0, u"路人甲"_s);
    auto *screen = open<TF_R_Hyxftj>(u"TF_R_Hyxftj"_s, 9, 9);
    ASSERT_NE(screen, nullptr);
    screen->BitBtn1->click();
    const double firstDue = 1 * 40 + 2 * 20;
    ASSERT_EQ(screen->CDS_Hz.RecordCount(), 2) << shownTexts();
    // The later bill is expected first. The walk-in is shown with the name and phone stored in the
    // bill itself, the member with those from the member's record.
    EXPECT_EQ(rows(screen->CDS_Hz, {u"DJ_ID"_s, u"M_Name"_s, u"tel"_s, u"YS"_s, u"qk"_s}),
              (QStringList{u"%1/路人甲/13700000000/120/0"_s.arg(second),
                           u"%1/赵敏/13900000001/%2/30"_s.arg(first, n(firstDue))}));
    // The member's bill is the last row. Moving to it must reload the detail list, which then
    // shows its two lines of 40 each.
    screen->CDS_Hz.Last();
    EXPECT_EQ(rows(screen->CDS_Hz_Mx, {u"T_ID"_s, u"lx"_s, u"zje"_s}),
              (QStringList{u"S1/单项服务/40"_s, u"P2/产品消费/40"_s}));
    test_support::screenshot(*screen, u"TF_R_Hyxftj_bills"_s);

    // The second choice leaves the walk-in's bill and the third the member's. The box is put back
    // to the first so that the other pages query both kinds again.
    screen->AdvComboBox2->setCurrentIndex(1);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS_Hz, {u"DJ_ID"_s}), QStringList{second});
    screen->AdvComboBox2->setCurrentIndex(2);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS_Hz, {u"DJ_ID"_s}), QStringList{first});
    screen->AdvComboBox2->setCurrentIndex(0);

    screen->PageControl1->setCurrentIndex(1);
    // isVisibleTo() tells whether the box would show if the screen did, so the check does not
    // depend on the window itself being visible. The box belongs to the second page, and the third
    // hides it.
    EXPECT_TRUE(screen->CheckBox1->isVisibleTo(screen));
    screen->CheckBox1->setChecked(true);
    screen->BitBtn1->click();
    // With the box ticked the walk-in's line is missing and the member's two remain. Without it
    // all three lines of both bills are listed.
    EXPECT_EQ(rows(screen->CDS_Mx, {u"T_ID"_s, u"M_Name"_s}), (QStringList{u"S1/赵敏"_s, u"P2/赵敏"_s}))
        << shownTexts();
    screen->CheckBox1->setChecked(false);
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS_Mx.RecordCount(), 3);
    test_support::screenshot(*screen, u"TF_R_Hyxftj_lines"_s);

    screen->PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(screen->CheckBox1->isVisibleTo(screen));
    screen->BitBtn1->click();
    // The owing page shows the member's bill with its 30; the walk-in paid in full and does not
    // appear.
    EXPECT_EQ(rows(screen->CDS_Gz, {u"DJ_ID"_s, u"M_Name"_s, u"qk"_s}), QStringList{u"%1/赵敏/30"_s.arg(first)});
    EXPECT_EQ(screen->CDS_Gz_Mx.RecordCount(), 2);
    test_support::screenshot(*screen, u"TF_R_Hyxftj_owing"_s);
}

// Five pages are checked against three bills, and the package and top-up rows are inserted
// directly later on.
TEST_F(MemberReports, theConsumptionAnalysisTakesTheLastVisitOfAllAndRanksWhatWasConsumed)
{
    // 80001 came ten days ago and again today; 80002 only ten days ago; 80003 never.
    const QString old1 = consume(u"80001"_s, {{u"S1"_s, false, 2, 40}});
    // Only the first bill is moved. 80001's second one keeps today's date, so a query that looked
    // at an older visit would wrongly list that member as absent.
    backdate(old1, 10);
    consume(u"80001"_s, {{u"S2"_s, false, 1, 120}, {u"P2"_s, true, 1, 20}});
    const QString old2 = consume(u"80002"_s, {{u"S1"_s, false, 1, 40}, {u"P1"_s, true, 3, 10}});
    backdate(old2, 10);

    auto *screen = open<TF_R_Hyxffx>(u"TF_R_Hyxffx"_s, 9, 14);
    ASSERT_NE(screen, nullptr);
    auto &absent = screen->pages[TF_R_Hyxffx::Absent];
    const struct
    {
        int days;
        QStringList members;
    } cases[] = {{7, {u"80002"_s}}, {10, {u"80002"_s}}, {11, {}}, {0, {u"80001"_s, u"80002"_s}}};
    // 80002 came ten days ago and is still listed for 10, but not for 11. 80003 never came and is
    // not listed even for 0, unlike on the member tracking screen, where members without a visit
    // count.
    for (const auto &c : cases) {
        absent.days->setText(QString::number(c.days));
        absent.query->click();
        EXPECT_EQ(rows(absent.rows, {u"M_ID"_s}), c.members) << c.days << shownTexts();
    }
    test_support::screenshot(*screen, u"TF_R_Hyxffx_absent"_s);

    // Sets the page's period to the last 30 days and turns to its tab. The return type is written
    // out as a reference, because a lambda would otherwise deduce a value and try to copy the page
    // with its widgets.
    const auto dated = [&](TF_R_Hyxffx::Page page) -> TF_R_Hyxffx::AnalysisPage & {
        auto &p = screen->pages[page];
        p.dates.from->setDate(today.addDays(-30));
        screen->PageControl1->setCurrentIndex(page);
        return p;
    };
    auto &members = dated(TF_R_Hyxffx::Members);
    members.query->click();
    // zcs counts bill lines, not visits: 80001 has two bills but three lines, which come to 80 +
    // 120 + 20 = 220. 80002 has two lines worth 70.
    EXPECT_EQ(rows(members.rows, {u"M_ID"_s, u"zje"_s, u"zcs"_s}),
              (QStringList{u"80001/%1/3"_s.arg(n(2 * 40 + 120 + 20)), u"80002/%1/2"_s.arg(n(40 + 3 * 10))}))
        << shownTexts();
    test_support::screenshot(*screen, u"TF_R_Hyxffx_members"_s);

    auto &services = dated(TF_R_Hyxffx::Services);
    services.query->click();
    // S1 adds up over members: 2 for 80001 and 1 for 80002 make 3, or 120 in money.
    EXPECT_EQ(rows(services.rows, {u"T_ID"_s, u"zsl"_s, u"zje"_s}),
              (QStringList{u"S1/3/%1"_s.arg(n(3 * 40)), u"S2/1/120"_s}));
    // The page is queried directly for services taken from a package. The bills above used none,
    // so the list must be empty.
    screen->query(TF_R_Hyxffx::Services, reports::ServiceKinds::Package);
    EXPECT_EQ(services.rows.RecordCount(), 0);
    test_support::screenshot(*screen, u"TF_R_Hyxffx_services"_s);
    // Starting the period today leaves out the two bills moved back, and with them all of S1.
    services.dates.from->setDate(today);
    screen->query(TF_R_Hyxffx::Services, reports::ServiceKinds::Single);
    EXPECT_EQ(rows(services.rows, {u"T_ID"_s}), QStringList{u"S2"_s});

    auto &products = dated(TF_R_Hyxffx::Products);
    products.query->click();
    EXPECT_EQ(rows(products.rows, {u"T_ID"_s, u"zsl"_s, u"zje"_s}), (QStringList{u"P1/3/30"_s, u"P2/1/20"_s}));
    test_support::screenshot(*screen, u"TF_R_Hyxffx_products"_s);

    // Four packages and three account rows, each there for a reason. The last package has no uses
    // left, the second has no validity, and the third is of the other kind. The last account row
    // has a different Consumption_ZT, and its 999 would stand out if it were counted.
    exec({u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, Package_LX, "
          "Member_Package_Yxts, Member_Package_Jrrq) VALUES ('80001', 'S1', 10, 30, 4, 0, 30, '2026-01-31 10:00:00'), "
          "('80001', 'S2', 5, 100, 5, 0, 0, '2026-01-31 10:00:00'), ('80002', 'P1', 6, 9, 6, 1, 30, "
          "'2026-01-31 10:00:00'), ('80002', 'S1', 3, 30, 0, 0, 0, '2026-01-31 10:00:00')"_s,
          u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Consumption_ZT, SS, Member_YS, Member_SS, "
          "Member_YH, Chain_id) VALUES ('80001', %1, 1, 200, 200, 200, 0, '01'), ('80001', %1, 1, 100, 150, 100, 0, "
          "'01'), ('80002', %1, 2, 999, 0, 0, 0, '01')"_s.arg(day(today))});
    auto &packages = screen->pages[TF_R_Hyxffx::Packages];
    // The balances are not tied to a period, as packageBalancesSql takes no day range, so the tab
    // is turned without setting dates.
    screen->PageControl1->setCurrentIndex(TF_R_Hyxffx::Packages);
    packages.query->click();
    // The money is the uses left times the price: 4 × 30 = 120 for S1, not 10 × 30. The used-up
    // package is missing. Only the service package with a validity has an expiry, 31 January plus
    // 30 days; the others show "无".
    EXPECT_EQ(rows(packages.rows, {u"s_id"_s, u"lx"_s, u"zje"_s, u"jzrq"_s}),
              (QStringList{u"S1/服务/120/2026-03-02 10:00:00"_s, u"S2/服务/500/无"_s, u"P1/产品/54/无"_s}))
        << shownTexts();
    test_support::screenshot(*screen, u"TF_R_Hyxffx_packages"_s);

    auto &topUps = dated(TF_R_Hyxffx::TopUps);
    topUps.query->click();
    // 80001's two rows give 200 + 100 = 300 received against 200 + 150 = 350 due, so 50 is owed.
    // The row of 80002 is not a top-up in this report's sense and stays out.
    EXPECT_EQ(rows(topUps.rows, {u"Member_ID"_s, u"zje"_s, u"qkje"_s}), QStringList{u"80001/300/50"_s}) << shownTexts();
    test_support::screenshot(*screen, u"TF_R_Hyxffx_topups"_s);
}

// Runs the query texts themselves against the database, without screens. The first half checks the
// edges of a day range, the second that typed text cannot change what a query means.
TEST_F(MemberReports, everyQueryTakesOutsideTextAsALiteralAndDaysIncludeBothEnds)
{
    // Bills at the first moment of a day, its last moment and the first of the next day.
    const QString early = consume(u"80001"_s, {{u"S1"_s, false, 1, 40}});
    const QString late = consume(u"80002"_s, {{u"S1"_s, false, 1, 40}});
    // This bill uses the other service, so a range reaching one moment too far would show as a
    // third bill, a third member and a second service.
    const QString next = consume(u"80003"_s, {{u"S2"_s, false, 1, 120}});
    backdate(early, 5, QTime(0, 0));
    backdate(late, 5, QTime(23, 59, 59));
    backdate(next, 4, QTime(0, 0));
    // Both ends are the same day, which must cover that day from 00:00:00 to 23:59:59.
    const reports::DayRange fifth{today.addDays(-5), today.addDays(-5)};
    // A query that leaves no open data set gives -1, so a failed statement cannot pass for one
    // that found nothing.
    const auto count = [this](const QString &sql) {
        ClientDataSet ds;
        EXPECT_TRUE(U_Public::Select_SQL(sql, ds)) << sql.toStdString() << shownTexts();
        return ds.active() ? ds.RecordCount() : -1;
    };
    reports::MemberBillFilter bills{fifth};
    EXPECT_EQ(count(reports::memberBillsSql(bills)), 2);
    EXPECT_EQ(count(reports::consumptionLinesSql(bills)), 2);
    reports::MemberAnalysisFilter analysed{fifth};
    EXPECT_EQ(count(reports::memberRankingSql(analysed)), 2);
    EXPECT_EQ(count(reports::serviceRankingSql(analysed, reports::ServiceKinds::Both)), 1);
    // The only customer sale of that day is C1's. It was made at 15:00, so a range ending at the
    // start of its last day would miss it.
    EXPECT_EQ(
        count(reports::eventsSql(reports::Counterparty::Customer, {{today.addDays(-10), today.addDays(-10)}, 0, {}})),
        1);

    // Quotes, LIKE wildcards, backslashes and statement breaks match nothing and change nothing.
    const QString hostile[] = {u"O'Brien"_s, u"%"_s, u"_"_s, u"\\"_s, u"x'; DELETE FROM Member; --"_s};
    // The period takes in the fixture's bills, so an empty result comes from the text and not from
    // the dates.
    const reports::DayRange month{today.addDays(-30), today};
    for (const QString &text : hostile) {
        SCOPED_TRACE(text.toStdString());
        // The same text is put in each text position of the filter, so one query tests them all
        // together. The limit of this is that a single position that filters correctly is enough
        // to give 0 rows.
        reports::MemberBillFilter b{month, text, reports::MemberKind::OfType, text, text};
        reports::MemberAnalysisFilter a{month, text, text};
        const QString sqls[] = {
            reports::memberBillsSql(b),
            reports::consumptionLinesSql(b),
            reports::owingBillsSql(b),
            reports::billLinesSql(text),
            reports::absentMembersSql(0, today, text),
            reports::memberRankingSql(a),
            reports::serviceRankingSql(a, reports::ServiceKinds::Package),
            reports::productRankingSql(a),
            reports::packageBalancesSql(text, text),
            reports::topUpRankingSql(a),
            reports::slowMoversSql({text}, text),
            reports::eventsSql(reports::Counterparty::Supplier, {month, 1, text}),
            reports::eventsSql(reports::Counterparty::Customer, {month, 3, text}),
            reports::partiesSql(reports::Counterparty::Supplier, text, {text}),
            reports::partiesSql(reports::Counterparty::Customer, text, {text}),
        };
        for (const QString &sql : sqls) {
            EXPECT_EQ(count(sql), 0) << sql.toStdString();
        }
    }
    // The last text carries a DELETE on this table. Three members left means that it was compared
    // as a value and not run.
    EXPECT_EQ(count(u"SELECT M_ID FROM Member"_s), 3);
    // The three reads of the customer list and of the part sales analysis run as they are.
    for (const QString &sql :
         {reports::trackedCustomersSql(), reports::customerSalesSql(), reports::customerTotalsSql(),
          reports::lastPurchasesSql(), reports::lastSalesSql(), reports::partStockSql()}) {
        // More than zero rows is enough here: it shows that the statement runs on the current
        // backend and finds the fixture's data.
        EXPECT_GT(count(sql), 0) << sql.toStdString();
    }
}

// Each entry pairs a hub's click handler with the object name of the screen it should open and the
// place of the right that guards it. The name starts with F_, unlike the class name, because
// findChild looks for the object name.
TEST_F(MemberReports, eachScreenOpensFromItsHubEntryOnlyWithItsRight)
{
    const struct
    {
        std::function<void()> click;
        const char *screenName;
        int group, position;
    } entries[] = {
        {[this] { form->F_Mr1->AdvShapeButton7Click(); }, "F_R_Hyxftj", 9, 9},
        {[this] { form->F_Mr1->Label2Click(); }, "F_R_Hyxffx", 9, 14},
        {[this] { form->F_Sale1->Label3Click(); }, "F_hygztj", 8, 10},
        {[this] { form->F_Sale1->Label2Click(); }, "F_s_khxsfx", 3, 15},
        {[this] { form->F_Sale1->Label1Click(); }, "F_spxsfx", 3, 14},
        {[this] { form->F_Sale1->Label8Click(); }, "F_s_zxsptj", 3, 17},
        {[this] { form->F_Sale1->Label4Click(); }, "F_s_khsjgz", 3, 19},
        {[this] { form->F_Purchase1->Label5Click(); }, "F_p_ghssjgz", 2, 14},
    };
    // Name and rights are globals. Both are kept and put back after the loop, which runs as
    // another operator so that the rights strings decide.
    const QString admin = U_Public::U_Name;
    const auto rights = U_Public::Qx;
    U_Public::U_Name = u"收银员"_s;
    for (const auto &e : entries) {
        SCOPED_TRACE(e.screenName);
        // Searches the main form again at each call, so the answer is the state after the latest
        // click.
        const auto opened = [&] { return form->findChild<QWidget *>(QString::fromLatin1(e.screenName)); };
        // All thirty rights of the group are granted and then one is taken away, so a refusal can
        // come from that one alone. Positions count from 1 and the string from 0: position 9 is
        // character 8.
        U_Public::Qx[e.group] = QString(30, u'1');
        U_Public::Qx[e.group][e.position - 1] = u'0';
        e.click();
        EXPECT_EQ(opened(), nullptr);
        // The same click is repeated with the right restored, which shows that the missing right
        // was what held the screen back.
        U_Public::Qx[e.group][e.position - 1] = u'1';
        e.click();
        ASSERT_NE(opened(), nullptr) << shownTexts();
        opened()->close();
        // Delivers the deletion of the closed screen, so that it is gone from the form before the
        // next entry is tried.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    U_Public::Qx = rights;
    U_Public::U_Name = admin;
}

} // namespace
