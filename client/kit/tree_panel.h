// A drop panel holding a copy of a category tree (first node expanded) with "确定" and "取消":
// "确定" or a double click hands the current node to the owner, who decides whether the panel
// closes; "取消" hides it. Named Panel_<name>, its buttons Button_<name>_ok and Button_<name>_cancel.
#pragma once

#include <QFrame>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace kit {

class TreePanel : public QFrame
{
    Q_OBJECT

public:
    // `load` fills the tree (U_Public::LoadTree_Splx, LoadTree_Khlx, …).
    TreePanel(QWidget *parent, const QString &name, void (*load)(QTreeWidget *),
              std::function<void(QTreeWidgetItem *node)> chosen);

    QTreeWidget *RzTreeView1 = nullptr;

    // "确定": hands on the current node (nullptr when none).
    void confirm();

private:
    std::function<void(QTreeWidgetItem *)> m_chosen;
};

} // namespace kit
