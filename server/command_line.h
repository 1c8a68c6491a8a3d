// The program's command line (documented in README.md; tests from outside rely on it):
//   --data DIR --create-account-set S_NAME --name DB_NAME [--default] --admin-password-file FILE [--demo]
//   --data DIR --listen HOST:PORT --connection-password-file FILE
//        [--session-idle-minutes N] [--login-attempts-per-minute N] [--sql-time-limit SECONDS]
//   --data DIR --check-books S_NAME   (prints every broken invariant of the books; exit 1 when any)
// the first two also with [--password-hash-iterations N] (test rigs: new hashes below full strength),
// all with [--postgres CONNINFO] [--postgres-prefix PREFIX] and [--config FILE], an INI file whose
// keys are the option names without "--" (options on the command line win). Serving also takes the
// limits of server_config.h's limitOptions(), e.g. --read-timeout SECONDS.
#pragma once

#include <QMap>
#include <QStringList>
#include <optional>

struct CommandLine
{
    enum class Mode { CreateAccountSet, Serve, CheckBooks };
    Mode mode = Mode::Serve;
    QString dataDir;
    QString sName;
    QString dbName;
    bool makeDefault = false;
    bool demo = false;
    QString adminPasswordFile;
    QString listenHost;
    int listenPort = 0;
    QString connectionPasswordFile;
    std::optional<int> sessionIdleMinutes;
    std::optional<int> loginAttemptsPerMinute;
    QString postgres;
    QString pgPrefix;
    QString officialAccountBase;               // empty: the default of ServerConfig
    QString officialAccountTokenFile;          // empty: no token, the platform's calls are refused
    int sqlTimeLimitSeconds = 0;               // 0: the default of SqlTextLimits
    std::optional<int> passwordHashIterations; // nothing: full strength
    QMap<QString, QString> limits;             // option name → value, see limitOptions()
};

// `args` without the program name. Nothing and a one-line text for bad options.
std::optional<CommandLine> parseCommandLine(const QStringList &args, QString *error);
// Runs the program; returns its exit code. Every failure prints one line on standard error.
int runProgram(const QStringList &args);
