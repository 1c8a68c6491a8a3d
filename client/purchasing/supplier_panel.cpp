/*
 * Offers a list of suppliers filled by a tree selection, by a text search or by showAll(), and
 * reports the one taken. All three ways end in read(), which refills CDS_Ghs; the grid shows that
 * dataset and its current record is the selection, so moving, choosing and reading share one
 * state. The panel starts hidden and hides again on choosing or cancelling. The result leaves only
 * through the callback given to the constructor.
 */
#include "purchasing/supplier_panel.h"

#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "kit/class_panel.h"
#include "kit/grid_columns.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <pickers/supplier_picker.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

SupplierPanel::SupplierPanel(QWidget *parent, std::function<void(const QString &)> chosen)
    : QFrame(parent), m_chosen(std::move(chosen))
{
    setObjectName(u"Panel_ghs"_s);
    setFrameShape(QFrame::Box);
    RzTreeView2 = kit::categoryTree(this, u"RzTreeView2"_s, U_Public::LoadTree_Ghslx);
    CDS_Ghs.setObjectName(u"CDS_Ghs"_s);
    DBGridEh_ghs = kit::grid(
        this, u"DBGridEh_ghs"_s, &CDS_Ghs,
        {kit::textColumn(u"Provide_id"_s, u"供货商编号"_s), kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 160),
         kit::textColumn(u"Provide_Linkman"_s, u"联系人"_s, 70), kit::textColumn(u"Provide_Tel"_s, u"联系电话"_s),
         kit::textColumn(u"Provide_Address"_s, u"联系地址"_s, 160),
         kit::hidden(kit::tickColumn(u"mr"_s, u"默认供货商"_s)),
         kit::hidden(kit::tickColumn(u"Provide_Stop"_s, u"是否禁用"_s)),
         kit::textColumn(u"Provide_BZ"_s, u"备注"_s, 120)});
    auto *take = new QPushButton(u"选中"_s, this);
    take->setObjectName(u"Button_ghs_ok"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button_ghs_cancel"_s);
    auto *split = new QSplitter(this);
    split->addWidget(RzTreeView2);
    split->addWidget(DBGridEh_ghs);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addLayout(buttons);
    setFixedHeight(260);
    hide();

    // The signal also comes with a null node when the tree loses its current item; the list then
    // stays as it is. A category is read with an empty text, so it replaces an earlier search
    // instead of narrowing it.
    connect(RzTreeView2, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
        if (!data) {
            return;
        }
        // classFilter gives ",'a','b'"; the supplier query takes the codes without the first comma.
        read({}, data->Num == SystemCell::rootCode ? QString() : kit::classFilter(node).mid(1));
    });
    connect(take, &QPushButton::clicked, this, &SupplierPanel::choose);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(DBGridEh_ghs, &QAbstractItemView::doubleClicked, this, &SupplierPanel::choose);
    // Key presses go to the focused grid, not to the panel around it, so Enter reaches the panel
    // only through this filter.
    DBGridEh_ghs->installEventFilter(this);
}

void SupplierPanel::showAll()
{
    read({}, {});
    show();
}

int SupplierPanel::search(const QString &text)
{
    return read(text, {});
}

int SupplierPanel::read(const QString &text, const QString &categoryCodes)
{
    // The result -1 keeps a failed read apart from 0, which means that nothing matched.
    if (!U_Public::Select_SQL(pickers::supplierPickerSql(text, categoryCodes), CDS_Ghs)) {
        return -1;
    }
    CDS_Ghs.First();
    return CDS_Ghs.RecordCount();
}

void SupplierPanel::moveCurrent(int step)
{
    if (!CDS_Ghs.active() || CDS_Ghs.IsEmpty()) {
        return;
    }
    // Only the sign of the step counts: -3 moves back one record, and 0 moves forward like 1.
    step < 0 ? CDS_Ghs.Prior() : CDS_Ghs.Next();
}

void SupplierPanel::choose()
{
    if (!CDS_Ghs.active() || CDS_Ghs.IsEmpty()) {
        return;
    }
    // Read before the callback runs, so the name handed on does not depend on the rows if the
    // callback reads the list again.
    const QString name = CDS_Ghs.FieldByName(u"Provide_Name").asString();
    hide();
    // Calling an empty std::function would throw, so a panel built without a callback just closes.
    if (m_chosen) {
        m_chosen(name);
    }
}

bool SupplierPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh_ghs && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            // True ends the event here, so the grid does not act on the same Enter as well.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace purchasing
