// The fake archive as a program, for demonstrations: one enterprise, the login at /token and the
// record at /record, over https when a certificate and key are given.
//
//   fake_archive --port 7892 --companycode CODE --password-file FILE [--cert FILE --key FILE]
#include "fake_archive.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <secret_file.h>

using namespace Qt::Literals::StringLiterals;

// Returns 2 for missing options or an unreadable password file, 1 when the port cannot be had,
// otherwise the event loop's result. No script is ever set, so handleDemo answers the requests.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Fake maintenance-record archive on 127.0.0.1"_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"port to listen on"_s, u"port"_s, u"7892"_s);
    const QCommandLineOption code(u"companycode"_s, u"the enterprise code it accepts"_s, u"code"_s);
    const QCommandLineOption passwordFile(u"password-file"_s, u"file whose first line is the password"_s, u"file"_s);
    const QCommandLineOption cert(u"cert"_s, u"PEM certificate for https"_s, u"file"_s);
    const QCommandLineOption key(u"key"_s, u"PEM key for https"_s, u"file"_s);
    parser.addOptions({port, code, passwordFile, cert, key});
    // process() itself ends the program on --help or an unknown option.
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(code) || !parser.isSet(passwordFile)) {
        err << "fake_archive: --companycode and --password-file are required\n";
        return 2;
    }
    QString error;
    const std::optional<QString> password = readSecretFile(parser.value(passwordFile), &error);
    if (!password) {
        err << "fake_archive: " << error << "\n";
        return 2;
    }
    std::optional<fake_archive::Tls> tls;
    // Either option selects https. With just one of them the other path is empty, the TLS server
    // is not valid, and the program ends at the listening() check.
    if (parser.isSet(cert) || parser.isSet(key)) {
        tls = fake_archive::Tls{parser.value(cert).toStdString(), parser.value(key).toStdString()};
    }
    fake_archive::FakeArchive archive(tls, parser.value(port).toInt());
    if (!archive.listening()) {
        err << "fake_archive: cannot listen on 127.0.0.1:" << parser.value(port) << "\n";
        return 1;
    }
    // The server already accepts requests here; those that come before this call are answered as
    // having no enterprise.
    archive.acceptEnterprise({parser.value(code).toStdString(), password->toStdString()});
    // origin() names the port really bound, which matters for --port 0, where a free one is taken.
    // Qt::endl flushes, so a program reading the output through a pipe sees the line at once.
    QTextStream(stdout) << "fake_archive: listening on " << QString::fromStdString(archive.origin()) << Qt::endl;
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    // The loop only keeps the program alive, as requests are served on the archive's threads. When
    // it returns, the archive's destructor stops the server and joins its thread.
    return app.exec();
}
