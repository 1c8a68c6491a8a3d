// The client's entry: single instance, settings folder, data module, start sequence and main window.
#include "all_screens.h"
#include "base/TDM.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/single_instance.h"
#include "card_reader.h"
#include "shell/TForm1.h"
#include "shell/application.h"
#include "shell/qt_translations.h"
#include "shell/shown_report.h"

#include <QApplication>
#include <QCommandLineParser>
#include <heap_reuse.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse();
    core::Application app(argc, argv);
    QApplication::setApplicationName(u"wx_client"_s);
    core::loadQtTranslations(app);
    core::reportShownWindowsWhenAsked(app);

    QCommandLineParser parser;
    const QCommandLineOption configDir(u"config-dir"_s, u"The folder of the settings files."_s, u"DIR"_s);
    parser.addOption(configDir);
    parser.addHelpOption();
    // process() ends the program itself for --help or an unknown option, so neither gets as far as
    // the instance lock.
    parser.process(app);
    if (parser.isSet(configDir)) {
        core::setSettingsDir(parser.value(configDir));
    }

    // The guard has to live until main returns, since destroying a QLockFile releases the lock.
    // Locals are destroyed in reverse order, so the window and the data module are gone before
    // another instance can start.
    const std::unique_ptr<QLockFile> guard = core::acquireSingleInstance();
    if (!guard) {
        core::dialogs().inform(u"程序已经运行！"_s, u"提示信息"_s);
        return 0;
    }

    platform::card_reader::setCurrentReader(platform::card_reader::makeSystemReader());
    screens::registerAllScreens();
    // Declared before the main window so that it outlives it.
    TDM dataModule;
    const std::unique_ptr<TForm1> mainWindow = TForm1::start();
    // Without a window the event loop is never entered, and the exit code is still 0.
    if (!mainWindow) {
        return 0;
    }
    mainWindow->show();
    return app.exec();
}
