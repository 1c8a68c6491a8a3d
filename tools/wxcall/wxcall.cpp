// wxcall: calls one server method from a shell and prints the JSON reply.
//
//   wxcall --server HOST:PORT --password-file FILE [--client-id ID] [--tls] METHOD [JSON-ARRAY]
//
// The parameters are given as the JSON array of the wire form, in wire order; without an array every
// parameter takes its kind's empty value. The method and its parameters are checked against the
// method catalogue before anything is sent. Exit status: 0 answered, 1 failed, 2 usage.
#include "transport/server_transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>
#include <cstdio>
#include <method_catalogue.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Messages go to stderr in the shell's local encoding, so stdout carries nothing but the reply and
// can be piped into a JSON reader.
void printErr(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

int usage()
{
    printErr(u"usage: wxcall --server HOST:PORT --password-file FILE [--client-id ID] [--tls] METHOD [JSON-ARRAY]"_s);
    return 2;
}

// Builds one line such as "Name(var a: kind, b: kind): kind" from the catalogue entry, shown under
// a parameter error so the caller sees the order and kinds expected.
QString signatureOf(const catalogue::Method &m)
{
    QStringList parts;
    for (const catalogue::Parameter &p : m.parameters) {
        parts << (p.direction == catalogue::Direction::Var ? u"var "_s : QString()) + QString::fromLatin1(p.name) +
                     u": "_s + QString::fromLatin1(catalogue::kindName(p.kind));
    }
    return QString::fromLatin1(m.name) + u'(' + parts.join(u", "_s) + u"): "_s +
           QString::fromLatin1(catalogue::kindName(m.result));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString server;
    QString passwordFile;
    // Id128 gives 32 hex digits without braces or dashes. The ID is new on each run unless
    // --client-id replaces it.
    QString clientId = u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
    bool tls = false;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Moves i on to the option's value, so the loop does not read it again as an argument. The
        // next argument is taken whatever it looks like, even one that starts with "--".
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        // a stays bound to the option's own element after value() has moved i, so the choice of
        // target below still compares the option name.
        if (a == u"--server"_s || a == u"--password-file"_s || a == u"--client-id"_s) {
            const std::optional<QString> v = value();
            if (!v) {
                return usage();
            }
            (a == u"--server"_s ? server : a == u"--password-file"_s ? passwordFile : clientId) = *v;
        } else if (a == u"--tls"_s) {
            tls = true;
        } else if (a.startsWith(u"--"_s)) {
            return usage();
        } else {
            positional << a;
        }
    }
    if (server.isEmpty() || passwordFile.isEmpty() || positional.isEmpty() || positional.size() > 2) {
        return usage();
    }

    // Splits at the last colon, so "[::1]:8080" gives host "[::1]" and port 8080. With no colon
    // (-1) or an empty host (0), portOk stays false and the check below refuses the address.
    const qsizetype colon = server.lastIndexOf(u':');
    bool portOk = false;
    const int port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 0;
    if (!portOk || port <= 0 || port > 65535) {
        printErr(u"wxcall: --server wants HOST:PORT"_s);
        return 2;
    }
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        printErr(u"wxcall: cannot read the password file %1"_s.arg(passwordFile));
        return 1;
    }

    const catalogue::Method *method = catalogue::find(positional[0]);
    if (!method) {
        printErr(u"wxcall: no server method %1"_s.arg(positional[0]));
        return 2;
    }

    QByteArray body;
    if (positional.size() == 2) {
        // The array text is wrapped as typed: [1,"a"] becomes {"_parameters":[1,"a"]}. decodeCall
        // serves only as the check; what is sent is this text, not a re-encoded form.
        body = "{\"_parameters\":" + positional[1].toUtf8() + '}';
        QString error;
        if (!wire::decodeCall(*method, body, &error)) {
            printErr(u"wxcall: %1\n  %2"_s.arg(error, signatureOf(*method)));
            return 2;
        }
    } else {
        // One value for each parameter in catalogue order, var parameters included.
        std::vector<WireValue> defaults;
        for (const catalogue::Parameter &p : method->parameters) {
            defaults.push_back(defaultValue(p.kind));
        }
        body = wire::encodeCall(*method, defaults);
    }

    transport::Endpoint endpoint;
    endpoint.host = server.left(colon);
    endpoint.port = port;
    endpoint.clientId = clientId;
    // Trimming drops the newline an editor leaves at the end of the file, but also any spaces
    // around the password itself.
    endpoint.password = file.readAll().trimmed();
    endpoint.tls = tls;
    transport::ServerTransport connection(endpoint);
    try {
        const QByteArray reply = connection.post(QByteArray(method->name), body);
        // A reply that does not parse gives a null document and is printed as received, still with
        // exit status 0.
        const QJsonDocument doc = QJsonDocument::fromJson(reply);
        const QByteArray text = doc.isNull() ? reply : doc.toJson(QJsonDocument::Indented);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        if (!text.endsWith('\n')) {
            std::fputc('\n', stdout);
        }
    } catch (const transport::TransportError &e) {
        printErr(u"wxcall: %1"_s.arg(e.text()));
        return 1;
    }
    return 0;
}
