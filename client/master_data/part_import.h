// The part import: the 24 part fields a spreadsheet column can be mapped to, the mapping by
// header text, the conversion of cells and the packet of one spreadsheet row. No widgets.
#pragma once

#include "master_data/import_mapping.h"
#include "master_data/part_record.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace master_data {

inline constexpr int importTargetCount = 24;
// The rows of the mapping grid, in order.
inline constexpr std::array<const char16_t *, importTargetCount> importCaptions = {
    u"配件编码",  u"配件名称",  u"单位",      u"配件类型",  u"规格",      u"品牌",      u"条码",     u"货架位置",
    u"计划进价1", u"计划进价2", u"计划进价3", u"批发价格1", u"批发价格2", u"批发价格3", u"零售价格", u"最低售价",
    u"会员售价",  u"产地",      u"备注",      u"库存数量",  u"成本均价",  u"适用车型",  u"库存上限", u"库存下限"};
enum ImportTarget {
    importCode = 0,
    importName = 1,
    importCategory = 3,
    importFirstPrice = 8,
    importStockQuantity = 19,
};
// Header cells read at most.
inline constexpr int importHeaderLimit = 50;
inline constexpr int importLastRow = 65535;

// For each target the spreadsheet column mapped to it, from 1; 0 for none.
using ImportMapping = std::array<int, importTargetCount>;

// Every target whose caption equals a header text exactly takes that header's column.
ImportMapping mappingByHeaders(const QStringList &headers);
// The choices of the grid's second column: "无", then the headers in column order.
QStringList importChoices(const QStringList &headers);

// A cell as a number: 0 unless the whole text is a decimal number. As a whole number: 0 unless it
// is an integer.
double numberCell(const QString &text);
qint64 wholeNumberCell(const QString &text);

struct ImportLogin
{
    QString warehouse; // the chooser's text, empty when none is chosen
    QString branch;
    QString operatorName;
};

// The packet of spreadsheet row `row`; `cell(row, column)` gives a cell's text.
DataPacket importRowPacket(const ImportMapping &mapping, int row,
                           const std::function<QString(int row, int column)> &cell, const ImportLogin &login);

QString importSucceeded(const QString &name);
QString importFailed(const QString &name, const QString &reason);

} // namespace master_data
