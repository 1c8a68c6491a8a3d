// Deleting a temporary repair bill: its lines and its commissions go in one call, under the
// repair delete right, and nothing of a posted bill or of another bill is touched.
#include "repair_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class RepairSheetDeletion : public RepairFixture
{
protected:
    Reply deleteSheet(const QString &id, const QString &client = defaultClient)
    {
        return call(u"Delete_Temp_Dj"_s, {u"demo"_s, u""_s, id}, client);
    }
    // Keeps serviceBill() as a temporary bill and returns its number.
    QString keptSheet()
    {
        expectOk(keep(serviceBill()));
        return scalar(u"SELECT MAX(id) FROM TempSheet WHERE zt = 6"_s).toString();
    }
};

TEST_F(RepairSheetDeletion, aSheetGoesWithItsCommissionsAndLeavesOtherBillsAlone)
{
    const QString gone = keptSheet();
    const QString kept = keptSheet();
    ASSERT_NE(gone, kept);
    // Commissions a reverse settlement left under the sheet's number.
    execDirect(u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje) VALUES (?, 7001, 'Y3', '旧员工', 50)"_s,
               {gone});
    RepairFields settledBill = serviceBill();
    settledBill.paid = 90;
    const QString number = settled(settledBill);

    expectOk(deleteSheet(gone));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TempSheet WHERE id = ?"_s, {gone}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Temp_Ygtc WHERE djid = ?"_s, {gone}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Items_Ygtc WHERE djid = ?"_s, {gone}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Temp_Ygtc WHERE djid = ?"_s, {kept}).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Items_Ygtc WHERE djid = ?"_s, {number}).toInt(), 2);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairSheetDeletion, refusalsDeleteNothing)
{
    const QString open = keptSheet();
    RepairFields completing = serviceBill();
    completing.temporary = keptSheet();
    completing.paid = 90;
    const QString number = settled(completing);
    logInClerk({24});
    struct Case
    {
        const char *why;
        QString id;
        QString client;
        QString refusal;
    };
    const Case cases[] = {
        {"a posted sheet", completing.temporary, defaultClient, u"已经过账，不能删除"_s},
        {"no sheet of that number", u"LS000"_s, defaultClient, u"临时单据[LS000]不存在"_s},
        {"a settled bill's number", number, defaultClient, u"临时单据[%1]不存在"_s.arg(number)},
        {"without the delete right", open, clerk, u"您没有权限操作该功能！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString before = repairSnapshot();
        expectRefused(deleteSheet(c.id, c.client), c.refusal);
        EXPECT_EQ(repairSnapshot(), before);
    }
}

} // namespace
