// The field tables of the print records: which column of a saved bill fills which record field,
// and which record field fills which template variable in which number text. A table lists its
// pairs once; readColumns and setVariables walk it. Internal to the print routines.
#pragma once

#include "printing/U_Print_detail.h"

#include <QString>
#include <QVariant>
#include <type_traits>
#include <variant>

namespace U_Print::detail {

template <class Record> using RecordField = std::variant<QString Record::*, Currency Record::*, int Record::*>;

// A column read leniently into a field: text, money, or a whole number rounded.
template <class Record> struct ColumnField
{
    const char16_t *column;
    RecordField<Record> field;
};

// Dropped: the money columns read without their stored signs (returns); Kept: as stored.
enum class Signs { Kept, Dropped };

template <class Record, class Table>
void readColumns(ClientDataSet &row, Record &record, const Table &table, Signs signs = Signs::Kept)
{
    for (const ColumnField<Record> &entry : table) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, QString>) {
                    record.*member = text(row, entry.column);
                } else if constexpr (std::is_same_v<Value, Currency>) {
                    const Currency stored = money(row, entry.column);
                    record.*member = signs == Signs::Dropped ? absolute(stored) : stored;
                } else {
                    record.*member = whole(row, entry.column);
                }
            },
            entry.field);
    }
}

// How a field is given to its variable: as it is (text, money, whole number), or as a number text.
enum class Shown { AsIs, General, Fixed2, Words, Number };

template <class Record> struct VariableField
{
    const char16_t *variable;
    RecordField<Record> field;
    Shown shown = Shown::AsIs;
};

// `p` is a TemplatePrint, or anything with its two set overloads.
template <class Print, class Record, class Table> void setVariables(Print &p, const Record &record, const Table &table)
{
    for (const VariableField<Record> &entry : table) {
        const QString name = QString::fromUtf16(entry.variable);
        std::visit(
            [&](auto member) {
                const auto &value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, Currency>) {
                    switch (entry.shown) {
                    case Shown::General:
                        return p.set(name, general(value));
                    case Shown::Fixed2:
                        return p.set(name, fixed2(value));
                    case Shown::Words:
                        return p.set(name, words(value));
                    case Shown::AsIs:
                    case Shown::Number:
                        return p.set(name, value);
                    }
                } else if constexpr (std::is_same_v<Value, int>) {
                    p.set(name, entry.shown == Shown::Number ? QVariant(QString::number(value)) : QVariant(value));
                } else {
                    p.set(name, value);
                }
            },
            entry.field);
    }
}

} // namespace U_Print::detail
