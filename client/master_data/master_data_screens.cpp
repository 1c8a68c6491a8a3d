#include "master_data_screens.h"

#include "TF_Part.h"
#include "TF_Unit.h"
#include "master_data_entries.h"

#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

void registerScreens()
{
    screens::registerModalScreen(u"TF_Unit"_s, [] { return std::make_unique<TF_Unit>(); });
    screens::registerTabScreen(u"TF_Part"_s, [] { return new TF_Part; });

    editLookupLists.install([](LookupPage page) {
        QList<LookupEdit> edits;
        screens::openModal(
            u"TF_Unit"_s, 0, 0, [page](QDialog &dialog) { static_cast<TF_Unit &>(dialog).setPage(page); },
            [&edits](QDialog &dialog, int) { edits = static_cast<TF_Unit &>(dialog).edits(); });
        return edits;
    });
}

} // namespace master_data
