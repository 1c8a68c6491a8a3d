// The requisition query hosted in a dialog as the settlement's picker of unsettled requisitions.
#include "base/dialogs.h"
#include "grids/grid_layout.h"
#include "repair/TF_LldCx.h"
#include "repair/repair_entries.h"

#include <QDialog>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

std::optional<ChosenRequisition> openUnsettledRequisitions(QWidget *parent)
{
    QDialog host(parent);
    host.setObjectName(u"F_LldCx_modal"_s);
    host.setWindowTitle(u"领料单查询"_s);
    // The screen is a child of the dialog on the stack and is destroyed with it, so chosen() has
    // to be read before this function returns.
    auto *screen = new TF_LldCx(&host);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    screen->setPickerMode(&host);
    grids::restoreGridLayouts(*screen);
    host.resize(1200, 680);
    const int result = core::dialogs().exec(host);
    // Layouts are saved whatever the result, so column changes survive a cancelled pick too.
    grids::saveGridLayouts(*screen);
    return result == QDialog::Accepted ? screen->chosen() : std::nullopt;
}

} // namespace repair
