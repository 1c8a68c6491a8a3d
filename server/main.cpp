// Pelund_Wx_Server: makes account sets or serves the client's methods over HTTP (command_line.h).
#include "command_line.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runProgram(args);
}
