/*
 * Runs a modal dialog with the part category tree and turns the chosen node into a caption and a
 * code list for an SQL IN condition. Cancelling, or confirming with no current node, gives
 * nullopt.
 */
#include "reports/category_choice.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

std::optional<CategoryChoice> choosePartCategory(QWidget *parent)
{
    QDialog drop(parent);
    drop.setObjectName(u"F_Report_splx"_s);
    drop.setWindowTitle(u"商品类型"_s);
    auto *tree = new QTreeWidget(&drop);
    tree->setObjectName(u"RzTreeView1"_s);
    tree->setHeaderHidden(true);
    U_Public::LoadTree_Splx(tree);
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
    auto *buttons = new QDialogButtonBox(&drop);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"Button_Ok"_s);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole)->setObjectName(u"Button_Cancel"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &drop, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &drop, &QDialog::reject);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &drop, &QDialog::accept);
    auto *layout = new QVBoxLayout(&drop);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    // The dialog lives on the stack and owns the tree, so the node is read and its values copied
    // before this function returns.
    if (core::dialogs().exec(drop) != QDialog::Accepted) {
        return std::nullopt;
    }
    QTreeWidgetItem *node = tree->currentItem();
    if (!node) {
        return std::nullopt;
    }
    CategoryChoice choice{node->text(0), {}};
    // The all-types node is recognised by its caption. Its codes stay empty, which callers read as
    // no category filter.
    if (choice.text != allPartTypes) {
        const TTree_NodeDate *own = SystemCell::nodeData(node);
        // The leading character dropped below is a comma: if GetString returns nothing for a node
        // with code 01, the text ",'01'" becomes "'01'".
        choice.codes = U_Public::GetString(node) + u","_s + sql::quoted(own ? own->Num : QString());
        choice.codes.remove(0, 1);
    }
    return choice;
}

} // namespace reports
