#include "inventory/class_panel.h"

#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"

#include <QTreeWidget>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

ClassPanel::ClassPanel(QWidget *parent, std::function<void(QTreeWidgetItem *)> chosen)
    : kit::TreePanel(parent, u"splx"_s, U_Public::LoadTree_Splx,
                     [this, chosen = std::move(chosen)](QTreeWidgetItem *node) {
                         hide();
                         if (chosen) {
                             chosen(node);
                         }
                     })
{
}

QString classFilter(const QTreeWidgetItem *node, bool ownOnly)
{
    if (!node || node->text(0) == allClasses) {
        return {};
    }
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    const QString own = data ? u","_s + sql::quoted(data->Num) : QString();
    return ownOnly ? own : U_Public::GetString(node) + own;
}

} // namespace inventory
