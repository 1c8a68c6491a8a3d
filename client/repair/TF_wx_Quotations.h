// "估价单": the quotation. It records the reception of a vehicle and the service and part lines
// the job is expected to need, with their estimated totals, and saves them through
// Update_Quotations; no staff, payment or stock. Built on the quick repair order's header, grids
// and footer: the payment part of the footer is hidden, the plate reopens the plate's open
// quotation (which the save then replaces) and the save and print are the quotation's own.
#pragma once

#include "repair/TF_wx_wxd.h"

#include <QStringList>

class TF_wx_Quotations : public TF_wx_wxd
{
    Q_OBJECT

public:
    explicit TF_wx_Quotations(QWidget *parent = nullptr);

    QPushButton *Button_print = nullptr; // 打印估价单

    // The codes of the reopened quotation's lines whose service item or part is gone.
    QStringList missingMasters;

    void OpenCar(const QString &plate, const QString &tempId) override;
    void Button1Click() override;
    void PreviewBill() override; // 打印估价单

protected:
    int amountDecimals() const override { return 2; }
    QString leaveQuestion() const override;
    void loadQuotationLines(const QString &plate) override;

private:
    void hidePayment();
    void shapeServiceSide();
    bool quotationRefused();
    bool SaveQuotation();
};
