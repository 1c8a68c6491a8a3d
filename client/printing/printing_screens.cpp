#include "printing_screens.h"

#include "TF_Report.h"
#include "TF_Set_BarCode.h"

#include <QVBoxLayout>
#include <U_Public_tabs.h>
#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace printing {

namespace {

// The label screen as a tab screen: it fills its tab and takes its caption from the label screen.
class LabelTabScreen : public core::TabScreen
{
public:
    LabelTabScreen()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new TF_Set_BarCode(this);
        layout->addWidget(screen);
        setWindowTitle(screen->windowTitle().isEmpty() ? u"条码打印"_s : screen->windowTitle());
    }
};

} // namespace

void registerScreens()
{
    screens::registerModalScreen(u"TF_Report"_s, [] { return std::make_unique<TF_Report>(); });
    screens::registerTabScreen(u"TF_Set_BarCode"_s, [] { return new LabelTabScreen; });
}

} // namespace printing
