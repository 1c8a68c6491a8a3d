/*
 * Creates the operators' dataset, publishes the module through DM and connects the picture code to
 * the query and dialog layers. The picture callbacks capture nothing, so they hold no pointer to
 * the module.
 */
#include "base/TDM.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "routines/U_Public_image.h"

TDM *DM = nullptr;

namespace {

// Open_Image reads the picture through the call convention and talks to the operator through the
// modal seam.
void installPictureServices()
{
    U_Public::PictureServices services;
    // No row and a NULL picture both give nullopt.
    services.readBytes = [](const QString &sql) -> std::optional<QByteArray> {
        const auto row = query::firstRow(sql);
        if (!row) {
            return std::nullopt;
        }
        const Field picture = row->fieldAt(0);
        if (picture.isNull()) {
            return std::nullopt;
        }
        return picture.asBytes();
    };
    services.inform = [](const QString &text, const QString &title) { core::dialogs().inform(text, title); };
    services.exec = [](QDialog &dialog) { return core::dialogs().exec(dialog); };
    U_Public::setPictureServices(std::move(services));
}

} // namespace

TDM::TDM(QObject *parent) : QObject(parent), CDS_Czy(new ClientDataSet(this))
{
    CDS_Czy->setObjectName(QStringLiteral("CDS_Czy"));
    // The first module keeps DM; a later one leaves it alone, and the destructor clears it only
    // for the module it points to.
    if (!DM) {
        DM = this;
    }
    installPictureServices();
}

TDM::~TDM()
{
    if (DM == this) {
        DM = nullptr;
    }
}
