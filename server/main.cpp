// Pelund_Wx_Server: makes account sets or serves the client's methods over HTTP (command_line.h).
#include "command_line.h"

#include <QCoreApplication>
#include <heap_reuse.h>

int main(int argc, char *argv[])
{
    heap_reuse::keepFreedBlocksForReuse();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runProgram(args);
}
