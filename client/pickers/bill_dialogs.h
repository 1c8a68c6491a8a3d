// What the small bill dialogs take and give back: the save-mode question with the bill's amounts,
// the whole-bill discount, the settled bill shown before its deletion or reverse settlement, and
// the temporary part line with the shop's list of names for it. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <currency.h>
#include <optional>

namespace pickers {

// --- "保存单据提示"
enum class SaveMode { Temporary, Settle };

struct SaveAmount
{
    QString caption; // "本单应付金额：", or the opener's own label
    double value = 0;
};

struct SaveModeRequest
{
    // Due, paid, discount, debt and prepayment deduction, in the dialog's order; fewer leave the
    // remaining fields with their default captions and 0.
    QList<SaveAmount> amounts;
    std::optional<SaveMode> forced; // the only mode the opener allows
};

// --- "设置本单折扣", "删除单据", "反结账"
struct BillSummary
{
    QString number;
    QString counterparty;
    QString date;
    QString warehouse;
};

// "请输入删除原因！" for a reason of blanks only, else empty.
QString deleteReasonRefusal(const QString &reason);

// --- "销售临时配件"
struct TemporaryPart
{
    QString name;
    Currency cost; // 进货单价
    Currency price;
    double quantity = 1;
    QString unit;
    QString remark;
    QString warehouse;
};

// "请输入或选择配件名称！" for a blank name, then "请选择出货仓库！" without a warehouse; else empty.
QString temporaryPartRefusal(const TemporaryPart &part);

inline constexpr char16_t temporaryNamesSql[] = u"SELECT Setup_TempSpxx FROM Sys_Setup";
// Stores the whole text of the name editor, one name a line, as one quoted literal.
QString saveTemporaryNamesSql(const QString &text);
// The names of the stored text, one a line; blank lines left out.
QStringList temporaryNames(const QString &stored);

} // namespace pickers
