// Stocktaking without widgets: the counting list and its difference rule, the search over it, the
// stock a new sheet or an import reads, the saved and posted sheets' queries, the checks before a
// save or a post and the packets of both calls.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <client_dataset.h>
#include <data_packet.h>

namespace inventory {

// ClientDataSet1's sixteen fields; the uncounted and the profit-and-loss lists take the same.
QList<FieldDef> countingFields();

// "PD" and the local time as yyyymmddhhmmss.
QString newSheetNumber(const QDateTime &now);

// Sets the current row's count: pdsl, yksl = pdsl − kcsl, ykje = dj × yksl, zt true. The row is
// posted. A second count replaces the first.
void recordCount(ClientDataSet &list, double counted);
// Appends a row from the current row of stockSql or sheetLinesSql (`counted` as pdsl).
void appendCountingRow(ClientDataSet &list, ClientDataSet &stock, double counted, bool isCounted);

// The search box: the text in spid, spmc or tm, or its upper case in jm, matched literally. An
// empty text matches every row.
ClientDataSet::RowPredicate countingSearch(const QString &text);

// The comparison of a new sheet's quantity or cost test.
struct NumberTest
{
    bool on = false;
    QString comparison = QStringLiteral("="); // =, >, <, <>, >=, <=
    double value = 0;
};
// The stock of one warehouse with each part's names, class and shelf; parts whose class row is
// missing are found too. `classCode` empty for all classes; `code` empty for every part, else the
// part whose number or barcode it is.
QString stockSql(const QString &warehouse, const QString &classCode, const NumberTest &quantity, const NumberTest &cost,
                 const QString &code = {});

// The lines of a saved sheet with the book quantity and cost stored with it.
QString sheetLinesSql(const QString &sheetId);

struct OpenSheetFilter
{
    QString branchId;
    QString warehouse;           // empty: any of `permittedWarehouses`
    QString permittedWarehouses; // an SQL in-list, "'无'" when there is none
    QString operatorName;        // empty: every operator
    bool byDate = false;
    QDate from, to;
};
// The sheets saved open: PD_ID, Date_Time, W_Name, U_Name, Personnel_Name, once per sheet.
QString openSheetsSql(const OpenSheetFilter &filter);

// The lines of posted sheets with their differences yk_sl, yk_je and book value Part_zje.
QString postedSheetsSql(const QDate &from, const QDate &to, const QString &warehouse, const QString &operatorName);

enum class CountFocus { None, Handler };
struct CountRefusal
{
    QString text; // empty: the sheet may be saved or posted
    CountFocus focus = CountFocus::None;
};
// The checks before a temporary save or a post, first failure only.
CountRefusal countRefusal(const QString &warehouse, const QString &sheetId, const QString &handler, int lineCount);

struct SheetHeader
{
    QString sheetId, warehouse, handler, operatorName, operatorId, branchId;
};
// CDS_Pd_DJ_Temp of the temporary save.
DataPacket openSheetHeader(const SheetHeader &header);
// CDS_Pd_DJ of the post: the bill header naming the sheet in DD_ID, dated `today`.
DataPacket postHeader(const SheetHeader &header, const QDate &today);
// CDS_Pd: every row of the counting list whatever the search shows, the counted ones only, or with
// `uncountedAsZero` the uncounted ones at 0 as well.
DataPacket postLines(const ClientDataSet &list, bool uncountedAsZero);

} // namespace inventory

namespace inventory {

// The header a sheet dialog hands the stocktaking window with the counting rows it wrote.
struct SheetLabels
{
    QString warehouse;
    QString date; // "yyyy-mm-dd", or the stored Date_Time of a reopened sheet
    QString sheetId;
    QString handler; // a reopened sheet's; empty leaves the window's choice
};

} // namespace inventory
