/*
 * DM names the TDM that was built while it was null, until that one is destroyed.
 */
#include "TDM.h"

TDM *DM = nullptr;

TDM::TDM(QObject *parent) : QObject(parent), CDS_Czy(new ClientDataSet(this))
{
    CDS_Czy->setObjectName(QStringLiteral("CDS_Czy"));
    if (!DM) {
        DM = this;
    }
}

TDM::~TDM()
{
    if (DM == this) {
        DM = nullptr;
    }
}
