// The saved quotations as their query lists them (Quotations holds one row per line with the header
// repeated): the SQL text of the list, the job states it shows and filters on, and the texts of its
// deletes. No widgets.
#pragma once

#include <QString>
#include <QStringList>

namespace repair {

inline constexpr int quotationQueryRight = 6;  // repair right "估价单查询"
inline constexpr int deleteQuotationRight = 7; // repair right "估价单删除"
inline constexpr int settledQuotation = 3;     // XS_ZT of a quotation whose job is settled

// The state filter's entries: "所有单据", then the texts of XS_ZT 0 to 3.
QStringList quotationStateEntries();

struct QuotationFilter
{
    QString from; // "yyyy-mm-dd", both dates included
    QString to;
    QString customer;      // contained in C_ID, C_Name or CarNO; nothing when blank
    QString handler;       // Personnel_Name equal to it; empty for every employee
    int state = -1;        // XS_ZT; -1 for every state
    bool openOnly = false; // picker: with every state, settled quotations are left out
};
// One row per quotation, newest first, with zje = PJ_je + WX_je + Other_je and sm the state text.
QString quotationListSql(const QuotationFilter &filter);

QString deleteQueriedQuestion(int count); // "是否要删除当前查询到的" + count + "条估价单?"

} // namespace repair
