// The member import: the twenty-one fields a sheet's columns map to, the mapping preset from the
// header texts, and one row of the sheet as the packets of one Update_hyxx call. No widgets: the
// cells come through a function, so that any sheet reader (or a test) can supply them.
#pragma once

#include <QString>
#include <QStringList>
#include <data_packet.h>
#include <functional>
#include <optional>

namespace members {

// "会员编号", "会员姓名", … "年审到期", in the order of the mapping grid.
QStringList memberImportLabels();
// For each field, the sheet column (1-based) whose header equals its label exactly; 0 for none.
QList<int> presetMemberMapping(const QStringList &headers);

// A date cell as "yyyy-mm-dd" ("-", "/" or ":" between year, month and day); empty when it is none.
QString importedDate(const QString &cell);
// A birthday cell as "mm-dd": a whole date, or month and day alone; empty when it makes no date.
QString importedBirthday(const QString &cell);

struct MemberImportRow
{
    QString name; // as the log names the member
    DataPacket member;
    DataPacket vehicles; // no row, or one row when a plate is mapped and filled
};

using CellReader = std::function<QString(int row, int column)>;

// Sheet row `row` under `mapping`; nullopt when its member number is empty, which ends the table.
// A balance comes in as an opening balance with nothing received; points and amounts that are not
// numbers count as 0.
std::optional<MemberImportRow> memberImportRow(const CellReader &cell, int row, const QList<int> &mapping,
                                               const QString &operatorName, const QString &branch);

} // namespace members
