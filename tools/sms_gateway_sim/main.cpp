// The SMS gateway simulator as a program, for demonstrations: serves one account on 127.0.0.1 and
// prints one line per call (passwords left out).
//
//   sms_gateway_sim --port 7890 --account demo --password-file FILE [--balance POINTS]
#include "gateway_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <secret_file.h>

using namespace Qt::Literals::StringLiterals;

// Exit codes: 2 for a missing option or a password file that cannot be read, 1 for an exception
// from the try block, otherwise the event loop's own result.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"SMS gateway simulator on 127.0.0.1"_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"port to listen on (0 for a free one)"_s, u"port"_s, u"0"_s);
    const QCommandLineOption account(u"account"_s, u"the account name"_s, u"name"_s);
    const QCommandLineOption passwordFile(u"password-file"_s, u"file whose first line is the password"_s, u"file"_s);
    const QCommandLineOption balance(u"balance"_s, u"balance in points"_s, u"points"_s, u"10000"_s);
    parser.addOptions({port, account, passwordFile, balance});
    parser.process(app);

    QTextStream err(stderr);
    // QCommandLineParser has no notion of a required option, so the two are tested by hand once
    // process() has dealt with --help.
    if (!parser.isSet(account) || !parser.isSet(passwordFile)) {
        err << "sms_gateway_sim: --account and --password-file are required\n";
        return 2;
    }
    QString error;
    const std::optional<QString> password = readSecretFile(parser.value(passwordFile), &error);
    if (!password) {
        err << "sms_gateway_sim: " << error << "\n";
        return 2;
    }
    try {
        // toInt() yields 0 for text that is not a number, and port 0 asks for a free port.
        sms_sim::GatewaySimulator simulator(parser.value(account), *password, parser.value(port).toInt());
        simulator.setBalance(parser.value(balance).toInt());
        simulator.onCall([](const QString &line) {
            std::fprintf(stdout, "%s\n", line.toUtf8().constData());
            // Output to a pipe or file is buffered in blocks; without the flush a reader would see
            // the lines late.
            std::fflush(stdout);
        });
        // Prints address() instead of the --port value, because with port 0 the real port is known
        // only after construction.
        std::fprintf(stdout, "sms_gateway_sim: listening on %s\n", simulator.address().toUtf8().constData());
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        err << "sms_gateway_sim: " << e.what() << "\n";
        return 1;
    }
}
