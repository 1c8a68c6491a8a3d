// Factory returns registered and changed through their methods: what a registration stores, the
// values each write refuses (nothing stored then), and the factory-repair right held on the server.
#include "repair_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The defaults form a registration the server accepts, so a test changes just the field it is
// about. The apostrophe in the customer and the SQL statement in the note have to come back from
// fcwx unchanged, which they could not if the text were pasted into a statement.
struct Registration
{
    QString customer = u"O'Brien 汽修"_s;
    QString linkman = u"王五"_s;
    QString tel = u"13800000000"_s;
    QString part = u"P1"_s;
    QString day = u"2026-12-10"_s;
    int days = 30;
    QString note = u"漏油'; DELETE FROM fcwx; --"_s;
};

class FactoryRepairs : public RepairFixture
{
protected:
    // The values are matched by position, so their order here is the contract with Save_Fcwx.
    // Neither the state nor the operator is among them; both have to come from the server.
    Reply registerReturn(const Registration &r, const QString &client = defaultClient)
    {
        return call(u"Save_Fcwx"_s, {u"demo"_s, u""_s, r.customer, r.linkman, r.tel, r.part, r.day, r.days, r.note},
                    client);
    }
    Reply change(qint64 id, const QString &day, int days, const QString &note, const QString &state,
                 const QString &client = defaultClient)
    {
        return call(u"Update_Fcwx"_s, {u"demo"_s, u""_s, id, day, days, note, state}, client);
    }
    // Every column of every return, in id order.
    QStringList rows()
    {
        // The expected strings in the tests follow this column order. In SQL a concatenation with
        // one NULL is NULL as a whole, so a column left unset spoils the entire row and not just
        // its own place.
        return texts(u"SELECT DW_Name || '|' || Linkman || '|' || Tel || '|' || P_ID || '|' || Date_Time || '|' || "
                     "WX_Date || '|' || WX_BZ || '|' || WX_ZT || '|' || U_Name FROM fcwx ORDER BY id"_s);
    }
    // This is the test's record only as long as a single return has been registered. On an empty
    // table MAX gives NULL, which reads as 0 here.
    qint64 onlyId() { return scalar(u"SELECT MAX(id) FROM fcwx"_s).toLongLong(); }
};

TEST_F(FactoryRepairs, aRegistrationIsStoredAtTheFactoryUnderTheSessionsOperator)
{
    const Reply reply = registerReturn({});
    ASSERT_EQ(reply.code(), 0) << reply.text(0).toStdString();
    EXPECT_EQ(
        rows(),
        QStringList{u"O'Brien 汽修|王五|13800000000|P1|2026-12-10|30|漏油'; DELETE FROM fcwx; --|正在维修|admin"_s});
}

TEST_F(FactoryRepairs, registrationsThatTheRecordsCouldNotShowAreRefused)
{
    struct Case
    {
        const char *why;
        std::function<void(Registration &)> change;
        QString refusal;
    };
    // Each case spoils one field of an otherwise valid registration, so the refusal can be traced
    // to that field. The 201 characters lie one above the limit of 200 named in the message.
    const Case cases[] = {
        {"a blank customer", [](Registration &r) { r.customer = u"  "_s; }, u"客户名称不能为空！"_s},
        {"a customer name too long", [](Registration &r) { r.customer = QString(201, u'名'); },
         u"客户名称不能超过200个字符！"_s},
        {"no part", [](Registration &r) { r.part.clear(); }, u"配件不能为空！"_s},
        {"a part that does not exist", [](Registration &r) { r.part = u"P9"_s; }, u"配件[P9]不存在！"_s},
        {"a day that does not exist", [](Registration &r) { r.day = u"2026-02-30"_s; },
         u"返厂日期[2026-02-30]不正确！"_s},
        {"a day with a time", [](Registration &r) { r.day = u"2026-12-10 08:00:00"_s; },
         u"返厂日期[2026-12-10 08:00:00]不正确！"_s},
        {"a negative repair time", [](Registration &r) { r.days = -1; }, u"维修时间不能为负数！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh registration per case keeps the faults from adding up; a reused one would still
        // have the blank customer in the second case.
        Registration r;
        c.change(r);
        const Reply reply = registerReturn(r);
        EXPECT_NE(reply.code(), 0);
        EXPECT_EQ(reply.text(0), c.refusal);
    }
    // One check after the loop covers all cases, since a row stored by any of them would still be
    // there.
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FactoryRepairs, aChangeTouchesOnlyDateTimeNoteAndStateAndRefusesWhatItCannotStore)
{
    ASSERT_EQ(registerReturn({}).code(), 0);
    const qint64 id = onlyId();
    const QString completed = u"漏油\n\r2026-12-16; 维修完成"_s;
    // Date, days, note and state all differ from what was registered, so each of the four must
    // show up in the row. The line break in the note has to survive in the order it was sent.
    const Reply done = change(id, u"2026-12-11"_s, 12, completed, u"维修完成"_s);
    ASSERT_EQ(done.code(), 0) << done.text(0).toStdString();
    const QString after = u"O'Brien 汽修|王五|13800000000|P1|2026-12-11|12|"_s + completed + u"|维修完成|admin"_s;
    EXPECT_EQ(rows(), QStringList{after});

    struct Case
    {
        const char *why;
        qint64 id;
        QString day;
        int days;
        QString state;
        QString refusal;
    };
    // The id above the one read with MAX(id) has no record, which makes it the missing one.
    const Case cases[] = {
        {"a record that is gone", id + 1, u"2026-12-12"_s, 1, u"正在维修"_s, u"返厂记录[%1]不存在！"_s.arg(id + 1)},
        {"a state of its own", id, u"2026-12-12"_s, 1, u"已报废"_s, u"维修状态[已报废]不正确！"_s},
        {"a day that does not exist", id, u"2026-13-01"_s, 1, u"正在维修"_s, u"返厂日期[2026-13-01]不正确！"_s},
        {"a negative repair time", id, u"2026-12-12"_s, -5, u"正在维修"_s, u"维修时间不能为负数！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Reply reply = change(c.id, c.day, c.days, u"改"_s, c.state);
        EXPECT_NE(reply.code(), 0);
        EXPECT_EQ(reply.text(0), c.refusal);
    }
    EXPECT_EQ(rows(), QStringList{after});
}

TEST_F(FactoryRepairs, bothWritesNeedSalesRight8OnTheServer)
{
    ASSERT_EQ(registerReturn({}).code(), 0);
    const qint64 id = onlyId();
    const QStringList before = rows();
    logInClerk({});
    // Rights are one character each, counted from 1 in the test's name and from 0 in the string:
    // right 8 is index 7.
    QString sales(30, u'1');
    sales[7] = u'0';
    execDirect(u"UPDATE Users SET U_Sale = ? WHERE U_Name = 'clerk'"_s, {sales});

    const Reply refusedSave = registerReturn({}, clerk);
    const Reply refusedChange = change(id, u"2026-12-12"_s, 1, u"x"_s, u"维修完成"_s, clerk);
    EXPECT_EQ(refusedSave.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(refusedChange.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(rows(), before);

    // The clerk stays logged in while the row changes, so both the refusals and this success need
    // U_Sale to be read after the login.
    sales[7] = u'1';
    execDirect(u"UPDATE Users SET U_Sale = ? WHERE U_Name = 'clerk'"_s, {sales});
    EXPECT_EQ(registerReturn({}, clerk).code(), 0);
    EXPECT_EQ(texts(u"SELECT U_Name FROM fcwx ORDER BY id"_s), (QStringList{u"admin"_s, u"clerk"_s}));
}

} // namespace
