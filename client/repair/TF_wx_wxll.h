// "维修领料单": the material requisition. The parts issued to a vehicle under repair before it is
// settled, for one customer or member and one plate; each save through Save_Lld makes a new
// unsettled requisition that the cost settlement of the plate gathers later. Built on the quick
// repair order's counterparty, vehicle and part lines; the service side, the charges and the
// payment are left out, and the vehicle, the save and the print are the requisition's own.
#pragma once

#include "repair/TF_wx_wxd.h"

class TF_wx_wxll : public TF_wx_wxd
{
    Q_OBJECT

public:
    explicit TF_wx_wxll(QWidget *parent = nullptr);

    ClientDataSet *CDS_Lld = nullptr; // the part lines, the quick repair order's CDS_Pj
    QLineEdit *AdvEdit_je = nullptr;  // 金额合计

    void OpenCar(const QString &plate, const QString &tempId) override;
    void Button1Click() override; // 领料(F5)
    void PreviewBill() override;  // 打印单据

protected:
    int amountDecimals() const override { return 2; }
    QString leaveQuestion() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shapeLineGrid();
    void layOut();
    void takeQuotationLines(const QString &id, const QString &plate);
    bool fieldsMissing();
    void fillRequisitionHeader();
    bool SaveLld();
};
