// The lines of a quick repair order without widgets: the fields of its four datasets in the order
// the server reads them, a line's total, the per-bill line keys, the rate rule, and the staff list
// of a service line.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <currency.h>
#include <field_type.h>

class ClientDataSet;

namespace repair {

// CDS_Dj: the header, one row rebuilt before every save. Glf_Bl and Sjje_Bl carry the fee and tax
// rates, so that a temporary bill reopens with them.
QList<FieldDef> headerFields();
// CDS_Wx_Items: one row per service line.
QList<FieldDef> serviceLineFields();
// CDS_Pj: one row per part line.
QList<FieldDef> partLineFields();
// CDS_Wx_Items_Ygtc: one row per serving staff member of a service line, tied to it by ID.
QList<FieldDef> commissionFields();

// dj × sl × dzl, rounded to four decimals.
Currency lineTotal(Currency price, double quantity, double rate);

// The key a new service line takes: one above every key the lines and commission rows of the bill
// hold, so two lines never share a key (a tick count or a quotation's random number may repeat).
qint64 nextLineKey(ClientDataSet &lines, ClientDataSet &commissions);
// True when some line of `lines` already has `key`.
bool keyTaken(ClientDataSet &lines, qint64 key);

// A discount rate outside 0 to 1: the refusal; empty when the rate may be stored.
QString rateRefusal(double rate);
inline constexpr char16_t rateAboveOne[] = u"请输入正确的折扣率，折扣率不能大于1！";
inline constexpr char16_t rateBelowZero[] = u"请输入正确的折扣率，折扣率不能小于0！";

// The names of the serving staff, each followed by ";". Never cut: the commission rows and this
// text name the same people.
QString staffList(const QStringList &names);

// One part line as it joins CDS_Pj; the supplier fields of a transferred part are set apart.
struct PartLine
{
    QString partId, partName, unit, size, brand, partClass, remark, warehouse;
    Currency price;
    double quantity = 0;
    double rate = 1;
    Currency cost;
    int notStocked = 0; // Kc_SP
};
// Appends `line` with zje = dj × sl × dzl.
void appendPartLine(ClientDataSet &parts, const PartLine &line);

// One service line as it joins CDS_Wx_Items.
struct ServiceLine
{
    qint64 key = 0;
    QString itemId, itemName, remark;
    Currency price;
    double quantity = 1;
    double rate = 1;
    Currency expense, fetchMoney;
    QString itemRemark;
    QString staff; // Personnel_Name
};
// Appends `line` with ze = dj × sl × dzl.
void appendServiceLine(ClientDataSet &services, const ServiceLine &line);

// A part line is a temporary part (p_id "临时配件", Kc_SP 1), a transferred part (a supplier in
// Ghs_id) or a master part.
inline constexpr char16_t temporaryPartCode[] = u"临时配件";
bool hasTransferredPart(ClientDataSet &parts);

} // namespace repair
