// What the checkout tests share: a server of their own with two car-care services, a product in
// stock, staff of the operator's branch, and per test a member of its own with money on the card
// and a package of washes and filters; the package lines as the counter hands them over; and the
// operator's steps in the line dialogs.
#pragma once

#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "logged_in_client.h"
#include "member_consumption/TF_Consumption_Hyxf.h"
#include "member_consumption/TF_Consumption_tccp.h"
#include "member_consumption/commission_line_dialog.h"
#include "member_consumption/consumption_entries.h"
#include "member_consumption/member_consumption_screens.h"
#include "member_consumption/staff_commission_editor.h"
#include "member_money/member_money_screens.h"
#include "member_money/stored_value_packets.h"
#include "messaging/messaging_entries.h"
#include "transport/TServerMethods1Client.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <client_dataset.h>
#include <data_packet.h>
#include <gtest/gtest.h>

// The server data is seeded once per suite, while each test gets a member of its own. What one
// test sells or charges therefore stays off the card of the next, but stock is shared: a test that
// sells parts lowers what later tests of the suite find.
class CheckoutFixture : public LoggedInClient
{
protected:
    // The flag is one variable for all suites derived from this class. Left at true, it would make
    // a second suite in the same process skip the seeding of its new server.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        member_money::registerScreens();
        member_consumption::registerScreens();
        seeded = false; // each suite has a server of its own
    }

    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // here before the server is used.
        if (IsSkipped()) {
            return;
        }
        if (!seeded) {
            seed();
            seeded = true;
        }
        // The callback captures `this` and so has to be installed anew for each test; the one
        // before it writes into a fixture that no longer exists.
        messaging::sendMemberConsumptionSms.install([this](const U_Record::Thyxx_SMS &s) { sms = s; });
        ++members;
        // Padded with zeros to three digits: the first member gets 77001, the twelfth 77012. The
        // members of earlier tests stay in the database, so the number must be new each time.
        card = QStringLiteral("77%1").arg(members, 3, 10, QChar(u'0'));
        exec({QStringLiteral("INSERT INTO Member (M_ID, M_Name, M_Type, M_Tel) VALUES ('%1', '周芳', '普通会员', "
                             "'13900000002')")
                  .arg(card)});
    }

    // The order matters: stockUp needs `warehouse` and the rows in PartBasic, and the package
    // refers to X01 and J02.
    void seed()
    {
        // value(0) gives an empty name for an empty list, where indexing would go out of range.
        warehouse = U_Public::Ware_Name.value(0);
        // The existing member types are deleted so that the type used by SetUp has just the rates
        // given here. The price 12.6 of X03 gives the tests a total that needs rounding. The arg()
        // at the end belongs to the staff statement alone and puts the operator's branch into both
        // rows.
        for (const QString &sql :
             {QStringLiteral("DELETE FROM Member_Type"),
              QStringLiteral("INSERT INTO Member_Type (M_T_Name, M_T_Jf, sx, xx, Dzl, Dzl_Wx, Mr_cpDzl, Mr_Dzl) "
                             "VALUES ('普通会员', 10, 0, 999999, 1, 1, 1, 1)"),
              QStringLiteral("INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_Zt, MrORWx) VALUES "
                             "('X01', '精致洗车', 'jzxc', 40, 0, 0), ('X02', '全车打蜡', 'qcdl', 120, 0, 2), "
                             "('X03', '小保养', 'xby', 12.6, 0, 0), ('X09', '发动机大修', 'fdjdx', 900, 0, 1)"),
              QStringLiteral("INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_RetailPrice, P_StopUse) "
                             "VALUES ('J01', '全合成机油', 'qhcjy', '桶', 25, 0), "
                             "('J02', '机油滤清器', 'jylqq', '个', 20, 0), ('J03', '雨刮片', 'ygp', '副', 30, 0)"),
              QStringLiteral("INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, "
                             "Chain_Name, Personnel_Stop) VALUES ('Y01', '王建国', 'wjg', '%1', 0), "
                             "('Y02', '刘晓燕', 'lxy', '%1', 0)")
                  .arg(U_Public::Chain_Name)}) {
            // The statements run one by one, so a failure names the SQL that caused it and ends
            // the seeding there.
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
        // J03 gets no opening stock, which leaves the tests a product that exists but was not
        // stocked here.
        stockUp(QStringLiteral("J01"), 3, 12);
        stockUp(QStringLiteral("J02"), 10, 8);
        definePackage();
    }

    // Builds a packet of one row from pairs of field and value. Keeping each value next to its
    // definition rules out a shift between the two, since column i is always cell i.
    static DataPacket onePacket(const QList<std::pair<FieldDef, QVariant>> &cells)
    {
        QList<FieldDef> fields;
        for (const auto &c : cells) {
            fields << c.first;
        }
        DataPacket p(fields);
        const int r = p.appendRow();
        for (int i = 0; i < cells.size(); ++i) {
            p.setValue(r, i, cells.at(i).second);
        }
        return p;
    }
    // The size matters for text only, 50 unless a caller gives another; the numeric and boolean
    // helpers below pass 0.
    static FieldDef text(const char16_t *name, int size = 50)
    {
        return {QString::fromUtf16(name), FieldType::String, size};
    }
    static FieldDef real(const char16_t *name) { return {QString::fromUtf16(name), FieldType::Float, 0}; }
    static FieldDef whole(const char16_t *name) { return {QString::fromUtf16(name), FieldType::Integer, 0}; }
    static FieldDef flag(const char16_t *name) { return {QString::fromUtf16(name), FieldType::Boolean, 0}; }

    // Opening stock through the server, so that the ledger holds it.
    void stockUp(const QString &part, double quantity, double cost)
    {
        // `cost` and `quantity` are both doubles, so swapped arguments would compile unnoticed:
        // stockUp(J01, 3, 12) means three pieces at 12 each.
        const VariantValue v = onePacket({{text(u"W_Name"), warehouse},
                                          {text(u"P_id"), part},
                                          {real(u"Part_CB"), cost},
                                          {real(u"Part_Sl"), quantity},
                                          {text(u"u_name"), U_Public::U_Name},
                                          {text(u"P_unit"), QStringLiteral("个")},
                                          {text(u"P_tm"), QString()},
                                          {text(u"Chain_ID"), U_Public::Chain_ID},
                                          {text(u"Useful_Life"), QString()}});
        // The dialog texts are added only when the check fails, to show what the client reported.
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.Spxx_Qcjz(U_Public::Client_Database, U_Public::Result_Str, v);
        })) << shownTexts();
    }

    // packageLines fills its rows by position, so a field added or moved here needs the same
    // change in both rows there.
    static QList<FieldDef> packageLineFields()
    {
        return {text(u"S_ID", 20),    text(u"S_Name", 100), real(u"S_Price"),    whole(u"Package_CS"),
                real(u"Package_DJ"),  real(u"ZJE"),         text(u"BZ", 100),    whole(u"Package_LX"),
                whole(u"Package_ZQ"), text(u"Lx", 20),      text(u"Services_lb")};
    }
    static DataPacket packageLines()
    {
        DataPacket lines(packageLineFields());
        // Five washes at 30 make 150 and two filters at 20 make 40, together the 190 that
        // definePackage gives as Package_Value. The wash is cheaper than its single price of 40.
        // Package_LX is 0 for the service and 1 for the product, which packageUses and toPackage
        // rely on.
        const QVariantList rows[] = {{QStringLiteral("X01"), QStringLiteral("精致洗车"), 40, 5, 30, 150, QString(), 0,
                                      0, QStringLiteral("服务"), QString()},
                                     {QStringLiteral("J02"), QStringLiteral("机油滤清器"), 20, 2, 20, 40, QString(), 1,
                                      0, QStringLiteral("产品"), QString()}};
        for (const QVariantList &row : rows) {
            // appendRow returns the index of the new row; the cells are then set by column number.
            const int r = lines.appendRow();
            for (int i = 0; i < row.size(); ++i) {
                lines.setValue(r, i, row.at(i));
            }
        }
        return lines;
    }
    void definePackage()
    {
        // The package is worth 190 and sold for 160. buyPackage repeats the number 00001, the name
        // and the price, so they have to be changed together.
        const VariantValue header = onePacket({{text(u"Package_ID", 20), QStringLiteral("00001")},
                                               {text(u"Package_Name", 100), QStringLiteral("洗车套餐")},
                                               {real(u"Package_Value"), 190},
                                               {real(u"Package_Price"), 160},
                                               {flag(u"Package_zt"), false},
                                               {text(u"Package_bz", 100), QString()},
                                               {whole(u"Package_QX"), 365},
                                               {text(u"U_Name", 20), U_Public::U_Name},
                                               {whole(u"zt"), 0}});
        const VariantValue lines = packageLines();
        // Header and lines go to the server in one call. If it fails, buyPackage has no package to
        // refer to.
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.Update_Package(U_Public::Client_Database, U_Public::Result_Str, header, lines);
        })) << shownTexts();
    }
    // Five washes and two filters for the member, paid in cash.
    void buyPackage()
    {
        // The amounts agree with each other: 160 due, 160 received, all of it in cash, with the
        // discount and the other ways of payment at 0. `card` has to be set, so this can be called
        // only after SetUp has created the member.
        const VariantValue sale = onePacket({{text(u"Member_ID", 20), card},
                                             {real(u"ys"), 160},
                                             {real(u"ss"), 160},
                                             {real(u"yh"), 0},
                                             {text(u"bz", 100), QString()},
                                             {text(u"U_Name", 20), U_Public::U_Name},
                                             {text(u"Chain_ID", 20), U_Public::Chain_ID},
                                             {text(u"Chain_Name", 100), U_Public::Chain_Name},
                                             {text(u"Package_id", 20), QStringLiteral("00001")},
                                             {text(u"Package_Name", 100), QStringLiteral("洗车套餐")},
                                             {real(u"Package_Sj"), 160},
                                             {real(u"ssxj"), 160},
                                             {real(u"CZK"), 0},
                                             {real(u"DJQ"), 0},
                                             {real(u"XYK"), 0},
                                             {text(u"NR", 100), QString()},
                                             {text(u"Fkfs"), QStringLiteral("现金")},
                                             {FieldDef{QStringLiteral("wx"), FieldType::Currency, 0}, 0},
                                             {FieldDef{QStringLiteral("zfb"), FieldType::Currency, 0}, 0}});
        // An empty list of commissions: the sale is credited to no member of staff.
        const VariantValue staff = member_money::commissionPacket({});
        // The same lines as in the definition, so the member gets exactly what the package holds.
        const VariantValue lines = packageLines();
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.Update_Member_Package_Money(U_Public::Client_Database, U_Public::Result_Str, sale, staff, lines);
        })) << shownTexts();
    }
    // Puts `amount` on the card through the top-up method, so the card agrees with its records.
    void topUp(int amount)
    {
        member_money::StoredValuePayment p;
        p.card = card;
        // Received and cash are the same sum, so the whole top-up counts as paid in cash and no
        // other way of payment has to be filled in.
        p.received = Currency::fromInteger(amount);
        p.account = QStringLiteral("现金");
        p.cash = p.received;
        const VariantValue packet =
            member_money::storedValuePacket(p, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
        const VariantValue staff = member_money::commissionPacket({});
        QString number;
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
            return s.hyxx_hycz(U_Public::Client_Database, U_Public::Result_Str, number, packet, staff);
        })) << shownTexts();
    }

    // The member's package lines as the counter hands them over, none used.
    DataPacket packageUses()
    {
        // Returned without rows if the query fails or the member has not bought the package yet.
        DataPacket uses(member_consumption::packageUseFields());
        // Sorting by Package_LX puts the washes (0) before the filters (1), so the row numbers are
        // the same in every run.
        const std::unique_ptr<ClientDataSet> rows = query::rows(
            QStringLiteral("SELECT m.id, m.s_id, m.Package_SYCS, m.Package_dj, m.Package_LX FROM Member_Package m "
                           "WHERE m.Member_ID = '%1' ORDER BY m.Package_LX")
                .arg(card));
        if (!rows) {
            return uses;
        }
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // The query does not fetch names and single prices, so they are derived from the kind.
            // That works because the package has just one service and one product; a third line
            // would get a wrong name and price.
            const bool product = rows->FieldByName(u"Package_LX").asInteger() == 1;
            const int r = uses.appendRow();
            // The cells follow the order of packageUseFields(), which has to match. The remaining
            // count comes from Package_SYCS, the 0 after it stands for none used, and the line's
            // database id is passed on near the end.
            const QVariantList cells = {false,
                                        rows->FieldByName(u"s_id").asString(),
                                        product ? QStringLiteral("机油滤清器") : QStringLiteral("精致洗车"),
                                        product ? 20 : 40,
                                        rows->FieldByName(u"Package_SYCS").asInteger(),
                                        0,
                                        rows->FieldByName(u"Package_dj").asFloat(),
                                        QString(),
                                        product ? 1 : 0,
                                        product ? QStringLiteral("产品") : QStringLiteral("服务"),
                                        rows->FieldByName(u"id").asInteger(),
                                        QString(),
                                        QStringLiteral("无")};
            for (int i = 0; i < cells.size(); ++i) {
                uses.setValue(r, i, cells.at(i));
            }
        }
        return uses;
    }

    // Describes the member to the checkout and puts no money on the card; that is the work of
    // topUp.
    member_consumption::CheckoutRequest memberRequest(int balance)
    {
        member_consumption::CheckoutRequest r;
        r.card = card;
        r.name = QStringLiteral("周芳");
        r.type = QStringLiteral("普通会员");
        // The text and the amount are built from the same integer, so they cannot disagree: 80
        // gives "80.00" and 80.
        r.balanceText = QStringLiteral("%1.00").arg(balance);
        r.phone = QStringLiteral("13900000002");
        r.plate = QStringLiteral("粤B66666");
        r.balance = Currency::fromInteger(balance);
        // Read from the server at the moment of the call, so buyPackage has to come first if the
        // request should contain package lines.
        r.packages = packageUses();
        return r;
    }

    // The next service or product dialog: `count`, the staff named with a fixed amount, then OK.
    void nextLine(double count, const QString &staff = {}, double amount = 0)
    {
        // Captured by value, because the handler runs only after nextLine has returned and its
        // arguments are gone.
        dialogs->onDialog([=](QDialog &d) {
            // The cast is to the class that the service and product dialogs share, so one helper
            // serves both. Any other dialog shown first would be miscast.
            auto &line = static_cast<member_consumption::CommissionLineDialog &>(d);
            line.AdvEdit2->setText(QString::number(count));
            // The staff member has to be added before Button1, which confirms the line and closes
            // the dialog.
            if (!staff.isEmpty()) {
                addStaff(line, staff, amount);
            }
            line.Button1->click();
        });
    }
    // Name and amount are only typed into the editor; AddClick is what turns them into a
    // commission entry.
    static void addStaff(member_consumption::CommissionLineDialog &line, const QString &staff, double amount)
    {
        line.staff()->AdvEditBtn1->setText(staff);
        line.staff()->AdvEdit4->setText(QString::number(amount));
        line.staff()->AddClick();
    }
    // Searches the service page for `text` and takes the first row of the picker.
    static void addService(TF_Consumption_Hyxf &w, const QString &text)
    {
        // chooseService goes on to the line dialog, so a test calls nextLine before this.
        w.AdvEdit2->setText(text);
        w.SearchServices();
        w.chooseService();
    }
    // Unlike addService there is no separate choosing step: SearchProducts is the last call, so
    // the handler for the line dialog has to be registered before it here too.
    static void addProduct(TF_Consumption_Hyxf &w, const QString &text)
    {
        w.AdvEdit1->setText(text);
        w.SearchProducts();
    }
    // Moves to the package line of kind `kind` (0 service, 1 product).
    static void toPackage(TF_Consumption_Hyxf &w, int kind)
    {
        // Makes the line current, so that the next step on the package page applies to it. The
        // kind is enough as a key because the package has one line of each.
        w.CDS_Tcxx_Xf->Locate({QStringLiteral("Package_LX")}, {kind});
    }

    // Returns the first column of all rows joined by commas, for example "13,40" for two rows. A
    // failed query gives "<failed>", so it cannot be mistaken for a result without rows.
    QString stored(const QString &sql)
    {
        const std::optional<QStringList> column = query::firstColumn(sql);
        return column ? column->join(u',') : QStringLiteral("<failed>");
    }

    inline static bool seeded = false;
    // Not reset between suites, unlike `seeded`, so the card numbers go on rising for the whole
    // run.
    inline static int members = 0;
    // Set by seed() and read by stockUp, so stock can be added only after the seeding has begun.
    inline static QString warehouse;
    // The number of the current test's member, set in SetUp; the purchases, top-ups and queries
    // here all use it.
    QString card;
    U_Record::Thyxx_SMS sms; // the last consumption message handed to the SMS routines
};
