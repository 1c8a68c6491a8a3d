// The official-account platform simulator as a program, for demonstrations: serves one account on
// 127.0.0.1 with a few followers, materials and library templates, and prints one line per request
// (the secret left out).
//
//   wx_platform_sim --port 7891 --appid APPID --secret-file FILE
#include "platform_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>
#include <secret_file.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void addDemoData(wx_sim::PlatformSimulator &simulator)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    simulator.addFollower({u"demo-openid-1"_s, u"张先生"_s, 1, u"广东"_s, u"广州"_s, now - 86400 * 30, u""_s});
    simulator.addFollower({u"demo-openid-2"_s, u"李女士"_s, 2, u"广东"_s, u"深圳"_s, now - 86400 * 3, u"老客户"_s});
    simulator.addMaterials(u"news"_s, 25);
    simulator.addMaterials(u"image"_s, 5);
    simulator.addMaterials(u"voice"_s, 2);
    simulator.addMaterials(u"video"_s, 2);
    // The library entries of the server's default templates (server/official_account/default_templates.cpp).
    simulator.offerLibraryTemplate(u"TM00101"_s, u"会员积分变动通知"_s, u"积分变动：+10"_s);
    simulator.offerLibraryTemplate(u"TM00102"_s, u"会员消费通知"_s, u"消费金额：100.00元"_s);
    simulator.offerLibraryTemplate(u"TM00103"_s, u"会员充值成功通知"_s, u"充值金额：500.00元"_s);
    simulator.offerLibraryTemplate(u"TM00104"_s, u"预约成功通知"_s, u"预约时间：2026-12-16 09:00"_s);
    simulator.offerLibraryTemplate(u"TM00105"_s, u"车辆到期提醒"_s, u"保养到期：2026-12-20"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Official-account platform simulator on 127.0.0.1"_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"port to listen on (0 for a free one)"_s, u"port"_s, u"0"_s);
    const QCommandLineOption appId(u"appid"_s, u"the account's AppID"_s, u"appid"_s);
    const QCommandLineOption secretFile(u"secret-file"_s, u"file whose first line is the AppSecret"_s, u"file"_s);
    parser.addOptions({port, appId, secretFile});
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(appId) || !parser.isSet(secretFile)) {
        err << "wx_platform_sim: --appid and --secret-file are required\n";
        return 2;
    }
    QString error;
    const std::optional<QString> secret = readSecretFile(parser.value(secretFile), &error);
    if (!secret) {
        err << "wx_platform_sim: " << error << "\n";
        return 2;
    }
    try {
        wx_sim::PlatformSimulator simulator(parser.value(appId), *secret, parser.value(port).toInt());
        addDemoData(simulator);
        simulator.onRequest([](const QString &line) {
            std::fprintf(stdout, "%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
        std::fprintf(stdout, "wx_platform_sim: listening on %s\n", simulator.baseAddress().toUtf8().constData());
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        err << "wx_platform_sim: " << e.what() << "\n";
        return 1;
    }
}
