/*
 * Lists temporarily saved bills in an upper grid and the lines of the current one in a lower grid,
 * and lets the user post or delete a bill. QueryClick fills CDS_Ddcx and then calls LoadLines,
 * which fills CDS_Ddcx_mx from the row that is current in CDS_Ddcx. Posting has two outcomes set
 * by Tag: with 0 the bill is stored in m_chosen and the surrounding dialog is accepted, otherwise
 * the matching entry form is opened to complete it. The current row of CDS_Ddcx is the shared
 * state on which the actions work, so they test hasCurrentBill first.
 */
#include "sales/TF_Temp_dj.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "purchasing/purchasing_entries.h"
#include "sales/sales_entries.h"
#include "sales/sales_form_parts.h"
#include "sales/temporary_bill_list.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works on its own copy of the column, so the call can wrap a column definition directly in the
// grid's list.
grids::GridColumn withFooter(grids::GridColumn c, grids::FooterKind kind, const QString &text = {})
{
    c.footer = kind;
    c.footerText = text;
    return c;
}

grids::GridColumn numberColumn(const QString &field, const QString &title, int width = 70)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// Zero-based position of JhRQ in the first grid's column list, where ztsm is 0 and dj_bz is 9. It
// has to be changed together with that list.
constexpr int deliveryDateColumn = 10;

} // namespace

TF_Temp_dj::TF_Temp_dj(QWidget *parent, int tag) : core::TabScreen(parent), Tag(tag)
{
    setObjectName(u"F_Temp_dj"_s);
    setWindowTitle(u"查询临时保存单"_s);
    CDS_Ddcx.setObjectName(u"CDS_Ddcx"_s);
    CDS_Ddcx_mx.setObjectName(u"CDS_Ddcx_mx"_s);

    // The range starts at 1 January 2000 rather than today, so bills left unposted for a long time
    // fall inside it without the user changing the dates.
    DateTimePicker1 = sales::dateEdit(this, u"DateTimePicker1"_s, QDate(2000, 1, 1));
    DateTimePicker2 = sales::dateEdit(this, u"DateTimePicker2"_s, QDate::currentDate());
    BitBtn_cx = sales::namedButton(this, u"BitBtn_cx"_s, u"查询"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(180);
    CheckBox1 = new QCheckBox(u"显示已过账单据"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    QHBoxLayout *filter = sales::dateRangeRow(this, DateTimePicker1, DateTimePicker2, BitBtn_cx);
    filter->addWidget(new QLabel(u"查询条件："_s, this));
    filter->addWidget(AdvEdit1);
    filter->addWidget(BitBtn_cx);
    filter->addWidget(CheckBox1);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_Temp_dj::QueryClick);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Temp_dj::QueryClick);
    // clicked comes only from a user's click and not from setChecked, so code can preset the box
    // without starting a query.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Temp_dj::QueryClick);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button_Close", u"退出", {}, [this] { leave(); }},
                   {u"Button_Post", u"过账", {}, [this] { PostClick(); }},
                   {u"Button_Delete", u"删除", {}, [this] { DeleteClick(); }},
               });
    // The buttons come back in the order of the list above: export 0, print 1, close 2, post 3,
    // delete 4. An entry added before the post button means raising both indexes.
    Button_Post = tools.buttons[3];
    Button_Delete = tools.buttons[4];

    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Ddcx,
        {kit::textColumn(u"ztsm"_s, u"单据状态"_s, 70),
         withFooter(kit::textColumn(u"id"_s, u"单据号"_s, 120), grids::FooterKind::Text, u"记录数："_s),
         withFooter(kit::dateColumn(u"Date_Time"_s, u"单据日期"_s, 140), grids::FooterKind::Count),
         kit::textColumn(u"Provide_Name"_s, u"供货商/客户/会员"_s, 160),
         kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
         withFooter(numberColumn(u"zsl"_s, u"配件总数"_s), grids::FooterKind::Sum),
         withFooter(kit::moneyColumn(u"zje"_s, u"配件总额"_s, 90), grids::FooterKind::Sum),
         kit::textColumn(u"SaveZT"_s, u"过账状态"_s, 60), kit::textColumn(u"Temp_DateTime"_s, u"制单日期"_s, 140),
         kit::textColumn(u"dj_bz"_s, u"备注"_s, 140), kit::dateColumn(u"JhRQ"_s, u"交货日期"_s)});
    DBGridEh1->setColumnVisible(deliveryDateColumn, false);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_Temp_dj::LoadLines);
    // A double click sends clicked for its first press, so LoadLines has already run for the bill
    // when PostClick takes the warehouse from its lines.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Temp_dj::PostClick);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"删除"_s, this, [this] { DeleteClick(); });
    PopupMenu1->addAction(u"过账"_s, this, [this] { PostClick(); });
    PopupMenu1->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport; mapping it through the grid itself would shift the menu by the header and frame.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

    Label_mx = new QLabel(QString::fromUtf16(sales::linesCaption), this);
    Label_mx->setObjectName(u"Label_mx"_s);
    QPushButton *exportLines = sales::namedButton(this, u"Button_ExportLines"_s, u"导出"_s);
    connect(exportLines, &QPushButton::clicked, this, [this] { U_Public::SaveExcel(DBGridEh2); });
    auto *linesBar = new QHBoxLayout;
    linesBar->addWidget(Label_mx);
    linesBar->addStretch();
    linesBar->addWidget(exportLines);
    DBGridEh2 = kit::grid(
        this, u"DBGridEh2"_s, &CDS_Ddcx_mx,
        {withFooter(kit::textColumn(u"w_name"_s, u"仓库名称"_s, 90), grids::FooterKind::Text, u"记录数："_s),
         withFooter(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100), grids::FooterKind::Count),
         kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
         kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 100), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70),
         withFooter(kit::moneyColumn(u"dj"_s, u"单价"_s), grids::FooterKind::None),
         numberColumn(u"dzl"_s, u"折扣率"_s, 60), withFooter(numberColumn(u"sl"_s, u"数量"_s), grids::FooterKind::Sum),
         withFooter(kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), grids::FooterKind::Sum)});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 3);
    layout->addLayout(linesBar);
    layout->addWidget(DBGridEh2, 2);
    U_Public::SetDBGrid(this);
}

// Tests active first because the dataset is not open before the first query. The methods that read
// fields of the current row rely on a true result here.
bool TF_Temp_dj::hasCurrentBill()
{
    return CDS_Ddcx.active() && !CDS_Ddcx.IsEmpty();
}

void TF_Temp_dj::QueryClick()
{
    const QString sql = sales::temporaryListSql(zt, DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                                DateTimePicker2->date().toString(u"yyyy-MM-dd"_s), AdvEdit1->text(),
                                                CheckBox1->isChecked());
    // An empty statement means there is nothing to run; both grids then keep what they already
    // show.
    if (sql.isEmpty()) {
        return;
    }
    const core::WaitCursor wait;
    U_Public::Select_SQL(sql, CDS_Ddcx);
    // The new result has its own current row, so the lines are reloaded at once; otherwise the
    // lower grid would still show a bill from the previous result.
    LoadLines();
}

// Brings the caption and the lower grid in step with the current bill. It runs after a query, a
// click on a row and a deletion.
void TF_Temp_dj::LoadLines()
{
    if (!hasCurrentBill()) {
        Label_mx->setText(QString::fromUtf16(sales::linesCaption));
        // Closing the dataset removes the lines of the bill shown before, which would otherwise
        // stay under a caption without a number.
        CDS_Ddcx_mx.close();
        return;
    }
    const QString id = rows::text(CDS_Ddcx, u"id");
    Label_mx->setText(QString::fromUtf16(sales::linesCaption) + id);
    const core::WaitCursor wait;
    U_Public::Select_SQL(sales::temporaryListLinesSql(id), CDS_Ddcx_mx);
}

// Copies the current row into a plain value, so the bill can be handed on without the datasets.
// There must be a current row; PostClick checks that before calling.
sales::ChosenBill TF_Temp_dj::billOfCurrentRow()
{
    sales::ChosenBill bill;
    bill.id = rows::text(CDS_Ddcx, u"id");
    bill.counterpartyId = rows::text(CDS_Ddcx, u"Provide_id");
    bill.counterpartyKind = int(CDS_Ddcx.FieldByName(u"KhHyZt").asInteger());
    bill.dateTime = rows::text(CDS_Ddcx, u"Date_Time");
    bill.handler = rows::text(CDS_Ddcx, u"Personnel_Name");
    bill.paymentMethod = rows::text(CDS_Ddcx, u"Settlement");
    bill.remark = rows::text(CDS_Ddcx, u"dj_bz");
    // The warehouse is read from the current line, not from the bill row. A bill without loaded
    // lines leaves the field as ChosenBill initialises it.
    if (CDS_Ddcx_mx.active() && !CDS_Ddcx_mx.IsEmpty()) {
        bill.warehouse = rows::text(CDS_Ddcx_mx, u"w_name");
    }
    return bill;
}

void TF_Temp_dj::PostClick()
{
    if (!hasCurrentBill()) {
        return;
    }
    // SaveZT 1 marks a bill that is already posted. Such rows can be in the list when the check
    // box is ticked, so they are turned away here, in both modes.
    if (CDS_Ddcx.FieldByName(u"SaveZT").asInteger() == 1) {
        core::dialogs().inform(QString::fromUtf16(sales::alreadyPosted), u"系统信息"_s);
        return;
    }
    const sales::ChosenBill bill = billOfCurrentRow();
    if (Tag == 0) {
        // Stored before accept, because accepting ends the dialog and the opener can then read the
        // choice. In this mode nothing is posted here.
        m_chosen = bill;
        if (auto *dialog = qobject_cast<QDialog *>(window())) {
            dialog->accept();
        }
        return;
    }
    // A true result means the entry form completed the bill, so the list is queried again to show
    // its new state. On false the list and its current row stay as they are.
    if (completeInEntryForm(bill, int(CDS_Ddcx.FieldByName(u"zt").asInteger()))) {
        QueryClick();
    }
}

// Picks the entry form from the kind held in the row: purchase kinds go to purchasing, Sales to
// the sale form, and whatever remains is treated as a sales return. A new kind on the sales side
// therefore needs its own branch before the last return.
bool TF_Temp_dj::completeInEntryForm(const sales::ChosenBill &bill, int kind)
{
    if (sales::isPurchaseSide(kind)) {
        // The values are matched to the target's fields by position, with the warehouse before the
        // handler, so their order must follow that structure.
        return purchasing::completeTemporaryPurchase({kind, bill.id, bill.counterpartyId, bill.dateTime, bill.warehouse,
                                                      bill.handler, bill.paymentMethod, bill.remark});
    }
    if (kind == int(sales::TemporaryListing::Sales)) {
        return sales::completeTemporarySale(bill);
    }
    return sales::completeTemporarySalesReturn(bill);
}

void TF_Temp_dj::DeleteClick()
{
    if (!hasCurrentBill()) {
        return;
    }
    // The right needed depends on the kind of this particular bill, so it is looked up from the
    // row. It is checked before the question, so a user without it is not asked to confirm.
    const sales::ListRight right = sales::deleteRightOf(int(CDS_Ddcx.FieldByName(u"zt").asInteger()));
    if (!core::checkRight(right.group, right.position)) {
        return;
    }
    if (!core::dialogs().ask(QString::fromUtf16(sales::deleteTemporaryQuestion), u"系统提示"_s)) {
        return;
    }
    const QString id = rows::text(CDS_Ddcx, u"id");
    // Created only after the question is answered, so the wait cursor covers the server call and
    // not the dialog.
    const core::WaitCursor wait;
    // On failure the method ends here and the row stays in the list, since the bill was not
    // reported as deleted.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Temp_Dj(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        return;
    }
    // Takes the row out of the local list without a new query. LoadLines then follows whichever
    // row becomes current, or clears the lower grid if that was the last one.
    CDS_Ddcx.Delete();
    LoadLines();
}

void TF_Temp_dj::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
    }
}

// With Tag 0 the page sits inside a dialog, so its top-level window has to close; closing just the
// page would leave an empty dialog. Otherwise only the page closes, because window() would then be
// the window that holds the tab.
void TF_Temp_dj::leave()
{
    if (Tag == 0) {
        window()->close();
    } else {
        close();
    }
}
