// "费用结算单": the cost settlement. For one vehicle it gathers the open dispatch lines with their
// commissions, the lines of the unsettled requisitions and the header of the quotation not yet
// settled, and settles them as one repair bill through Save_Wxjsd. Built on the quick repair
// order's header, grids and footer; what differs is the vehicle's loading, the openers and the save.
#pragma once

#include "repair/TF_wx_wxd.h"

#include <QStringList>
#include <functional>

class TF_wx_fyjs : public TF_wx_wxd
{
    Q_OBJECT

public:
    explicit TF_wx_fyjs(QWidget *parent = nullptr);

    // The dispatches whose lines are on the bill; the server closes exactly these.
    QStringList Pgd_IDs;
    // The requisitions whose lines were loaded, dropped ones included; the server settles these.
    QStringList Lld_IDs;

    void OpenCar(const QString &plate, const QString &tempId) override;
    void Button1Click() override;
    void PreviewBill() override;

    // "打开" → "派工单" / "领料单": the counterparty of the chosen document (KhHyZt, id) with its plate.
    void openDocument(int KhHyZt, const QString &partyId, const QString &plate);
    void OpenDispatch();
    void OpenRequisition();

protected:
    int amountDecimals() const override { return 2; }
    QString leaveQuestion() const override;
    void sendSms() override;

private:
    void shapeGrids();
    void guardLineActions();
    std::function<void()> guarded(int right, void (TF_wx_wxd::*action)());
    bool SaveWxjsd();
};
