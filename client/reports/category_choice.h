// The part category panel of the report screens: a copy of the part category tree (first node
// expanded) with "确定" and "取消"; a double click confirms.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace reports {

inline const QString allPartTypes = QStringLiteral("所有类型");

struct CategoryChoice
{
    QString text;  // the node's caption for the field
    QString codes; // the node's own and its descendants' codes, quoted, comma separated; empty for all
};

// nullopt when the operator cancelled or confirmed without a node.
std::optional<CategoryChoice> choosePartCategory(QWidget *parent);

} // namespace reports
