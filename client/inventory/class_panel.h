// The part-class picker panel of the inventory screens: a copy of the part-class tree, first node
// expanded, with "确定" and "取消"; "确定" or a double click hands the chosen node on.
#pragma once

#include <QFrame>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace inventory {

inline const QString allClasses = QStringLiteral("所有类型");

class ClassPanel : public QFrame
{
    Q_OBJECT

public:
    ClassPanel(QWidget *parent, std::function<void(QTreeWidgetItem *node)> chosen);

    QTreeWidget *RzTreeView1 = nullptr;

    // "确定": hides the panel and hands on the current node (nullptr when none).
    void confirm();

private:
    std::function<void(QTreeWidgetItem *)> m_chosen;
};

// The class filter of a node as the queries take it: ",'code'" for the node and each descendant,
// or empty for the root "所有类型". `ownOnly` gives the node's own ",'code'" alone.
QString classFilter(const QTreeWidgetItem *node, bool ownOnly = false);

} // namespace inventory
