// The operation log's delete and the push log, and the company data with its logo.
#include "lists_fixture.h"

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace {

using OperationLog = ListsFixture;
using CompanyData = ListsFixture;

TEST_F(OperationLog, emptyingLeavesOneLineNamingWhoDidIt)
{
    // The three lines are dated 2026-01-01 to 2026-01-03, so the count has a known start of 3.
    for (int i = 0; i < 3; ++i) {
        execDirect(
            u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES ('2026-01-0%1 10:00:00', 'admin', '登录')"_s.arg(
                i + 1));
    }
    // Position 21 alone is denied and the other 29 are granted, so the refusal can only come from
    // that one position.
    QString viewOnly(30, u'1');
    viewOnly[21] = u'0';
    const QString clerk = logInClerk(u"clerk"_s, viewOnly);
    EXPECT_EQ(refused(u"Delete_UseLog"_s, {}, clerk), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog"_s), 3);
    // Nor through SQL text.
    EXPECT_NE(demoCall(u"Exe_SQL"_s, {u"DELETE FROM UseLog"_s}, clerk).code(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog"_s), 3);

    ok(u"Delete_UseLog"_s, {});
    // The count goes from 3 to 1, not to 0: the emptying is itself logged, and its line has to
    // survive the delete it reports.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog"_s), 1);
    EXPECT_EQ(scalar(u"SELECT U_Name || '|' || Content FROM UseLog"_s).toString(), u"admin|admin清空了操作日志"_s);
}

TEST_F(OperationLog, thePushLogOfOneDay)
{
    // The later line of the day goes in first, so the expected text also proves the sort by time.
    // The other two rows sit just outside the day, at midnight of the next one and at 23:59:59 of
    // the one before, and must not appear.
    execDirect(u"INSERT INTO WeChatPushLog (Date_Time, OpenID, Kind, Content, Result) VALUES "
               "('2026-03-02 09:15:00', 'o-2', '消费', '消费50元', 'ok'), "
               "('2026-03-02 08:00:00', 'o-1', '充值', '充值100元', 'ok'), "
               "('2026-03-03 00:00:00', 'o-3', '积分', '次日', 'ok'), "
               "('2026-03-01 23:59:59', 'o-4', '积分', '前日', 'ok')"_s);
    const Reply r = demoCall(u"FindWeChatLog"_s, {u"2026-03-02"_s, u""_s});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(r.text(1),
              u"2026-03-02 08:00:00  o-1  充值  充值100元  ok\r\n2026-03-02 09:15:00  o-2  消费  消费50元  ok"_s);
    // The status is compared here and not the reply's code: a date that isn't a plain date is
    // turned away as a bad request.
    EXPECT_EQ(demoCall(u"FindWeChatLog"_s, {u"2026-03-02' OR '1'='1"_s, u""_s}).status, 400);

    QString noLog(30, u'1');
    noLog[20] = u'0';
    const QString clerk = logInClerk(u"clerk"_s, noLog);
    EXPECT_EQ(refused(u"FindWeChatLog"_s, {u"2026-03-02"_s, u""_s}, clerk), u"您没有权限操作该功能！"_s);
}

// The smallest file of the JPEG structure: start, a frame header, a scan header, the end.
QByteArray tinyJpeg()
{
    // Each segment length counts its own two bytes. The frame header has 000B = 11: 2 for the
    // length and 9 for precision, a 1 by 1 size and one component. The scan header has 0008 = 8.
    // Change a segment and its length must follow.
    return QByteArray::fromHex("FFD8"
                               "FFC0000B080001000101011100"
                               "FFDA0008010100003F00"
                               "D2CF20"
                               "FFD9");
}

QJsonObject bytes(const QByteArray &data)
{
    // Binary values travel in JSON as an object whose one key, bytes, holds base64 text.
    return {{u"bytes"_s, QString::fromLatin1(data.toBase64())}};
}

TEST_F(CompanyData, onlyAJpegLogoIsStored)
{
    const QJsonArray fields{u"本公司"_s, u"杭州"_s, u"310000"_s, u"fax"_s, u"tel"_s, u"www"_s};
    QJsonArray withLogo = fields;
    withLogo.append(bytes(tinyJpeg()));
    ok(u"Update_Company"_s, withLogo);
    EXPECT_EQ(scalar(u"SELECT C_Name || C_Address || C_Net FROM Company"_s).toString(), u"本公司杭州www"_s);
    EXPECT_EQ(scalar(u"SELECT C_Image FROM Company"_s).toByteArray(), tinyJpeg());

    // The bad files fail in different ways: a PNG signature, a scan without a frame header, a
    // frame header claiming 00FF = 255 bytes where only 13 are left, and a start directly followed
    // by the end.
    const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
    const QByteArray noFrame = QByteArray::fromHex("FFD8FFDA0008010100003F00D2CF20FFD9");
    const QByteArray overlong = QByteArray::fromHex("FFD8FFC000FF080001000101011100FFD9");
    for (const QByteArray &bad : {png, noFrame, overlong, QByteArray("\xFF\xD8\xFF\xD9", 4)}) {
        QJsonArray params{u"别的名字"_s, u""_s, u""_s, u""_s, u""_s, u""_s};
        params.append(bytes(bad));
        EXPECT_EQ(refused(u"Update_Company"_s, params), u"企业标识不是JPEG图片，不能保存"_s);
    }
    // Every bad logo came with another company name, so the old name shows that the refusal covers
    // the whole row.
    EXPECT_EQ(scalar(u"SELECT C_Name FROM Company"_s).toString(), u"本公司"_s);
    EXPECT_EQ(scalar(u"SELECT C_Image FROM Company"_s).toByteArray(), tinyJpeg());

    QJsonArray noLogo = fields;
    // A null in the logo's place clears the stored image; it does not mean "keep it".
    noLogo.append(QJsonValue());
    ok(u"Update_Company"_s, noLogo);
    EXPECT_TRUE(scalar(u"SELECT C_Image FROM Company"_s).isNull());

    QString noRight(30, u'1');
    noRight[19] = u'0';
    const QString clerk = logInClerk(u"clerk"_s, noRight);
    EXPECT_EQ(refused(u"Update_Company"_s, withLogo, clerk), u"您没有权限操作该功能！"_s);
    // The image was cleared just above, so a logo saved in spite of the refusal would show up
    // here.
    EXPECT_TRUE(scalar(u"SELECT C_Image FROM Company"_s).isNull());
}

} // namespace
