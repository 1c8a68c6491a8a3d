/*
 * Lists parts with a label count each, edits those counts and prints the labels. BitBtn5Click
 * loads CDS_Tm from the text, category and checkbox filters, and the count and print actions then
 * work from that dataset. A changed count goes to PartBasic.TM_SL first; the dataset is edited or
 * queried again only when the database has accepted it. Printing hands CDS_Tm to
 * labels::fillLabels and previews the shared U_Public::TM_String. The toolbar, both popup menus
 * and the grid's double click lead to the same handlers.
 */
#include "printing/TF_Set_BarCode.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "printing/TF_TM_SL.h"
#include "printing/TF_TM_SetReport.h"
#include "printing/U_Public_labels.h"
#include "printing/named_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <labels/label_report.h>
#include <report_engine/report.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using printing::named;

namespace {

// Serves as the displayed text and as the mark for "no category filter". BitBtn5Click and
// SpeedButton4Click compare with it, so a tree node lifts the filter only when its text matches
// exactly.
const QString allCategories = u"所有类型"_s;

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    return b;
}

} // namespace

TF_Set_BarCode::TF_Set_BarCode(QWidget *parent)
    : core::TabScreen(parent), m_report(std::make_unique<platform::report_engine::Report>())
{
    setObjectName(u"F_Set_BarCode"_s);
    setWindowTitle(u"条码打印"_s);
    // Has to come first: the tree, the category field and the grid used by the next calls are null
    // until buildUi creates them. The saved grid layouts are restored last, when the columns
    // exist. No query runs here, so the list is loaded by the first search.
    buildUi();
    U_Public::SetDBGrid(this);
    U_Public::LoadTree_Splx(RzTreeView1);
    AdvEditBtn2->setText(allCategories);
    grids::restoreGridLayouts(*this);
}

// Defined here because the header only forward-declares Report, and the unique_ptr member needs
// the complete type to delete it.
TF_Set_BarCode::~TF_Set_BarCode() = default;

void TF_Set_BarCode::setLabelPreview(LabelPreview preview)
{
    // Static and passed straight on, so the replacement is not tied to one screen.
    labels::setLabelPreview(std::move(preview));
}

void TF_Set_BarCode::buildUi()
{
    SpeedButton1 = toolButton(this, u"SpeedButton1"_s, u"条码设置"_s);
    SpeedButton3 = toolButton(this, u"SpeedButton3"_s, u"打印条码"_s);
    SpeedButton5 = toolButton(this, u"SpeedButton5"_s, u"退出"_s);
    AdvEdit2 = named(new QLineEdit(this), u"AdvEdit2"_s);
    AdvEdit2->setToolTip(u"可以输入配件编号、名称"_s);
    AdvEditBtn2 = named(new QLineEdit(this), u"AdvEditBtn2"_s);
    // Typing is blocked so that the text changes only together with m_categoryCodes in
    // SpeedButton4Click; BitBtn5Click relies on the two matching.
    AdvEditBtn2->setReadOnly(true);
    QAction *pick = AdvEditBtn2->addAction(QIcon::fromTheme(u"go-down"_s), QLineEdit::TrailingPosition);
    pick->setText(u">"_s);
    BitBtn5 = named(new QPushButton(u"查询"_s, this), u"BitBtn5"_s);
    BitBtn6 = named(new QPushButton(u"设置数量"_s, this), u"BitBtn6"_s);
    BitBtn7 = named(new QPushButton(u"清除数量"_s, this), u"BitBtn7"_s);
    CheckBox1 = named(new QCheckBox(u"只显示有数量的记录"_s, this), u"CheckBox1"_s);

    PopupMenu2 = named(new QMenu(this), u"PopupMenu2"_s);
    N9 = named(PopupMenu2->addAction(u"清除当前打印数量"_s), u"N9"_s);
    N10 = named(PopupMenu2->addAction(u"清除所有打印数量"_s), u"N10"_s);
    PopupMenu3 = named(new QMenu(this), u"PopupMenu3"_s);
    QAction *N11 = named(PopupMenu3->addAction(u"条码设置"_s), u"N11"_s);
    QAction *N12 = named(PopupMenu3->addAction(u"条码打印"_s), u"N12"_s);
    QAction *N14 = named(PopupMenu3->addAction(u"设置数量"_s), u"N14"_s);
    QMenu *N15 = named(PopupMenu3->addMenu(u"清除数量"_s), u"N15"_s);
    QAction *N16 = named(N15->addAction(u"清除当前打印数量"_s), u"N16"_s);
    QAction *N17 = named(N15->addAction(u"清除所有打印数量"_s), u"N17"_s);

    DBGridEh2 = named(new grids::DataGrid(this), u"DBGridEh2"_s);
    DBGridEh2->setDataSet(&CDS_Tm);
    using grids::FooterKind;
    // The footer reads across the columns: a caption under P_ID, the number of rows under P_Name
    // and the total of labels under TM_SL. The first two columns are frozen below, so code and
    // name stay visible while scrolling sideways; moving a column here changes which ones are
    // frozen.
    DBGridEh2->setColumns({
        {u"P_ID"_s, u"配件编码"_s, 100, true, {}, {}, FooterKind::Text, u"记录数："_s},
        {u"P_Name"_s, u"配件名称"_s, 160, true, {}, {}, FooterKind::Count, {}},
        {u"NoteName"_s, u"配件类型"_s, 90},
        {u"P_RetailPrice"_s, u"零售价"_s, 70, true, {}, u"0.00"_s},
        {u"P_Member_Price"_s, u"会员价"_s, 70, true, {}, u"0.00"_s},
        {u"P_tm"_s, u"条码"_s, 110},
        {u"P_Unit"_s, u"单位"_s, 50},
        {u"P_Type"_s, u"规格"_s, 80},
        {u"P_Brand"_s, u"品牌"_s, 80},
        {u"TM_SL"_s, u"打印数量"_s, 70, true, {}, {}, FooterKind::Sum, {}},
        {u"hjwz"_s, u"货架位置"_s, 80},
    });
    DBGridEh2->setFooterVisible(true);
    DBGridEh2->setFrozenColumns(2);
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);

    Panel2 = named(new QFrame(this), u"Panel2"_s);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    RzTreeView1 = named(new QTreeWidget(Panel2), u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    SpeedButton4 = toolButton(Panel2, u"SpeedButton4"_s, u"确定"_s);
    SpeedButton2 = toolButton(Panel2, u"SpeedButton2"_s, u"取消"_s);
    auto *panelLayout = new QVBoxLayout(Panel2);
    panelLayout->addWidget(RzTreeView1);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(SpeedButton4);
    panelButtons->addWidget(SpeedButton2);
    panelLayout->addLayout(panelButtons);
    // Panel2 is in no layout; it floats at a fixed place above the other widgets and stays hidden
    // until AdvEditBtn2Click shows it.
    Panel2->setGeometry(145, 75, 260, 320);
    Panel2->hide();

    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(SpeedButton1);
    toolbar->addWidget(SpeedButton3);
    toolbar->addWidget(SpeedButton5);
    toolbar->addStretch();
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(u"配件编码或名称："_s, this));
    filter->addWidget(AdvEdit2);
    filter->addWidget(new QLabel(u"配件类型："_s, this));
    filter->addWidget(AdvEditBtn2);
    filter->addWidget(BitBtn5);
    filter->addWidget(BitBtn6);
    filter->addWidget(BitBtn7);
    filter->addWidget(CheckBox1);
    filter->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(filter);
    layout->addWidget(DBGridEh2);

    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Set_BarCode::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TF_Set_BarCode::SpeedButton3Click);
    // Goes through close() so that closeEvent runs and the grid layout is saved.
    connect(SpeedButton5, &QToolButton::clicked, this, &QWidget::close);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_Set_BarCode::BitBtn5Click);
    connect(pick, &QAction::triggered, this, &TF_Set_BarCode::AdvEditBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TF_Set_BarCode::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TF_Set_BarCode::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this,
            [this] { PopupMenu2->popup(BitBtn7->mapToGlobal(QPoint(0, BitBtn7->height()))); });
    // The clicked signal comes from the user's action, not from setChecked in code, so setting the
    // box from a program does not start a query.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Set_BarCode::BitBtn5Click);
    connect(N9, &QAction::triggered, this, &TF_Set_BarCode::N9Click);
    connect(N10, &QAction::triggered, this, &TF_Set_BarCode::N10Click);
    connect(N11, &QAction::triggered, this, &TF_Set_BarCode::SpeedButton1Click);
    connect(N12, &QAction::triggered, this, &TF_Set_BarCode::SpeedButton3Click);
    connect(N14, &QAction::triggered, this, &TF_Set_BarCode::BitBtn6Click);
    connect(N16, &QAction::triggered, this, &TF_Set_BarCode::N9Click);
    connect(N17, &QAction::triggered, this, &TF_Set_BarCode::N10Click);
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(DBGridEh2->viewport()->mapToGlobal(at)); });
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TF_Set_BarCode::BitBtn6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TF_Set_BarCode::SpeedButton4Click);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_Set_BarCode::SpeedButton4Click);
    connect(SpeedButton2, &QToolButton::clicked, Panel2, &QWidget::hide);
}

void TF_Set_BarCode::BitBtn5Click()
{
    const core::WaitCursor wait;
    // The displayed text decides, not m_categoryCodes: after a category was chosen and then all
    // types again, the old codes are still stored but must not filter.
    const QString codes = AdvEditBtn2->text() == allCategories ? QString() : m_categoryCodes;
    U_Public::Select_SQL(labels::partQuery(codes, AdvEdit2->text(), CheckBox1->isChecked()), CDS_Tm);
    // Leaves the search text selected, so the next input replaces it without deleting first.
    AdvEdit2->selectAll();
    AdvEdit2->setFocus();
}

void TF_Set_BarCode::AdvEditBtn2Click()
{
    Panel2->show();
    Panel2->raise();
    RzTreeView1->setFocus();
}

void TF_Set_BarCode::SpeedButton4Click()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    // With no node selected the panel stays open and the current filter is kept.
    if (!node) {
        return;
    }
    AdvEditBtn2->setText(node->text(0));
    if (node->text(0) != allCategories) {
        const TTree_NodeDate *data = SystemCell::nodeData(node);
        // Builds the list that goes into the query: the node's own code, quoted, followed by what
        // GetString returns for the node. Nothing is put between the two parts, so any separator
        // has to come from GetString.
        m_categoryCodes = (data ? sql::quoted(data->Num) : u"''"_s) + U_Public::GetString(node);
    }
    Panel2->hide();
    // A new category takes effect at once, together with the search text and the checkbox as they
    // stand.
    BitBtn5Click();
}

void TF_Set_BarCode::BitBtn6Click()
{
    if (CDS_Tm.IsEmpty()) {
        return;
    }
    TF_TM_SL dialog(this);
    dialog.Label2->setText(CDS_Tm.FieldByName(u"P_Name").asString());
    dialog.Label4->setText(CDS_Tm.FieldByName(u"P_Unit").asString());
    // More than display: the dialog uses the text of Label6 as P_ID in its UPDATE, so it has to be
    // the code of the current row.
    dialog.Label6->setText(CDS_Tm.FieldByName(u"P_ID").asString());
    dialog.Label8->setText(CDS_Tm.FieldByName(u"P_Type").asString());
    dialog.Label10->setText(CDS_Tm.FieldByName(u"P_Brand").asString());
    dialog.AdvEdit1->setText(QString::number(CDS_Tm.FieldByName(u"TM_SL").asInteger()));
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // The dialog has already stored the count. Editing the row just brings the grid up to date
        // without a new query, which would load the list again.
        CDS_Tm.Edit();
        CDS_Tm.FieldByName(u"TM_SL").setInteger(dialog.count());
        CDS_Tm.Post();
    }
}

void TF_Set_BarCode::N9Click()
{
    if (CDS_Tm.IsEmpty()) {
        return;
    }
    const core::WaitCursor wait;
    // The database goes first. If it refuses, the row keeps its old count and the list still shows
    // what is stored.
    if (!U_Public::Exec_SQL(u"UPDATE PartBasic SET TM_SL = 0 WHERE P_ID = "_s +
                            sql::quoted(CDS_Tm.FieldByName(u"P_ID").asString()))) {
        return;
    }
    // The row is changed in place, so it remains in the list with count 0 even when CheckBox1 is
    // checked; the next query applies that filter again.
    CDS_Tm.Edit();
    CDS_Tm.FieldByName(u"TM_SL").setInteger(0);
    CDS_Tm.Post();
}

void TF_Set_BarCode::N10Click()
{
    if (CDS_Tm.IsEmpty()) {
        return;
    }
    const core::WaitCursor wait;
    // There is no WHERE, so this clears the counts of all parts, including those the current
    // filter hides. An empty list, however, ends the method above before anything is cleared.
    // Since many rows may have changed, the list is queried again instead of edited.
    if (U_Public::Exec_SQL(u"UPDATE PartBasic SET TM_SL = 0"_s)) {
        BitBtn5Click();
    }
}

void TF_Set_BarCode::SpeedButton1Click()
{
    TF_TM_SetReport dialog(this);
    core::dialogs().exec(dialog);
}

void TF_Set_BarCode::SpeedButton3Click()
{
    if (CDS_Tm.IsEmpty()) {
        return;
    }
    const int count = [this] {
        // fillLabels works on the dataset the grid is showing, so repainting is switched off for
        // that time and must be switched on again before anything else is shown.
        DBGridEh2->setUpdatesEnabled(false);
        const int n = labels::fillLabels(CDS_Tm, U_Public::Tm_lx, U_Public::TM_String);
        DBGridEh2->setUpdatesEnabled(true);
        return n;
    }();
    // Stops here when the listed parts yield no label, for example when no count has been set, so
    // no empty preview opens.
    if (count == 0) {
        core::dialogs().inform(u"没有需要打印的条码。"_s);
        return;
    }
    // The report object is a member and is used again for each print from this screen.
    labels::previewLabels(this, *m_report, U_Public::TM_String);
}

void TF_Set_BarCode::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_Set_BarCode::keyPressEvent(QKeyEvent *event)
{
    // Uses FormKeyDown so that Esc has one meaning whether the screen is docked or not; the key is
    // not passed on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_Set_BarCode::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the event. The constructor of the next such screen
    // restores this layout.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
