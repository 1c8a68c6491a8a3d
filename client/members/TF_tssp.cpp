/*
 * Sets points per piece for single parts, using two dialogs. TF_tssp lists parts found by search
 * text or by a category picked in the tree, and both ways fill the same dataset, CDS_Spxx. Its set
 * action opens TF_tssp_set on the current row; that dialog saves through the server and is
 * accepted only if the call succeeds. The list then copies the accepted values into its row
 * instead of querying again, which keeps the user's place.
 */
#include "members/TF_tssp.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "members/member_lists.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int maxPointsPerPiece = 99999999;

// Fixed at two decimals, so a price of 12.5 shows as 12.50.
QString price(ClientDataSet &row, const QString &field)
{
    return QString::number(row.FieldByName(field).asFloat(), 'f', 2);
}

} // namespace

TF_tssp::TF_tssp(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_tssp"_s);
    setWindowTitle(u"特殊商品积分"_s);
    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    U_Public::LoadTree_Splx(RzTreeView1);
    if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->topLevelItem(0)->setExpanded(true);
    }
    // Connected after the tree is loaded, so filling it does not start a query through TreeChange.
    connect(RzTreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TreeChange(node); });
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(200);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"BitBtn1", u"查询", {}, [this] { BitBtn1Click(); }},
                                                           {u"BitBtn2", u"设置", {}, [this] { BitBtn2Click(); }},
                                                           {u"BitBtn3", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    BitBtn3 = tools.buttons[2];
    CDS_Spxx.setObjectName(u"CDS_Spxx"_s);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Spxx,
        {kit::labelled(kit::textColumn(u"P_ID"_s, u"商品编码"_s, 100)),
         kit::counted(kit::textColumn(u"P_Name"_s, u"商品名称"_s, 160)), kit::textColumn(u"P_Unit"_s, u"单位"_s, 50),
         kit::textColumn(u"cx"_s, u"商品类型"_s, 90), kit::moneyColumn(u"P_RetailPrice"_s, u"零售价格"_s),
         kit::moneyColumn(u"P_MinimumPrice"_s, u"最低售价"_s), kit::moneyColumn(u"P_Member_Price"_s, u"会员售价"_s),
         kit::textColumn(u"P_jf_zt"_s, u"启用特殊积分"_s, 90), kit::textColumn(u"P_jf"_s, u"消费一件积多少分"_s, 110)},
        2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn2Click(); });

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"请输入商品编码或名称："_s, this));
    search->addWidget(AdvEdit1);
    search->addLayout(tools.layout, 1);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(search);
    rightLayout->addWidget(DBGridEh1, 1);
    auto *split = new QSplitter(this);
    split->addWidget(RzTreeView1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 900});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"设置某个商品按消费的数量积分，不再参与按金额积分。"_s, this));
    layout->addWidget(split, 1);
    U_Public::SetDBGrid(this);
    // Comes after SetDBGrid so that this dialog's choice of whole-row selection is the one that
    // holds.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    resize(1100, 600);
    // The search field is still empty, so the dialog opens with the list unfiltered by text.
    BitBtn1Click();
}

void TF_tssp::BitBtn1Click()
{
    const core::WaitCursor wait;
    // Passes no category codes: a search from the button or the Enter key does not look at the
    // node selected in the tree.
    U_Public::Select_SQL(members::specialPartsSql(AdvEdit1->text(), true, QString()), CDS_Spxx);
}

// Three cases: a node without data changes nothing, the root clears the search text and runs the
// plain search, and any other node lists its category while the typed text still narrows the
// result.
void TF_tssp::TreeChange(QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    if (!data) {
        return;
    }
    if (data->Num == SystemCell::rootCode) {
        AdvEdit1->clear();
        BitBtn1Click();
        return;
    }
    const core::WaitCursor wait;
    // The node's own code is quoted here and GetString(node) is appended directly. No separator is
    // put between them, so that text has to begin with its own whenever it is not empty.
    const QString codes = sql::quoted(data->Num) + U_Public::GetString(node);
    U_Public::Select_SQL(members::specialPartsSql(AdvEdit1->text(), false, codes), CDS_Spxx);
}

void TF_tssp::BitBtn2Click()
{
    if (CDS_Spxx.IsEmpty()) {
        return;
    }
    TF_tssp_set dialog(this);
    dialog.showPart(CDS_Spxx);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    // The server already holds the new values at this point. Reading them back from the dialog
    // gives what Button1Click sent, because both use specialOn() and pointsPerPiece().
    CDS_Spxx.Edit();
    CDS_Spxx.FieldByName(u"P_jf_zt").setBoolean(dialog.specialOn());
    CDS_Spxx.FieldByName(u"P_jf").setInteger(dialog.pointsPerPiece());
    CDS_Spxx.Post();
}

TF_tssp_set::TF_tssp_set(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_tssp_set"_s);
    setWindowTitle(u"特殊积分设置"_s);
    Label5 = new QLabel(this);
    Label6 = new QLabel(this);
    Label7 = new QLabel(this);
    Label8 = new QLabel(this);
    CheckBox1 = new QCheckBox(u"启用特殊积分"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(u"SpinEdit1"_s);
    SpinEdit1->setRange(0, maxPointsPerPiece);
    // Matches the unticked box. toggled fires only on a change, so the starting state has to be
    // set by hand.
    SpinEdit1->setEnabled(false);
    // Also runs when showPart() ticks the box, so the field is enabled for a part that already has
    // special points.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        SpinEdit1->setEnabled(on);
        if (on) {
            SpinEdit1->setFocus();
        }
    });
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *grid = new QGridLayout;
    const std::pair<QString, QLabel *> rows[] = {
        {u"商品编号："_s, Label5}, {u"商品名称："_s, Label6}, {u"零 售 价："_s, Label7}, {u"会 员 价："_s, Label8}};
    // Each pass puts caption and value on the same row and then moves on: the four pairs take rows
    // 0 to 3, the check box row 4 and the points line row 5.
    int r = 0;
    for (const auto &[caption, value] : rows) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(value, r++, 1);
    }
    grid->addWidget(CheckBox1, r++, 0, 1, 2);
    auto *points = new QHBoxLayout;
    points->addWidget(new QLabel(u"消费一件积 "_s, this));
    points->addWidget(SpinEdit1);
    points->addWidget(new QLabel(u"分"_s, this));
    points->addStretch(1);
    grid->addLayout(points, r, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(tools.layout);
}

// Must be called before the dialog is run: Button1Click takes the part's code from Label5, which
// is filled only here.
void TF_tssp_set::showPart(ClientDataSet &part)
{
    Label5->setText(part.FieldByName(u"P_ID").asString());
    Label6->setText(part.FieldByName(u"P_Name").asString());
    Label7->setText(price(part, u"P_RetailPrice"_s));
    Label8->setText(price(part, u"P_Member_Price"_s));
    const bool on = part.FieldByName(u"P_jf_zt").asInteger() != 0;
    CheckBox1->setChecked(on);
    // Stored points show only while the switch is on: P_jf_zt 0 with P_jf 5 shows 0. The spin box
    // also pulls a value outside 0 to 99999999 back into that range.
    SpinEdit1->setValue(on ? int(part.FieldByName(u"P_jf").asInteger()) : 0);
}

bool TF_tssp_set::specialOn() const
{
    return CheckBox1->isChecked();
}

// Unticking does not clear the spin box, so its value is ignored here: a part with 5 points that
// is then unticked gives 0.
int TF_tssp_set::pointsPerPiece() const
{
    return CheckBox1->isChecked() ? SpinEdit1->value() : 0;
}

void TF_tssp_set::Button1Click()
{
    const QString code = Label5->text();
    const bool on = specialOn();
    const int points = pointsPerPiece();
    // If the call fails the dialog stays open with the input intact, and the list row is not
    // touched because the opener sees no accepted result.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Part_Jf(U_Public::Client_Database, U_Public::Result_Str, code, on, points);
        })) {
        accept();
    }
}
