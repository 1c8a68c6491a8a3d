/*
 * Takes a parts sale to a customer or a card member, from choosing the party to a settled or
 * temporary bill on the server. The lines live in CDS_XS and the sums in m_amounts; showAmounts
 * copies the sums into the edit fields. A change that moves a line total has to end in
 * linesChanged, which carries the new total into m_amounts. Choosing a party loads its discount
 * rate and resets the deduction from prepayment or card. Button1Click checks the bill and passes
 * it to SaveTempXS or SaveXS, and NextSheet then empties the screen for the next one.
 */
#include "sales/TF_S_XS.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "lookups/U_Public_settings.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "routines/U_Public_card.h"
#include "routines/U_Public_dates.h"
#include "sales/TF_KdxxAdd.h"
#include "sales/bill_line_edits.h"
#include "sales/sale_lines.h"
#include "sales/sale_save.h"
#include "sales/sales_entries.h"
#include "transport/TServerMethods1Client.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <bill_kind.h>
#include <client_dataset.h>
#include <cmath>
#include <master_data/master_data_entries.h>
#include <messaging/messaging_entries.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The ini section under which the screen remembers the handler, payment method, print choice and
// courier panel. Renaming it would make the screen start from its defaults again.
constexpr char16_t section[] = u"F_S_XS";
// The group passed to hasRight and checkRight; the second argument picks the right within it. Here
// 2 opens prices and rates, 6 the customer's accounts, 9 the choice of how to save, 10 temporary
// bills, 23 the bill date and 27 sales orders.
constexpr int saleRights = 3;
constexpr int lastPriceOfEitherKind = 1; // Get_khxsje: customers and members alike

QString sectionName()
{
    return QString::fromUtf16(section);
}

// Opens the settings anew on each call, so a caller that reads several values keeps one object, as
// loadCombosAndDefaults does. ReadCard passes a differently spelled file, Sys_Setup.ini; the two
// names must not be merged.
core::IniFile sysSetup()
{
    return core::IniFile(u"SysSetup.ini"_s);
}

QLineEdit *edit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// A right-aligned column for figures. The footer is off unless asked for; in this screen quantity
// and line total ask for a sum, and the quantity column passes an empty format where the money
// columns use two decimals.
grids::GridColumn number(const QString &field, const QString &title, int width, const QString &format,
                         grids::FooterKind footer = grids::FooterKind::None)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.displayFormat = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = footer;
    return c;
}

// The line grid edits price, rate, quantity and remark as text and the warehouse from the
// operator's permitted warehouses; the screen decides what is stored.
class SaleLineDelegate : public QStyledItemDelegate
{
public:
    using Editable = std::function<bool(const QString &field)>;
    using Apply = std::function<void(int row, const QString &field, const QString &text)>;
    // The grid becomes the delegate's parent and so frees it; the raw pointer kept in m_grid
    // therefore stays valid as long as the delegate does.
    SaleLineDelegate(grids::DataGrid *grid, Editable editable, Apply apply)
        : QStyledItemDelegate(grid), m_grid(grid), m_editable(std::move(editable)), m_apply(std::move(apply))
    {
    }
    // Returning no editor is what makes a cell read-only. The question goes to m_editable each
    // time a cell is about to be edited, so the answer follows the operator's rights at that
    // moment and not those at construction.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QString f = field(index);
        if (!m_editable(f)) {
            return nullptr;
        }
        if (f == u"W_Name"_s) {
            auto *box = new QComboBox(parent);
            box->addItems(U_Public::Ware_Name);
            return box;
        }
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }
    // A warehouse outside the operator's list is not found, which sets index -1 and leaves the box
    // blank. If the clerk then leaves it so, the empty text reaches lineEdited, which stores a
    // warehouse only when it is in that list.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString value = index.data(Qt::EditRole).toString();
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            box->setCurrentIndex(box->findText(value));
        } else {
            static_cast<QLineEdit *>(editor)->setText(value);
        }
    }
    // Deliberately bypasses the model: the text goes to lineEdited, which checks it, stores it in
    // the dataset and works out the line total again. Writing to the model here would skip both
    // the check and the total.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *box = qobject_cast<QComboBox *>(editor);
        m_apply(index.row(), field(index), box ? box->currentText() : static_cast<QLineEdit *>(editor)->text());
    }

private:
    // Maps the model column to its dataset field through the grid's column list. value() gives a
    // default column for an index out of range where operator[] would not be allowed.
    QString field(const QModelIndex &index) const { return m_grid->columns().value(index.column()).fieldName; }
    grids::DataGrid *m_grid;
    Editable m_editable;
    Apply m_apply;
};

// Reads the current row and gives an empty string when the result set has no such column. The
// queries behind this screen return different columns, so a shared reader such as lineOfRow can't
// count on them all; money and real below follow the same rule with zero.
QString text(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asString() : QString();
}

Currency money(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asCurrency() : Currency();
}

double real(ClientDataSet &rows, QStringView field)
{
    const std::optional<Field> f = rows.FindField(field);
    return f ? f->asFloat() : 0;
}

// A line of a dataset with the fields Update_CDS reads (the unit from P_Unit, else T_P_Unit).
pickers::PickedLine lineOfRow(ClientDataSet &rows)
{
    // Works on the row the dataset stands on and does not move it. It serves both the rows of a
    // loaded bill, in replaceLines, and the screen's own lines, in currentLine.
    pickers::PickedLine l;
    l.partId = text(rows, u"p_id");
    l.partName = text(rows, u"p_name");
    l.unit = rows.FindField(u"P_Unit") ? text(rows, u"P_Unit") : text(rows, u"T_P_Unit");
    l.size = text(rows, u"P_Type");
    l.brand = text(rows, u"P_Brand");
    l.barcode = text(rows, u"T_P_Tm");
    l.origin = text(rows, u"P_Address");
    l.price = real(rows, u"dj");
    l.quantity = real(rows, u"sl");
    l.total = real(rows, u"zje");
    l.remark = text(rows, u"bz");
    // A source without this column yields 0, an ordinary part. The value 1 makes EditLine open the
    // temporary-part dialog in place of the sales line dialog.
    l.notStocked = int(rows.FindField(u"Kc_SP") ? rows.FieldByName(u"Kc_SP").asInteger() : 0);
    // A source without a rate column means no discount, hence 1 and not the 0 that real would
    // give, which as a factor would wipe out the price.
    l.rate = rows.FindField(u"dzl") ? real(rows, u"dzl") : 1;
    l.partClass = text(rows, u"cx");
    l.warehouse = text(rows, u"w_name");
    l.cost = money(rows, u"cb");
    return l;
}

// The footer's sum of the line totals.
Currency linesTotal(const ClientDataSet &lines)
{
    // A sum that can't be turned into Currency counts as zero. The sum covers the posted lines, so
    // a caller has to Post before asking for it.
    return Currency::fromDouble(lines.sum(u"zje")).value_or(Currency());
}

} // namespace

TF_S_XS::TF_S_XS(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_S_XS"_s);
    setWindowTitle(u"配件销售"_s);

    // --- counterparty bar
    SpeedButton_Kh = new QToolButton(this);
    SpeedButton_Kh->setObjectName(u"SpeedButton_Kh"_s);
    SpeedButton_Kh->setText(u"客户"_s);
    SpeedButton_Hy = new QToolButton(this);
    SpeedButton_Hy->setObjectName(u"SpeedButton_Hy"_s);
    SpeedButton_Hy->setText(u"会员"_s);
    // The group is exclusive, so checking one party button releases the other; memberMode relies
    // on that by asking only the member button.
    auto *parties = new QButtonGroup(this);
    for (QToolButton *b : {SpeedButton_Kh, SpeedButton_Hy}) {
        b->setCheckable(true);
        parties->addButton(b);
    }
    SpeedButton_Kh->setChecked(true);
    // clicked is not emitted by setChecked, so setMemberMode can set the buttons itself without
    // being called again from here.
    connect(SpeedButton_Kh, &QToolButton::clicked, this, [this] { setMemberMode(false); });
    connect(SpeedButton_Hy, &QToolButton::clicked, this, [this] { setMemberMode(true); });

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(u"Notebook1"_s);
    auto *customerPage = new QWidget(Notebook1);
    AdvEdit_khmc = edit(customerPage, u"AdvEdit_khmc"_s);
    AdvEdit_khmc->installEventFilter(this);
    connect(AdvEdit_khmc, &QLineEdit::returnPressed, this, [this] { FindCustomer(); });
    auto *findCustomer = new QPushButton(u"查找客户"_s, customerPage);
    connect(findCustomer, &QPushButton::clicked, this, [this] { FindCustomer(); });
    auto *showDetail = new QPushButton(u"显示详细信息"_s, customerPage);
    connect(showDetail, &QPushButton::clicked, this, [this] { Panel_Detail->setVisible(!Panel_Detail->isVisible()); });
    // What the customer's account movements should show is not settled; the entry guards its right.
    auto *accounts = new QPushButton(u"客户账务信息"_s, customerPage);
    accounts->setObjectName(u"Button_Khzw"_s);
    connect(accounts, &QPushButton::clicked, this, [] { core::checkRight(saleRights, 6); });
    AdvEdit_lxdh = edit(customerPage, u"AdvEdit_lxdh"_s, true);
    AdvEdit_lxr = edit(customerPage, u"AdvEdit_lxr"_s, true);
    AdvEdit_khqk = edit(customerPage, u"AdvEdit_khqk"_s, true);
    AdvEdit_lxdz = edit(customerPage, u"AdvEdit_lxdz"_s, true);
    auto *customerRows = new QGridLayout(customerPage);
    customerRows->setContentsMargins(0, 0, 0, 0);
    customerRows->addWidget(new QLabel(u"客户名称："_s, customerPage), 0, 0);
    customerRows->addWidget(AdvEdit_khmc, 0, 1);
    customerRows->addWidget(findCustomer, 0, 2);
    customerRows->addWidget(showDetail, 0, 3);
    customerRows->addWidget(new QLabel(u"联系电话："_s, customerPage), 0, 4);
    customerRows->addWidget(AdvEdit_lxdh, 0, 5);
    customerRows->addWidget(new QLabel(u"联系人："_s, customerPage), 1, 0);
    customerRows->addWidget(AdvEdit_lxr, 1, 1);
    Label_khqk = new QLabel(u"客户欠款："_s, customerPage);
    Label_khqk->setObjectName(u"Label_khqk"_s);
    customerRows->addWidget(Label_khqk, 1, 2, Qt::AlignRight);
    customerRows->addWidget(AdvEdit_khqk, 1, 3);
    customerRows->addWidget(new QLabel(u"联系地址："_s, customerPage), 1, 4);
    customerRows->addWidget(AdvEdit_lxdz, 1, 5);
    customerRows->addWidget(accounts, 1, 6);
    Notebook1->addWidget(customerPage);

    auto *memberPage = new QWidget(Notebook1);
    AdvEdit_Hymc = edit(memberPage, u"AdvEdit_Hymc"_s);
    connect(AdvEdit_Hymc, &QLineEdit::returnPressed, this, [this] { FindMember(); });
    auto *findMember = new QPushButton(u"查找会员"_s, memberPage);
    connect(findMember, &QPushButton::clicked, this, [this] { FindMember(); });
    AdvEdit_Hykh = edit(memberPage, u"AdvEdit_Hykh"_s, true);
    AdvEdit_Hylx = edit(memberPage, u"AdvEdit_Hylx"_s, true);
    AdvEdit_Knje = edit(memberPage, u"AdvEdit_Knje"_s, true);
    AdvEdit_Hylxdh = edit(memberPage, u"AdvEdit_Hylxdh"_s, true);
    auto *memberRows = new QGridLayout(memberPage);
    memberRows->setContentsMargins(0, 0, 0, 0);
    memberRows->addWidget(new QLabel(u"会员名称："_s, memberPage), 0, 0);
    memberRows->addWidget(AdvEdit_Hymc, 0, 1);
    memberRows->addWidget(findMember, 0, 2);
    memberRows->addWidget(new QLabel(u"会员卡号："_s, memberPage), 0, 3, Qt::AlignRight);
    memberRows->addWidget(AdvEdit_Hykh, 0, 4);
    memberRows->addWidget(new QLabel(u"会员类型："_s, memberPage), 1, 0);
    memberRows->addWidget(AdvEdit_Hylx, 1, 1);
    memberRows->addWidget(new QLabel(u"卡内余额："_s, memberPage), 1, 2, Qt::AlignRight);
    memberRows->addWidget(AdvEdit_Knje, 1, 3);
    memberRows->addWidget(new QLabel(u"联系电话："_s, memberPage), 1, 4, Qt::AlignRight);
    memberRows->addWidget(AdvEdit_Hylxdh, 1, 5);
    Notebook1->addWidget(memberPage);

    Panel_Detail = new QWidget(this);
    Panel_Detail->setObjectName(u"Panel_Detail"_s);
    AdvEdit_khlx = edit(Panel_Detail, u"AdvEdit_khlx"_s, true);
    AdvEdit_khbz = edit(Panel_Detail, u"AdvEdit_khbz"_s, true);
    AdvEdit_kh_ywy = edit(Panel_Detail, u"AdvEdit_kh_ywy"_s, true);
    auto *hideDetail = new QPushButton(u"隐藏详细信息"_s, Panel_Detail);
    connect(hideDetail, &QPushButton::clicked, Panel_Detail, &QWidget::hide);
    auto *detailRow = new QHBoxLayout(Panel_Detail);
    detailRow->setContentsMargins(0, 0, 0, 0);
    detailRow->addWidget(new QLabel(u"客户类型："_s, Panel_Detail));
    detailRow->addWidget(AdvEdit_khlx);
    detailRow->addWidget(new QLabel(u"备注："_s, Panel_Detail));
    detailRow->addWidget(AdvEdit_khbz, 1);
    detailRow->addWidget(new QLabel(u"业务员："_s, Panel_Detail));
    detailRow->addWidget(AdvEdit_kh_ywy);
    detailRow->addWidget(hideDetail);
    Panel_Detail->hide();

    // --- bill bar
    DateTimePicker_djrq = new QDateEdit(this);
    DateTimePicker_djrq->setObjectName(u"DateTimePicker_djrq"_s);
    DateTimePicker_djrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_djrq->setCalendarPopup(true);
    AdvComboBox_ck = new QComboBox(this);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    // Hidden, but still in use: its text goes into the header, the parts picker and the printout,
    // so it has to hold a valid choice even though the clerk doesn't see it.
    AdvComboBox_ck->hide();
    connect(AdvComboBox_ck, &QComboBox::activated, this,
            [this] { sysSetup().writeString(sectionName(), u"AdvComboBox_ck"_s, AdvComboBox_ck->currentText()); });
    AdvComboBox_jbr = new QComboBox(this);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    // activated comes from the user's choice and not from setCurrentIndex. A handler set by a
    // customer, a loaded bill or the start-up defaults therefore does not overwrite the remembered
    // one.
    connect(AdvComboBox_jbr, &QComboBox::activated, this,
            [this] { sysSetup().writeString(sectionName(), u"AdvComboBox_jbr"_s, AdvComboBox_jbr->currentText()); });
    auto *addHandler = new QToolButton(this);
    addHandler->setObjectName(u"SpeedButton_jbr"_s);
    addHandler->setText(u"+"_s);
    connect(addHandler, &QToolButton::clicked, this, [this] { AddHandler(); });
    AdvComboBox_fkfs = new QComboBox(this);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    connect(AdvComboBox_fkfs, &QComboBox::activated, this, [this] { paymentMethodChosen(); });
    auto *addMethod = new QToolButton(this);
    addMethod->setObjectName(u"SpeedButton_fkfs"_s);
    addMethod->setText(u"+"_s);
    connect(addMethod, &QToolButton::clicked, this, [this] { AddPaymentMethod(); });
    CheckBox_hkrq = new QCheckBox(u"还款日期"_s, this);
    CheckBox_hkrq->setObjectName(u"CheckBox_hkrq"_s);
    DateTimePicker_hkrq = new QDateEdit(this);
    DateTimePicker_hkrq->setObjectName(u"DateTimePicker_hkrq"_s);
    DateTimePicker_hkrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_hkrq->setEnabled(false);
    connect(CheckBox_hkrq, &QCheckBox::toggled, DateTimePicker_hkrq, &QWidget::setEnabled);
    auto *billBar = new QHBoxLayout;
    billBar->addWidget(new QLabel(u"单据日期："_s, this));
    billBar->addWidget(DateTimePicker_djrq);
    billBar->addWidget(AdvComboBox_ck);
    billBar->addWidget(new QLabel(u"经办人："_s, this));
    billBar->addWidget(AdvComboBox_jbr);
    billBar->addWidget(addHandler);
    billBar->addWidget(new QLabel(u"付款方式："_s, this));
    billBar->addWidget(AdvComboBox_fkfs);
    billBar->addWidget(addMethod);
    billBar->addWidget(CheckBox_hkrq);
    billBar->addWidget(DateTimePicker_hkrq);
    billBar->addStretch();

    // --- line toolbar
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_Add", u"添加配件", Qt::Key_F8, [this] { AddLines(); }},
                                    {u"Button_Edit", u"修改配件", Qt::Key_F9, [this] { EditLine(); }},
                                    {u"Button_Delete", u"删除配件", Qt::Key_F10, [this] { DeleteLine(); }},
                                    {u"Button_Print", u"打印单据", {}, [this] { PrintBill(); }},
                                    {u"Button_Other", u"其它操作", {}, [] {}},
                                });
    // The indexes follow the order of the entries in the list above. A button inserted there
    // shifts the ones used here and the one taken as the menu button.
    tools.buttons[0]->setToolTip(u"快捷键F8"_s);
    tools.buttons[1]->setToolTip(u"快捷键F9"_s);
    tools.buttons[2]->setToolTip(u"快捷键F10"_s);
    // Its entry in the list has an empty action because the menu it opens doesn't exist yet. The
    // click is connected further down, once PopupMenu2 is built, and opens the menu at the
    // button's lower left corner.
    QPushButton *other = tools.buttons[4];
    AdvEdit_tm = edit(this, u"AdvEdit_tm"_s);
    AdvEdit_tm->setToolTip(u"可以快速输入查询条件"_s);
    AdvEdit_tm->setMinimumWidth(160);
    connect(AdvEdit_tm, &QLineEdit::returnPressed, this, [this] { QuickSearch(); });
    auto *readCard = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // Limits the key to the time when the focus is inside this screen. With a window-wide context,
    // two open screens that use the same key would make it ambiguous and neither would react.
    readCard->setContext(Qt::WidgetWithChildrenShortcut);
    connect(readCard, &QShortcut::activated, this, [this] { ReadCard(); });
    auto *focusSearch = new QShortcut(QKeySequence(Qt::Key_F2), this);
    focusSearch->setContext(Qt::WidgetWithChildrenShortcut);
    connect(focusSearch, &QShortcut::activated, this, [this] { AdvEdit_tm->setFocus(); });
    AdvEdit_dzl = edit(this, u"AdvEdit_dzl"_s);
    AdvEdit_dzl->setMaximumWidth(60);
    connect(AdvEdit_dzl, &QLineEdit::returnPressed, this, [this] { BillRateEntered(); });
    auto *rateLabel = new QLabel(u"本单折扣(F3)："_s, this);
    rateLabel->setObjectName(u"Label_dzl"_s);
    // The label and the field are hidden, yet the field is still written: SelectKH and SelectHy
    // put the party's rate into it, and BillRateEntered reads it.
    rateLabel->hide();
    AdvEdit_dzl->hide();
    Button_Temp = new QPushButton(u"销售临时配件"_s, this);
    Button_Temp->setObjectName(u"Button_Temp"_s);
    connect(Button_Temp, &QPushButton::clicked, this, [this] { TemporaryPart(); });
    auto *lineBar = new QHBoxLayout;
    lineBar->addLayout(tools.layout, 0);
    lineBar->addWidget(new QLabel(u"编号、名称、条码、简码(F2)："_s, this));
    lineBar->addWidget(AdvEdit_tm);
    lineBar->addWidget(rateLabel);
    lineBar->addWidget(AdvEdit_dzl);
    lineBar->addWidget(Button_Temp);
    lineBar->addStretch();

    // --- the line grid and the quick-search list
    CDS_XS = new ClientDataSet(this);
    CDS_XS->setObjectName(u"CDS_XS"_s);
    // The fields have to exist before the grid is built on the dataset and before appendLine,
    // which addresses them by name.
    CDS_XS->createDataSet(sales::saleLineFields());
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100);
    code.footer = grids::FooterKind::Count;
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, CDS_XS,
        {kit::textColumn(u"W_Name"_s, u"出货仓库"_s, 80), code, kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
         kit::textColumn(u"Cx"_s, u"配件类型"_s, 80), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40),
         kit::textColumn(u"P_Type"_s, u"规格"_s, 80), kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70),
         kit::hidden(kit::textColumn(u"Useful_Life"_s, u"有效期"_s, 80)),
         kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80)), number(u"dj"_s, u"单价"_s, 70, u"0.00"_s),
         number(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s), number(u"sl"_s, u"数量"_s, 60, {}, grids::FooterKind::Sum),
         number(u"zje"_s, u"总金额"_s, 80, u"0.00"_s, grids::FooterKind::Sum),
         kit::textColumn(u"bz"_s, u"备注"_s, 140)},
        1);
    // Fields not named in the first function stay read-only, among them the part code, the name
    // and the line total. The total has to stay so, because lineEdited derives it from price,
    // quantity and rate.
    DBGridEh1->setItemDelegate(new SaleLineDelegate(
        DBGridEh1,
        [](const QString &field) {
            const bool priced = core::hasRight(saleRights, 2);
            if (field == u"dj"_s || field == u"dzl"_s) {
                return priced;
            }
            return field == u"sl"_s || field == u"bz"_s || field == u"W_Name"_s;
        },
        [this](int row, const QString &field, const QString &typed) { lineEdited(row, field, typed); }));
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { EditLine(); });

    Panel4 = new QWidget(this);
    Panel4->setObjectName(u"Panel4"_s);
    CDS_Sp = new ClientDataSet(this);
    CDS_Sp->setObjectName(u"CDS_Sp"_s);
    DBGridEh2 = kit::grid(
        Panel4, u"DBGridEh2"_s, CDS_Sp,
        {kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
         kit::textColumn(u"P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::textColumn(u"cx"_s, u"配件类型"_s, 80),
         kit::textColumn(u"P_tm"_s, u"条码"_s, 100), number(u"P_TradePrice1"_s, u"批发价格1"_s, 70, u"0.00"_s),
         number(u"P_TradePrice2"_s, u"批发价格2"_s, 70, u"0.00"_s),
         number(u"P_TradePrice3"_s, u"批发价格3"_s, 70, u"0.00"_s),
         number(u"P_RetailPrice"_s, u"零售价"_s, 70, u"0.00"_s), kit::textColumn(u"hjwz"_s, u"货架位置"_s, 70),
         kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80))});
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this] { TakeSearchRow(); });
    DBGridEh2->installEventFilter(this);
    auto *take = new QPushButton(u"选中"_s, Panel4);
    connect(take, &QPushButton::clicked, this, [this] { TakeSearchRow(); });
    auto *cancel = new QPushButton(u"取消"_s, Panel4);
    connect(cancel, &QPushButton::clicked, Panel4, &QWidget::hide);
    auto *searchMenu = new QMenu(Panel4);
    searchMenu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this, searchMenu](const QPoint &at) { searchMenu->popup(DBGridEh2->viewport()->mapToGlobal(at)); });
    auto *searchLayout = new QVBoxLayout(Panel4);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(DBGridEh2, 1);
    auto *searchButtons = new QHBoxLayout;
    searchButtons->addStretch();
    searchButtons->addWidget(take);
    searchButtons->addWidget(cancel);
    searchLayout->addLayout(searchButtons);
    Panel4->hide();

    // --- amounts
    AdvEdit_ysje = edit(this, u"AdvEdit_ysje"_s, true);
    AdvEdit_ssje = edit(this, u"AdvEdit_ssje"_s);
    // editingFinished comes with Enter and also when the field loses the focus, so paidTyped runs
    // even when the clerk merely passes through the field and has to cope with an unchanged
    // amount.
    connect(AdvEdit_ssje, &QLineEdit::editingFinished, this, [this] { paidTyped(); });
    connect(AdvEdit_ssje, &QLineEdit::returnPressed, this, [this] { AdvEdit_yhje->setFocus(); });
    AdvEdit_yhje = edit(this, u"AdvEdit_yhje"_s);
    connect(AdvEdit_yhje, &QLineEdit::editingFinished, this, [this] { discountTyped(); });
    connect(AdvEdit_yhje, &QLineEdit::returnPressed, this, [this] { AdvComboBox_jbr->setFocus(); });
    AdvEdit_qkje = edit(this, u"AdvEdit_qkje"_s, true);
    CheckBox_yfk = new QCheckBox(u"扣除预付款："_s, this);
    CheckBox_yfk->setObjectName(u"CheckBox_yfk"_s);
    // Connected to clicked and not toggled, since prepareDeduction clears the tick in code and
    // must not set off deductionClicked, which would recompute and move the focus.
    connect(CheckBox_yfk, &QCheckBox::clicked, this, [this] { deductionClicked(); });
    AdvEdit_yfk = edit(this, u"AdvEdit_yfk"_s, true);
    AdvEdit_fp = edit(this, u"AdvEdit_fp"_s);
    auto *amountBar = new QHBoxLayout;
    for (const auto &[caption, field] : {std::pair{u"应收金额："_s, AdvEdit_ysje},
                                         {u"实收金额："_s, AdvEdit_ssje},
                                         {u"优惠金额："_s, AdvEdit_yhje},
                                         {u"欠款金额："_s, AdvEdit_qkje}}) {
        amountBar->addWidget(new QLabel(caption, this));
        field->setMaximumWidth(110);
        amountBar->addWidget(field);
    }
    AdvEdit_yfk->setMaximumWidth(110);
    amountBar->addWidget(CheckBox_yfk);
    amountBar->addWidget(AdvEdit_yfk);
    amountBar->addWidget(new QLabel(u"发票号："_s, this));
    amountBar->addWidget(AdvEdit_fp);
    amountBar->addStretch();

    // --- courier bar
    RzGroupBox7 = new QGroupBox(this);
    RzGroupBox7->setObjectName(u"RzGroupBox7"_s);
    AdvComboBox_Kdmc = new QComboBox(RzGroupBox7);
    AdvComboBox_Kdmc->setObjectName(u"AdvComboBox_Kdmc"_s);
    connect(AdvComboBox_Kdmc, &QComboBox::activated, this, [this] { courierChosen(); });
    auto *addCourier = new QToolButton(RzGroupBox7);
    addCourier->setObjectName(u"SpeedButton_Kdmc"_s);
    addCourier->setText(u"+"_s);
    connect(addCourier, &QToolButton::clicked, this, [this] { AddCourier(); });
    AdvEdit_Kdlxr = edit(RzGroupBox7, u"AdvEdit_Kdlxr"_s, true);
    AdvEdit_Kdlxdh = edit(RzGroupBox7, u"AdvEdit_Kdlxdh"_s, true);
    AdvEdit_Kdje = edit(RzGroupBox7, u"AdvEdit_Kdje"_s);
    AdvEdit_Kddh = edit(RzGroupBox7, u"AdvEdit_Kddh"_s);
    AdvEdit_Kddh->setMaxLength(20);
    auto *courierLayout = new QVBoxLayout(RzGroupBox7);
    courierLayout->setContentsMargins(6, 4, 6, 4);
    courierLayout->addWidget(
        new QLabel(u"快递费用会算到本单的成本中；保存后也可以在销售查询中右击鼠标修改快递信息。"_s, RzGroupBox7));
    auto *courierRow = new QHBoxLayout;
    courierRow->addWidget(new QLabel(u"快递名称："_s, RzGroupBox7));
    courierRow->addWidget(AdvComboBox_Kdmc);
    courierRow->addWidget(addCourier);
    courierRow->addWidget(new QLabel(u"联系人："_s, RzGroupBox7));
    courierRow->addWidget(AdvEdit_Kdlxr);
    courierRow->addWidget(new QLabel(u"联系电话："_s, RzGroupBox7));
    courierRow->addWidget(AdvEdit_Kdlxdh);
    courierRow->addWidget(new QLabel(u"快递费用："_s, RzGroupBox7));
    courierRow->addWidget(AdvEdit_Kdje);
    courierRow->addWidget(new QLabel(u"快递单号："_s, RzGroupBox7));
    courierRow->addWidget(AdvEdit_Kddh);
    courierLayout->addLayout(courierRow);

    // --- bottom bar
    AdvEdit_bz = edit(this, u"AdvEdit_bz"_s);
    connect(AdvEdit_bz, &QLineEdit::returnPressed, this, [this] { Button1->setFocus(); });
    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    connect(CheckBox2, &QCheckBox::clicked, this,
            [this](bool on) { sysSetup().writeString(sectionName(), u"CheckBox2"_s, on ? u"1"_s : u"0"_s); });
    // Tag decides what leaving means: with 0 the window that hosts the screen closes, otherwise
    // just the screen itself. Button1Click uses the same test after a save.
    const kit::ToolRow saveRow =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", {}, [this] { Tag == 0 ? window()->close() : close(); }},
                                    {u"Button_Excel", u"导入Excel", {}, [this] { ImportExcel(); }},
                                });
    // Positions again follow the order of the list above.
    Button1 = saveRow.buttons[0];
    Button2 = saveRow.buttons[1];
    Button_Excel = saveRow.buttons[2];
    Button_Excel->setToolTip(u"导入编辑好的Excel文件"_s);
    auto *bottomBar = new QHBoxLayout;
    bottomBar->addWidget(new QLabel(u"备注："_s, this));
    bottomBar->addWidget(AdvEdit_bz, 1);
    bottomBar->addWidget(CheckBox2);
    bottomBar->addLayout(saveRow.layout, 0);

    // --- the grid menu, also behind "其它操作"
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu2->addAction(u"添加配件"_s, this, [this] { AddLines(); });
    PopupMenu2->addAction(u"修改配件"_s, this, [this] { EditLine(); });
    PopupMenu2->addAction(u"删除配件"_s, this, [this] { DeleteLine(); });
    N_bdzk = PopupMenu2->addAction(u"本单折扣"_s, this, [this] { BillDiscount(); });
    PopupMenu2->addAction(u"打印单据"_s, this, [this] { PrintBill(); });
    QAction *settings =
        PopupMenu2->addAction(u"单据设置"_s, this, [this] { Panel_Detail->setVisible(!Panel_Detail->isVisible()); });
    settings->setVisible(false);
    PopupMenu2->addAction(u"导出Excel"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    // The flag is the action's new check state, given by a user's click. setChecked does not
    // trigger it, which is why loadCombosAndDefaults sets the panel's visibility and the check
    // mark separately.
    N_kdxx = PopupMenu2->addAction(u"本单快递信息"_s, this, [this](bool on) {
        RzGroupBox7->setVisible(on);
        sysSetup().writeString(sectionName(), u"RzGroupBox7"_s, on ? u"1"_s : u"0"_s);
    });
    N_kdxx->setCheckable(true);
    PopupMenu2->addAction(u"打开临时保存单"_s, this, [this] { OpenTemporaryBill(); });
    PopupMenu2->addAction(u"打开销售订单"_s, this, [this] { OpenSalesOrder(); });
    PopupMenu2->addAction(u"保    存"_s, this, [this] { Button1Click(); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    connect(other, &QPushButton::clicked, this,
            [this, other] { PopupMenu2->popup(other->mapToGlobal(QPoint(0, other->height()))); });

    auto *partyBar = new QHBoxLayout;
    partyBar->addWidget(SpeedButton_Kh);
    partyBar->addWidget(SpeedButton_Hy);
    partyBar->addWidget(Notebook1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(partyBar);
    layout->addWidget(Panel_Detail);
    layout->addLayout(billBar);
    layout->addLayout(lineBar);
    layout->addWidget(Panel4, 1);
    layout->addWidget(DBGridEh1, 3);
    layout->addLayout(amountBar);
    layout->addWidget(RzGroupBox7);
    layout->addLayout(bottomBar);

    // Has to come after all the widgets, the dataset and the menu actions, because it fills
    // combos, selects an empty customer and sets N_bdzk and N_kdxx. The stored grid layouts go on
    // last, over the general grid setup.
    loadCombosAndDefaults();
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);
}

// Fills the combos first and then restores the remembered choices by text. A remembered name that
// is no longer in its list gives index -1, an empty choice; for the warehouse alone the first
// entry is taken in its place.
void TF_S_XS::loadCombosAndDefaults()
{
    const core::IniFile ini = sysSetup();
    CheckBox2->setChecked(ini.readBool(sectionName(), u"CheckBox2"_s, true));
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    U_Public::Load_Settlement(AdvComboBox_fkfs, Settlement_qk, 1);
    U_Public::Load_Kdxx(AdvComboBox_Kdmc);
    // Comes before the handler is restored, because SelectKH may set the handler to the customer's
    // salesperson; the lines below then put the start-up choice in place.
    SelectKH({});
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(ini.readString(sectionName(), u"AdvComboBox_ck"_s)));
    if (AdvComboBox_ck->currentIndex() < 0 && AdvComboBox_ck->count() > 0) {
        AdvComboBox_ck->setCurrentIndex(0);
    }
    // A handler bound to the logged-in session wins over the one remembered in the settings;
    // NextSheet goes back to it as well.
    const QString handler =
        U_Public::Ht_Myyg.isEmpty() ? ini.readString(sectionName(), u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg;
    AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(handler));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(ini.readString(sectionName(), u"AdvComboBox_fkfs"_s)));
    // Setting the index in code does not run paymentMethodChosen, so the on-account flag has to be
    // taken over here. Without this the amounts would keep their initial flag until the clerk
    // picked a method.
    m_amounts.onAccount = U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText());
    const bool courier = ini.readBool(sectionName(), u"RzGroupBox7"_s, true);
    RzGroupBox7->setVisible(courier);
    N_kdxx->setChecked(courier);
    const QDate today = QDate::currentDate();
    DateTimePicker_djrq->setDate(today);
    // addMonths keeps within the shorter month: from 2024-01-31 the proposal is 2024-02-29.
    DateTimePicker_hkrq->setDate(today.addMonths(1));
    DateTimePicker_djrq->setEnabled(core::hasRight(saleRights, 23));
    N_bdzk->setEnabled(core::hasRight(saleRights, 2));
    showAmounts();
}

// --- counterparty

bool TF_S_XS::memberMode() const
{
    // The button is the mode; there is no second flag to keep in step. Much depends on it, from
    // prices and balances to the header and the print data, so a loader has to switch it before
    // calling those.
    return SpeedButton_Hy->isChecked();
}

void TF_S_XS::setMemberMode(bool member)
{
    // In an exclusive group the checked button ignores setChecked(false). When going back to
    // customers this line thus changes nothing, and the next one does the switch by checking the
    // other button.
    SpeedButton_Hy->setChecked(member);
    SpeedButton_Kh->setChecked(!member);
    Notebook1->setCurrentIndex(member ? 1 : 0);
    if (member) {
        Panel_Detail->hide();
        CheckBox_yfk->setText(u"储值卡付款："_s);
        // Runs after the buttons have changed, since deductibleBalance asks memberMode whether to
        // read the card or the customer. Changing the mode therefore also drops a deduction
        // already ticked for the other party.
        Set_HyCzk();
    } else {
        CheckBox_yfk->setText(u"扣除预付款："_s);
        Set_KhYfk();
    }
}

// Loads a customer into the header or, when none is found, empties every customer field and puts
// the rate back to 1. Callers pass KhID itself, and the parameter is a reference to it, so kh must
// not be read after KhID has been assigned or cleared below.
void TF_S_XS::SelectKH(const QString &kh)
{
    core::WaitCursor wait;
    ClientDataSet row;
    // An empty code is still sent to the server, unlike in SelectHy, so it is the query's result
    // and not the argument that decides which branch runs. A failed query is treated like an
    // unknown customer.
    const bool found = U_Public::Select_SQL(sales::customerSql(kh), row) && !row.IsEmpty();
    if (found) {
        row.First();
        KhID = text(row, u"C_ID");
        AdvEdit_khmc->setText(text(row, u"C_Name"));
        AdvEdit_lxr->setText(text(row, u"C_Linkman"));
        lxdz = text(row, u"C_Address");
        AdvEdit_lxdz->setText(lxdz);
        AdvEdit_khbz->setText(text(row, u"C_BZ"));
        AdvEdit_khlx->setText(text(row, u"NoteName"));
        AdvEdit_lxdh->setText(text(row, u"C_Tel"));
        AdvEdit_kh_ywy->setText(text(row, u"C_Personnel_Name"));
        khmrsj = int(row.FieldByName(u"mrsj").asInteger());
        const std::optional<Field> rate = row.FindField(u"xszk");
        // Keeps four decimals: 0.87654 becomes 8765.4, rounds to 8765 and gives 0.8765. A missing
        // or null rate means no discount, so 1.
        xszk = rate && !rate->isNull() ? std::round(rate->asFloat() * 10000) / 10000 : 1;
        C_Xyed = money(row, u"C_Xyed");
        // A customer with a salesperson takes over the handler choice; one without leaves it
        // alone. Loaders that bring their own handler therefore set it after this call.
        if (!AdvEdit_kh_ywy->text().isEmpty()) {
            AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(AdvEdit_kh_ywy->text()));
        }
        const Currency balance = money(row, u"C_Money");
        // A negative balance is money the customer has paid ahead. The sign moves into the caption
        // and the field shows the plain amount, so -50 appears as 50 under the prepayment label.
        // Set_KhYfk, CheckXyed and Load_PrintData compare that caption to get the sign back;
        // changing its wording here means changing it there.
        const bool prepaid = balance < Currency();
        Label_khqk->setText(prepaid ? u"客户预付："_s : u"客户欠款："_s);
        AdvEdit_khqk->setText((prepaid ? -balance : balance).toString(U_Public::htxsw));
    } else {
        KhID.clear();
        khmrsj = 0;
        for (QLineEdit *e :
             {AdvEdit_khmc, AdvEdit_lxr, AdvEdit_lxdz, AdvEdit_khbz, AdvEdit_khlx, AdvEdit_lxdh, AdvEdit_kh_ywy}) {
            e->clear();
        }
        lxdz.clear();
        xszk = 1;
        C_Xyed = Currency();
        Label_khqk->setText(u"客户欠款："_s);
        AdvEdit_khqk->setText(Currency().toString(U_Public::htxsw));
    }
    AdvEdit_dzl->setText(QString::number(xszk));
    // In member mode the deduction belongs to the card, and resetting it for a customer would drop
    // a card payment already ticked.
    if (!memberMode()) {
        Set_KhYfk();
    }
}

// Member counterpart of SelectKH. An empty card number skips the query and clears the fields,
// which NextSheet uses. The rate replaces the one in xszk, so the party selected last decides the
// rate offered for new lines.
void TF_S_XS::SelectHy(const QString &card)
{
    core::WaitCursor wait;
    ClientDataSet row;
    if (!card.isEmpty() && U_Public::Select_SQL(sales::memberSql(card), row) && !row.IsEmpty()) {
        row.First();
        AdvEdit_Hymc->setText(text(row, u"M_Name"));
        AdvEdit_Hykh->setText(text(row, u"M_ID"));
        AdvEdit_Hylx->setText(text(row, u"M_Type"));
        AdvEdit_Knje->setText(money(row, u"M_Money").toString(U_Public::htxsw));
        AdvEdit_Hylxdh->setText(text(row, u"M_Tel"));
        const std::optional<Field> rate = row.FindField(u"dzl");
        xszk = rate && !rate->isNull() ? std::round(rate->asFloat() * 10000) / 10000 : 1;
    } else {
        for (QLineEdit *e : {AdvEdit_Hymc, AdvEdit_Hykh, AdvEdit_Hylx, AdvEdit_Hylxdh}) {
            e->clear();
        }
        AdvEdit_Knje->setText(Currency().toString(U_Public::htxsw));
        xszk = 1;
    }
    AdvEdit_dzl->setText(QString::number(xszk));
    // Outside member mode the deduction is left alone. A loader that calls this first gets it set
    // up by the setMemberMode(true) that follows.
    if (memberMode()) {
        Set_HyCzk();
    }
}

// Starts the deduction over for a new party: unticked, zero, and with the balance read afresh from
// the screen. The controls and m_amounts have to change together, since header and Load_PrintData
// read the tick from the check box but the sum from m_amounts.
void TF_S_XS::prepareDeduction(bool enabled)
{
    CheckBox_yfk->setEnabled(enabled);
    AdvEdit_yfk->setEnabled(enabled);
    CheckBox_yfk->setChecked(false);
    m_amounts.deductionEnabled = enabled;
    m_amounts.deductionTicked = false;
    m_amounts.balance = deductibleBalance();
    m_amounts.deduction = Currency();
    // Hands the unchanged paid amount back to the amount rules so that they settle the bill again
    // now that the deduction is gone.
    sales::setPaid(m_amounts, m_amounts.paid);
    showAmounts();
}

void TF_S_XS::Set_KhYfk()
{
    // Only a prepayment can be deducted. The caption carries the sign of the balance, as the field
    // next to it shows the amount without one.
    prepareDeduction(Label_khqk->text() == u"客户预付："_s);
}

void TF_S_XS::Set_HyCzk()
{
    prepareDeduction(amountOf(AdvEdit_Knje) > Currency());
}

Currency TF_S_XS::deductibleBalance() const
{
    // For a customer this is the unsigned figure on the screen, which is a debt just as often as a
    // prepayment. It counts as deductible only together with deductionEnabled, which Set_KhYfk
    // ties to the caption.
    return memberMode() ? amountOf(AdvEdit_Knje) : amountOf(AdvEdit_khqk);
}

Currency TF_S_XS::amountOf(const QLineEdit *e) const
{
    // Text that is empty or not a number counts as zero, so a caller can't tell a blank field from
    // a real zero.
    return Currency::parse(e->text()).value_or(Currency());
}

// Opens the picker with default conditions for both the button and Enter; the typed name is not
// passed on. The inner block ends this wait cursor before SelectKH shows its own. Cancelling keeps
// the present customer.
void TF_S_XS::FindCustomer()
{
    std::optional<pickers::ChosenCustomer> chosen;
    {
        core::WaitCursor wait;
        chosen = pickers::selectCustomer(pickers::CustomerPick{});
    }
    if (chosen) {
        SelectKH(chosen->code);
    }
}

void TF_S_XS::FindMember()
{
    const std::optional<pickers::ChosenMember> chosen = pickers::selectMember();
    const QString card = chosen ? chosen->card : QString();
    // A member without a card number is ignored, because SelectHy takes an empty number as the
    // order to clear the member.
    if (!card.isEmpty()) {
        SelectHy(card);
    }
}

// The reader writes into the name field of the current mode. For a member that text is then used
// as the card number, and SelectHy replaces it with the name; for a customer the picker opens. A
// failed read changes nothing further.
void TF_S_XS::ReadCard()
{
    QLineEdit *target = memberMode() ? AdvEdit_Hymc : AdvEdit_khmc;
    if (!U_Public::Read_IC(target, core::IniFile(u"Sys_Setup.ini"_s).path())) {
        return;
    }
    if (memberMode()) {
        SelectHy(target->text().trimmed());
    } else {
        FindCustomer();
    }
}

bool TF_S_XS::mayLeave()
{
    // Tested from left to right, so the question appears only when lines are on the bill and no
    // save has just finished. m_leaving is set by Button1Click before it closes the dialog.
    return m_leaving || CDS_XS->IsEmpty() || core::dialogs().ask(u"有配件正在销售是否确认要退出?"_s, u"系统提示"_s);
}

// --- amounts

void TF_S_XS::showAmounts()
{
    // One direction only, from m_amounts to the fields. setText doesn't emit editingFinished, so
    // paidTyped and discountTyped are not called back from here.
    const int d = U_Public::htxsw;
    AdvEdit_ysje->setText(m_amounts.due.toString(d));
    AdvEdit_ssje->setText(m_amounts.paid.toString(d));
    AdvEdit_yhje->setText(m_amounts.discount.toString(d));
    AdvEdit_qkje->setText(m_amounts.debt.toString(d));
    AdvEdit_yfk->setText(m_amounts.deduction.toString(d));
}

void TF_S_XS::linesChanged()
{
    // The due amount comes from the lines and is never typed, so every change to a total ends
    // here, and the amount rules then bring the rest into line.
    sales::setDue(m_amounts, linesTotal(*CDS_XS));
    showAmounts();
    const bool empty = CDS_XS->IsEmpty();
    // A bill without lines is no longer the temporary bill or order it was opened from. Dropping
    // both ids keeps a new sale from being saved under them; loaders therefore set the ids once
    // their lines are in.
    if (empty) {
        Temp_id.clear();
        XSDD_ID.clear();
    }
    // The warehouse can be changed only while there are no lines.
    AdvComboBox_ck->setEnabled(empty);
}

void TF_S_XS::paidTyped()
{
    const std::optional<Currency> paid = Currency::parse(AdvEdit_ssje->text());
    // Leaving the field without a change must not count as a new entry, so an equal amount is
    // skipped. Text that isn't a number is dropped too, and showAmounts puts the last valid amount
    // back.
    if (paid && *paid != m_amounts.paid) {
        sales::setPaid(m_amounts, *paid);
    }
    showAmounts();
}

void TF_S_XS::discountTyped()
{
    const std::optional<Currency> discount = Currency::parse(AdvEdit_yhje->text());
    // A discount that can't be read leaves the sums as they were, and the redraw below replaces
    // the text with the stored discount.
    if (discount) {
        sales::setDiscount(m_amounts, *discount);
    }
    showAmounts();
}

void TF_S_XS::deductionClicked()
{
    // The balance is read before the tick is applied, since the amount rules work with the balance
    // held in m_amounts.
    m_amounts.balance = deductibleBalance();
    sales::setDeductionTicked(m_amounts, CheckBox_yfk->isChecked());
    showAmounts();
    if (AdvEdit_ssje->isEnabled()) {
        AdvEdit_ssje->setFocus();
    }
}

void TF_S_XS::paymentMethodChosen()
{
    // Remembering is kept apart from applying: loaders and preload call applyPaymentMethod alone,
    // so opening an old bill doesn't change the method proposed next time.
    sysSetup().writeString(sectionName(), u"AdvComboBox_fkfs"_s, AdvComboBox_fkfs->currentText());
    applyPaymentMethod();
}

void TF_S_XS::applyPaymentMethod()
{
    // The tick is copied from the check box first, because the rules for the payment method work
    // on m_amounts and don't see the control.
    m_amounts.deductionTicked = CheckBox_yfk->isChecked();
    sales::setPaymentMethod(m_amounts, U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText()),
                            linesTotal(*CDS_XS));
    showAmounts();
}

// --- lines

void TF_S_XS::appendLine(const pickers::PickedLine &l)
{
    // Stores the line exactly as given, total included; nothing is worked out from price and
    // quantity. Because linesChanged runs after each Post, the amounts are right after every line,
    // but a caller whose list may be empty still has to call linesChanged itself.
    CDS_XS->Append();
    CDS_XS->FieldByName(u"P_ID").setString(l.partId);
    CDS_XS->FieldByName(u"P_Name").setString(l.partName);
    CDS_XS->FieldByName(u"T_P_Unit").setString(l.unit);
    CDS_XS->FieldByName(u"T_P_Tm").setString(l.barcode);
    CDS_XS->FieldByName(u"dj").setFloat(l.price);
    CDS_XS->FieldByName(u"sl").setFloat(l.quantity);
    CDS_XS->FieldByName(u"zje").setFloat(l.total);
    CDS_XS->FieldByName(u"bz").setString(l.remark);
    CDS_XS->FieldByName(u"dzl").setFloat(l.rate);
    CDS_XS->FieldByName(u"P_Type").setString(l.size);
    CDS_XS->FieldByName(u"P_Brand").setString(l.brand);
    CDS_XS->FieldByName(u"P_Address").setString(l.origin);
    CDS_XS->FieldByName(u"Useful_Life").setString({});
    CDS_XS->FieldByName(u"Kc_SP").setInteger(l.notStocked);
    CDS_XS->FieldByName(u"Cx").setString(l.partClass);
    CDS_XS->FieldByName(u"W_Name").setString(l.warehouse);
    CDS_XS->FieldByName(u"Cb").setCurrency(l.cost);
    CDS_XS->Post();
    linesChanged();
}

std::optional<pickers::PickedLine> TF_S_XS::currentLine() const
{
    // Besides an empty bill, a record number below 1 means that no row is current. Callers treat
    // both as nothing to do.
    if (CDS_XS->IsEmpty() || CDS_XS->RecNo() < 1) {
        return std::nullopt;
    }
    return lineOfRow(*CDS_XS);
}

void TF_S_XS::AddLines()
{
    pickers::SalesPickerRequest request;
    // The picker gets the party's rate as default and a price level: the member level for a card,
    // otherwise the one stored with the customer. Without right 2 both price and rate are locked,
    // matching the cell editor in the grid.
    request.warehouse = AdvComboBox_ck->currentText();
    request.defaultRate = xszk;
    if (memberMode()) {
        request.priceLevel = int(pickers::PriceLevel::Member);
        request.counterpartyName = AdvEdit_Hymc->text();
        request.counterpartyId = AdvEdit_Hykh->text();
    } else {
        request.priceLevel = khmrsj;
        request.counterpartyName = AdvEdit_khmc->text();
        request.counterpartyId = KhID;
    }
    if (!request.counterpartyName.isEmpty()) {
        request.caption += u" 客户："_s + request.counterpartyName;
    }
    request.offerTemporaryPart = true;
    request.priceLocked = request.rateLocked = !core::hasRight(saleRights, 2);
    QList<pickers::PickedLine> picked;
    {
        core::WaitCursor wait;
        picked = pickers::selectSalesParts(request);
    }
    for (const pickers::PickedLine &l : picked) {
        // Lines that come back without a part code are skipped, as they would have nothing to
        // identify the part.
        if (!l.partId.isEmpty()) {
            appendLine(l);
        }
    }
}

void TF_S_XS::QuickSearch()
{
    const QString typed = AdvEdit_tm->text();
    if (typed.trimmed().isEmpty()) {
        return;
    }
    {
        core::WaitCursor wait;
        // A failed query leaves the typed text in place for another try; a search without a hit
        // clears it below.
        if (!U_Public::Select_SQL(sales::quickSearchSql(typed), *CDS_Sp)) {
            return;
        }
    }
    if (CDS_Sp->IsEmpty()) {
        core::dialogs().inform(QString::fromUtf16(sales::partNotFound));
        AdvEdit_tm->clear();
        AdvEdit_tm->setFocus();
        return;
    }
    CDS_Sp->First();
    // A single hit, as with a scanned barcode, goes straight to the line dialog. Two or more open
    // the list, where the clerk picks a row that ends in the same TakeSearchRow.
    if (CDS_Sp->RecordCount() == 1) {
        TakeSearchRow();
        return;
    }
    Panel4->show();
    DBGridEh2->setFocus();
}

void TF_S_XS::TakeSearchRow()
{
    if (CDS_Sp->IsEmpty()) {
        return;
    }
    const QString partId = text(*CDS_Sp, u"P_ID");
    const pickers::PartPrices prices = sales::partPricesOf(*CDS_Sp);
    const QString category = text(*CDS_Sp, u"P_Specifications");
    pickers::SalesLineRequest request = sales::lineRequestFor(*CDS_Sp);
    // The price last charged is looked up for customers alone; a member sale passes zero into the
    // price menu.
    const Currency lastCharged = memberMode() ? Currency() : U_Public::Get_khxsje(KhID, partId, lastPriceOfEitherKind);
    if (memberMode()) {
        const QString card = AdvEdit_Hykh->text();
        // A member's price and rate are asked for by card. The rate also depends on the part's
        // category, with the member's general rate xszk handed in.
        request.price = U_Public::GetHylxdj(card, prices.retail, prices.member);
        request.rate = U_Public::GetHyPjDzl(card, category, xszk);
        request.counterparty = pickers::SalesCounterparty::Member;
        request.counterpartyId = card;
        request.counterpartyName = AdvEdit_Hymc->text();
    } else {
        // The customer's level picks the price. The last-charged level takes the looked-up price,
        // any other goes through the list prices, and a level that has no list price starts the
        // dialog at zero.
        request.price = khmrsj == int(pickers::PriceLevel::LastCharged)
                            ? lastCharged
                            : pickers::listPrice(khmrsj, prices).value_or(Currency());
        request.rate = xszk;
        request.counterparty = pickers::SalesCounterparty::Customer;
        request.counterpartyId = KhID;
        request.counterpartyName = AdvEdit_khmc->text();
    }
    request.otherPrices = sales::priceMenu(prices, lastCharged);
    const bool priced = core::hasRight(saleRights, 2);
    request.priceEditable = request.rateEditable = request.totalEditable = priced;
    // The proposed warehouse comes from another section of the settings than this screen's own and
    // is not the hidden combo's choice.
    request.warehouse = core::IniFile(u"SysSetup.ini"_s).readString(u"F_Sl_Ck"_s, u"AdvComboBox_ck"_s);
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (entry) {
        core::WaitCursor wait;
        appendLine(sales::pickedLineOf(*CDS_Sp, request, *entry));
    }
    // Reached after cancelling as well, so the search field is ready for the next part and the
    // list is closed whether or not a line was added.
    AdvEdit_tm->clear();
    AdvEdit_tm->setFocus();
    Panel4->hide();
}

void TF_S_XS::TemporaryPart()
{
    const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(std::nullopt);
    if (!part) {
        return;
    }
    appendLine(sales::temporaryPartLine(*part));
}

void TF_S_XS::EditLine()
{
    const std::optional<pickers::PickedLine> line = currentLine();
    if (!line) {
        return;
    }
    // A temporary part has its own dialog, so it must branch off before the sales line request is
    // built. Cancelling either dialog leaves the line untouched.
    if (line->notStocked == 1) {
        const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(sales::asTemporaryPart(*line));
        if (!part) {
            return;
        }
        sales::storeTemporaryPart(*CDS_XS, *part, line->rate, u"Cb"_s);
        linesChanged();
        return;
    }
    pickers::SalesLineRequest request;
    request.partId = line->partId;
    request.partName = line->partName;
    request.brand = line->brand;
    request.partSize = line->size;
    request.price = *Currency::fromDouble(line->price);
    request.quantity = line->quantity;
    request.rate = line->rate;
    request.remark = line->remark;
    request.priceCaption = u"售价："_s;
    request.warehouse = line->warehouse;
    request.otherPrices = sales::otherPricesOf(line->partId);
    const bool priced = core::hasRight(saleRights, 2);
    request.priceEditable = request.rateEditable = request.totalEditable = priced;
    request.counterparty = memberMode() ? pickers::SalesCounterparty::Member : pickers::SalesCounterparty::Customer;
    request.counterpartyId = memberMode() ? AdvEdit_Hykh->text() : KhID;
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    core::WaitCursor wait;
    sales::storeLineEntry(*CDS_XS, *entry);
    linesChanged();
}

void TF_S_XS::DeleteLine()
{
    if (CDS_XS->IsEmpty()) {
        return;
    }
    if (core::dialogs().ask(u"是否要删除该配件信息?"_s, u"系统提示"_s)) {
        CDS_XS->Delete();
        // Removing the last line also cuts the link to a temporary bill or order and frees the
        // warehouse choice, both through linesChanged.
        linesChanged();
    }
}

void TF_S_XS::lineEdited(int row, const QString &field, const QString &typed)
{
    if (row < 0 || row >= CDS_XS->RecordCount()) {
        return;
    }
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The move matters because
    // the Edit calls below act on the current record.
    CDS_XS->setRecNo(row + 1);
    // Remark and warehouse don't touch a total, so this branch returns without linesChanged. The
    // text is cut to the size the field was defined with.
    if (field == u"bz"_s || field == u"W_Name"_s) {
        if (field == u"W_Name"_s && !U_Public::Ware_Name.contains(typed)) {
            return;
        }
        CDS_XS->Edit();
        CDS_XS->FieldByName(field).setString(typed.left(CDS_XS->FieldByName(field).def().size));
        CDS_XS->Post();
        return;
    }
    // Whatever is neither price nor rate is taken as quantity. That holds because the delegate
    // opens editors for these three fields and the two handled above; another editable field needs
    // its own case here.
    const sales::GridField which = field == u"dj"_s    ? sales::GridField::Price
                                   : field == u"dzl"_s ? sales::GridField::Rate
                                                       : sales::GridField::Quantity;
    const sales::GridValue value = sales::gridValue(which, typed);
    // A refused value is reported and the line keeps what it had, since Edit hasn't been called
    // yet.
    if (!value.refusal.isEmpty()) {
        core::dialogs().inform(value.refusal);
        return;
    }
    CDS_XS->Edit();
    CDS_XS->FieldByName(field).setFloat(value.value);
    // Computed after the new value is in the record, so the three factors read back include the
    // one just typed.
    CDS_XS->FieldByName(u"zje").setFloat(sales::lineTotal(CDS_XS->FieldByName(u"dj").asFloat(),
                                                          CDS_XS->FieldByName(u"sl").asFloat(),
                                                          CDS_XS->FieldByName(u"dzl").asFloat()));
    CDS_XS->Post();
    linesChanged();
}

void TF_S_XS::ChoosePrice()
{
    const std::optional<pickers::PickedLine> line = currentLine();
    if (!line || !core::hasRight(saleRights, 2)) {
        return;
    }
    QList<master_data::PriceOption> options;
    {
        core::WaitCursor wait;
        ClientDataSet prices;
        if (U_Public::Select_SQL(sales::partPricesSql(line->partId), prices) && !prices.IsEmpty()) {
            options = {{u"批发价格1"_s, money(prices, u"P_TradePrice1")},
                       {u"批发价格2"_s, money(prices, u"P_TradePrice2")},
                       {u"批发价格3"_s, money(prices, u"P_TradePrice3")},
                       {u"零售价格"_s, money(prices, u"P_RetailPrice")}};
        }
        // Added after the list prices and outside their check, so the choice offers the last price
        // even when the part's own prices can't be read.
        options << master_data::PriceOption{u"最近售价"_s,
                                            U_Public::Get_khxsje(KhID, line->partId, lastPriceOfEitherKind)};
    }
    const std::optional<Currency> price = master_data::choosePrice(options);
    if (!price) {
        return;
    }
    CDS_XS->Edit();
    // The stored price keeps four decimals, while the total is worked out from the price as
    // chosen.
    CDS_XS->FieldByName(u"dj").setFloat(price->rounded(4).toDouble());
    CDS_XS->FieldByName(u"zje").setFloat(sales::lineTotal(price->toDouble(), line->quantity, line->rate));
    CDS_XS->Post();
    linesChanged();
}

void TF_S_XS::BillDiscount()
{
    if (CDS_XS->IsEmpty() || !core::hasRight(saleRights, 2)) {
        return;
    }
    const std::optional<double> rate = pickers::askBillDiscount();
    if (!rate) {
        return;
    }
    core::WaitCursor wait;
    // The loop ends behind the last record. The position is kept here and restored afterwards so
    // that the clerk's selected line stays selected.
    const int current = CDS_XS->RecNo();
    for (CDS_XS->First(); !CDS_XS->Eof(); CDS_XS->Next()) {
        CDS_XS->Edit();
        // Replaces each line's own rate and doesn't multiply it: with lines at 1 and 0.9, entering
        // 0.8 leaves both at 0.8. The total has to be rewritten in the same edit or it would still
        // show the old rate.
        CDS_XS->FieldByName(u"dzl").setFloat(*rate);
        CDS_XS->FieldByName(u"zje").setFloat(
            sales::lineTotal(CDS_XS->FieldByName(u"dj").asFloat(), CDS_XS->FieldByName(u"sl").asFloat(), *rate));
        CDS_XS->Post();
    }
    CDS_XS->setRecNo(current);
    linesChanged();
}

void TF_S_XS::BillRateEntered()
{
    if (CDS_XS->IsEmpty()) {
        return;
    }
    const std::optional<double> rate = sales::billRate(AdvEdit_dzl->text());
    // The rate is judged before any line changes, so a refused entry leaves the whole bill as it
    // was.
    if (!rate) {
        core::dialogs().inform(QString::fromUtf16(sales::rateNotPositive));
        return;
    }
    // Writes back the rate actually used, so that the field agrees with the lines even if the text
    // was typed differently.
    AdvEdit_dzl->setText(QString::number(*rate));
    const int current = CDS_XS->RecNo();
    for (CDS_XS->First(); !CDS_XS->Eof(); CDS_XS->Next()) {
        CDS_XS->Edit();
        CDS_XS->FieldByName(u"dzl").setFloat(*rate);
        CDS_XS->FieldByName(u"zje").setFloat(
            sales::lineTotal(CDS_XS->FieldByName(u"dj").asFloat(), CDS_XS->FieldByName(u"sl").asFloat(), *rate));
        CDS_XS->Post();
    }
    CDS_XS->setRecNo(current);
    linesChanged();
    AdvEdit_dzl->selectAll();
}

void TF_S_XS::replaceLines(const QString &sql)
{
    ClientDataSet rows;
    // The old lines are dropped only after the query has succeeded; a failed load leaves the
    // bill's lines standing.
    if (!U_Public::Select_SQL(sql, rows)) {
        return;
    }
    CDS_XS->emptyDataSet();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        appendLine(lineOfRow(rows));
    }
    // Needed for a result without rows: appendLine hasn't run then, and the due amount would still
    // be that of the lines just removed.
    linesChanged();
}

void TF_S_XS::loadTemporaryBill(const sales::ChosenBill &bill)
{
    if (bill.counterpartyKind == int(bills::Counterparty::Member)) {
        // The card comes first because setMemberMode sets up the deduction from the balance that
        // SelectHy has put on the screen. The customer branch can switch last too, as
        // setMemberMode repeats Set_KhYfk.
        SelectHy(bill.counterpartyId);
        setMemberMode(true);
    } else {
        KhID = bill.counterpartyId;
        SelectKH(KhID);
        setMemberMode(false);
    }
    const QDateTime when = U_Public::ChangeDateTime(bill.dateTime);
    // A stored time that can't be read leaves the date already shown.
    if (when.isValid()) {
        DateTimePicker_djrq->setDate(when.date());
    }
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(bill.warehouse));
    // Has to follow the choice of the party, since SelectKH may have put the customer's
    // salesperson here; the bill's own handler then wins.
    AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(bill.handler));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(bill.paymentMethod));
    applyPaymentMethod();
    AdvEdit_bz->setText(bill.remark);
    replaceLines(sales::temporaryBillLinesSql(bill.id));
    // Set after the lines, because linesChanged clears the id whenever it finds the bill empty.
    // The id travels in the header when the bill is saved.
    Temp_id = bill.id;
}

void TF_S_XS::loadSalesOrder(const sales::ChosenBill &bill)
{
    // An order is loaded as a customer's, so member mode is left first; SelectKH then sets up the
    // prepayment instead of skipping it.
    setMemberMode(false);
    KhID = bill.counterpartyId;
    SelectKH(KhID);
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(bill.warehouse));
    // The order's deposit is entered as the paid amount before the payment method and the lines,
    // so the amount rules called by those steps already work with it.
    sales::setPaid(m_amounts, bill.deposit);
    AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(bill.handler));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(bill.paymentMethod));
    applyPaymentMethod();
    AdvEdit_bz->setText(bill.remark);
    replaceLines(sales::orderLinesSql(bill.id));
    XSDD_ID = bill.id;
}

void TF_S_XS::OpenTemporaryBill()
{
    if (!core::checkRight(saleRights, 10)) {
        return;
    }
    if (const std::optional<sales::ChosenBill> bill = sales::chooseTemporarySale()) {
        loadTemporaryBill(*bill);
    }
}

void TF_S_XS::OpenSalesOrder()
{
    if (!core::checkRight(saleRights, 27)) {
        return;
    }
    if (const std::optional<sales::ChosenBill> order = sales::chooseSalesOrder()) {
        loadSalesOrder(*order);
    }
}

void TF_S_XS::preload(const sales::SalePreload &p)
{
    // A card number makes it a member sale, otherwise the customer code is used. The steps keep
    // the order of loadTemporaryBill: party, then handler and payment method, then the lines, here
    // handed over in memory and not queried.
    if (!p.cardNumber.isEmpty()) {
        SelectHy(p.cardNumber);
        setMemberMode(true);
    } else {
        KhID = p.customerId;
        SelectKH(KhID);
    }
    if (p.billDate.isValid()) {
        DateTimePicker_djrq->setDate(p.billDate);
    }
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(p.warehouse));
    AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(p.handler));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(p.paymentMethod));
    applyPaymentMethod();
    AdvEdit_bz->setText(p.remark);
    CDS_XS->emptyDataSet();
    for (const pickers::PickedLine &l : p.lines) {
        appendLine(l);
    }
    linesChanged();
    // With no lines the ids stay cleared, in keeping with linesChanged, so an empty bill isn't
    // tied to a temporary bill or an order.
    if (!CDS_XS->IsEmpty()) {
        Temp_id = p.temporaryId;
        XSDD_ID = p.orderId;
    }
}

void TF_S_XS::ImportExcel()
{
    if (!CDS_XS->IsEmpty() && !core::dialogs().ask(u"有配件正在入库是否要导入Excel文件?"_s, u"系统提示"_s)) {
        return;
    }
    pickers::importLines(pickers::ImportBill::Sale, U_Public::Ware_Name, *CDS_XS);
    // The import writes into the dataset directly and not through appendLine, so the amounts are
    // brought up to date here. If nothing was imported, this merely computes the same total again.
    linesChanged();
}

// --- courier

void TF_S_XS::courierChosen()
{
    // The first entry and an empty choice both stand for no courier and reset contact and fee.
    // header applies the same limit when it decides whether to send a name.
    if (AdvComboBox_Kdmc->currentIndex() <= 0) {
        AdvEdit_Kdlxr->clear();
        AdvEdit_Kdlxdh->clear();
        AdvEdit_Kdje->setText(Currency().toString(2));
        return;
    }
    ClientDataSet courier;
    if (U_Public::Select_SQL(sales::courierSql(AdvComboBox_Kdmc->currentText(), U_Public::Chain_ID), courier) &&
        !courier.IsEmpty()) {
        AdvEdit_Kdlxr->setText(text(courier, u"Kdxx_Lxr"));
        AdvEdit_Kdlxdh->setText(text(courier, u"Kdxx_Lxdh"));
        AdvEdit_Kdje->setText(money(courier, u"Kdxx_Dj").toString(2));
    }
}

void TF_S_XS::AddCourier()
{
    TF_KdxxAdd dialog(this);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    const sales::NewCourier added = dialog.courier();
    AdvComboBox_Kdmc->addItem(added.name.trimmed());
    // Selecting in code doesn't run courierChosen, so contact, phone and fee are filled from the
    // dialog and need no query.
    AdvComboBox_Kdmc->setCurrentIndex(AdvComboBox_Kdmc->count() - 1);
    AdvEdit_Kdlxr->setText(added.contact);
    AdvEdit_Kdlxdh->setText(added.phone);
    AdvEdit_Kdje->setText(added.defaultFee.toString(2));
}

void TF_S_XS::AddHandler()
{
    const QString name = master_data::addStaff(false);
    if (!name.isEmpty()) {
        AdvComboBox_jbr->addItem(name);
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->count() - 1);
    }
}

void TF_S_XS::AddPaymentMethod()
{
    const std::optional<master_data::PaymentMethod> method = master_data::addPaymentMethod();
    if (!method) {
        return;
    }
    AdvComboBox_fkfs->addItem(method->name);
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->count() - 1);
    // The flag has to be in the table before paymentMethodChosen looks it up by name; otherwise
    // the new method's on-account setting would not reach the amounts.
    Settlement_qk.insert(method->name, method->onAccountSales);
    paymentMethodChosen();
}

// --- save

sales::SaleHeader TF_S_XS::header() const
{
    // A snapshot of the screen that both kinds of save turn into their own packet. It must be
    // taken before NextSheet, which clears most of what is read here.
    sales::SaleHeader h;
    h.memberMode = memberMode();
    h.counterpartyId = h.memberMode ? AdvEdit_Hykh->text() : KhID;
    h.counterpartyName = h.memberMode ? AdvEdit_Hymc->text() : AdvEdit_khmc->text();
    // The clerk's date is joined with the present time: a bill dated 2024-03-01 and saved at 14:05
    // gets 2024-03-01 14:05, so bills of one day keep their order.
    h.billTime = QDateTime(DateTimePicker_djrq->date(), QTime::currentTime());
    h.warehouse = AdvComboBox_ck->currentText();
    h.handler = AdvComboBox_jbr->currentText();
    h.paymentMethod = AdvComboBox_fkfs->currentText();
    h.remark = AdvEdit_bz->text();
    h.operatorName = U_Public::U_Name;
    h.branchId = U_Public::Chain_ID;
    h.operatorId = U_Public::Uses_ID;
    h.orderId = XSDD_ID;
    h.temporaryId = Temp_id;
    h.due = m_amounts.due;
    h.paid = m_amounts.paid;
    h.discount = m_amounts.discount;
    h.deduction = m_amounts.deduction;
    h.deductionTicked = CheckBox_yfk->isChecked();
    h.invoiceNo = AdvEdit_fp->text();
    h.courier = AdvComboBox_Kdmc->currentIndex() > 0 ? AdvComboBox_Kdmc->currentText() : QString();
    h.courierFee = amountOf(AdvEdit_Kdje);
    h.waybill = AdvEdit_Kddh->text();
    return h;
}

void TF_S_XS::Button1Click()
{
    const sales::SaleChecks checks{memberMode(),
                                   KhID,
                                   AdvEdit_Hykh->text(),
                                   AdvComboBox_jbr->currentText(),
                                   AdvComboBox_fkfs->currentText(),
                                   m_amounts.debt,
                                   CDS_XS->RecordCount()};
    // The first refusal stops the save with a message and puts the cursor where the clerk has to
    // act; nothing has been sent at that point.
    if (const std::optional<sales::SaleRefusal> refusal = sales::saleRefusal(checks)) {
        core::dialogs().inform(refusal->message);
        // Indexed by the refusal's focus value, so the order of these fields must match the order
        // of that enumeration.
        QWidget *focus[] = {AdvEdit_khmc, AdvEdit_Hymc, AdvComboBox_jbr, AdvComboBox_fkfs, AdvEdit_ssje, AdvEdit_tm};
        focus[int(refusal->focus)]->setFocus();
        return;
    }
    pickers::SaveModeRequest request;
    request.amounts = {{u"应收金额："_s, m_amounts.due.toDouble()},
                       {u"实收金额："_s, m_amounts.paid.toDouble()},
                       {u"优惠金额："_s, m_amounts.discount.toDouble()},
                       {u"欠款金额："_s, m_amounts.debt.toDouble()},
                       {memberMode() ? u"储值卡付款："_s : u"预付金额扣除："_s, m_amounts.deduction.toDouble()}};
    // Without right 9 the operator doesn't get the choice and the bill can be saved as temporary
    // only.
    if (!core::hasRight(saleRights, 9)) {
        request.forced = pickers::SaveMode::Temporary;
    }
    const std::optional<pickers::SaveMode> mode = pickers::chooseSaveMode(request);
    if (!mode) {
        return;
    }
    sysSetup().writeString(sectionName(), u"KH"_s, KhID);
    const bool ok = *mode == pickers::SaveMode::Temporary ? SaveTempXS() : SaveXS();
    // With Tag 0 the screen serves for one bill: m_leaving silences the question in mayLeave, and
    // the surrounding dialog is accepted to tell its caller of the save. With any other Tag the
    // screen stays open on the blank sheet that NextSheet has prepared.
    if (ok && Tag == 0) {
        saved = true;
        m_leaving = true;
        if (QWidget *dialog = window(); dialog != this) {
            if (auto *d = qobject_cast<QDialog *>(dialog)) {
                d->accept();
            }
        }
    }
}

bool TF_S_XS::SaveTempXS()
{
    core::WaitCursor wait;
    // A temporary bill skips the password, credit and stock checks as well as printing and the
    // message to the customer; those belong to SaveXS. When the server refuses, the sheet stays as
    // it is.
    const DataPacket lines = CDS_XS->packet();
    const DataPacket head = sales::temporaryHeaderPacket(header());
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_Temp_Dj(U_Public::Client_Database, U_Public::Result_Str, lines, head);
        })) {
        return false;
    }
    NextSheet();
    return true;
}

bool TF_S_XS::CheckXyed()
{
    // Compares the credit limit with what the customer owes already and the debt this bill adds.
    // The caption tells whether the unsigned balance is a debt. Depending on the verdict the sale
    // goes on, the clerk decides, or it is refused.
    const sales::CreditCheck check{C_Xyed, Label_khqk->text() == u"客户欠款："_s, amountOf(AdvEdit_khqk),
                                   m_amounts.debt, U_Public::Setup_Xyed};
    switch (sales::creditVerdict(check)) {
    case sales::CreditVerdict::Pass:
        return true;
    case sales::CreditVerdict::Ask:
        return core::dialogs().ask(sales::creditQuestion(C_Xyed), u"系统提示"_s);
    case sales::CreditVerdict::Refuse:
        core::dialogs().inform(sales::creditRefusal(C_Xyed));
        return false;
    }
    // Reached only by a value outside the three verdicts; such a bill is not let through.
    return false;
}

bool TF_S_XS::SaveXS()
{
    // A member confirms with the card's password, a customer passes the credit check. Both come
    // before any server call about the lines, so a refusal here has no effect on the bill.
    if (memberMode()) {
        if (!U_Public::CheckMemberPass(AdvEdit_Hykh->text())) {
            return false;
        }
    } else if (!CheckXyed()) {
        return false;
    }
    // Taken once and used for both calls, so that the stock check and the save see the same lines.
    const DataPacket lines = CDS_XS->packet();
    {
        core::WaitCursor wait;
        VariantValue shortages;
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Select_Fkcxs(U_Public::Client_Database, U_Public::Result_Str, lines, shortages);
            })) {
            return false;
        }
        // The server answers with rows only when it has something to report; another kind of value
        // counts as no shortage. Rows that lead to a message end the save with the bill unchanged.
        if (const DataPacket *rows = std::get_if<DataPacket>(&shortages)) {
            if (const QString message = sales::shortStockMessage(sales::shortStockRows(*rows)); !message.isEmpty()) {
                core::dialogs().inform(message);
                return false;
            }
        }
    }
    // Filled in by the server during the save and then used to print the bill as stored.
    QString number;
    {
        core::WaitCursor wait;
        const DataPacket head = sales::settledHeaderPacket(header());
        if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
                return server.Save_PfXs(U_Public::Client_Database, U_Public::Result_Str, number, lines, head);
            })) {
            return false;
        }
    }
    if (CheckBox2->isChecked()) {
        U_Print::Print_Xsck_Cx(number, false);
    }
    // Printing and the message come after the bill is accepted, and the message before NextSheet,
    // because it is put together from the party fields and amounts that NextSheet clears.
    Send_KhSms();
    NextSheet();
    return true;
}

void TF_S_XS::Send_KhSms()
{
    // The message goes to the bill's own counterparty: the member after a member sale.
    U_Record::Thyxx_SMS sms;
    const bool member = memberMode();
    // The card number is set for a member alone. The party's name goes into both name fields, so
    // it is there whichever of them is read.
    sms.hykh = member ? AdvEdit_Hykh->text() : QString();
    sms.hymc = sms.khmc = member ? AdvEdit_Hymc->text() : AdvEdit_khmc->text();
    sms.lxdh = member ? AdvEdit_Hylxdh->text() : AdvEdit_lxdh->text();
    sms.ysje = m_amounts.due;
    sms.ssje = m_amounts.paid;
    sms.yhje = m_amounts.discount;
    sms.qkje = m_amounts.debt;
    sms.Sms_lx = u"客户消费"_s;
    sms.Send_zt = true;
    messaging::sendCustomerConsumptionSms(sms);
}

void TF_S_XS::Load_PrintData(U_Record::TPrintck &print)
{
    // The deduction counts on paper only while the box is ticked.
    const Currency deduction = CheckBox_yfk->isChecked() ? m_amounts.deduction : Currency();
    if (memberMode()) {
        print.khid = AdvEdit_Hykh->text();
        print.khmc = AdvEdit_Hymc->text();
        print.lxdh = AdvEdit_Hylxdh->text();
        // Shows what the card holds after this bill: with 200 on the card and 50 deducted, 150 is
        // printed. The screen itself still shows the balance before the sale.
        print.knje = amountOf(AdvEdit_Knje) - deduction;
    } else {
        print.khid = KhID;
        print.khmc = AdvEdit_khmc->text();
        print.lxr = AdvEdit_lxr->text();
        print.lxdh = AdvEdit_lxdh->text();
        print.lxdz = AdvEdit_lxdz->text();
        // The balance field has no sign, so the caption's meaning is passed along with this bill's
        // debt and deduction.
        print.khqk = sales::printedBalance(amountOf(AdvEdit_khqk), Label_khqk->text() == u"客户欠款："_s,
                                           m_amounts.debt, deduction);
    }
    print.yfk = deduction;
    print.djrq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    print.ckmc = AdvComboBox_ck->currentText();
    print.jbr = AdvComboBox_jbr->currentText();
    print.fkfs = AdvComboBox_fkfs->currentText();
    print.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    print.bz = AdvEdit_bz->text();
    print.czy = U_Public::U_Name;
    print.yfje = m_amounts.due;
    print.sfje = m_amounts.paid;
    print.yhje = m_amounts.discount;
    print.qkje = m_amounts.debt;
    print.fph = AdvEdit_fp->text();
    print.kdmc = AdvComboBox_Kdmc->currentText();
    print.kddh = AdvEdit_Kddh->text();
    print.kdlxr = AdvEdit_Kdlxr->text();
    print.kdlxdh = AdvEdit_Kdlxdh->text();
    print.kdje = amountOf(AdvEdit_Kdje);
}

void TF_S_XS::PrintBill()
{
    if (CDS_XS->IsEmpty()) {
        return;
    }
    U_Record::TPrintck print;
    // Prints from the screen and the lines in memory, without saving. SaveXS in contrast prints by
    // the number the server gave the bill.
    Load_PrintData(print);
    U_Print::Print_Xsck(print, *CDS_XS, true);
}

void TF_S_XS::NextSheet()
{
    CDS_XS->emptyDataSet();
    // Also drops a sort order set on the lines, so the next bill shows its lines in the order they
    // are entered.
    CDS_XS->clearIndex();
    const QDate today = QDate::currentDate();
    DateTimePicker_djrq->setDate(today);
    DateTimePicker_hkrq->setDate(today.addMonths(1));
    CheckBox_hkrq->setChecked(false);
    AdvEdit_fp->clear();
    AdvEdit_bz->clear();
    XSDD_ID.clear();
    Temp_id.clear();
    // Reset before the party is cleared, since the deduction set up by setMemberMode and SelectKH
    // works on m_amounts. The payment method stays selected for the next bill, so its on-account
    // flag has to be put back into the fresh record.
    m_amounts = sales::SaleAmounts{};
    m_amounts.onAccount = U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText());
    // Going back to customers first means that clearing the member below doesn't touch the
    // deduction, while clearing the customer sets it up anew.
    setMemberMode(false);
    if (!U_Public::Ht_Myyg.isEmpty()) {
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(U_Public::Ht_Myyg));
    }
    SelectKH({});
    SelectHy({});
    // Comes last to carry the empty bill into the amounts and to make the warehouse selectable
    // again.
    linesChanged();
}

void TF_S_XS::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the screen open with its lines. The base class sees the event
    // only once leaving is allowed.
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    core::TabScreen::closeEvent(event);
}
