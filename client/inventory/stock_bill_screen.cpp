/*
 * Runs the entry sheet for a single loss, surplus or transfer bill. Picked parts become rows of
 * CDS_Lines, a local dataset that reaches the server only in Save, together with a header read
 * from the widgets. m_kind decides the texts, the part picker, the server call and the print
 * routine; the receiving warehouse box is created for transfers alone. Code that changes the
 * number of rows must call lockWarehouse afterwards, because the warehouse may change only while
 * the sheet is empty. A successful save empties the sheet for the next bill.
 */
#include "inventory/stock_bill_screen.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "printing/TF_Report.h"
#include "printing/U_Print.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the remembered choices, in one section per form name.
const QString sysSetup = u"SysSetup.ini"_s;

QComboBox *comboBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(130);
    return box;
}

void selectText(QComboBox *box, const QString &text)
{
    // findText gives -1 for an unknown text, so a remembered name that is no longer in the list
    // leaves the box without a selection, just as an empty text does.
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
}

} // namespace

StockBillScreen::StockBillScreen(inventory::StockBillKind kind, QWidget *parent) : core::TabScreen(parent), m_kind(kind)
{
    const inventory::StockBillTexts &texts = inventory::textsOf(kind);
    const bool transfer = kind == inventory::StockBillKind::Transfer;
    // The object name doubles as the settings section: the constructor reads with texts.formName
    // and remember() writes with objectName(), so the two must stay equal.
    setObjectName(texts.formName);
    setWindowTitle(texts.caption);

    Label_Title = new QLabel(texts.titleStrip, this);
    Label_Title->setObjectName(u"Label_Title"_s);
    QFont strong = Label_Title->font();
    strong.setPointSize(strong.pointSize() + 4);
    strong.setBold(true);
    Label_Title->setFont(strong);

    AdvComboBox_ck = comboBox(this, transfer ? u"AdvComboBox_ck1"_s : u"AdvComboBox_ck"_s);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    DateTimePicker_djrq = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_djrq->setObjectName(u"DateTimePicker_djrq"_s);
    DateTimePicker_djrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_djrq->setCalendarPopup(true);
    AdvComboBox_jbr = comboBox(this, u"AdvComboBox_jbr"_s);
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(texts.warehouseLabel, this));
    head->addWidget(AdvComboBox_ck);
    // For loss and surplus AdvComboBox_ck2 is not created; header() tests the pointer, and other
    // uses must be limited to transfers.
    if (transfer) {
        AdvComboBox_ck2 = comboBox(this, u"AdvComboBox_ck2"_s);
        U_Public::Load_AllCkxx(AdvComboBox_ck2);
        head->addWidget(new QLabel(u"收货仓库："_s, this));
        head->addWidget(AdvComboBox_ck2);
    }
    head->addWidget(new QLabel(u"单据日期："_s, this));
    head->addWidget(DateTimePicker_djrq);
    head->addWidget(new QLabel(u"经办人："_s, this));
    head->addWidget(AdvComboBox_jbr);
    head->addStretch();

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"添加商品", Qt::Key_F8, [this] { AddLines(); }},
                                    {u"SpeedButton2", u"修改商品", Qt::Key_F9, [this] { EditLine(); }},
                                    {u"SpeedButton3", u"删除商品", Qt::Key_F10, [this] { DeleteLine(); }},
                                    {u"SpeedButton4", u"打印单据", {}, [this] { PrintBill(); }},
                                });
    // The indexes follow the order of the entries above. A button inserted between them shifts the
    // ones after it.
    SpeedButton1 = tools.buttons[0];
    SpeedButton2 = tools.buttons[1];
    SpeedButton3 = tools.buttons[2];
    SpeedButton4 = tools.buttons[3];
    SpeedButton1->setToolTip(u"快捷键F8"_s);
    SpeedButton2->setToolTip(u"快捷键F9"_s);
    SpeedButton3->setToolTip(u"快捷键F10"_s);
    // "打印单据" stands at the right end of the row.
    tools.layout->removeWidget(SpeedButton4);
    tools.layout->addWidget(SpeedButton4);
    tools.layout->addSpacing(15);

    CDS_Lines = new ClientDataSet(this);
    CDS_Lines->setObjectName(transfer                                    ? u"CDS_DB"_s
                             : kind == inventory::StockBillKind::Surplus ? u"CDS_By"_s
                                                                         : u"CDS_BS"_s);
    // Gives the sheet its empty table without a query. AddLines and EditLine write fields by name,
    // so a field they set has to be part of billLineFields().
    CDS_Lines->createDataSet(inventory::billLineFields());
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"商品编码"_s, 100);
    // The label in this footer and the count in the next column's footer read together as the
    // number of records.
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"商品名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn life = kit::textColumn(u"Useful_Life"_s, u"有效期"_s, 80);
    life.visible = false;
    grids::GridColumn origin = kit::textColumn(u"P_Address"_s, u"产地"_s, 80);
    origin.visible = false;
    grids::GridColumn price = kit::textColumn(u"dj"_s, u"单价"_s, 80);
    price.displayFormat = u"0.00"_s;
    grids::GridColumn quantity = kit::textColumn(u"sl"_s, u"数量"_s, 70);
    quantity.footer = grids::FooterKind::Sum;
    QList<grids::GridColumn> columns{code,
                                     name,
                                     kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
                                     kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                                     kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
                                     kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 100),
                                     life,
                                     origin,
                                     price,
                                     quantity,
                                     kit::moneyColumn(u"zje"_s, u"总金额"_s, 90),
                                     kit::textColumn(u"bz"_s, u"备注"_s, 150)};
    // A transfer gets no button columns; its lines are changed and removed through the tool
    // buttons, their keys or the context menu, and a double click also edits.
    if (!transfer) {
        columns << kit::buttonColumn(u"修改"_s) << kit::buttonColumn(u"删除"_s);
    }
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Lines, columns, 1);
    // Price, quantity and remark keep the grid's own delegate; all other columns share this one.
    // The loop goes by field name, so the order of the columns may change freely.
    auto *readOnly = new grids::ShownOnlyCell(DBGridEh1);
    for (int column = 0; column < DBGridEh1->columns().size(); ++column) {
        const QString field = DBGridEh1->columns()[column].fieldName;
        if (field != u"dj" && field != u"sl" && field != u"bz") {
            DBGridEh1->setItemDelegateForColumn(column, readOnly);
        }
    }
    grids::useButtonColumn(DBGridEh1, u"修改"_s, [this] { EditLine(); });
    grids::useButtonColumn(DBGridEh1, u"删除"_s, [this] { DeleteLine(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &StockBillScreen::EditLine);
    // Changes of values in the grid's model lead to new totals, so an amount need not wait for
    // EditLine to be recalculated.
    connect(DBGridEh1->dataSetModel(), &grids::DataSetModel::valuesChanged, this, &StockBillScreen::refreshTotals);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"添加商品"_s, this, &StockBillScreen::AddLines);
    PopupMenu1->addAction(u"修改商品"_s, this, &StockBillScreen::EditLine);
    PopupMenu1->addAction(u"删除商品"_s, this, &StockBillScreen::DeleteLine);
    PopupMenu1->addAction(u"打印单据"_s, this, &StockBillScreen::PrintBill);
    // Offered only for kinds whose texts allow a template to be designed.
    if (texts.designable) {
        PopupMenu1->addAction(u"单据设置"_s, this, &StockBillScreen::DesignTemplate);
    }
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"保    存"_s, this, &StockBillScreen::Save);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    AdvEdit_bz = new QLineEdit(this);
    AdvEdit_bz->setObjectName(u"AdvEdit_bz"_s);
    AdvEdit_bz->setMaxLength(200);
    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    // "Button2" has no key of its own although its caption names Esc; that key arrives through
    // FormKeyDown.
    const kit::ToolRow save = kit::toolButtons(*this, {
                                                          {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Save(); }},
                                                          {u"Button2", u"退出(Esc)", {}, [this] { close(); }},
                                                      });
    Button1 = save.buttons[0];
    Button2 = save.buttons[1];
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"备注："_s, this));
    bottom->addWidget(AdvEdit_bz, 1);
    bottom->addWidget(CheckBox2);
    bottom->addLayout(save.layout);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label_Title);
    layout->addLayout(head);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);
    U_Public::SetDBGrid(this);

    // The screen as the operator left it last time.
    const core::IniFile ini(sysSetup);
    // Ticked when nothing has been stored yet.
    CheckBox2->setChecked(ini.readBool(texts.formName, u"CheckBox2"_s, true));
    // A handler given by U_Public::Ht_Myyg takes precedence over the one remembered from last
    // time.
    selectText(AdvComboBox_jbr,
               U_Public::Ht_Myyg.isEmpty() ? ini.readString(texts.formName, u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg);
    // Both warehouses of a transfer start unselected, so the operator has to choose them;
    // accordingly their changes are not stored below.
    if (transfer) {
        AdvComboBox_ck->setCurrentIndex(-1);
        AdvComboBox_ck2->setCurrentIndex(-1);
    } else {
        selectText(AdvComboBox_ck, ini.readString(texts.formName, u"AdvComboBox_ck"_s));
    }
    // The field was set to today above, and NextSheet sets it to today again, so an operator
    // without this right enters bills under the current date.
    DateTimePicker_djrq->setEnabled(core::hasRight(5, 13));
    grids::restoreGridLayouts(*this);

    // Connected only after the stored values are in place; otherwise restoring them would write
    // them straight back to the settings.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { remember(u"CheckBox2"_s, on ? u"1"_s : u"0"_s); });
    connect(AdvComboBox_jbr, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { remember(u"AdvComboBox_jbr"_s, text); });
    if (!transfer) {
        connect(AdvComboBox_ck, &QComboBox::currentTextChanged, this,
                [this](const QString &text) { remember(u"AdvComboBox_ck"_s, text); });
    } else {
        // Enter walks sending warehouse, receiving warehouse, handler, remark.
        AdvComboBox_ck->installEventFilter(this);
        AdvComboBox_ck2->installEventFilter(this);
        AdvComboBox_jbr->installEventFilter(this);
    }
}

// Moves the focus on Enter and returns true, so the box itself does not see the key. The filter is
// installed on these boxes only for a transfer, which is why AdvComboBox_ck2 can be used without a
// test. Key_Enter is the one on the numeric keypad.
bool StockBillScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == AdvComboBox_ck) {
                AdvComboBox_ck2->setFocus();
                return true;
            }
            if (watched == AdvComboBox_ck2) {
                AdvComboBox_jbr->setFocus();
                return true;
            }
            if (watched == AdvComboBox_jbr) {
                AdvEdit_bz->setFocus();
                return true;
            }
        }
    }
    return core::TabScreen::eventFilter(watched, event);
}

void StockBillScreen::remember(const QString &key, const QString &value)
{
    // The section is the object name, so the same key can hold different values for the three bill
    // kinds.
    core::IniFile(sysSetup).writeString(objectName(), key, value);
}

inventory::StockBillHeader StockBillScreen::header() const
{
    inventory::StockBillHeader h;
    h.date = DateTimePicker_djrq->date();
    // The date comes from the widget but the time is that of the call, so a bill dated back still
    // carries the current clock time. Each call reads the clock again.
    h.clock = QTime::currentTime();
    h.warehouse = AdvComboBox_ck->currentText();
    // Empty for loss and surplus, which have no such box.
    h.receivingWarehouse = AdvComboBox_ck2 ? AdvComboBox_ck2->currentText() : QString();
    h.handler = AdvComboBox_jbr->currentText();
    h.remark = AdvEdit_bz->text();
    h.operatorName = U_Public::U_Name;
    h.operatorId = U_Public::Uses_ID;
    h.branchId = U_Public::Chain_ID;
    return h;
}

// Loss and transfer lines are picked from the stock of the chosen warehouse. Changing the
// warehouse under existing lines would make the header disagree with them, so the box is enabled
// only at zero lines.
void StockBillScreen::lockWarehouse()
{
    AdvComboBox_ck->setEnabled(CDS_Lines->IsEmpty());
}

void StockBillScreen::refreshTotals()
{
    // Writing new totals into the dataset can signal changed values again and lead back here; the
    // flag ends such a nested call at once.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    pickers::refreshTotals(*CDS_Lines);
    m_refreshing = false;
}

void StockBillScreen::focus(inventory::BillFocus where)
{
    switch (where) {
    case inventory::BillFocus::Lines:
        DBGridEh1->setFocus();
        break;
    case inventory::BillFocus::Warehouse:
        AdvComboBox_ck->setFocus();
        break;
    // May be asked for only on a transfer, since the box does not exist otherwise.
    case inventory::BillFocus::ReceivingWarehouse:
        AdvComboBox_ck2->setFocus();
        break;
    case inventory::BillFocus::Handler:
        AdvComboBox_jbr->setFocus();
        break;
    case inventory::BillFocus::None:
        break;
    }
}

void StockBillScreen::AddLines()
{
    const QString warehouse = AdvComboBox_ck->currentText();
    QList<pickers::PickedStockLine> picked;
    // A surplus may concern a part with no recorded stock, so it picks from the purchase parts,
    // without the supplier page, and does not need a warehouse yet. Loss and transfer pick from
    // one warehouse's stock and are stopped until it is chosen.
    if (m_kind == inventory::StockBillKind::Surplus) {
        pickers::PurchasePick pick;
        pick.supplierPage = false;
        picked = pickers::selectPurchaseParts(pick);
    } else {
        if (warehouse.isEmpty()) {
            core::dialogs().inform(inventory::textsOf(m_kind).missingWarehouse);
            AdvComboBox_ck->setFocus();
            return;
        }
        pickers::StockPick pick;
        pick.warehouse = warehouse;
        pick.bill = m_kind == inventory::StockBillKind::Loss ? pickers::StockBill::Loss : pickers::StockBill::Transfer;
        picked = pickers::selectStockParts(pick);
    }
    // An empty result of the picker adds nothing, and an entry without a part number is passed
    // over.
    for (const pickers::PickedStockLine &line : picked) {
        if (line.partId.isEmpty()) {
            continue;
        }
        // The picked rate stays with the line, so that its amount is dj × sl × dzl.
        CDS_Lines->Append();
        CDS_Lines->FieldByName(u"P_ID").setString(line.partId);
        CDS_Lines->FieldByName(u"P_Name").setString(line.partName);
        CDS_Lines->FieldByName(u"T_P_Unit").setString(line.unit);
        CDS_Lines->FieldByName(u"T_P_Tm").setString(line.barcode);
        CDS_Lines->FieldByName(u"dj").setFloat(line.price);
        CDS_Lines->FieldByName(u"sl").setFloat(line.quantity);
        // With price 10, quantity 3 and rate 0.9 the amount is 27. EditLine uses the same
        // function, so picked and edited lines are calculated alike.
        CDS_Lines->FieldByName(u"zje").setFloat(pickers::pickedLineTotal(line.price, line.quantity, line.discountRate));
        CDS_Lines->FieldByName(u"bz").setString(line.remark);
        CDS_Lines->FieldByName(u"dzl").setFloat(line.discountRate);
        CDS_Lines->FieldByName(u"P_Type").setString(line.partSize);
        CDS_Lines->FieldByName(u"P_Brand").setString(line.brand);
        CDS_Lines->FieldByName(u"P_Address").setString(line.origin);
        CDS_Lines->FieldByName(u"Useful_Life").setString(line.usefulLife);
        CDS_Lines->FieldByName(u"Kc_SP").setInteger(line.notStockManaged);
        CDS_Lines->Post();
    }
    // Once after the loop is enough, as the lock depends only on whether there are lines at all.
    lockWarehouse();
}

void StockBillScreen::EditLine()
{
    if (CDS_Lines->IsEmpty()) {
        return;
    }
    const QString partId = CDS_Lines->FieldByName(u"P_ID").asString();
    // May come back empty. The line can still be edited then, but no other prices are offered and
    // its barcode stays as it was.
    const std::unique_ptr<ClientDataSet> part = query::firstRow(inventory::linePartSql(partId));
    master_data::LineRequest request;
    request.partId = partId;
    request.partName = CDS_Lines->FieldByName(u"P_Name").asString();
    request.partSize = CDS_Lines->FieldByName(u"P_Type").asString();
    request.brand = CDS_Lines->FieldByName(u"P_Brand").asString();
    request.priceCaption = inventory::textsOf(m_kind).priceCaption;
    // A value that cannot be converted to Currency is shown as zero.
    request.price = Currency::fromDouble(CDS_Lines->FieldByName(u"dj").asFloat()).value_or(Currency());
    request.quantity = CDS_Lines->FieldByName(u"sl").asFloat();
    request.discountRate = CDS_Lines->FieldByName(u"dzl").asFloat();
    request.remark = CDS_Lines->FieldByName(u"bz").asString();
    if (part) {
        request.otherPrices = inventory::editPriceOptions(*part);
    }
    const std::optional<master_data::LineEntry> entry = master_data::enterLine(request);
    // Without an entry the line is left untouched; nothing has been written to the dataset up to
    // here.
    if (!entry) {
        return;
    }
    const core::WaitCursor wait;
    // The line keeps its unit; its barcode is that unit's.
    const QString unit = CDS_Lines->FieldByName(u"T_P_Unit").asString();
    // Decides which barcode belongs to the line's unit. With main unit "box" and auxiliary unit
    // "piece", a line in "piece" takes P_Tm1 and a line in "box" takes P_Tm. If both units have
    // the same name, or the line has none, P_Tm is used.
    const bool auxiliary = part && !unit.isEmpty() && unit == part->FieldByName(u"P_A_Unit").asString() &&
                           unit != part->FieldByName(u"P_Unit").asString();
    const double price = entry->price.toDouble();
    CDS_Lines->Edit();
    CDS_Lines->FieldByName(u"dj").setFloat(price);
    CDS_Lines->FieldByName(u"sl").setFloat(entry->quantity);
    CDS_Lines->FieldByName(u"dzl").setFloat(entry->discountRate);
    // Calculated from the values just entered, not from the fields, so the amount matches price,
    // quantity and rate when the row is posted.
    CDS_Lines->FieldByName(u"zje").setFloat(pickers::pickedLineTotal(price, entry->quantity, entry->discountRate));
    if (part) {
        CDS_Lines->FieldByName(u"T_P_Tm").setString(part->FieldByName(auxiliary ? u"P_Tm1" : u"P_Tm").asString());
    }
    CDS_Lines->FieldByName(u"bz").setString(entry->remark);
    CDS_Lines->Post();
}

void StockBillScreen::DeleteLine()
{
    if (CDS_Lines->IsEmpty()) {
        return;
    }
    if (!core::dialogs().ask(u"是否要删除该商品信息?"_s)) {
        return;
    }
    CDS_Lines->Delete();
    // Removing the last line makes the warehouse selectable again.
    lockWarehouse();
}

// Prints the lines as they stand on the sheet, saved or not; Save instead prints by the bill
// number it got from the server.
void StockBillScreen::PrintBill()
{
    if (CDS_Lines->IsEmpty()) {
        return;
    }
    const QString date = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    if (m_kind == inventory::StockBillKind::Transfer) {
        // The members are filled by position, so their order must follow the declaration of the
        // record. Sender, receiver and handler are all strings, and the compiler would not notice
        // an exchange.
        const U_Record::TPrint_Kcdb print{AdvEdit_bz->text(),
                                          QString(),
                                          AdvComboBox_ck->currentText(),
                                          AdvComboBox_ck2->currentText(),
                                          AdvComboBox_jbr->currentText(),
                                          U_Public::U_Name,
                                          date};
        U_Print::Print_Kcdb(print, *CDS_Lines, true);
        return;
    }
    // Loss and surplus share one record type, again filled by position and without a receiving
    // warehouse.
    const U_Record::TPrint_Kcbs_by print{
        AdvEdit_bz->text(), QString(), AdvComboBox_ck->currentText(), AdvComboBox_jbr->currentText(),
        U_Public::U_Name,   date};
    if (m_kind == inventory::StockBillKind::Loss) {
        U_Print::Print_Kcbs(print, *CDS_Lines, true);
    } else {
        U_Print::Print_Kcby(print, *CDS_Lines, true);
    }
}

// Reached from the context menu, whose entry exists only for designable kinds.
void StockBillScreen::DesignTemplate()
{
    TF_Report::designTemplate(inventory::textsOf(m_kind).templateFile);
}

void StockBillScreen::Save()
{
    // Read once, so the check and the packet sent to the server work on the same values, including
    // the clock time.
    const inventory::StockBillHeader h = header();
    // An empty text means that the bill may be saved. Otherwise the operator is told the reason,
    // the focus goes to the place named by the refusal, and nothing is sent.
    if (const inventory::BillRefusal refusal = inventory::saveRefusal(m_kind, CDS_Lines->RecordCount(), h);
        !refusal.text.isEmpty()) {
        core::dialogs().inform(refusal.text);
        focus(refusal.focus);
        return;
    }
    const VariantValue lines = CDS_Lines->packet();
    const VariantValue head = inventory::headerPacket(m_kind, h);
    // Filled by the server call through the captured reference; the printing below needs it.
    QString djid;
    const bool saved = core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
        switch (m_kind) {
        case inventory::StockBillKind::Loss:
            return server.Save_KcBs(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
        case inventory::StockBillKind::Surplus:
            return server.Save_KcBy(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
        // Leaves the switch for the return below it, so that the lambda returns a value on every
        // path.
        case inventory::StockBillKind::Transfer:
            break;
        }
        return server.Save_KcDb(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
    });
    // The lines and the header stay on the sheet after a failure, so the operator can try again
    // without entering them a second time.
    if (!saved) {
        return;
    }
    // Printing comes after the save because the routines fetch the bill by its new number instead
    // of taking the sheet's lines.
    if (CheckBox2->isChecked()) {
        switch (m_kind) {
        case inventory::StockBillKind::Loss:
            U_Print::Print_Kcbs_Cx(djid, false);
            break;
        case inventory::StockBillKind::Surplus:
            U_Print::Print_Kcby_Cx(djid, false);
            break;
        case inventory::StockBillKind::Transfer:
            U_Print::Print_Kcdb_Cx(djid, false);
            break;
        }
    }
    NextSheet();
}

// Clears lines and remark and returns to today's date, but keeps the chosen warehouses, so a
// series of bills for the same place goes quickly. The handler also stays unless U_Public::Ht_Myyg
// prescribes one.
void StockBillScreen::NextSheet()
{
    CDS_Lines->emptyDataSet();
    DateTimePicker_djrq->setDate(QDate::currentDate());
    AdvEdit_bz->clear();
    if (!U_Public::Ht_Myyg.isEmpty()) {
        selectText(AdvComboBox_jbr, U_Public::Ht_Myyg);
    }
    // Must follow the emptying of the lines, or the warehouse would remain disabled on the new
    // sheet.
    lockWarehouse();
}

// Handles Esc alone; the other keys of the screen are given to the tool buttons where those are
// created.
void StockBillScreen::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void StockBillScreen::keyPressEvent(QKeyEvent *event)
{
    // Goes through FormKeyDown so that Esc does the same docked and undocked, and is not handed to
    // the base class as well.
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void StockBillScreen::closeEvent(QCloseEvent *event)
{
    // Lines on the sheet are unsaved, since Save empties it on success; an empty sheet therefore
    // closes without a question. If the operator declines, the ignored event keeps the screen open
    // and the layout is not saved yet.
    if (!CDS_Lines->IsEmpty() && !core::dialogs().ask(inventory::textsOf(m_kind).closeQuestion)) {
        event->ignore();
        return;
    }
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
