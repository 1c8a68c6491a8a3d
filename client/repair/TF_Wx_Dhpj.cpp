/*
 * Records a part that is bought from a supplier and issued in one step, and offers the result as a
 * repair::TransferredPart. Part and supplier are each found by a search: one hit is taken at once,
 * several appear in a panel that both searches share through CDS_List and m_listing. The widgets
 * themselves hold the state, labels included: showPart writes an existing record into them and
 * part() reads one back. Saving passes that record to repair::transferRefusal and accepts only
 * when nothing is refused.
 */
#include "repair/TF_Wx_Dhpj.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_queries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section of SysSetup.ini for the last used warehouse and payment method. The keys are the object
// names of the two combo boxes, so renaming a box loses its remembered value.
constexpr char16_t section[] = u"F_Wx_Dhpj";
constexpr int purchaseSide = 0; // Load_Settlement: the purchase-side on-account flags

// Creates a value label that starts empty; the minimum width keeps its place in the layout.
// Several of these labels are data and not just display, as part() reads their text back.
QLabel *label(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(110);
    return l;
}

// Creates a line edit with an object name and an optional starting text, such as "1" for the
// quantities or "0.00" for the prices.
QLineEdit *edit(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

// Empty or unreadable text counts as 0, so part() always gets a number: " 2.5 " gives 2.5 and
// "abc" gives 0.
double number(const QLineEdit *e)
{
    return e->text().trimmed().toDouble();
}

// The money counterpart of number(): text that can't be parsed becomes a zero amount and raises no
// error here.
Currency money(const QLineEdit *e)
{
    return Currency::parse(e->text().trimmed()).value_or(Currency());
}

// Adds "caption" + price to `menu`; a click writes the price into `target`.
void addPrice(QMenu *menu, const QString &caption, Currency price, QLineEdit *target)
{
    const QString text = price.toString(2);
    QAction *a = menu->addAction(caption + text);
    a->setToolTip(text);
    // The price text is copied into the handler, so the menu entry keeps working after the search
    // row it came from has been replaced. Making the field the context object ends the connection
    // if the field is destroyed.
    QObject::connect(a, &QAction::triggered, target, [target, text] { target->setText(text); });
}

} // namespace

TF_Wx_Dhpj::TF_Wx_Dhpj(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Wx_Dhpj"_s);
    setWindowTitle(u"调货配件出库"_s);

    auto *partBox = new QGroupBox(u"选择配件(录入配件编号、名称、简码，点击回车查询)"_s, this);
    AdvEdit_pj = edit(partBox, u"AdvEdit_pj"_s);
    AdvEdit_pj->setToolTip(u"可以输入配件编号、名称、简码查询"_s);
    connect(AdvEdit_pj, &QLineEdit::returnPressed, this, [this] { FindPart(); });
    Label_id = label(partBox, u"Label_id"_s);
    Label_mc = label(partBox, u"Label_mc"_s);
    Label_gg = label(partBox, u"Label_gg"_s);
    Label_pp = label(partBox, u"Label_pp"_s);
    Label_dw = label(partBox, u"Label_dw"_s);
    Label_lx = label(partBox, u"Label_lx"_s);
    Label_lsj = label(partBox, u"Label_lsj"_s);
    Label_hjwz = label(partBox, u"Label_hjwz"_s);
    auto *partRows = new QGridLayout(partBox);
    partRows->addWidget(new QLabel(u"选择配件："_s, partBox), 0, 0);
    partRows->addWidget(AdvEdit_pj, 0, 1, 1, 3);
    const std::pair<const char16_t *, QLabel *> partLabels[] = {
        {u"配件编号：", Label_id}, {u"配件名称：", Label_mc}, {u"配件规格：", Label_gg},  {u"配件品牌：", Label_pp},
        {u"配件单位：", Label_dw}, {u"配件类型：", Label_lx}, {u"零售价格：", Label_lsj}, {u"货架位置：", Label_hjwz}};
    // Two pairs per row, below the search box in row 0. The sixth pair, i = 5, lands in row 1 + 5
    // / 2 = 3, with its caption in column 2 and its value in column 3. The bound 8 has to match
    // the number of entries in partLabels.
    for (int i = 0; i < 8; ++i) {
        partRows->addWidget(new QLabel(QString::fromUtf16(partLabels[i].first), partBox), 1 + i / 2, (i % 2) * 2);
        partRows->addWidget(partLabels[i].second, 1 + i / 2, (i % 2) * 2 + 1);
    }

    auto *inBox = new QGroupBox(u"配件入库信息(录入供货商编号、名称、简码，点击回车查询)"_s, this);
    AdvEdit_ghs = edit(inBox, u"AdvEdit_ghs"_s);
    AdvEdit_ghs->setToolTip(u"可以输入供货商编号、名称、简码查询"_s);
    connect(AdvEdit_ghs, &QLineEdit::returnPressed, this, [this] { FindSupplier(); });
    Label_Ghs_id = label(inBox, u"Label_Ghs_id"_s);
    Label_Ghs_Mc = label(inBox, u"Label_Ghs_Mc"_s);
    Label_Ghs_Lxdh = label(inBox, u"Label_Ghs_Lxdh"_s);
    Label_Ghs_je = label(inBox, u"Label_Ghs_je"_s);
    Label_Ghs_jeCaption = new QLabel(u"欠款金额："_s, inBox);
    AdvComboBox_ck = new QComboBox(inBox);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    AdvEdit_Rk_Sl = edit(inBox, u"AdvEdit_Rk_Sl"_s, u"1"_s);
    // Typing a bought-in quantity copies it to the issued quantity, but not the other way round:
    // after typing 3 here, the issue can still be lowered to 2. textEdited ignores setText, so
    // showPart can load two different quantities.
    connect(AdvEdit_Rk_Sl, &QLineEdit::textEdited, this, [this](const QString &t) { AdvEdit_Ck_Sl->setText(t); });
    AdvEdit_Jhje = edit(inBox, u"AdvEdit_Jhje"_s, u"0.00"_s);
    connect(AdvEdit_Jhje, &QLineEdit::returnPressed, this, [this] { AdvEdit_Ck_Sl->setFocus(); });
    auto *otherCost = new QPushButton(u"选择其它价格"_s, inBox);
    PopupMenu_jh = new QMenu(this);
    connect(otherCost, &QPushButton::clicked, this,
            [this, otherCost] { PopupMenu_jh->popup(otherCost->mapToGlobal(QPoint(0, otherCost->height()))); });
    CheckBox_Qk = new QCheckBox(u"该配件调货时欠款"_s, inBox);
    CheckBox_Qk->setObjectName(u"CheckBox_Qk"_s);
    CheckBox_Qk->setChecked(true);
    AdvComboBox_fkfs = new QComboBox(inBox);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    // Set by hand because the box was ticked before the handler below is connected, so no signal
    // has disabled the payment method yet. From then on the handler keeps it open only while the
    // part is not bought on account.
    AdvComboBox_fkfs->setEnabled(false);
    connect(CheckBox_Qk, &QCheckBox::toggled, AdvComboBox_fkfs, [this](bool on) { AdvComboBox_fkfs->setEnabled(!on); });
    auto *inRows = new QGridLayout(inBox);
    inRows->addWidget(new QLabel(u"选择供货商："_s, inBox), 0, 0);
    inRows->addWidget(AdvEdit_ghs, 0, 1, 1, 3);
    inRows->addWidget(new QLabel(u"供货商编号："_s, inBox), 1, 0);
    inRows->addWidget(Label_Ghs_id, 1, 1);
    inRows->addWidget(new QLabel(u"供货商名称："_s, inBox), 1, 2);
    inRows->addWidget(Label_Ghs_Mc, 1, 3);
    inRows->addWidget(new QLabel(u"联系电话："_s, inBox), 2, 0);
    inRows->addWidget(Label_Ghs_Lxdh, 2, 1);
    inRows->addWidget(Label_Ghs_jeCaption, 2, 2);
    inRows->addWidget(Label_Ghs_je, 2, 3);
    inRows->addWidget(new QLabel(u"入库仓库："_s, inBox), 3, 0);
    inRows->addWidget(AdvComboBox_ck, 3, 1);
    inRows->addWidget(new QLabel(u"调入数量："_s, inBox), 3, 2);
    inRows->addWidget(AdvEdit_Rk_Sl, 3, 3);
    inRows->addWidget(new QLabel(u"进货单价："_s, inBox), 4, 0);
    inRows->addWidget(AdvEdit_Jhje, 4, 1);
    inRows->addWidget(otherCost, 4, 2);
    inRows->addWidget(CheckBox_Qk, 5, 0, 1, 2);
    inRows->addWidget(new QLabel(u"付款方式："_s, inBox), 5, 2);
    inRows->addWidget(AdvComboBox_fkfs, 5, 3);

    auto *outBox = new QGroupBox(u"配件出库信息"_s, this);
    AdvEdit_Ck_Sl = edit(outBox, u"AdvEdit_Ck_Sl"_s, u"1"_s);
    connect(AdvEdit_Ck_Sl, &QLineEdit::returnPressed, this, [this] { AdvEdit_Xsje->setFocus(); });
    AdvEdit_Xsje = edit(outBox, u"AdvEdit_Xsje"_s, u"0.00"_s);
    connect(AdvEdit_Xsje, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    auto *otherPrice = new QPushButton(u"选择其它价格"_s, outBox);
    PopupMenu_xs = new QMenu(this);
    connect(otherPrice, &QPushButton::clicked, this,
            [this, otherPrice] { PopupMenu_xs->popup(otherPrice->mapToGlobal(QPoint(0, otherPrice->height()))); });
    auto *outRows = new QGridLayout(outBox);
    outRows->addWidget(new QLabel(u"出库数量："_s, outBox), 0, 0);
    outRows->addWidget(AdvEdit_Ck_Sl, 0, 1);
    outRows->addWidget(new QLabel(u"销售单价："_s, outBox), 0, 2);
    outRows->addWidget(AdvEdit_Xsje, 0, 3);
    outRows->addWidget(otherPrice, 0, 4);
    outRows->addWidget(new QLabel(u"调货配件出库是在维修结算或领料时，该配件没有库存数量，需要从供货商那里拿货。\n"
                                  "用该功能可以同时进货和销售，不需要再到采购进货中操作进货功能。"_s,
                                  outBox),
                       1, 0, 1, 5);

    CDS_List = new ClientDataSet(this);
    // Created without columns, since showList sets them according to whether parts or suppliers
    // were searched.
    DBGrid_List = kit::grid(this, u"DBGrid_List"_s, CDS_List, {});
    Panel_list = repair::searchListPanel(this, DBGrid_List, [this] { TakeListRow(); });

    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(partBox);
    layout->addWidget(Panel_list, 1);
    layout->addWidget(inBox);
    layout->addWidget(outBox);
    layout->addLayout(buttons);
    resize(720, 640);

    const core::IniFile ini(u"SysSetup.ini"_s);
    const QString s = QString::fromUtf16(section);
    // The boxes are filled before the remembered texts are looked up, as findText searches the
    // existing entries. A text that no longer exists gives -1, which leaves the box with nothing
    // selected.
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    U_Public::Load_Settlement(AdvComboBox_fkfs, m_accounts, purchaseSide);
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(ini.readString(s, u"AdvComboBox_ck"_s)));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(ini.readString(s, u"AdvComboBox_fkfs"_s)));
    for (QComboBox *box : {AdvComboBox_ck, AdvComboBox_fkfs}) {
        // activated reports a choice made by the user, so the indexes set above or in showPart do
        // not overwrite the remembered values.
        connect(box, &QComboBox::activated, this,
                [box, s] { core::IniFile(u"SysSetup.ini"_s).writeString(s, box->objectName(), box->currentText()); });
    }
    U_Public::SetDBGrid(this);
}

// Opens the shared panel on the rows that the caller has just put in CDS_List. m_listing must
// describe those rows, because TakeListRow relies on it to decide how to read them.
void TF_Wx_Dhpj::showList(Listing listing)
{
    m_listing = listing;
    if (listing == Listing::Parts) {
        DBGrid_List->setColumns(
            {kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
             kit::textColumn(u"P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s),
             kit::textColumn(u"P_Brand"_s, u"品牌"_s), kit::textColumn(u"cx"_s, u"配件类型"_s),
             kit::textColumn(u"P_Tm"_s, u"条码"_s), kit::unsummed(kit::moneyColumn(u"P_TradePrice1"_s, u"批发价格1"_s)),
             kit::unsummed(kit::moneyColumn(u"P_TradePrice2"_s, u"批发价格2"_s)),
             kit::unsummed(kit::moneyColumn(u"P_TradePrice3"_s, u"批发价格3"_s)),
             kit::unsummed(kit::moneyColumn(u"P_RetailPrice"_s, u"零售价"_s)),
             kit::textColumn(u"hjwz"_s, u"货架位置"_s), kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s))});
    } else {
        DBGrid_List->setColumns(
            {kit::textColumn(u"Provide_id"_s, u"供货商编号"_s),
             kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 160), kit::textColumn(u"NoteName"_s, u"供货商类型"_s),
             kit::textColumn(u"Provide_Linkman"_s, u"联系人"_s), kit::textColumn(u"Provide_Tel"_s, u"联系电话"_s),
             kit::textColumn(u"Provide_Address"_s, u"联系地址"_s), kit::textColumn(u"Provide_BZ"_s, u"备注"_s)});
    }
    Panel_list->show();
    DBGrid_List->setFocus();
}

// Searches for a part by the typed text. A blank text or a query that returns false ends it
// quietly, while an empty result is reported and clears the box for a new attempt.
void TF_Wx_Dhpj::FindPart()
{
    const QString typed = AdvEdit_pj->text();
    if (typed.trimmed().isEmpty() || !U_Public::Select_SQL(repair::stockedPartSearchSql(typed), *CDS_List)) {
        return;
    }
    if (CDS_List->IsEmpty()) {
        core::dialogs().inform(u"配件不存在，请重新输入！"_s);
        AdvEdit_pj->clear();
        AdvEdit_pj->setFocus();
        return;
    }
    // Puts the first record in place, both for taking a single hit and as the starting row of the
    // list.
    CDS_List->First();
    if (CDS_List->RecordCount() == 1) {
        takePart(*CDS_List);
        return;
    }
    showList(Listing::Parts);
}

// Works like FindPart but reads suppliers into the same CDS_List, so the rows of an earlier part
// search are gone. The part already taken is not affected, because its values were copied to the
// labels.
void TF_Wx_Dhpj::FindSupplier()
{
    const QString typed = AdvEdit_ghs->text();
    if (typed.trimmed().isEmpty() || !U_Public::Select_SQL(repair::supplierSearchSql(typed), *CDS_List)) {
        return;
    }
    if (CDS_List->IsEmpty()) {
        core::dialogs().inform(u"供货商不存在，请重新输入！"_s);
        AdvEdit_ghs->clear();
        AdvEdit_ghs->setFocus();
        return;
    }
    CDS_List->First();
    if (CDS_List->RecordCount() == 1) {
        takeSupplier(*CDS_List);
        return;
    }
    showList(Listing::Suppliers);
}

// Called by the list panel when the user picks a row. m_listing tells whether the current row of
// CDS_List is a part or a supplier, and the matching method copies it and hides the panel.
void TF_Wx_Dhpj::TakeListRow()
{
    if (CDS_List->IsEmpty()) {
        return;
    }
    if (m_listing == Listing::Parts) {
        takePart(*CDS_List);
    } else if (m_listing == Listing::Suppliers) {
        takeSupplier(*CDS_List);
    }
}

// Copies a part row into the labels, rebuilds both price menus and proposes a cost and a selling
// price. It needs the purchase prices in the row as well, although the list does not show them.
void TF_Wx_Dhpj::takePart(ClientDataSet &row)
{
    auto text = [&row](QStringView f) { return row.FieldByName(f).asString(); };
    auto price = [&row](QStringView f) { return row.FieldByName(f).asCurrency(); };
    Label_id->setText(text(u"P_ID"));
    Label_mc->setText(text(u"P_Name"));
    Label_gg->setText(text(u"P_Type"));
    Label_pp->setText(text(u"P_Brand"));
    Label_dw->setText(text(u"P_Unit"));
    Label_lx->setText(text(u"cx"));
    Label_lsj->setText(price(u"P_RetailPrice").toString(2));
    Label_hjwz->setText(text(u"hjwz"));
    // The last selling price depends on dw_id as well as the part, so dw_id has to be set before a
    // part is taken.
    const Currency last = U_Public::Get_khxsje(dw_id, text(u"P_ID"), 1);
    // Without clearing, the prices of the part taken before would remain in the menu beside the
    // new ones.
    PopupMenu_xs->clear();
    addPrice(PopupMenu_xs, u"批发价格1："_s, price(u"P_TradePrice1"), AdvEdit_Xsje);
    addPrice(PopupMenu_xs, u"批发价格2："_s, price(u"P_TradePrice2"), AdvEdit_Xsje);
    addPrice(PopupMenu_xs, u"批发价格3："_s, price(u"P_TradePrice3"), AdvEdit_Xsje);
    addPrice(PopupMenu_xs, u"零售价格："_s, price(u"P_RetailPrice"), AdvEdit_Xsje);
    addPrice(PopupMenu_xs, u"最近售价："_s, last, AdvEdit_Xsje);
    AdvEdit_Xsje->setText(last.toString(2));
    PopupMenu_jh->clear();
    addPrice(PopupMenu_jh, u"计划进价1："_s, price(u"P_PurchasePrice1"), AdvEdit_Jhje);
    addPrice(PopupMenu_jh, u"计划进价2："_s, price(u"P_PurchasePrice2"), AdvEdit_Jhje);
    addPrice(PopupMenu_jh, u"计划进价3："_s, price(u"P_PurchasePrice3"), AdvEdit_Jhje);
    addPrice(PopupMenu_jh, u"最近进价："_s, price(u"Lately_PurchasePrice"), AdvEdit_Jhje);
    // The latest purchase price is the proposal for the cost, just as the last selling price is
    // for the sale. Either can be overtyped or replaced from its menu.
    AdvEdit_Jhje->setText(price(u"Lately_PurchasePrice").toString(2));
    AdvEdit_pj->clear();
    AdvEdit_ghs->setFocus();
    Panel_list->hide();
}

// Copies a supplier row into the labels and moves on to the cost. The number and name are read
// back by part(), while the phone and balance are there for information.
void TF_Wx_Dhpj::takeSupplier(ClientDataSet &row)
{
    Label_Ghs_id->setText(row.FieldByName(u"Provide_id").asString());
    Label_Ghs_Mc->setText(row.FieldByName(u"Provide_Name").asString());
    Label_Ghs_Lxdh->setText(row.FieldByName(u"Provide_Tel").asString());
    const Currency balance = row.FieldByName(u"Provide_Money").asCurrency();
    // The sign of the balance selects the caption, and the amount is shown without it: -200
    // appears as 预付金额 200.00 and 200 as 欠款金额 200.00. Zero counts as an amount owed.
    const bool prepaid = balance < Currency();
    Label_Ghs_jeCaption->setText(prepaid ? u"预付金额："_s : u"欠款金额："_s);
    Label_Ghs_je->setText((prepaid ? -balance : balance).toString(2));
    AdvEdit_ghs->clear();
    AdvEdit_Jhje->setFocus();
    Panel_list->hide();
}

// Fills the form from an existing record so that it can be changed. The part search is disabled,
// which ties the form to that part, while supplier, quantities and prices remain open.
void TF_Wx_Dhpj::showPart(const repair::TransferredPart &p)
{
    AdvEdit_pj->setEnabled(false);
    Label_id->setText(p.partId);
    Label_mc->setText(p.partName);
    Label_gg->setText(p.size);
    Label_pp->setText(p.brand);
    Label_dw->setText(p.unit);
    Label_lx->setText(p.partClass);
    Label_Ghs_id->setText(p.supplierId);
    Label_Ghs_Mc->setText(p.supplierName);
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(p.warehouse));
    AdvEdit_Rk_Sl->setText(QString::number(p.boughtIn));
    AdvEdit_Jhje->setText(p.cost.toString(2));
    // Unticking the box also enables the payment method through the toggled handler, so the
    // account selected next can be changed by the user.
    CheckBox_Qk->setChecked(p.onAccount);
    if (!p.onAccount) {
        AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(p.account));
    }
    AdvEdit_Ck_Sl->setText(QString::number(p.issued));
    AdvEdit_Xsje->setText(p.price.toString(2));
}

// Builds the record from the widgets on each call, so it reflects what is on the form at that
// moment. The save check uses it, and unreadable quantities or prices arrive here as 0.
repair::TransferredPart TF_Wx_Dhpj::part() const
{
    repair::TransferredPart p;
    p.partId = Label_id->text().trimmed();
    p.partName = Label_mc->text();
    p.size = Label_gg->text();
    p.brand = Label_pp->text();
    p.unit = Label_dw->text();
    p.partClass = Label_lx->text();
    p.supplierId = Label_Ghs_id->text();
    p.supplierName = Label_Ghs_Mc->text();
    p.warehouse = AdvComboBox_ck->currentText();
    p.boughtIn = number(AdvEdit_Rk_Sl);
    p.cost = money(AdvEdit_Jhje);
    p.onAccount = CheckBox_Qk->isChecked();
    // The disabled box may still show a payment method, so the account is left empty for a
    // purchase on account.
    p.account = p.onAccount ? QString() : AdvComboBox_fkfs->currentText();
    p.issued = number(AdvEdit_Ck_Sl);
    p.price = money(AdvEdit_Xsje);
    return p;
}

// Accepts the dialog when the record is not refused. Otherwise the reason is shown, the input
// stays as it is, and the focus goes to the field concerned.
void TF_Wx_Dhpj::Button1Click()
{
    const std::optional<repair::TransferRefusal> refusal = repair::transferRefusal(part());
    if (!refusal) {
        accept();
        return;
    }
    core::dialogs().inform(refusal->message);
    // Indexed by the numeric value of refusal->focus, so the order here must match that type: 0 is
    // the part search and 4 the issued quantity. A new value there needs a new entry here.
    QWidget *focus[] = {AdvEdit_pj, AdvEdit_ghs, AdvComboBox_ck, AdvComboBox_fkfs, AdvEdit_Ck_Sl};
    focus[int(refusal->focus)]->setFocus();
}
