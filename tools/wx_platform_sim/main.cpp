// The official-account platform simulator as a program, for demonstrations: serves one account on
// 127.0.0.1 with a few followers, materials and library templates, and prints one line per request
// (the secret left out).
//
//   wx_platform_sim --port 7891 --appid APPID --secret-file FILE
//                   [--callback URL --token-file FILE]
//
// With a callback address and its token the simulator posts followers' events to the server as the
// platform does, one for each line read from standard input:
//   verify                 the address check
//   follow OPENID          a follow ("subscribe")
//   click OPENID KEY       a menu click with its key
// and prints the server's answer.
#include "platform_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <secret_file.h>
#include <string>
#include <thread>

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

void printReply(const char *what, const wx_sim::CallbackReply &reply)
{
    const QByteArray answer = reply.content.isEmpty() ? reply.body : reply.content.toUtf8();
    std::fprintf(stdout, "%s: status %d, answer \"%s\"\n", what, reply.status, answer.left(200).constData());
    std::fflush(stdout);
}

// The event lines of standard input, posted on the simulator's behalf until the input ends.
void postEventsFromInput(wx_sim::PlatformSimulator &simulator)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) == u"verify") {
            printReply("verify", simulator.verifyCallback(u"demo-echo"_s));
        } else if (words.value(0) == u"follow" && words.size() == 2) {
            printReply("follow", simulator.postEvent(words[1], u"subscribe"_s));
        } else if (words.value(0) == u"click" && words.size() == 3) {
            printReply("click", simulator.postEvent(words[1], u"CLICK"_s, words[2]));
        } else if (words.value(0) == u"book" && words.size() == 2) {
            std::fprintf(stdout, "book: open %s\n", simulator.bookingPageAddress(words[1]).toUtf8().constData());
            std::fflush(stdout);
        } else if (!words.isEmpty()) {
            std::fprintf(
                stdout,
                "wx_platform_sim: unknown command \"%s\" (verify, follow OPENID, click OPENID KEY, book OPENID)\n",
                line.c_str());
            std::fflush(stdout);
        }
    }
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
    const QCommandLineOption callback(u"callback"_s, u"the server's callback address"_s, u"url"_s);
    const QCommandLineOption tokenFile(u"token-file"_s, u"file whose first line is the callback token"_s, u"file"_s);
    parser.addOptions({port, appId, secretFile, callback, tokenFile});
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
    std::optional<QString> token;
    if (parser.isSet(callback) != parser.isSet(tokenFile)) {
        err << "wx_platform_sim: --callback and --token-file go together\n";
        return 2;
    }
    if (parser.isSet(tokenFile) && !(token = readSecretFile(parser.value(tokenFile), &error))) {
        err << "wx_platform_sim: " << error << "\n";
        return 2;
    }
    try {
        wx_sim::PlatformSimulator simulator(parser.value(appId), *secret, parser.value(port).toInt());
        addDemoData(simulator);
        if (token) {
            simulator.setCallback(parser.value(callback), *token);
            std::thread(postEventsFromInput, std::ref(simulator)).detach();
        }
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
