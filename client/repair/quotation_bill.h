// The quotation without its widgets: the three packets Update_Quotations takes, the checks of
// "保存(F5)" in their order, and the SQL text that reloads an open quotation's lines. A line whose
// service item or part is no longer on file still loads, under the name stored with it, and says
// so (master_gone 1), so that reopening a quotation never drops a line silently.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <currency.h>
#include <field_type.h>
#include <optional>

class ClientDataSet;

namespace repair {

// CDS_Quotations_Items: R_id, r_name, dj, dzl, sl, ze, bz, R_Expense, R_FetchMoney, R_BZ.
QList<FieldDef> quotationServiceFields();
// CDS_Pj: p_id, p_name, dj, dzl, sl, zje, bz, P_Unit, p_type, P_Brand, w_name, T_P_Tm, cx.
QList<FieldDef> quotationPartFields();

struct QuotationHeader
{
    QDate billDate;
    QTime clock; // the time of the save
    bool member = false;
    QString counterpartyId, name, linkman, phone;
    QString plate, brandAndModel, category, handler, receptionist, colour, remark;
    Currency other, partsEstimate, labourEstimate;
    QDateTime begin, end;
    QString fuel;
    int mileage = 0;
    QString senderPhone, fault, engineNo, frameNo;
    QString operatorId, operatorName;
    QString quotationId; // the reopened open quotation; empty for a new one
};
// Empties CDS_Dj, recreates it with the header fields and appends its one row.
void fillQuotationHeader(ClientDataSet &CDS_Dj, const QuotationHeader &h);

struct QuotationChecks
{
    int serviceLines = 0;
    int partLines = 0;
    QString name; // the name field
    QString handler;
    QString category;
    QString plate;
};
enum class QuotationField { Lines, Name, Handler, Category, Plate };
struct QuotationRefusal
{
    QString message;
    QuotationField focus;
};
// The first of the five checks that fails; nothing when the quotation may go on to the registration.
std::optional<QuotationRefusal> quotationRefusal(const QuotationChecks &c);

// The open quotation's service and part lines in the packets' fields, plus master_gone.
QString quotationServiceLinesSql(const QString &id, const QString &plate);
QString quotationPartLinesSql(const QString &id, const QString &plate);
// The warning for lines loaded without their master row; empty when there are none.
QString missingMasterWarning(const QStringList &codes);

} // namespace repair
