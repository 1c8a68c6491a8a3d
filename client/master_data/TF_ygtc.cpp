/*
 * Edits how one employee earns commission and sends the result to the server in a single call. The
 * mode number is also the radio button id, the caption index and the page index, so these orders
 * must stay in step. setStaff() loads the data of the stored mode; after that, tiers are added,
 * changed and deleted only in the local data sets CDS_Tc1 and CDS_Tc2. BitBtn1Click() sends the
 * mode, the profit share and one tier list, and the dialog closes only if the call succeeds.
 */
#include "master_data/TF_ygtc.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using master_data::CommissionMode;

namespace {

// Indexed by mode number; it needs an entry for each element of RadioButton, as the constructor
// loops over that array's size.
constexpr const char16_t *modeCaptions[] = {u"该员工不参与提成", u"按商品销售提成", u"按销售额分等级百分比提成",
                                            u"按销售利润百分比提成", u"按销售额分等级固定金额提成"};

// Text that cannot be parsed counts as a zero amount.
Currency amountOf(const QLineEdit *edit)
{
    return Currency::parse(edit->text().trimmed()).value_or(Currency());
}

// Takes amounts from 0 to 1e12 with at most two decimals. Standard notation rules out exponents,
// which a double validator accepts by default.
QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(u"0"_s, parent);
    edit->setObjectName(name);
    auto *validator = new QDoubleValidator(0, 1e12, 2, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    return edit;
}

} // namespace

TF_ygtc::TF_ygtc(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_ygtc"_s);
    setWindowTitle(u"员工提成设置"_s);

    auto *staffBox = new QGroupBox(u"员工信息"_s, this);
    Label_ygbh = new QLabel(staffBox);
    Label_ygxm = new QLabel(staffBox);
    Label_szbm = new QLabel(staffBox);
    auto *staffRows = new kit::FormRows;
    staffRows->add(u"员工编号："_s, Label_ygbh);
    staffRows->add(u"员工姓名："_s, Label_ygxm);
    staffRows->add(u"所在部门："_s, Label_szbm);
    staffBox->setLayout(staffRows);

    auto *modeBox = new QGroupBox(u"提成方式"_s, this);
    auto *modeLayout = new QVBoxLayout(modeBox);
    auto *modes = new QButtonGroup(this);
    for (int m = 0; m < int(RadioButton.size()); ++m) {
        RadioButton[m] = new QRadioButton(QString::fromUtf16(modeCaptions[m]), modeBox);
        RadioButton[m]->setObjectName(u"RadioButton%1"_s.arg(m + 1));
        // The id given here is what idClicked later hands to showMode() as the page number.
        modes->addButton(RadioButton[m], m);
        modeLayout->addWidget(RadioButton[m]);
    }
    modeLayout->addStretch(1);

    GroupBox2 = new QGroupBox(this);
    Notebook1 = new QStackedWidget(GroupBox2);
    (new QVBoxLayout(GroupBox2))->addWidget(Notebook1);

    // Builds a page of plain text, with a second paragraph in red if one is given.
    auto wrapped = [this](const QString &text, const QString &red = {}) {
        auto *page = new QWidget(Notebook1);
        auto *l = new QVBoxLayout(page);
        auto *label = new QLabel(text, page);
        label->setWordWrap(true);
        l->addWidget(label);
        if (!red.isEmpty()) {
            auto *note = new QLabel(red, page);
            note->setWordWrap(true);
            note->setStyleSheet(u"color: red"_s);
            l->addWidget(note);
        }
        l->addStretch(1);
        return page;
    };
    // Builds the page of one tier list and stores its grid in the member passed by reference. The
    // buttons and the double click do not use rows; they go through shownTiers(), which works
    // because a tier page is on view only while its mode is checked.
    auto tierPage = [this](ClientDataSet &rows, const QString &name, grids::DataGrid *&grid) {
        auto *page = new QWidget(Notebook1);
        // The fields are created first, so the grid is bound to a data set that already has its
        // columns, and a list that is never loaded can still take new tiers.
        rows.createDataSet(master_data::tierFields());
        auto amount = [](const QString &field, const QString &title) {
            grids::GridColumn c = kit::moneyColumn(field, title, 90);
            c.footer = grids::FooterKind::None;
            return c;
        };
        grid = kit::grid(page, name, &rows,
                         {amount(u"Tc_SX"_s, u"提成下限"_s), amount(u"Tc_XX"_s, u"提成上限"_s),
                          amount(u"Tc_JE"_s, u"提成比例(%)"_s), kit::textColumn(u"Tc_bz"_s, u"提成说明"_s, 220)});
        connect(grid, &QAbstractItemView::doubleClicked, this, &TF_ygtc::changeTier);
        const kit::ToolRow tools = kit::toolButtons(*page, {
                                                               {u"BitBtn_add", u"添加", {}, [this] { addTier(); }},
                                                               {u"BitBtn_edit", u"修改", {}, [this] { changeTier(); }},
                                                               {u"BitBtn_del", u"删除", {}, [this] { deleteTier(); }},
                                                           });
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addLayout(tools.layout);
        l->addWidget(grid, 1);
        return page;
    };
    // Pages in mode order: none, per part, percentage tiers, profit share, fixed tiers.
    Notebook1->addWidget(wrapped(u"该员工不参与任何提成"_s));
    Notebook1->addWidget(wrapped(
        u"按商品销售提成：每个商品的提成方式在添加或修改商品时设置（不提成、按件数提成、按销售额提成或按销售利润提成）。"_s,
        u"商品的提成方式在：系统设置-->商品设置-->添加或修改商品中设置"_s));
    Notebook1->addWidget(tierPage(CDS_Tc1, u"DBGridEh1"_s, DBGridEh1));
    auto *profitPage = new QWidget(Notebook1);
    AdvEdit4 = amountEdit(profitPage, u"AdvEdit4"_s);
    auto *profitLayout = new QHBoxLayout(profitPage);
    profitLayout->addWidget(new QLabel(u"按销售利润的"_s, profitPage));
    profitLayout->addWidget(AdvEdit4);
    profitLayout->addWidget(new QLabel(u"%提成"_s, profitPage));
    profitLayout->addStretch(1);
    // The outer page holds the stretch that keeps the single row at the top; the row would
    // otherwise be centred in the height of the page.
    auto *profitOuter = new QWidget(Notebook1);
    auto *profitOuterLayout = new QVBoxLayout(profitOuter);
    profitOuterLayout->addWidget(profitPage);
    profitOuterLayout->addStretch(1);
    Notebook1->addWidget(profitOuter);
    Notebook1->addWidget(tierPage(CDS_Tc2, u"DBGridEh2"_s, DBGridEh2));

    Panel1 = new QWidget(GroupBox2);
    Panel1->setObjectName(u"Panel1"_s);
    AdvEdit1 = amountEdit(Panel1, u"AdvEdit1"_s);
    AdvEdit2 = amountEdit(Panel1, u"AdvEdit2"_s);
    AdvEdit3 = amountEdit(Panel1, u"AdvEdit3"_s);
    Label_dw = new QLabel(Panel1);
    auto *entryRows = new kit::FormRows;
    entryRows->add(u"等级下限："_s, AdvEdit1);
    entryRows->add(u"等级上限："_s, AdvEdit2);
    Label_je = entryRows->add(u"提成比例："_s, AdvEdit3);
    // Rows count from 0, so the unit stands beside AdvEdit3, the third entry. A row inserted above
    // it would mean changing this number.
    entryRows->addWidget(Label_dw, 2, 2);
    // Cancelling only hides the panel. Nothing needs undoing, as the entry reaches the data set in
    // BitBtn3Click() and not before.
    const kit::ToolRow entryTools = kit::toolButtons(*Panel1, {
                                                                  {u"BitBtn3", u"保存", {}, [this] { BitBtn3Click(); }},
                                                                  {u"BitBtn4", u"取消", {}, [this] { Panel1->hide(); }},
                                                              });
    BitBtn3 = entryTools.buttons[0];
    BitBtn4 = entryTools.buttons[1];
    auto *entryLayout = new QHBoxLayout(Panel1);
    entryLayout->addLayout(entryRows);
    entryLayout->addLayout(entryTools.layout);
    static_cast<QVBoxLayout *>(GroupBox2->layout())->addWidget(Panel1);
    Panel1->hide();
    // returnPressed is emitted only while the validator accepts the text, so Enter in an emptied
    // field does not move on.
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvEdit2, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit3, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_ygtc::BitBtn3Click);

    // The exit button needs no shortcut of its own, because QDialog itself rejects on Esc.
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"BitBtn1", u"保存(F5)", Qt::Key_F5, [this] { BitBtn1Click(); }},
                                    {u"BitBtn2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    // Enter moves through the entry fields and saves the tier from the last one. As auto-default
    // buttons, these could be pressed by the same key.
    for (QPushButton *b : tools.buttons + entryTools.buttons) {
        b->setAutoDefault(false);
    }

    // idClicked reports clicks by the user only; setStaff() checks a button in code and therefore
    // calls showMode() itself.
    connect(modes, &QButtonGroup::idClicked, this, &TF_ygtc::showMode);

    auto *left = new QVBoxLayout;
    left->addWidget(staffBox);
    left->addWidget(modeBox, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(GroupBox2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(tools.layout);
    resize(780, 430);
    U_Public::SetDBGrid(this);

    RadioButton[0]->setChecked(true);
    Notebook1->setCurrentIndex(1);
}

void TF_ygtc::setStaff(const QString &code, const QString &name, const QString &section, CommissionMode mode,
                       Currency profitShare)
{
    Label_ygbh->setText(code);
    Label_ygxm->setText(name);
    Label_szbm->setText(section);
    // Keeps an unknown stored mode inside the array: 7 becomes 4 and -1 becomes 0.
    const int m = std::clamp(int(mode), 0, int(RadioButton.size()) - 1);
    RadioButton[m]->setChecked(true);
    showMode(m);
    // Only the data belonging to the stored mode is fetched; the other modes keep what the
    // constructor gave them.
    if (mode == CommissionMode::PercentageTiers) {
        U_Public::Select_SQL(master_data::tiersSql(code, mode), CDS_Tc1);
    } else if (mode == CommissionMode::FixedTiers) {
        U_Public::Select_SQL(master_data::tiersSql(code, mode), CDS_Tc2);
    } else if (mode == CommissionMode::ProfitShare) {
        AdvEdit4->setText(profitShare.toString(2));
    }
}

// The checked radio button is the only record of the current mode, so every caller sees a click at
// once.
CommissionMode TF_ygtc::mode() const
{
    for (int m = 0; m < int(RadioButton.size()); ++m) {
        if (RadioButton[m]->isChecked()) {
            return CommissionMode(m);
        }
    }
    return CommissionMode::None;
}

void TF_ygtc::showMode(int m)
{
    Notebook1->setCurrentIndex(m);
    GroupBox2->setTitle(m == 0 ? QString() : QString::fromUtf16(modeCaptions[m]));
    // An open entry is dropped when the mode changes. BitBtn3Click() writes to whichever list is
    // shown, so a percentage could otherwise end up among the fixed amounts.
    Panel1->hide();
}

bool TF_ygtc::percentageList() const
{
    return mode() == CommissionMode::PercentageTiers;
}

// Every mode other than percentage tiers gives CDS_Tc2, so the answer means something only on the
// two tier pages.
ClientDataSet &TF_ygtc::shownTiers()
{
    return percentageList() ? CDS_Tc1 : CDS_Tc2;
}

// The same panel serves both lists; the label and the unit tell whether the third value is a
// percentage or an amount in 元.
void TF_ygtc::showEntry()
{
    Label_je->setText(percentageList() ? u"提成比例："_s : u"提成金额："_s);
    Label_dw->setText(percentageList() ? u"%"_s : u"元"_s);
    Panel1->show();
    AdvEdit1->setFocus();
}

void TF_ygtc::addTier()
{
    AdvEdit1->setText(u"0"_s);
    AdvEdit2->setText(u"0"_s);
    AdvEdit3->setText(u"0"_s);
    T_bz = 0;
    showEntry();
}

void TF_ygtc::changeTier()
{
    // Copies the current row into the entry fields. The row itself stays unchanged until the entry
    // is saved.
    ClientDataSet &rows = shownTiers();
    if (rows.IsEmpty()) {
        return;
    }
    AdvEdit1->setText(rows.FieldByName(u"Tc_SX").asCurrency().toString(2));
    AdvEdit2->setText(rows.FieldByName(u"Tc_XX").asCurrency().toString(2));
    AdvEdit3->setText(rows.FieldByName(u"Tc_JE").asCurrency().toString(2));
    T_bz = 1;
    showEntry();
}

// Takes the row out of the local list only; the server learns of it when the whole dialog is
// saved.
void TF_ygtc::deleteTier()
{
    ClientDataSet &rows = shownTiers();
    if (!rows.IsEmpty()) {
        rows.Delete();
    }
}

void TF_ygtc::BitBtn3Click()
{
    const Currency low = amountOf(AdvEdit1);
    const Currency high = amountOf(AdvEdit2);
    // An empty answer means the limits are accepted. Otherwise the panel stays open and the list
    // is untouched.
    if (const QString why = master_data::tierRefusal(low, high); !why.isEmpty()) {
        core::dialogs().inform(why);
        AdvEdit1->setFocus();
        return;
    }
    ClientDataSet &rows = shownTiers();
    // The list can have been emptied while a change was open; there is then no row to edit and the
    // entry is appended as a new one.
    if (T_bz == 1 && !rows.IsEmpty()) {
        rows.Edit();
    } else {
        rows.Append();
    }
    const Currency value = amountOf(AdvEdit3);
    rows.FieldByName(u"Tc_SX").setCurrency(low);
    rows.FieldByName(u"Tc_XX").setCurrency(high);
    rows.FieldByName(u"Tc_JE").setCurrency(value);
    // The description is built anew from the values being stored, so it follows each change of the
    // limits or the rate.
    rows.FieldByName(u"Tc_bz").setString(master_data::tierDescription(low, high, value, percentageList()));
    rows.Post();
    Panel1->hide();
}

void TF_ygtc::BitBtn1Click()
{
    const CommissionMode m = mode();
    // The share is sent as zero outside the profit mode, even if a number is still in AdvEdit4.
    const Currency share = m == CommissionMode::ProfitShare ? amountOf(AdvEdit4) : Currency();
    const VariantValue header = master_data::commissionHeader(Label_ygbh->text(), Label_ygxm->text(), m, share);
    const VariantValue tiers = (m == CommissionMode::PercentageTiers ? CDS_Tc1 : CDS_Tc2).packet();
    // If the call fails, the dialog stays open with everything entered, and the saved values keep
    // their previous state.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_ygxx_tc(U_Public::Client_Database, U_Public::Result_Str, header, tiers);
        })) {
        return;
    }
    // Set before accept(), so the opener finds them as soon as the dialog closes.
    m_savedMode = m;
    m_savedProfitShare = share;
    accept();
}
