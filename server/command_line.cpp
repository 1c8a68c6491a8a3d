/*
 * Turns the program's arguments into one of three runs: making an account set, checking a set's
 * books, or serving. parseCommandLine collects the options, fills gaps from an optional INI file,
 * and validates them for the chosen mode; configure then copies them into a ServerConfig, and
 * runProgram hands both to the function for that mode. Errors travel as text through an error
 * pointer or an exception and end up as one line on standard error. The return value becomes the
 * exit status: 2 for bad options or a check that could not be made, 1 for a run that failed or
 * books that disagree.
 */
#include "command_line.h"

#include "account_sets.h"
#include "db/transaction.h"
#include "official_account/platform_settings.h"
#include "password_hash.h"
#include "posting/books_check.h"
#include "secret_file.h"
#include "server_instance.h"

#include <QFileInfo>
#include <QSettings>
#include <csignal>
#include <cstdio>
#include <pthread.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Options that take the following argument as their value. The same list decides which keys of the
// config file are accepted, so a new option has to be entered here to work in either place.
const QStringList valueOptions = QStringList{u"data"_s,
                                             u"create-account-set"_s,
                                             u"name"_s,
                                             u"admin-password-file"_s,
                                             u"listen"_s,
                                             u"connection-password-file"_s,
                                             u"postgres"_s,
                                             u"postgres-prefix"_s,
                                             u"config"_s,
                                             u"session-idle-minutes"_s,
                                             u"login-attempts-per-minute"_s,
                                             u"sql-time-limit"_s,
                                             u"check-books"_s,
                                             u"official-account-base"_s,
                                             u"official-account-token-file"_s,
                                             u"password-hash-iterations"_s} +
                                 limitOptions();
// Options without a value; on the command line, being present turns them on.
const QStringList switchOptions = {u"default"_s, u"demo"_s};

void printError(const QString &text)
{
    // One line, also for a driver's message that spans several.
    std::fprintf(stderr, "Pelund_Wx_Server: %s\n", qUtf8Printable(text.simplified()));
}

// Splits at the last colon, so a host may contain colons itself: "[::1]:8080" gives host "[::1]"
// and port 8080. A missing colon or an empty host is refused, port 0 is accepted, and the outputs
// are written only on success.
bool parseListen(const QString &text, QString *host, int *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0) {
        return false;
    }
    bool ok = false;
    const int p = text.mid(colon + 1).toInt(&ok);
    if (!ok || p < 0 || p > 65535) {
        return false;
    }
    *host = text.left(colon);
    *port = p;
    return true;
}

// Applies the parsed options over the defaults of ServerConfig. Most are copied only when given,
// so that an absent option does not overwrite its default; the data folder and the token file are
// copied as they are.
bool configure(ServerConfig *config, const CommandLine &cl, QString *error)
{
    config->dataDir = cl.dataDir;
    if (!cl.postgres.isEmpty()) {
        config->usePostgres = true;
        // Giving a connection string is what selects PostgreSQL; its text is parsed here, so a
        // malformed one is reported before any connection is tried.
        if (!db::parseConninfo(cl.postgres, &config->pgKeys, error)) {
            return false;
        }
    }
    if (!cl.pgPrefix.isEmpty()) {
        if (!isValidPgPrefix(cl.pgPrefix)) {
            *error = u"--postgres-prefix must be 1 to 20 lower-case letters, digits or _, starting with a letter"_s;
            return false;
        }
        config->pgPrefix = cl.pgPrefix;
    }
    // Limits arrive as text, and setLimit judges them here, so a bad limit is reported by this
    // function and not by parseCommandLine.
    for (auto it = cl.limits.cbegin(); it != cl.limits.cend(); ++it) {
        if (!setLimit(config, it.key(), it.value(), error)) {
            return false;
        }
    }
    if (cl.sessionIdleMinutes) {
        // The option is in minutes and the setting in seconds: 30 becomes 1800.
        config->sessionIdleSeconds = qint64(*cl.sessionIdleMinutes) * 60;
    }
    if (cl.loginAttemptsPerMinute) {
        config->loginAttemptsPerMinute = *cl.loginAttemptsPerMinute;
    }
    if (!cl.officialAccountBase.isEmpty()) {
        config->officialAccountBase = cl.officialAccountBase;
    }
    config->officialAccountTokenFile = cl.officialAccountTokenFile;
    if (cl.sqlTimeLimitSeconds > 0) {
        config->sqlText.timeLimit = std::chrono::seconds(cl.sqlTimeLimitSeconds);
    }
    if (cl.passwordHashIterations) {
        config->passwordHashIterations = *cl.passwordHashIterations;
    }
    return true;
}

// Said at the start of a run that makes password hashes weaker than a shop's must be.
void warnOfWeakHashes(const ServerConfig &config)
{
    if (config.passwordHashIterations < auth::fullStrengthIterations) {
        std::fprintf(stderr,
                     "Pelund_Wx_Server: new password hashes take %d iterations, below the full strength of %d: "
                     "for test rigs only\n",
                     config.passwordHashIterations, auth::fullStrengthIterations);
    }
}

// A whole number from `min` to `max`, or nothing when the option is absent; false for anything else.
bool parseCount(const QMap<QString, QString> &values, const QString &name, int min, int max, std::optional<int> *out,
                QString *error)
{
    if (!values.contains(name)) {
        return true;
    }
    bool ok = false;
    const int n = values.value(name).toInt(&ok);
    // toInt clears ok for text that is no number and for one too large for an int, so both get the
    // same message as a number out of range.
    if (!ok || n < min || n > max) {
        *error = u"--%1 needs a whole number from %2 to %3"_s.arg(name).arg(min).arg(max);
        return false;
    }
    *out = n;
    return true;
}

// Reads and checks the admin password before touching any database, so a bad password file leaves
// nothing behind. Only the hash is passed on to createAccountSet.
int createSet(const CommandLine &cl, const ServerConfig &config)
{
    QString error;
    const std::optional<QString> password = readSecretFile(cl.adminPasswordFile, &error);
    if (!password) {
        printError(error);
        return 1;
    }
    if (!auth::isAcceptableNewPassword(*password)) {
        printError(
            u"the admin password in %1 is blank or invisible, or holds control characters"_s.arg(cl.adminPasswordFile));
        return 1;
    }
    try {
        // On PostgreSQL the registry's own database must exist before the registry can be opened,
        // so it is made first when absent.
        if (config.usePostgres) {
            ensurePgDatabase(config, config.registryTarget().pgDatabase());
        }
        Registry registry(config);
        registry.open();
        createAccountSet(registry, {cl.sName, cl.dbName, cl.makeDefault,
                                    auth::hashPassword(*password, config.passwordHashIterations), cl.demo});
    } catch (const SetupError &e) {
        printError(e.text());
        return 1;
    } catch (const db::DbError &e) {
        printError(e.text());
        return 1;
    }
    return 0;
}

// Reads the secrets, publishes the platform settings, and runs the server until it stops. The
// secrets come first, so an unreadable file ends the run before anything listens.
int serve(const CommandLine &cl, const ServerConfig &config)
{
    QString error;
    const std::optional<QString> password = readSecretFile(cl.connectionPasswordFile, &error);
    if (!password) {
        printError(error);
        return 1;
    }
    official_account::PlatformSettings platform = official_account::platformSettings();
    platform.baseAddress = config.officialAccountBase;
    if (!config.officialAccountTokenFile.isEmpty()) {
        const std::optional<QString> token = readSecretFile(config.officialAccountTokenFile, &error);
        if (!token) {
            printError(error);
            return 1;
        }
        // Without a token file the token from platformSettings() stays in force.
        platform.callbackToken = *token;
    }
    official_account::setPlatformSettings(platform);
    // SIGINT and SIGTERM go to one thread that stops the server; the worker threads inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server is constructed, because a thread inherits the mask in force when
    // it is created. A blocked signal stays pending, so one that arrives before the waiter reaches
    // sigwait is not lost.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        ServerInstance server(config, password->toUtf8(), cl.listenHost, cl.listenPort);
        std::thread waiter([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        // The requested port may be 0, so the line shows the port the server reports.
        std::fprintf(stderr, "Pelund_Wx_Server: listening on %s:%d\n", qUtf8Printable(cl.listenHost), server.port());
        server.run();
        // When run() returns without a signal, the waiter is still blocked in sigwait and join()
        // would hang; this wakes it.
        pthread_kill(waiter.native_handle(), SIGTERM);
        // The thread holds a reference to server, so it has to end before server goes out of
        // scope. A std::thread that is still joinable when destroyed would also terminate the
        // program.
        waiter.join();
    } catch (const SetupError &e) {
        printError(e.text());
        return 1;
    } catch (const db::DbError &e) {
        printError(e.text());
        return 1;
    }
    return 0;
}

// Prints every broken invariant on standard output; 0 when the books agree, 1 when any is broken.
int checkBooks(const CommandLine &cl, const ServerConfig &config)
{
    try {
        Registry registry(config);
        registry.open();
        const std::optional<AccountSet> set = registry.findSet(cl.sName);
        if (!set) {
            printError(u"no account set \"%1\""_s.arg(cl.sName));
            // An unknown set gives 2, so that a script can tell it from broken books, which give
            // 1.
            return 2;
        }
        db::Transaction tx(config.accountSetTarget(set->sName), db::Access::Read);
        const QList<posting::Violation> violations = posting::checkBooks(tx);
        tx.commit();
        for (const posting::Violation &v : violations) {
            // Findings go to standard output and errors to standard error, so the report can be
            // captured by itself.
            std::printf("invariant (%d): %s\n", v.invariant, qUtf8Printable(v.text));
        }
        if (violations.isEmpty()) {
            std::printf("the books of %s agree\n", qUtf8Printable(set->sName));
        }
        return violations.isEmpty() ? 0 : 1;
    } catch (const SetupError &e) {
        printError(e.text());
    } catch (const db::DbError &e) {
        printError(e.text());
    }
    // Reached only after a caught exception: the check was not completed, so it says nothing about
    // the books.
    return 2;
}

} // namespace

// Works in three passes: the arguments, then the config file, then the checks for the chosen mode.
// The result is empty on the first problem, with the reason in *error.
std::optional<CommandLine> parseCommandLine(const QStringList &args, QString *error)
{
    QMap<QString, QString> values;
    QSet<QString> switches;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(u"--"_s)) {
            *error = u"unexpected argument \"%1\""_s.arg(arg);
            return std::nullopt;
        }
        const QString name = arg.mid(2);
        if (switchOptions.contains(name)) {
            switches.insert(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= args.size()) {
                *error = u"option --%1 needs a value"_s.arg(name);
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--name --demo" sets the name
            // to "--demo" and does not turn the switch on. When an option is repeated, the last
            // value wins.
            values.insert(name, args[++i]);
        } else {
            *error = u"unknown option \"%1\""_s.arg(arg);
            return std::nullopt;
        }
    }
    // The file is read after all the arguments, so the position of --config does not matter and
    // values from the command line take precedence.
    if (values.contains(u"config"_s)) {
        if (!QFileInfo(values.value(u"config"_s)).isReadable()) {
            *error = u"cannot read the config file %1"_s.arg(values.value(u"config"_s));
            return std::nullopt;
        }
        QSettings ini(values.value(u"config"_s), QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            *error = u"cannot read the config file %1"_s.arg(values.value(u"config"_s));
            return std::nullopt;
        }
        for (const QString &key : ini.allKeys()) {
            // Only the part after the last slash counts, so sections are free to use: listen under
            // [server] has the key "server/listen" and gives "listen".
            const QString name = key.section(u'/', -1);
            // Keys that match no option are passed over in silence, unlike unknown arguments. A
            // config key inside the file is skipped too, so files do not chain.
            if (valueOptions.contains(name) && name != u"config"_s && !values.contains(name)) {
                values.insert(name, ini.value(key).toString());
            } else if (switchOptions.contains(name) && ini.value(key).toBool()) {
                switches.insert(name);
            }
        }
    }
    CommandLine cl;
    cl.dataDir = values.value(u"data"_s);
    cl.postgres = values.value(u"postgres"_s);
    cl.pgPrefix = values.value(u"postgres-prefix"_s);
    for (const QString &option : limitOptions()) {
        if (values.contains(option)) {
            cl.limits.insert(option, values.value(option));
        }
    }
    if (cl.dataDir.isEmpty()) {
        *error = u"--data DIR is required"_s;
        return std::nullopt;
    }
    // Checked ahead of the mode, so a bad iteration count is refused in every run, even one that
    // only checks books.
    if (!parseCount(values, u"password-hash-iterations"_s, auth::minimumIterations, auth::maximumIterations,
                    &cl.passwordHashIterations, error)) {
        return std::nullopt;
    }
    const bool create = values.contains(u"create-account-set"_s);
    const bool listen = values.contains(u"listen"_s);
    const bool check = values.contains(u"check-books"_s);
    // Exactly one mode must be named: none adds up to 0, and two add up to 2. Modes from the
    // config file count as well, so a file with listen cannot be combined with
    // --create-account-set.
    if (int(create) + int(listen) + int(check) != 1) {
        *error = u"give one of --create-account-set S_NAME, --listen HOST:PORT or --check-books S_NAME"_s;
        return std::nullopt;
    }
    if (check) {
        cl.mode = CommandLine::Mode::CheckBooks;
        cl.sName = values.value(u"check-books"_s);
        if (!isValidSetName(cl.sName)) {
            *error = u"the account-set name must be 1 to 50 letters, digits or _: \"%1\""_s.arg(cl.sName);
            return std::nullopt;
        }
        // Returns before the checks for serving, so options that belong only there are ignored in
        // this mode.
        return cl;
    }
    if (create) {
        cl.mode = CommandLine::Mode::CreateAccountSet;
        cl.sName = values.value(u"create-account-set"_s);
        cl.dbName = values.value(u"name"_s);
        cl.adminPasswordFile = values.value(u"admin-password-file"_s);
        cl.makeDefault = switches.contains(u"default"_s);
        cl.demo = switches.contains(u"demo"_s);
        if (cl.dbName.isEmpty()) {
            *error = u"--create-account-set needs --name DB_NAME"_s;
            return std::nullopt;
        }
        if (cl.adminPasswordFile.isEmpty()) {
            *error = u"--create-account-set needs --admin-password-file FILE"_s;
            return std::nullopt;
        }
        if (!isValidSetName(cl.sName)) {
            *error = u"the account-set name must be 1 to 50 letters, digits or _: \"%1\""_s.arg(cl.sName);
            return std::nullopt;
        }
        return cl;
    }
    // The count above leaves only listen at this point.
    cl.mode = CommandLine::Mode::Serve;
    if (!parseListen(values.value(u"listen"_s), &cl.listenHost, &cl.listenPort)) {
        *error = u"--listen needs HOST:PORT, e.g. 0.0.0.0:8080"_s;
        return std::nullopt;
    }
    cl.connectionPasswordFile = values.value(u"connection-password-file"_s);
    cl.officialAccountBase = values.value(u"official-account-base"_s);
    cl.officialAccountTokenFile = values.value(u"official-account-token-file"_s);
    if (!cl.officialAccountBase.isEmpty() && !cl.officialAccountBase.startsWith(u"http://"_s) &&
        !cl.officialAccountBase.startsWith(u"https://"_s)) {
        *error = u"--official-account-base needs an address beginning with http:// or https://"_s;
        return std::nullopt;
    }
    if (values.contains(u"sql-time-limit"_s)) {
        bool ok = false;
        // Zero is refused here, which lets configure treat a value that is not positive as no
        // limit given.
        cl.sqlTimeLimitSeconds = values.value(u"sql-time-limit"_s).toInt(&ok);
        if (!ok || cl.sqlTimeLimitSeconds < 1 || cl.sqlTimeLimitSeconds > 3600) {
            *error = u"--sql-time-limit needs a number of seconds from 1 to 3600"_s;
            return std::nullopt;
        }
    }
    if (cl.connectionPasswordFile.isEmpty()) {
        *error = u"--listen needs --connection-password-file FILE"_s;
        return std::nullopt;
    }
    // Switches set in the config file are refused here too, not just those given as arguments.
    if (switches.contains(u"default"_s) || switches.contains(u"demo"_s)) {
        *error = u"--default and --demo belong to --create-account-set"_s;
        return std::nullopt;
    }
    // The upper bound for idle time is 10080 minutes, one week.
    if (!parseCount(values, u"session-idle-minutes"_s, 1, 7 * 24 * 60, &cl.sessionIdleMinutes, error) ||
        !parseCount(values, u"login-attempts-per-minute"_s, 1, 10000, &cl.loginAttemptsPerMinute, error)) {
        return std::nullopt;
    }
    return cl;
}

// Parsing and configuring both finish before any mode starts, so a wrong option is reported before
// a database is opened or a port is bound.
int runProgram(const QStringList &args)
{
    QString error;
    const std::optional<CommandLine> cl = parseCommandLine(args, &error);
    if (!cl) {
        printError(error);
        return 2;
    }
    ServerConfig config;
    if (!configure(&config, *cl, &error)) {
        printError(error);
        return 2;
    }
    switch (cl->mode) {
    case CommandLine::Mode::CreateAccountSet:
        warnOfWeakHashes(config);
        return createSet(*cl, config);
    case CommandLine::Mode::CheckBooks:
        return checkBooks(*cl, config);
    case CommandLine::Mode::Serve:
        // Serving leaves the switch and continues below it; the other two modes return from
        // inside.
        break;
    }
    warnOfWeakHashes(config);
    return serve(*cl, config);
}
