/*
 * Opens three list screens by class name and copies the operator's additions or choice out of the
 * dialog inside a callback. The names passed to openModal() must match those given in
 * registerSettingsScreens().
 */
#include "repair/repair_settings.h"

#include "repair/TF_Temp_djWx.h"
#include "repair/TF_wx_gzms.h"
#include "repair/TF_wx_wxlb.h"
#include "shell/screen_openers.h"

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

QStringList addedIn(const QString &className)
{
    QStringList added;
    // The cast is unchecked, so className must name a screen derived from CodeListWindow. The
    // result code is ignored: entries added before the list was cancelled still come back.
    screens::openModal(className, 0, 0, {},
                       [&added](QDialog &d, int) { added = static_cast<CodeListWindow &>(d).added(); });
    return added;
}

} // namespace

QStringList openRepairKinds(QWidget *)
{
    return addedIn(u"TF_wx_wxlb"_s);
}

QStringList openFaultTexts(QWidget *)
{
    return addedIn(u"TF_wx_gzms"_s);
}

std::optional<TemporaryRepairBill> openRepairTemporaryBills(QWidget *)
{
    std::optional<TemporaryRepairBill> chosen;
    screens::openModal(u"TF_Temp_djWx"_s, 0, 0, {}, [&chosen](QDialog &d, int result) {
        // Closing without accepting leaves chosen empty.
        if (result == QDialog::Accepted) {
            chosen = static_cast<TF_Temp_djWx &>(d).chosen();
        }
    });
    return chosen;
}

void registerSettingsScreens()
{
    screens::registerModalScreen(u"TF_wx_wxlb"_s, [] { return std::make_unique<TF_wx_wxlb>(); });
    screens::registerModalScreen(u"TF_wx_gzms"_s, [] { return std::make_unique<TF_wx_gzms>(); });
    screens::registerModalScreen(u"TF_Temp_djWx"_s, [] { return std::make_unique<TF_Temp_djWx>(); });
}

} // namespace repair
