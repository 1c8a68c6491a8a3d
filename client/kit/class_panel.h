// The category drop panels of the query screens: a copy of a category tree, first node expanded.
// The part-class panel holds the tree with "确定" and "取消"; "确定" or a double click hands the
// chosen node on.
#pragma once

#include <QFrame>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace kit {

inline const QString allClasses = QStringLiteral("所有类型");

// A category tree named `objectName`, filled by `load` (U_Public::LoadTree_Splx, LoadTree_Ghslx,
// …), headers hidden and its first node expanded.
QTreeWidget *categoryTree(QWidget *parent, const QString &objectName, void (*load)(QTreeWidget *));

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

} // namespace kit
