// The repair categories and fault descriptions saved through their methods: trimmed, unique
// without regard to case, exactly one default category, and refusals that change nothing.
#include "repair_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class RepairCodes : public RepairFixture
{
protected:
    // A skip in the base SetUp only leaves that function, so it has to be asked for again before
    // the database is touched. Both tables are emptied first because the tests compare whole
    // lists; afterwards 保养 is the default and 钣金 is not.
    void SetUp() override
    {
        RepairFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        execDirect(u"DELETE FROM wxlb"_s);
        execDirect(u"DELETE FROM gzms"_s);
        execDirect(u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', 1), ('钣金', 0)"_s);
    }

    // An empty old name adds a category, any other renames or edits the one that bears it.
    Reply saveCategory(const QString &old, const QString &name, bool isDefault, const QString &client = defaultClient)
    {
        return call(u"Save_Wxlb"_s, {u"demo"_s, u""_s, old, name, isDefault}, client);
    }
    Reply saveFault(const QString &old, const QString &text, const QString &client = defaultClient)
    {
        return call(u"Save_Gzms"_s, {u"demo"_s, u""_s, old, text}, client);
    }
    // "name:flag" per category, in name order.
    QStringList categories()
    {
        // The CASE turns whatever the backend stores in mr into 0 or 1, so the expected strings
        // need no form for each column type.
        return texts(u"SELECT wxlb || ':' || CASE WHEN mr <> 0 THEN 1 ELSE 0 END FROM wxlb ORDER BY wxlb"_s);
    }
};

TEST_F(RepairCodes, categoriesKeepOneDefaultAndRefuseEmptyOrTakenNames)
{
    struct Case
    {
        const char *why;
        QString old;
        QString name;
        bool isDefault;
        QString refusal;   // empty: saved
        QStringList after; // the list once the call returned
    };
    // The cases share one table and build on each other, so their order matters: the first adds
    // 喷漆, the second hands the flag from 保养 to 洗车. The refused ones that ask for the default
    // repeat the same list, which fails if the old flag is cleared before the name is checked. The
    // last case clears the flag of 钣金, and then no category has it.
    const Case cases[] = {
        {"a new name, trimmed", {}, u"  喷漆 "_s, false, {}, {u"保养:1"_s, u"喷漆:0"_s, u"钣金:0"_s}},
        {"a new default takes the flag from the old one",
         {},
         u"洗车"_s,
         true,
         {},
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:1"_s, u"钣金:0"_s}},
        {"blanks only",
         {},
         u"   "_s,
         true,
         u"维修类别不能为空"_s,
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:1"_s, u"钣金:0"_s}},
        {"a name taken",
         {},
         u"钣金"_s,
         true,
         u"该维修类别已经存在，请重新输入！"_s,
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:1"_s, u"钣金:0"_s}},
        {"renamed onto another",
         u"喷漆"_s,
         u"保养"_s,
         false,
         u"该维修类别已经存在，请重新输入！"_s,
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:1"_s, u"钣金:0"_s}},
        {"one gone meanwhile",
         u"轮胎"_s,
         u"轮胎换新"_s,
         false,
         u"维修类别[轮胎]不存在"_s,
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:1"_s, u"钣金:0"_s}},
        {"edited under its own name, made the default",
         u"钣金"_s,
         u"钣金"_s,
         true,
         {},
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:0"_s, u"钣金:1"_s}},
        {"renamed, the default box cleared",
         u"钣金"_s,
         u"钣金喷漆"_s,
         false,
         {},
         {u"保养:0"_s, u"喷漆:0"_s, u"洗车:0"_s, u"钣金喷漆:0"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Reply reply = saveCategory(c.old, c.name, c.isDefault);
        if (c.refusal.isEmpty()) {
            expectOk(reply);
        } else {
            expectRefused(reply, c.refusal);
        }
        EXPECT_EQ(categories(), c.after);
    }
    // The same delete is sent twice: the first removes 喷漆, the second finds nothing and has to say
    // so instead of reporting success.
    expectOk(call(u"Delete_Wxlb"_s, {u"demo"_s, u""_s, u"喷漆"_s}));
    expectRefused(call(u"Delete_Wxlb"_s, {u"demo"_s, u""_s, u"喷漆"_s}), u"维修类别[喷漆]不存在"_s);
    EXPECT_EQ(categories(), (QStringList{u"保养:0"_s, u"洗车:0"_s, u"钣金喷漆:0"_s}));
}

TEST_F(RepairCodes, faultTextsAreUniqueWithoutRegardToCase)
{
    // The text is stored without its outer blanks, which is why the rename further down can find
    // it as "ABS warning light".
    expectOk(saveFault({}, u" ABS warning light "_s));
    expectRefused(saveFault({}, u"abs WARNING light"_s), u"该故障描述已经存在，请重新输入！"_s);
    expectRefused(saveFault({}, QString(201, u'异')), u"故障描述不能超过200个字符"_s);
    // A change of case alone is the same text renamed.
    expectOk(saveFault(u"ABS warning light"_s, u"ABS Warning Light"_s));
    // A single row in the new spelling shows that the rename replaced the old text and added no
    // second one.
    EXPECT_EQ(texts(u"SELECT gzms FROM gzms"_s), QStringList{u"ABS Warning Light"_s});
    expectOk(call(u"Delete_Gzms"_s, {u"demo"_s, u""_s, u"ABS Warning Light"_s}));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM gzms"_s).toInt(), 0);
}

TEST_F(RepairCodes, aRepairClerkMayAddWhileWritingABillButOnlyTheSettingsRightChangesOrDeletes)
{
    // The clerk keeps all repair rights in U_Wx and loses only position 23 of U_Setup, the
    // settings right these methods ask for.
    logInClerk({}, {23});
    const QString denied = u"您没有权限操作该功能！"_s;
    // Both saves pass an empty old value, so they are additions; the same methods with an old
    // value are refused right after.
    expectOk(saveCategory({}, u"喷漆"_s, false, clerk));
    expectOk(saveFault({}, u"异响"_s, clerk));
    expectRefused(saveCategory(u"喷漆"_s, u"喷漆2"_s, false, clerk), denied);
    expectRefused(saveFault(u"异响"_s, u"异响2"_s, clerk), denied);
    expectRefused(call(u"Delete_Wxlb"_s, {u"demo"_s, u""_s, u"保养"_s}, clerk), denied);
    expectRefused(call(u"Delete_Gzms"_s, {u"demo"_s, u""_s, u"异响"_s}, clerk), denied);
    // The additions are there under their first names, so the four refused calls neither renamed
    // nor deleted anything.
    EXPECT_EQ(categories(), (QStringList{u"保养:1"_s, u"喷漆:0"_s, u"钣金:0"_s}));
    EXPECT_EQ(texts(u"SELECT gzms FROM gzms"_s), QStringList{u"异响"_s});
    // Without any of the documents' rights either, nothing is added.
    execDirect(u"UPDATE Users SET U_Wx = ? WHERE U_Name = 'clerk'"_s, {QString(30, u'0')});
    expectRefused(saveCategory({}, u"洗车"_s, false, clerk), denied);
    // Three rows are the two from SetUp and the 喷漆 the clerk added while the repair rights were
    // still there.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM wxlb"_s).toInt(), 3);
}

} // namespace
