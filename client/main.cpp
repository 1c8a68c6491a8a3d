// The client's entry: single instance, settings folder, data module, start sequence and main window.
#include "base/TDM.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/single_instance.h"
#include "card_reader.h"
#include "finance/finance_screens.h"
#include "inventory/inventory_screens.h"
#include "master_data/master_data_screens.h"
#include "member_consumption/member_consumption_screens.h"
#include "member_counter/member_counter_screens.h"
#include "member_money/member_money_screens.h"
#include "members/members_screens.h"
#include "messaging/messaging_screens.h"
#include "pickers/pickers_screens.h"
#include "printing/printing_screens.h"
#include "purchasing/purchasing_screens.h"
#include "repair/repair_screens.h"
#include "repair/repair_settings.h"
#include "reports/reports_screens.h"
#include "sales/sales_screens.h"
#include "settings/settings_screens.h"
#include "shell/TForm1.h"
#include "shell/application.h"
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
    core::reportShownWindowsWhenAsked(app);

    QCommandLineParser parser;
    const QCommandLineOption configDir(u"config-dir"_s, u"The folder of the settings files."_s, u"DIR"_s);
    parser.addOption(configDir);
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(configDir)) {
        core::setSettingsDir(parser.value(configDir));
    }

    const std::unique_ptr<QLockFile> guard = core::acquireSingleInstance();
    if (!guard) {
        core::dialogs().inform(u"程序已经运行！"_s, u"提示信息"_s);
        return 0;
    }

    platform::card_reader::setCurrentReader(platform::card_reader::makeSystemReader());
    printing::registerScreens();
    master_data::registerScreens();
    settings::registerScreens();
    messaging::registerScreens();
    pickers::registerScreens();
    members::registerScreens();
    purchasing::registerScreens();
    sales::registerScreens();
    inventory::registerScreens();
    member_money::registerScreens();
    member_consumption::registerScreens();
    member_counter::registerScreens();
    reports::registerScreens();
    finance::registerScreens();
    repair::registerScreens();
    repair::registerSettingsScreens();
    TDM dataModule;
    const std::unique_ptr<TForm1> mainWindow = TForm1::start();
    if (!mainWindow) {
        return 0;
    }
    mainWindow->show();
    return app.exec();
}
