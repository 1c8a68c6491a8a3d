// The checkout offscreen through the real proxy, on both backends: a bill of services, a product
// and package uses settled by "联合结账", with its rows and the books; refusals that keep the window
// with its lines, and the temporary save; line ids after deletes; two checkouts on one card.
#include "checkout_fixture.h"
#include "lookups/U_Public_settings.h"
#include "member_money/TF_xfsf.h"
#include "member_money/TF_xjsf.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace member_consumption;

namespace {

// Drives the checkout window against a running server and checks what it leaves in its datasets,
// on the labels and in the database. The windows are modal, so a test queues its handlers with
// dialogs->onDialog and its yes/no replies in dialogs->answers before the click that needs them; a
// handler may queue further ones for the dialogs it opens. Some tests enter through openCheckout
// and read its result, others build TF_Consumption_Hyxf, call setRequest and use it directly.
// Stored rows are read back as text through stored, and an empty string from booksCheck means that
// the books agree.
class Checkout : public CheckoutFixture
{
};

// The bill adds up to 40 for one service and 50 for two of a product; the two package uses cost
// nothing. The card holds 50, so the joint payment takes 50 from it and leaves 40 for another
// means.
TEST_F(Checkout, JointPaymentSettlesServicesProductAndPackageUses)
{
    buyPackage();
    topUp(50);
    std::optional<CheckoutResult> result;
    QString splitShown;
    // This handler runs inside openCheckout below, so the locals it captures by reference must be
    // declared before it and live until that call returns.
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Consumption_Hyxf &>(d);
        // Queued before the picker is searched but used by addService further down: the picker is
        // a panel of the window, not a dialog, so it takes no handler. The static_cast is
        // unchecked, which means that handlers must be queued in the order in which the dialogs
        // open.
        dialogs->onDialog([](QDialog &service) {
            auto &line = static_cast<member_consumption::CommissionLineDialog &>(service);
            addStaff(line, u"王建国"_s, 5);
            test_support::screenshot(line, u"dialog_service"_s);
            // The typed l only fills the staff picker for the picture. It is not added as a share,
            // so the line keeps 王建国 alone.
            line.staff()->AdvEditBtn1->setText(u"l"_s);
            line.staff()->searchStaff(u"l"_s);
            test_support::screenshot(line, u"dialog_staff_picker"_s);
            line.staff()->Panel1->hide();
            line.Button1->click();
        });
        w.AdvEdit2->setText(u"x"_s);
        w.SearchServices();
        test_support::screenshot(w, u"checkout_service_picker"_s);
        w.AdvEdit2->setText(u"jzxc"_s);
        addService(w, u"jzxc"_s);
        test_support::screenshot(w, u"checkout_services"_s);
        dialogs->onDialog([](QDialog &product) {
            auto &line = static_cast<member_consumption::CommissionLineDialog &>(product);
            line.AdvEdit2->setText(u"2"_s);
            test_support::screenshot(line, u"dialog_product"_s);
            line.Button1->click();
        });
        w.PageControl1->setCurrentIndex(1);
        addProduct(w, u"全合成"_s); // one hit: added without the picker
        test_support::screenshot(w, u"checkout_products"_s);
        dialogs->onDialog([](QDialog &use) {
            auto &line = static_cast<member_consumption::CommissionLineDialog &>(use);
            addStaff(line, u"刘晓燕"_s, 3);
            test_support::screenshot(line, u"dialog_package_service"_s);
            line.Button1->click();
        });
        w.PageControl1->setCurrentIndex(2);
        // Index 0 leads to the package's service, whose dialog takes staff shares, and index 1
        // below to its product, whose dialog asks for a warehouse. setPackageTicked works on the
        // line that toPackage has made current.
        toPackage(w, 0);
        w.setPackageTicked(true);
        dialogs->onDialog([](QDialog &use) {
            auto &line = static_cast<TF_Consumption_tccp &>(use);
            line.AdvComboBox_ck->setCurrentIndex(0);
            test_support::screenshot(line, u"dialog_package_product"_s);
            line.Button1->click();
        });
        toPackage(w, 1);
        w.setPackageTicked(true);
        test_support::screenshot(w, u"checkout_packages"_s);
        // One service at 40, a product line of 2 x 25 = 50 and one use of each package line; the
        // uses are counted but add nothing to the total of 90.
        EXPECT_EQ(w.Label10->text(), u"40.00元"_s);
        EXPECT_EQ(w.Label12->text(), u"50.00元"_s);
        EXPECT_EQ(w.Label14->text(), u"2次"_s);
        // The expected total is built with U_Public::htxsw rather than written out, so the check
        // follows that setting.
        EXPECT_EQ(w.AdvEdit10->text(), billTotalText(90, U_Public::htxsw));
        // Has to be queued before Button1Click, which opens the split window. Its two fields are
        // read before the click that accepts them: the card's 50 and the 40 left over.
        dialogs->onDialog([&](QDialog &charge) {
            auto &split = static_cast<TF_xfsf &>(charge);
            splitShown = split.AdvEdit9->text() + u"/"_s + split.AdvEdit10->text();
            split.Button1->click();
        });
        w.RadioButton5->setChecked(true);
        w.Button1Click();
    });
    result = openCheckout(memberRequest(50));
    ASSERT_TRUE(result) << shownTexts();
    EXPECT_EQ(splitShown, u"50.00/40.00"_s);
    EXPECT_FALSE(result->parked);
    EXPECT_TRUE(result->billNumber.startsWith(u"XF"_s)) << result->billNumber.toStdString();
    EXPECT_EQ(result->czk, Currency::fromInteger(50));
    EXPECT_EQ(result->ys, Currency::fromInteger(90));

    const QString who = u"Member_ID = '%1'"_s.arg(card);
    // The casts to INTEGER keep the comparison free of how a backend writes decimals. The 50 on
    // the card went into the bill, so 0 is left.
    EXPECT_EQ(stored(u"SELECT CAST(M_Money AS INTEGER) FROM Member WHERE M_ID = '%1'"_s.arg(card)), u"0"_s);
    // The order is by Package_LX: 5 - 1 = 4 of the service first, then 2 - 1 = 1 of the product.
    EXPECT_EQ(stored(u"SELECT Package_SYCS FROM Member_Package WHERE %1 ORDER BY Package_LX"_s.arg(who)), u"4,1"_s);
    // Two J01 were sold and one J02 went out as a package use, so both kinds of line draw on the
    // stock.
    EXPECT_EQ(stored(u"SELECT CAST(Part_SL AS INTEGER) FROM Stock WHERE P_ID IN ('J01', 'J02') ORDER BY P_ID"_s),
              u"1,9"_s);
    EXPECT_EQ(stored(u"SELECT CAST(YS AS INTEGER) FROM Member_Account WHERE %1 AND Consumption_ZT = 2"_s.arg(who)),
              u"90"_s);
    // One row per line of the bill: a service, a product and two package uses.
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Member_Consumption WHERE %1"_s.arg(who)), u"4"_s);
    // Ordering by name is stable here because 刘 comes before 王 both by code point and by pinyin.
    EXPECT_EQ(
        stored(u"SELECT ygmc || ':' || CAST(tcje AS INTEGER) FROM ygtcjl WHERE m_id = '%1' ORDER BY ygmc"_s.arg(card)),
        u"刘晓燕:3,王建国:5"_s);
    EXPECT_EQ(sms.hykh, card);
    EXPECT_EQ(sms.xfje, Currency::fromInteger(90));
    EXPECT_EQ(sms.knje, Currency());                // the balance after the bill
    EXPECT_EQ(sms.ljxf, Currency::fromInteger(90)); // the consumption so far with this bill
    EXPECT_EQ(sms.xfcs, 3);                         // one wash, one filter from the package, one wash paid
    EXPECT_EQ(sms.sycs, 5);                         // four washes and one filter left
    EXPECT_EQ(server->booksCheck(), QString());
}

// A customer without a card cannot be charged to one or have lines parked, so those choices are
// disabled and the package page is hidden. The tick in CheckBox2 decides both what the bill says
// about the customer and whether a Member_Temp row is made.
TEST_F(Checkout, WalkInIsSettledInCashAndKeptAsAProspectOnlyWhenTicked)
{
    const struct
    {
        bool kept;
        QString name;
        QString stored; // plate and name on the bill
    } cases[] = {{true, u"陈先生"_s, u"粤A00009/陈先生"_s}, {false, u"林女士"_s, u"/"_s}};
    for (const auto &c : cases) {
        dialogs->onDialog([&](QDialog &d) {
            auto &w = static_cast<TF_Consumption_Hyxf &>(d);
            EXPECT_FALSE(w.RadioButton2->isEnabled());
            EXPECT_FALSE(w.RadioButton6->isEnabled());
            EXPECT_FALSE(w.RadioButton7->isEnabled());
            EXPECT_FALSE(w.PageControl1->isTabVisible(2));
            // nextLine queues the handler for the line dialog that addService opens, so it must
            // come first.
            nextLine(1);
            addService(w, u"qcdl"_s);
            w.PageControl1->setCurrentWidget(w.TabSheet4);
            w.AdvEdit5->setText(c.name);
            w.AdvEdit6->setText(u"13600000009"_s);
            w.AdvEdit9->setText(u"粤A00009"_s);
            w.CheckBox2->setChecked(c.kept);
            test_support::screenshot(w, u"checkout_walk_in"_s);
            dialogs->onDialog([](QDialog &cash) {
                auto &charge = static_cast<TF_xjsf &>(cash);
                charge.AdvEdit10->setText(u"150"_s);
                test_support::screenshot(charge, u"charge_cash"_s);
                charge.Button1->click();
            });
            w.Button1Click();
        });
        CheckoutRequest walkIn;
        walkIn.walkIn = true;
        const std::optional<CheckoutResult> result = openCheckout(walkIn);
        ASSERT_TRUE(result) << shownTexts();
        // COALESCE lets an unticked customer pass whether the bill holds NULL or an empty text:
        // both give a bare slash.
        EXPECT_EQ(stored(u"SELECT COALESCE(CpNO, '') || '/' || COALESCE(Temp_M_Name, '') FROM Member_Account "
                         "WHERE DJ_ID = '%1'"_s.arg(result->billNumber)),
                  c.stored);
        // The two cases run in one account set, so they use different names; otherwise the row
        // kept by the first would be counted in the second.
        EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Member_Temp WHERE Member_Name = '%1'"_s.arg(c.name)),
                  c.kept ? u"1"_s : u"0"_s);
    }
    EXPECT_EQ(server->booksCheck(), QString());
}

// The same window goes through three attempts in turn: a refusal by the client, one by the server
// and a temporary save. What an attempt leaves behind is the input of the next.
TEST_F(Checkout, RefusalsKeepTheWindowAndItsLinesAndTheTemporarySaveParks)
{
    topUp(30);
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Consumption_Hyxf &>(d);
        nextLine(1, u"王建国"_s, 5);
        addService(w, u"jzxc"_s);
        // The card is short of the bill.
        w.RadioButton2->setChecked(true);
        // The line costs 40 and the card holds 30. result() stays 0 until the dialog is accepted,
        // so 0 means that the window did not close with a bill.
        w.Button1Click();
        EXPECT_EQ(w.result(), 0);
        // A line whose count was emptied goes to the server, which refuses it.
        nextLine(0);
        addService(w, u"qcdl"_s);
        // Another means of payment gets past the card check, so this bill reaches the server with
        // its line of 0.
        w.RadioButton3->setChecked(true);
        w.Button1Click();
        EXPECT_EQ(w.result(), 0);
        // The refusal took nothing away: both service lines and the one share, from the first
        // line, are still there for the next attempt.
        EXPECT_EQ(w.CDS_Services_Xf->RecordCount(), 2);
        EXPECT_EQ(w.CDS_Ygtc->RecordCount(), 1);
        // Parked: the lines are kept for the member, nothing else.
        w.RadioButton7->setChecked(true);
        // The temporary save asks first, so the reply has to be waiting before the click.
        dialogs->answers.push_back(true);
        w.Button1Click();
    });
    // A parked bill also comes back as a filled result; the parked flag tells it from a settled
    // one.
    const std::optional<CheckoutResult> parked = openCheckout(memberRequest(30));
    ASSERT_TRUE(parked) << shownTexts();
    EXPECT_TRUE(parked->parked);
    const QStringList texts = dialogs->texts();
    EXPECT_TRUE(texts.contains(u"卡内金额不足，请选择其它付款方式！"_s)) << shownTexts();
    // Only the lead-in is compared, as the rest is the server's own wording.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) {
        return t.startsWith(u"服务器返回提示！"_s);
    })) << shownTexts();
    // The line of 0 is parked as it stands: the server refuses it on a bill but not here.
    EXPECT_EQ(stored(u"SELECT T_ID || ':' || CAST(sl AS INTEGER) FROM TempSave_Consumption WHERE Member_ID = '%1' "
                     "ORDER BY T_ID"_s.arg(card)),
              u"X01:1,X02:0"_s);
    // Nothing was settled: there is no account row with Consumption_ZT 2, and the card still holds
    // its 30.
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Member_Account WHERE Member_ID = '%1' AND Consumption_ZT = 2"_s.arg(card)),
              u"0"_s);
    EXPECT_EQ(stored(u"SELECT CAST(M_Money AS INTEGER) FROM Member WHERE M_ID = '%1'"_s.arg(card)), u"30"_s);
}

// Covers choices in the picker that end without a new line: an existing line is changed in place
// or left alone, and a product with a stock of 0 is turned away.
TEST_F(Checkout, ChoosingALineAgainEditsItAndAProductOutOfStockIsRefused)
{
    // execInAccountSet gives back the error text, empty on success. The row gives J03 a stock of 0
    // in the warehouse.
    ASSERT_EQ(server->execInAccountSet(
                  u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('J03', '%1', 0, 0)"_s.arg(warehouse)),
              QString());
    TF_Consumption_Hyxf w;
    w.setRequest(memberRequest(0));
    nextLine(1, u"王建国"_s, 5);
    addService(w, u"jzxc"_s);
    // Chosen again, answered Yes: the line's own dialog, with its staff, changes it in place.
    QString caption;
    // Two questions are answered in this step. The reply pushed before addService goes to the
    // question whether to change the line; this handler then pushes its own for deleting the staff
    // row, after the first has been used.
    dialogs->onDialog([this, &caption](QDialog &d) {
        auto &line = static_cast<member_consumption::CommissionLineDialog &>(d);
        caption = line.windowTitle() + u"/"_s + line.staff()->staffNames();
        line.AdvEdit2->setText(u"2"_s);
        // DeleteClick works on the current row, so the cursor is put on 王建国 first.
        line.staff()->CDS_Ygtc1->First();
        dialogs->answers.push_back(true);
        line.staff()->DeleteClick();
        addStaff(line, u"刘晓燕"_s, 6);
        line.Button1->click();
    });
    dialogs->answers.push_back(true);
    addService(w, u"jzxc"_s);
    // The title says that the line is being changed, and the staff list was filled from the share
    // saved with the line.
    EXPECT_EQ(caption, u"修改服务消费/王建国;"_s);
    ASSERT_EQ(w.CDS_Services_Xf->RecordCount(), 1);
    // 2 x 40 = 80. The window's share list follows the dialog: the old row is replaced, not joined
    // by the new one.
    EXPECT_EQ(w.CDS_Services_Xf->FieldByName(u"ZJE").asFloat(), 80);
    EXPECT_EQ(w.CDS_Services_Xf->FieldByName(u"tcbz").asString(), u"刘晓燕;"_s);
    ASSERT_EQ(w.CDS_Ygtc->RecordCount(), 1);
    EXPECT_EQ(w.CDS_Ygtc->FieldByName(u"Staff_name").asString(), u"刘晓燕"_s);
    // Answered No: nothing changes and the picker stays.
    w.AdvEdit2->setText(u"jzxc"_s);
    w.SearchServices();
    // No reply is queued, and the test counts on that being taken as No.
    w.chooseService();
    EXPECT_TRUE(w.Panel_Fw->isVisibleTo(&w));
    EXPECT_EQ(w.CDS_Services_Xf->RecordCount(), 1);
    // No stock, no line, and no dialog.
    dialogs->clear();
    addProduct(w, u"ygp"_s);
    // Joining the texts shows that this is the one message given, not one among several.
    EXPECT_EQ(dialogs->texts().join(u"|"_s), u"库存数量不足，不能销售！"_s);
    EXPECT_TRUE(w.CDS_Product_Xf->IsEmpty());
    EXPECT_TRUE(dialogs->handlers.empty());
}

// Follows one package line of 5 uses through ticking, changing, unticking and ticking again, and
// checks along the way that the line, the label and the share list agree.
TEST_F(Checkout, APackageUseIsChangedByDoubleClickAndUntickingDropsItsShares)
{
    buyPackage();
    TF_Consumption_Hyxf w;
    w.setRequest(memberRequest(0));
    toPackage(w, 0);
    // The line's ID also names its rows in CDS_Ygtc; zt 3 there marks a package service, so a
    // share is found by both values.
    const qint64 id = w.CDS_Tcxx_Xf->FieldByName(u"ID").asInteger();
    // A double click on an unticked line does nothing.
    w.PackageDoubleClick();
    EXPECT_TRUE(dialogs->executed.isEmpty());
    dialogs->onDialog([](QDialog &d) {
        auto &use = static_cast<member_consumption::CommissionLineDialog &>(d);
        addStaff(use, u"刘晓燕"_s, 3);
        use.Button1->click();
    });
    w.setPackageTicked(true);
    // Changed: the dialog shows the current use and its staff.
    QString shown;
    dialogs->onDialog([&shown](QDialog &d) {
        auto &use = static_cast<member_consumption::CommissionLineDialog &>(d);
        shown = use.AdvEdit2->text() + u"/"_s + use.AdvEdit3->text() + u"/"_s + use.staff()->staffNames();
        use.AdvEdit2->setText(u"3"_s);
        use.Button1->click();
    });
    w.PackageDoubleClick();
    // One used and 4 left out of 5, with the staff from the first visit. A count of 3 is then
    // entered, and the share keeps its single row.
    EXPECT_EQ(shown, u"1/4/刘晓燕;"_s);
    EXPECT_EQ(w.CDS_Tcxx_Xf->FieldByName(u"Package_XFCS").asInteger(), 3);
    EXPECT_EQ(w.Label14->text(), u"3次"_s);
    EXPECT_TRUE(w.CDS_Ygtc->Locate({u"ID"_s, u"zt"_s}, {id, 3}));
    EXPECT_EQ(w.CDS_Ygtc->RecordCount(), 1);
    // Unticked: no count, no staff, no share.
    w.CDS_Tcxx_Xf->Locate({u"ID"_s}, {id});
    w.setPackageTicked(false);
    EXPECT_EQ(w.CDS_Tcxx_Xf->FieldByName(u"Package_XFCS").asInteger(), 0);
    EXPECT_EQ(w.CDS_Tcxx_Xf->FieldByName(u"ygtc").asString(), QString());
    EXPECT_TRUE(w.CDS_Ygtc->IsEmpty());
    EXPECT_EQ(w.Label14->text(), u"0次"_s);
    // A bill of package uses only costs nothing and asks before it is saved.
    dialogs->onDialog([](QDialog &d) { static_cast<member_consumption::CommissionLineDialog &>(d).Button1->click(); });
    // Ticked afresh, the dialog is accepted as it opens, with a use of 1. The earlier 3 left no
    // trace, so the database ends at 5 - 1 = 4.
    w.setPackageTicked(true);
    EXPECT_EQ(w.AdvEdit10->text(), billTotalText(0, U_Public::htxsw));
    dialogs->answers.push_back(true);
    w.RadioButton1->setChecked(true);
    // Even a bill of 0 goes through the cash window, which therefore needs a handler.
    dialogs->onDialog([](QDialog &cash) { static_cast<TF_xjsf &>(cash).Button1->click(); });
    w.Button1Click();
    EXPECT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    EXPECT_TRUE(dialogs->texts().contains(u"本单消费为0元，确定要保存吗?"_s));
    EXPECT_EQ(stored(u"SELECT Package_SYCS FROM Member_Package WHERE Member_ID = '%1' AND Package_LX = 0"_s.arg(card)),
              u"4"_s);
    EXPECT_EQ(server->booksCheck(), QString());
}

// The card number is unknown to the server, which refuses to park the lines. The window must then
// stay open with them.
TEST_F(Checkout, RefusedTemporarySaveKeepsTheWindowOpen)
{
    bool stillOpen = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Consumption_Hyxf &>(d);
        nextLine(1);
        addService(w, u"jzxc"_s);
        w.RadioButton7->setChecked(true);
        dialogs->answers.push_back(true);
        w.Button1Click();
        // Taken before reject(), which closes the window so that openCheckout can return empty.
        stillOpen = w.result() == 0 && w.CDS_Services_Xf->RecordCount() == 1;
        w.reject();
    });
    CheckoutRequest unknown = memberRequest(0);
    unknown.card = u"NOSUCHCARD"_s;
    EXPECT_FALSE(openCheckout(unknown));
    EXPECT_TRUE(stillOpen) << shownTexts();
    EXPECT_TRUE(dialogs->texts().filter(u"服务器返回提示！"_s).size() == 1) << shownTexts();
}

// Shares are tied to lines by ID and zt together. The test first checks that ids are not reused
// after a delete, then gives a service line and a package line the same id to show that zt keeps
// their shares apart.
TEST_F(Checkout, LineIdsStayUniqueAfterDeletesAndPackageCommissionsSurviveThem)
{
    buyPackage();
    std::optional<CheckoutResult> result;
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Consumption_Hyxf &>(d);
        // Three service lines with one share apiece, so a lost share changes the counts below.
        for (const QString &service : {u"jzxc"_s, u"qcdl"_s, u"xby"_s}) {
            nextLine(1, u"王建国"_s, 2);
            addService(w, service);
        }
        // The package line takes its member package id; tick it with a commission.
        dialogs->onDialog([](QDialog &use) {
            auto &line = static_cast<member_consumption::CommissionLineDialog &>(use);
            addStaff(line, u"刘晓燕"_s, 4);
            line.Button1->click();
        });
        toPackage(w, 0);
        w.setPackageTicked(true);
        const qint64 packageId = w.CDS_Tcxx_Xf->FieldByName(u"ID").asInteger();
        // The second service line goes; the one added after it takes a fresh id.
        w.CDS_Services_Xf->First();
        // Puts the cursor on the second line, since DeleteServiceClick removes the current one.
        w.CDS_Services_Xf->Next();
        dialogs->answers.push_back(true);
        w.DeleteServiceClick();
        nextLine(1, u"王建国"_s, 2);
        addService(w, u"qcdl"_s);
        QSet<qint64> ids;
        for (w.CDS_Services_Xf->First(); !w.CDS_Services_Xf->Eof(); w.CDS_Services_Xf->Next()) {
            ids.insert(w.CDS_Services_Xf->FieldByName(u"ID").asInteger());
        }
        // A set drops duplicates, so 3 here means three different ids.
        EXPECT_EQ(ids.size(), 3);
        // Every service line keeps exactly its own commission row, the package line its own.
        int serviceShares = 0;
        int packageShares = 0;
        for (w.CDS_Ygtc->First(); !w.CDS_Ygtc->Eof(); w.CDS_Ygtc->Next()) {
            const int kind = int(w.CDS_Ygtc->FieldByName(u"zt").asInteger());
            const qint64 id = w.CDS_Ygtc->FieldByName(u"ID").asInteger();
            // The comparisons add 0 or 1: a package share counts if it carries the package's id,
            // another share if its id belongs to a service line still present.
            kind == 3 ? (packageShares += id == packageId) : (serviceShares += ids.contains(id));
        }
        EXPECT_EQ(serviceShares, 3);
        EXPECT_EQ(packageShares, 1);
        // A service line with the package line's id (the member's package ids and the window's
        // line ids are counted apart): deleting it leaves the package's share.
        if (!w.CDS_Services_Xf->Locate({u"ID"_s}, {packageId})) {
            // Reached when no service line has that id by chance; otherwise Locate has already
            // made the matching line current. The share moves to the new id together with its
            // line, or the two would lose each other.
            w.CDS_Services_Xf->First();
            const qint64 old = w.CDS_Services_Xf->FieldByName(u"ID").asInteger();
            w.CDS_Services_Xf->Edit();
            w.CDS_Services_Xf->FieldByName(u"ID").setInteger(packageId);
            w.CDS_Services_Xf->Post();
            // Inside a handler ASSERT leaves only the handler, and the test goes on after
            // openCheckout.
            ASSERT_TRUE(w.CDS_Ygtc->Locate({u"ID"_s, u"zt"_s}, {old, 1}));
            w.CDS_Ygtc->Edit();
            w.CDS_Ygtc->FieldByName(u"ID").setInteger(packageId);
            w.CDS_Ygtc->Post();
            // Back to the altered line, the one to delete.
            w.CDS_Services_Xf->First();
        }
        dialogs->answers.push_back(true);
        w.DeleteServiceClick();
        EXPECT_TRUE(w.CDS_Ygtc->Locate({u"ID"_s, u"zt"_s}, {packageId, 3}));
        EXPECT_FALSE(w.CDS_Ygtc->Locate({u"ID"_s, u"zt"_s}, {packageId, 1}));
        w.RadioButton1->setChecked(true);
        dialogs->onDialog([](QDialog &cash) { static_cast<TF_xjsf &>(cash).Button1->click(); });
        w.Button1Click();
    });
    result = openCheckout(memberRequest(0));
    ASSERT_TRUE(result) << shownTexts();
    EXPECT_EQ(server->booksCheck(), QString());
}

// Both requests carry a balance of 100, so the second bill of 2 x 40 = 80 passes the window's own
// check. The server decides by the stored balance, which is 20 after the first.
TEST_F(Checkout, TwoCheckoutsOnOneCardNeverOverdraw)
{
    topUp(100);
    // Both windows were opened while the card showed 100; each charges 80 to it.
    const auto charge = [this](TF_Consumption_Hyxf &w) {
        nextLine(2);
        addService(w, u"jzxc"_s);
        w.RadioButton2->setChecked(true);
        w.Button1Click();
        return w.result() == QDialog::Accepted;
    };
    TF_Consumption_Hyxf first;
    TF_Consumption_Hyxf second;
    first.setRequest(memberRequest(100));
    second.setRequest(memberRequest(100));
    EXPECT_TRUE(charge(first)) << shownTexts();
    EXPECT_FALSE(charge(second));
    // The refused window keeps its line, and the card is charged once: 100 - 80 = 20.
    EXPECT_EQ(second.CDS_Services_Xf->RecordCount(), 1);
    EXPECT_EQ(stored(u"SELECT CAST(M_Money AS INTEGER) FROM Member WHERE M_ID = '%1'"_s.arg(card)), u"20"_s);
    EXPECT_EQ(server->booksCheck(), QString());
}

} // namespace
