/*
 * Runs the common part of a stock bill screen: header, line grid, quick search and saving, with
 * texts, rights and switches read from m_kind and the differing steps left to hooks. Picked,
 * searched and reloaded lines pass through appendLine into m_lines, while imported ones are
 * written there directly. Changes to the lines end in refreshDue, which passes a new sum on to
 * dueChanged; m_refreshing holds it back during a change. save checks the sheet, stores it as
 * temporary or settled, and NextSheet then empties it. build creates the widgets and must run
 * before the methods that use them.
 */
#include "purchasing/stock_bill_entry.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "grids/grid_layout.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_dates.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

double rounded4(double value)
{
    // Rounds to four decimals, halves away from zero: 1.23456 becomes 12345.6, then 12346, then
    // 1.2346. Totals are compared with == elsewhere, which only works because both sides went
    // through this rounding.
    return std::round(value * 10000.0) / 10000.0;
}

// The field names matter beyond display: build decides by them which cells can be edited. The text
// footer under the code and the count footer under the name are neighbours, so they read as one
// label with its number.
QList<grids::GridColumn> purchaseLineColumns()
{
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"配件名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn life = kit::textColumn(u"Useful_Life"_s, u"有效期"_s, 80);
    life.visible = false;
    grids::GridColumn origin = kit::textColumn(u"P_Address"_s, u"产地"_s, 80);
    origin.visible = false;
    grids::GridColumn price = kit::textColumn(u"dj"_s, u"单价"_s, 80);
    price.displayFormat = u"0.00"_s;
    grids::GridColumn quantity = kit::textColumn(u"sl"_s, u"数量"_s, 70);
    quantity.footer = grids::FooterKind::Sum;
    return {code,
            name,
            kit::textColumn(u"cx"_s, u"配件类型"_s, 90),
            kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
            kit::textColumn(u"P_Type"_s, u"规格"_s, 90),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
            life,
            origin,
            price,
            quantity,
            kit::moneyColumn(u"zje"_s, u"总金额"_s, 90),
            kit::textColumn(u"bz"_s, u"备注"_s, 140),
            kit::buttonColumn(u"修改"_s),
            kit::buttonColumn(u"删除"_s)};
}

// Hosts a bill screen shown modally; closing it asks the screen first.
class ModalHost : public QDialog
{
public:
    explicit ModalHost(StockBillEntry *screen) : m_screen(screen) {}
    // Esc and the window's close button end up here. The screen is asked through quit, and a
    // refusal leaves the dialog open. While that question runs, m_closing lets a further reject go
    // straight to QDialog::reject, so the operator isn't asked twice.
    void reject() override
    {
        if (!m_closing) {
            m_closing = true;
            const bool closed = m_screen->quit();
            m_closing = false;
            if (!closed) {
                return;
            }
        }
        QDialog::reject();
    }

private:
    // Not owned; execModal takes the screen out of the host again before the host is destroyed.
    StockBillEntry *m_screen;
    bool m_closing = false;
};

} // namespace

QList<grids::GridColumn> StockBillEntry::lineColumns() const
{
    return purchaseLineColumns();
}

QList<grids::GridColumn> StockBillEntry::hitColumns() const
{
    return {kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100),
            kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150),
            kit::textColumn(u"P_Unit"_s, u"单位"_s, 50),
            kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
            kit::textColumn(u"P_Tm"_s, u"条码"_s, 100),
            kit::textColumn(u"cx"_s, u"配件类型"_s, 80),
            kit::moneyColumn(u"P_PurchasePrice1"_s, u"计划进价1"_s),
            kit::moneyColumn(u"P_PurchasePrice2"_s, u"计划进价2"_s),
            kit::moneyColumn(u"P_PurchasePrice3"_s, u"计划进价3"_s),
            kit::textColumn(u"hjwz"_s, u"货架位置"_s, 80),
            kit::textColumn(u"P_Address"_s, u"产地"_s, 80),
            kit::textColumn(u"P_BZ"_s, u"备注"_s, 100)};
}

// Only names and the caption are set here. The widgets wait for build, because it calls hooks, and
// a virtual call made from this constructor would not reach a derived screen's override.
StockBillEntry::StockBillEntry(const Kind &kind, QWidget *parent) : core::TabScreen(parent), m_kind(kind)
{
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    m_lines.setObjectName(kind.linesName);
    CDS_Sp.setObjectName(u"CDS_Sp"_s);
}

void StockBillEntry::build(QWidget *page)
{
    // supplier block
    AdvEdit_ghsmc = new QLineEdit(this);
    AdvEdit_ghsmc->setObjectName(u"AdvEdit_ghsmc"_s);
    AdvEdit_ghsmc->setToolTip(u"可以输入供货商编号、名称或名称简拼查询"_s);
    SpeedButton_ghs = new QPushButton(u"..."_s, this);
    SpeedButton_ghs->setObjectName(u"SpeedButton_ghs"_s);
    SpeedButton_ghs->setToolTip(u"查找供货商"_s);
    SpeedButton_ghs->setFixedWidth(28);
    connect(SpeedButton_ghs, &QPushButton::clicked, this, [this] { chooseSupplier(); });
    connect(AdvEdit_ghsmc, &QLineEdit::returnPressed, this, [this] { chooseSupplier(); });
    AdvEdit_lxr = kit::readOnlyField(this, u"AdvEdit_lxr"_s);
    AdvEdit_lxdh = kit::readOnlyField(this, u"AdvEdit_lxdh"_s);
    AdvEdit_qk = kit::readOnlyField(this, u"AdvEdit_qk"_s);
    AdvEdit_lxdz = kit::readOnlyField(this, u"AdvEdit_lxdz"_s);
    balanceCaption = new QLabel(u"我方欠款："_s, this);
    balanceCaption->setObjectName(u"balanceCaption"_s);

    DateTimePicker_djrq = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_djrq->setObjectName(u"DateTimePicker_djrq"_s);
    DateTimePicker_djrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_djrq->setCalendarPopup(true);
    AdvComboBox_ck = new QComboBox(this);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    AdvComboBox_jbr = new QComboBox(this);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    AdvComboBox_fkfs = new QComboBox(this);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    SpeedButton_jbr = new QPushButton(u"+"_s, this);
    SpeedButton_jbr->setObjectName(u"SpeedButton_jbr"_s);
    SpeedButton_jbr->setFixedWidth(28);
    SpeedButton_fkfs = new QPushButton(u"+"_s, this);
    SpeedButton_fkfs->setObjectName(u"SpeedButton_fkfs"_s);
    SpeedButton_fkfs->setFixedWidth(28);
    connect(SpeedButton_jbr, &QPushButton::clicked, this, [this] { addHandler(); });
    connect(SpeedButton_fkfs, &QPushButton::clicked, this, [this] { addPaymentMethod(); });

    auto *header = new QGridLayout;
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    auto withButton = [](QWidget *field, QWidget *button) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    // A null result means the bill is made out to a supplier and gets the standard rows below.
    // Otherwise the returned rows stand above the header, and the supplier widgets are hidden but
    // not left out, since SelectGhs and headerFromScreen use them regardless.
    QLayout *ownCounterparty = counterpartyRows();
    if (ownCounterparty) {
        // The contact fields stay for the member's rows.
        for (QWidget *w :
             std::initializer_list<QWidget *>{AdvEdit_ghsmc, SpeedButton_ghs, balanceCaption, AdvEdit_qk}) {
            w->hide();
        }
    } else {
        header->addWidget(label(u"供货商名称："_s), 0, 0);
        header->addLayout(withButton(AdvEdit_ghsmc, SpeedButton_ghs), 0, 1);
        header->addWidget(label(u"联系人："_s), 0, 2);
        header->addWidget(AdvEdit_lxr, 0, 3);
        header->addWidget(label(u"联系电话："_s), 0, 4);
        header->addWidget(AdvEdit_lxdh, 0, 5);
        header->addWidget(balanceCaption, 0, 6);
        header->addWidget(AdvEdit_qk, 0, 7);
        header->addWidget(label(u"联系地址："_s), 1, 0);
        header->addWidget(AdvEdit_lxdz, 1, 1, 1, 7);
    }
    header->addWidget(label(m_kind.dateCaption), 2, 0);
    header->addWidget(DateTimePicker_djrq, 2, 1);
    // Without a header warehouse the combo still exists and is filled, because headerFromScreen
    // reads it; save then skips its check for an empty warehouse.
    if (m_kind.headerWarehouse) {
        header->addWidget(label(m_kind.warehouseCaption), 2, 2);
        header->addWidget(AdvComboBox_ck, 2, 3);
    } else {
        AdvComboBox_ck->hide();
    }
    header->addWidget(label(u"经办人："_s), 2, 4);
    header->addLayout(withButton(AdvComboBox_jbr, SpeedButton_jbr), 2, 5);
    header->addWidget(label(u"付款方式："_s), 2, 6);
    header->addLayout(withButton(AdvComboBox_fkfs, SpeedButton_fkfs), 2, 7);
    for (int column : {1, 3, 5, 7}) {
        header->setColumnStretch(column, 1);
    }

    // line toolbar
    const kit::ToolRow tools = kit::toolButtons(
        *this,
        {
            {u"SpeedButton_add", reinterpret_cast<const char16_t *>(m_kind.addCaption.utf16()), Qt::Key_F8,
             [this] { addLines(); }},
            {u"SpeedButton_edit", u"修改配件", Qt::Key_F9, [this] { editLine(); }},
            {u"SpeedButton_delete", u"删除配件", Qt::Key_F10, [this] { deleteLine(); }},
            {u"SpeedButton_other",
             u"其它操作",
             {},
             [this] { PopupMenu1->popup(SpeedButton_other->mapToGlobal(QPoint(0, SpeedButton_other->height()))); }},
        });
    // The buttons come back in the order of the list above, so inserting or moving an entry there
    // means changing these indexes too.
    SpeedButton_add = tools.buttons[0];
    SpeedButton_edit = tools.buttons[1];
    SpeedButton_delete = tools.buttons[2];
    SpeedButton_other = tools.buttons[3];
    SpeedButton_add->setToolTip(u"快捷键F8"_s);
    SpeedButton_edit->setToolTip(u"快捷键F9"_s);
    SpeedButton_delete->setToolTip(u"快捷键F10"_s);
    QHBoxLayout *toolRow = tools.layout;
    buildToolExtras(toolRow);
    AdvEdit_search = new QLineEdit(this);
    AdvEdit_search->setObjectName(u"AdvEdit_search"_s);
    AdvEdit_search->setMinimumWidth(180);
    connect(AdvEdit_search, &QLineEdit::returnPressed, this, [this] { quickSearch(); });
    connect(new QShortcut(Qt::Key_F2, this), &QShortcut::activated, this, [this] { AdvEdit_search->setFocus(); });
    if (m_kind.quickSearch) {
        // Inserting at count() - 1 keeps the row's last item last. With five items the label goes
        // in at index 4 and the edit then at index 5, while the former last item moves on to 6.
        toolRow->insertWidget(toolRow->count() - 1, new QLabel(u"编号、名称、条码、简码(F2)："_s, this));
        toolRow->insertWidget(toolRow->count() - 1, AdvEdit_search);
    } else {
        AdvEdit_search->hide();
    }
    SpeedButton_print = new QPushButton(u"打印单据"_s, this);
    SpeedButton_print->setObjectName(u"SpeedButton_print"_s);
    connect(SpeedButton_print, &QPushButton::clicked, this, [this] { printBill(); });
    toolRow->addWidget(SpeedButton_print);
    toolRow->addSpacing(15);

    // lines grid and the hits panel
    m_lines.createDataSet(lineFields());
    const QList<grids::GridColumn> columns = lineColumns();
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &m_lines, columns, 1);
    // Only four fields can stay editable. The price uses its own cell, which is given the right
    // check as a function and opens choosePrice; the rate is locked when the right is lacking at
    // build time; quantity and remark are left open. Every other column is display only, so a new
    // field is locked unless it is named here.
    for (int column = 0; column < columns.size(); ++column) {
        const QString field = columns[column].fieldName;
        if (field == u"dj"_s) {
            DBGridEh1->setItemDelegateForColumn(
                column, new grids::PriceCell(
                            DBGridEh1, [this] { return !rightAllows(m_kind.priceRight); }, [this] { choosePrice(); }));
        } else if (field == u"dzl"_s) {
            if (!rightAllows(m_kind.priceRight)) {
                DBGridEh1->setItemDelegateForColumn(column, new grids::ShownOnlyCell(DBGridEh1));
            }
        } else if (field != u"sl"_s && field != u"bz"_s) {
            DBGridEh1->setItemDelegateForColumn(column, new grids::ShownOnlyCell(DBGridEh1));
        }
    }
    grids::useButtonColumn(DBGridEh1, u"修改"_s, [this] { editLine(); });
    grids::useButtonColumn(DBGridEh1, u"删除"_s, [this] { deleteLine(); });
    // A price, rate or quantity typed into the grid: the line's total is price × quantity, on the
    // sales side times the rate.
    connect(DBGridEh1->dataSetModel(), &grids::DataSetModel::valuesChanged, this, [this] {
        // The Post below can raise change signals again, so the flag stops this handler from
        // re-entering itself and refreshDue from running halfway. With price 12.5, quantity 3 and
        // rate 0.9 the total is 33.75 if rateInTotals is set, else 37.5.
        if (m_refreshing || m_lines.IsEmpty()) {
            return;
        }
        m_refreshing = true;
        const double rate = m_kind.rateInTotals ? m_lines.FieldByName(u"dzl").asFloat() : 1.0;
        const double total =
            rounded4(m_lines.FieldByName(u"dj").asFloat() * m_lines.FieldByName(u"sl").asFloat() * rate);
        // The row is only put into edit mode when the total really differs; a changed remark, for
        // instance, leaves it alone.
        if (total != m_lines.FieldByName(u"zje").asFloat()) {
            m_lines.Edit();
            m_lines.FieldByName(u"zje").setFloat(total);
            m_lines.Post();
        }
        m_refreshing = false;
        refreshDue();
    });
    // Either signal can arrive without a new sum. refreshDue tolerates that: it compares with
    // m_due before calling dueChanged, though linesChanged runs on every pass that isn't held
    // back.
    connect(&m_lines, &ClientDataSet::rowChanged, this, [this] { refreshDue(); });
    connect(&m_lines, &ClientDataSet::layoutChanged, this, [this] { refreshDue(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { editLine(); });

    searchPanel = new QWidget(this);
    searchPanel->setObjectName(u"searchPanel"_s);
    DBGridEh2 = kit::grid(searchPanel, u"DBGridEh2"_s, &CDS_Sp, hitColumns());
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this] { takeSearchHit(); });
    auto *panelButtons = new QHBoxLayout;
    auto *take = new QPushButton(u"选中"_s, searchPanel);
    take->setObjectName(u"SpeedButton_take"_s);
    auto *cancel = new QPushButton(u"取消"_s, searchPanel);
    cancel->setObjectName(u"SpeedButton_cancel"_s);
    connect(take, &QPushButton::clicked, this, [this] { takeSearchHit(); });
    connect(cancel, &QPushButton::clicked, this, [this] { hideSearchPanel(); });
    panelButtons->addStretch();
    panelButtons->addWidget(take);
    panelButtons->addWidget(cancel);
    auto *panelLayout = new QVBoxLayout(searchPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(DBGridEh2, 1);
    panelLayout->addLayout(panelButtons);
    // The panel stays hidden until quickSearch finds more than one part.
    searchPanel->hide();

    // pop-up menu
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"添加"_s + m_kind.menuNoun, this, [this] { addLines(); });
    PopupMenu1->addAction(u"修改"_s + m_kind.menuNoun, this, [this] { editLine(); });
    PopupMenu1->addAction(u"删除"_s + m_kind.menuNoun, this, [this] { deleteLine(); });
    PopupMenu1->addAction(u"打印单据"_s, this, [this] { printBill(); });
    buildMenuExtras(PopupMenu1);
    PopupMenu1->addAction(u"导出Excel"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    buildMenuTail(PopupMenu1);
    PopupMenu1->addAction(u"保    存"_s, this, [this] { save(); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

    // amounts and save block
    auto *amounts = new QGridLayout;
    buildAmounts(amounts);
    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    AdvEdit_bz = new QLineEdit(this);
    AdvEdit_bz->setObjectName(u"AdvEdit_bz"_s);
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(CheckBox2);
    buildSaveExtras(saveRow);
    saveRow->addWidget(new QLabel(u"备注："_s, this));
    saveRow->addWidget(AdvEdit_bz, 1);
    saveRow->addSpacing(10);
    // The question text doubles as the switch: a kind with an empty importQuestion gets no import
    // button, and BitBtn_import is not created for it.
    if (!m_kind.importQuestion.isEmpty()) {
        BitBtn_import = new QPushButton(u"导入Excel"_s, this);
        BitBtn_import->setObjectName(u"BitBtn_import"_s);
        BitBtn_import->setToolTip(u"导入编辑好的Excel文件"_s);
        connect(BitBtn_import, &QPushButton::clicked, this, [this] { importLines(); });
        saveRow->addWidget(BitBtn_import);
    }
    // The quit button has no shortcut key of its own, although its caption names Esc; FormKeyDown
    // handles that key.
    const kit::ToolRow saveTools =
        kit::toolButtons(*this, {
                                    {u"BitBtn_save", u"保存(F5)", Qt::Key_F5, [this] { save(); }},
                                    {u"BitBtn_quit", u"退出(Esc)", {}, [this] { quit(); }},
                                });
    BitBtn_save = saveTools.buttons[0];
    BitBtn_quit = saveTools.buttons[1];
    saveRow->addWidget(BitBtn_save);
    saveRow->addWidget(BitBtn_quit);

    // The layout goes on the given page, or on the screen itself when there is none. The widgets
    // were created as children of the screen, and Qt moves them to the page as the layout takes
    // them in.
    m_main = new QVBoxLayout(page ? page : this);
    if (ownCounterparty) {
        m_main->addLayout(ownCounterparty);
    }
    m_main->addLayout(header);
    m_main->addLayout(toolRow);
    m_main->addWidget(searchPanel, 1);
    m_main->addWidget(DBGridEh1, 3);
    m_main->addLayout(amounts);
    m_main->addLayout(saveRow);

    // opening
    U_Public::SetDBGrid(this);
    readSettings();
    // The combos are filled before the remembered texts are selected, because selectText can only
    // find entries that are already in the list.
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    U_Public::Load_Settlement(AdvComboBox_fkfs, Settlement_qk, m_kind.settlementSide);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    core::IniFile ini(u"SysSetup.ini"_s);
    selectText(AdvComboBox_ck, ini.readString(m_kind.formName, u"AdvComboBox_ck"_s));
    // A set Ht_Myyg takes precedence over the handler remembered in the ini file. A name that is
    // no longer in the list selects nothing, and save will then ask for a handler.
    selectText(AdvComboBox_jbr,
               U_Public::Ht_Myyg.isEmpty() ? ini.readString(m_kind.formName, u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg);
    selectText(AdvComboBox_fkfs, ini.readString(m_kind.formName, u"AdvComboBox_fkfs"_s));
    // These handlers use activated, which Qt emits only for a choice made by the user. Selecting
    // by code therefore neither overwrites the remembered value nor runs paymentMethodChanged, so
    // code that changes the payment method has to call it itself, as loadTemporaryBill and
    // addPaymentMethod do.
    connect(AdvComboBox_ck, &QComboBox::activated, this,
            [this] { remember(u"AdvComboBox_ck"_s, AdvComboBox_ck->currentText()); });
    connect(AdvComboBox_jbr, &QComboBox::activated, this,
            [this] { remember(u"AdvComboBox_jbr"_s, AdvComboBox_jbr->currentText()); });
    connect(AdvComboBox_fkfs, &QComboBox::activated, this, [this] {
        remember(u"AdvComboBox_fkfs"_s, AdvComboBox_fkfs->currentText());
        paymentMethodChanged();
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(m_kind.formName, u"CheckBox2"_s, on ? u"1"_s : u"0"_s);
    });
    loadDefaultCounterparty();
    DateTimePicker_djrq->setEnabled(rightAllows(m_kind.dateRight));
    grids::restoreGridLayouts(*this);
}

void StockBillEntry::readSettings()
{
    // Printing after saving is on by default, until the box has been clicked off and that choice
    // written to the ini file.
    CheckBox2->setChecked(core::IniFile(u"SysSetup.ini"_s).readBool(m_kind.formName, u"CheckBox2"_s, true));
}

void StockBillEntry::remember(const QString &key, const QString &value)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(m_kind.formName, key, value);
}

void StockBillEntry::selectText(QComboBox *combo, const QString &text)
{
    // An empty or unknown text leaves no entry selected, and currentText is then empty, which is
    // what the checks in save look for. The match is exact and case-sensitive.
    combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
}

bool StockBillEntry::rightAllows(int position) const
{
    // Position 0 stands for an action that needs no right, so it is allowed without asking
    // hasRight.
    return position == 0 || core::hasRight(m_kind.rightsGroup, position);
}

bool StockBillEntry::onAccount() const
{
    return U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText());
}

double StockBillEntry::lineSum() const
{
    // Rounding removes the binary residue of adding doubles: 0.1 + 0.2 gives 0.30000000000000004
    // and comes out as 0.3. Without it refreshDue could take an unchanged sum for a new one.
    return rounded4(m_lines.sum(u"zje"));
}

double StockBillEntry::fieldValue(QLineEdit *field) const
{
    // An empty or unreadable text counts as 0. The parsing follows the C locale without group
    // separators, so "1,000" also gives 0.
    return field->text().trimmed().toDouble();
}

void StockBillEntry::showValue(QLineEdit *field, double value) const
{
    // The field keeps only the decimals shown, so reading it back through fieldValue can differ
    // from the value passed in: with htxsw at 2, 12.3456 is shown as 12.35 and read as 12.35.
    field->setText(QString::number(value, 'f', U_Public::htxsw));
}

QLineEdit *StockBillEntry::moneyField(const QString &objectName, bool readOnly)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setReadOnly(readOnly);
    field->setAlignment(Qt::AlignRight);
    showValue(field, 0);
    return field;
}

int StockBillEntry::execModal()
{
    ModalHost host(this);
    host.setObjectName(m_kind.formName + u"_modal"_s);
    host.setWindowTitle(m_kind.caption);
    // While m_host is set, quit ends the dialog instead of closing the tab, and a successful save
    // accepts it. It points to a local object and has to be reset before this method returns.
    m_host = &host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    host.resize(1280, 700);
    const int result = core::dialogs().exec(host);
    // The modal route does not pass through closeEvent, which stores the grid layouts of a tab, so
    // they are stored here.
    grids::saveGridLayouts(*this);
    // Adding the screen to the layout made it a child of the host. It must be detached first, or
    // the host's destructor would delete a screen that the caller still owns.
    layout->removeWidget(this);
    setParent(nullptr);
    m_host = nullptr;
    return result;
}

void StockBillEntry::SelectGhs(const QString &Ghs)
{
    const core::WaitCursor wait;
    ClientDataSet supplier;
    // A failed query and an unknown supplier are treated alike: the id and contact fields are
    // cleared and the balance is 0. With GhsID empty, counterpartyAccepted then refuses to save.
    const bool found = U_Public::Select_SQL(purchasing::supplierSql(Ghs), supplier) && !supplier.IsEmpty();
    double balance = 0;
    if (found) {
        supplier.First();
        GhsID = rows::text(supplier, u"Provide_id");
        AdvEdit_ghsmc->setText(rows::text(supplier, u"Provide_Name"));
        AdvEdit_lxr->setText(rows::text(supplier, u"Provide_Linkman"));
        AdvEdit_lxdh->setText(rows::text(supplier, u"Provide_Tel"));
        AdvEdit_lxdz->setText(rows::text(supplier, u"Provide_Address"));
        balance = supplier.FieldByName(u"Provide_Money").asFloat();
    } else {
        GhsID.clear();
        for (QLineEdit *field : {AdvEdit_ghsmc, AdvEdit_lxr, AdvEdit_lxdh, AdvEdit_lxdz}) {
            field->clear();
        }
    }
    // The sign is shown by the caption and the field holds the absolute value: a balance of -250
    // reads "我方预付：" 250, and 250 reads "我方欠款：" 250. supplierLoaded still receives the signed
    // number.
    balanceCaption->setText(balance < 0 ? u"我方预付："_s : u"我方欠款："_s);
    showValue(AdvEdit_qk, std::abs(balance));
    supplierLoaded(found, balance);
}

void StockBillEntry::chooseSupplier()
{
    if (const std::optional<pickers::ChosenSupplier> chosen = pickers::selectSupplier()) {
        SelectGhs(chosen->id);
    }
}

// Runs a change of several steps with the signal handlers held back, then refreshes once, so the
// amounts never see a half-written line. Calls must not be nested: the inner one would lower the
// flag while the outer change is still under way.
void StockBillEntry::changeLines(const std::function<void()> &change)
{
    m_refreshing = true;
    change();
    m_refreshing = false;
    refreshDue();
}

void StockBillEntry::appendLine(const pickers::PickedStockLine &line)
{
    changeLines([&] { pickers::appendPickedStockLine(m_lines, line); });
}

// Copies the current row of any data set that has some of these fields. Missing text fields become
// empty, and missing or null numbers take the fallback, which is 1 for the rate so that a row
// without one is not reduced to a total of zero.
void StockBillEntry::Update_CDS(ClientDataSet &CDS)
{
    auto text = [&CDS](QStringView field) {
        const std::optional<Field> f = CDS.FindField(field);
        return f ? f->asString() : QString();
    };
    auto number = [&CDS](QStringView field, double fallback) {
        const std::optional<Field> f = CDS.FindField(field);
        return f && !f->isNull() ? f->asFloat() : fallback;
    };
    pickers::PickedStockLine line;
    line.partId = text(u"P_ID");
    line.partName = text(u"P_Name");
    // Part rows name the unit P_Unit and bill lines T_P_Unit; the first is used when the field
    // exists, even if it is empty.
    line.unit = CDS.FindField(u"P_Unit") ? text(u"P_Unit") : text(u"T_P_Unit");
    line.partSize = text(u"P_Type");
    line.brand = text(u"P_Brand");
    line.barcode = text(u"T_P_Tm");
    line.origin = text(u"P_Address");
    line.price = number(u"dj", 0);
    line.quantity = number(u"sl", 0);
    line.total = number(u"zje", 0);
    line.remark = text(u"bz");
    line.notStockManaged = int(number(u"Kc_SP", 0));
    line.discountRate = number(u"dzl", 1);
    line.category = text(u"cx");
    line.usefulLife = text(u"Useful_Life");
    appendLine(line);
}

void StockBillEntry::loadLines(ClientDataSet &rows)
{
    // Emptying the lines leads through refreshDue to linesEmptied, which clears Temp_ID. A caller
    // that wants to keep a bill id must set it after this method, not before.
    changeLines([this] { m_lines.emptyDataSet(); });
    for (rows.First(); !rows.Eof(); rows.Next()) {
        Update_CDS(rows);
    }
}

void StockBillEntry::loadTemporaryBill(const purchasing::TemporaryPurchase &bill)
{
    const core::WaitCursor wait;
    GhsID = bill.supplierId;
    SelectGhs(GhsID);
    const QDateTime when = U_Public::ChangeDateTime(bill.dateTime);
    // A date that can't be read leaves the picker as it was.
    if (when.isValid()) {
        DateTimePicker_djrq->setDate(when.date());
    }
    AdvComboBox_ck->setEnabled(true);
    selectText(AdvComboBox_ck, bill.warehouse);
    selectText(AdvComboBox_jbr, bill.handler);
    selectText(AdvComboBox_fkfs, bill.account);
    // selectText doesn't raise activated, so the payment method's rule is run by hand, and before
    // the lines come in, so that their sums are handled under the right method.
    paymentMethodChanged();
    AdvEdit_bz->setText(bill.remark);
    ClientDataSet rows;
    // If the lines can't be read, the header stays filled in but Temp_ID is not taken over.
    if (!U_Public::Select_SQL(purchasing::sheetLinesSql(bill.id), rows)) {
        return;
    }
    loadLines(rows);
    // The id is set last because loadLines clears it on the way. It goes into the next header as
    // replacedId, and a bill that brought no lines doesn't set it.
    if (!m_lines.IsEmpty()) {
        Temp_ID = bill.id;
    }
}

void StockBillEntry::openTemporaryBill(int right)
{
    if (!core::checkRight(m_kind.rightsGroup, right)) {
        return;
    }
    if (const std::optional<purchasing::TemporaryPurchase> bill =
            purchasing::chooseTemporaryPurchase(m_kind.temporaryZt)) {
        loadTemporaryBill(*bill);
    }
}

// The order counts: an empty sheet is reported first, then linesChanged on every pass, and
// dueChanged only when the sum differs from the last one. Editing just a remark therefore leaves
// typed amounts alone. m_due is stored before dueChanged, so a call that comes back in from there
// with the same sum stops at the comparison.
void StockBillEntry::refreshDue()
{
    if (m_refreshing) {
        return;
    }
    if (m_lines.IsEmpty()) {
        linesEmptied();
    }
    linesChanged();
    const double due = lineSum();
    if (due == m_due) {
        return;
    }
    m_due = due;
    dueChanged(due);
}

void StockBillEntry::linesEmptied()
{
    // Once the last line is gone the sheet no longer stands for the temporary bill it was loaded
    // from, so lines entered afterwards are saved without its id.
    Temp_ID.clear();
}

void StockBillEntry::addLines()
{
    if (!mayAddLines()) {
        return;
    }
    for (const pickers::PickedStockLine &line : pickLines()) {
        // Picked entries without a part id are passed over.
        if (!line.partId.isEmpty()) {
            appendLine(line);
        }
    }
}

// No hit gives a notice and clears the box, a single hit becomes a line at once, and several open
// the panel for a choice. Scanning a code that matches one part thus needs no further key.
void StockBillEntry::quickSearch()
{
    const QString text = AdvEdit_search->text().trimmed();
    if (text.isEmpty() || !mayAddLines()) {
        return;
    }
    {
        // The inner block ends the wait cursor before a notice or the panel appears.
        const core::WaitCursor wait;
        if (!U_Public::Select_SQL(searchSql(text), CDS_Sp)) {
            return;
        }
    }
    if (CDS_Sp.IsEmpty()) {
        core::dialogs().inform(m_kind.missingPart, u"系统信息"_s);
        AdvEdit_search->clear();
        AdvEdit_search->setFocus();
        return;
    }
    if (CDS_Sp.RecordCount() == 1) {
        CDS_Sp.First();
        takeSearchHit();
        return;
    }
    searchPanel->show();
    DBGridEh2->setFocus();
}

// Adds the current hit with quantity 1, rate 1 and the first planned purchase price; a price that
// can't be converted falls back to a default Currency. The line can be corrected afterwards in the
// grid or through editLine.
void StockBillEntry::takeSearchHit()
{
    if (CDS_Sp.IsEmpty()) {
        return;
    }
    master_data::LineEntry entry;
    entry.price = Currency::fromDouble(CDS_Sp.FieldByName(u"P_PurchasePrice1").asFloat()).value_or(Currency());
    entry.quantity = 1;
    entry.discountRate = 1;
    entry.remark = rows::text(CDS_Sp, u"P_BZ");
    appendLine(pickers::pickedStockLine(CDS_Sp, entry));
    // Also needed when the panel was never opened: it clears the search box and puts the focus
    // back there for the next code.
    hideSearchPanel();
}

void StockBillEntry::hideSearchPanel()
{
    searchPanel->hide();
    AdvEdit_search->clear();
    AdvEdit_search->setFocus();
}

void StockBillEntry::editLine()
{
    if (m_lines.IsEmpty()) {
        return;
    }
    ClientDataSet part;
    // A failed query stops the edit, but a part that is no longer found does not: the line can
    // still be changed, only without the list of other prices.
    if (!U_Public::Select_SQL(purchasing::linePartSql(m_lines.FieldByName(u"P_ID").asString()), part)) {
        return;
    }
    master_data::LineRequest request;
    request.partId = m_lines.FieldByName(u"P_ID").asString();
    request.partName = m_lines.FieldByName(u"P_Name").asString();
    request.brand = m_lines.FieldByName(u"P_Brand").asString();
    request.partSize = m_lines.FieldByName(u"P_Type").asString();
    request.priceCaption = linePriceCaption();
    request.price = Currency::fromDouble(m_lines.FieldByName(u"dj").asFloat()).value_or(Currency());
    request.quantity = m_lines.FieldByName(u"sl").asFloat();
    request.discountRate = m_lines.FieldByName(u"dzl").asFloat();
    request.remark = m_lines.FieldByName(u"bz").asString();
    request.priceEditable = rightAllows(m_kind.priceRight);
    if (!part.IsEmpty()) {
        request.otherPrices = {{u"计划进价1："_s, rows::money(part, u"P_PurchasePrice1")},
                               {u"计划进价2："_s, rows::money(part, u"P_PurchasePrice2")},
                               {u"计划进价3："_s, rows::money(part, u"P_PurchasePrice3")},
                               {u"最近进价："_s, rows::money(part, u"Lately_PurchasePrice")}};
    }
    const std::optional<master_data::LineEntry> entry = master_data::enterLine(request);
    if (!entry) {
        return;
    }
    const core::WaitCursor wait;
    // The fields are written one by one, so the grid's own recalculation is held back until price,
    // quantity, rate and total belong together.
    changeLines([&] {
        m_lines.Edit();
        m_lines.FieldByName(u"dj").setFloat(entry->price.toDouble());
        m_lines.FieldByName(u"sl").setFloat(entry->quantity);
        m_lines.FieldByName(u"dzl").setFloat(entry->discountRate);
        m_lines.FieldByName(u"bz").setString(entry->remark);
        m_lines.FieldByName(u"zje").setFloat(
            pickers::pickedLineTotal(entry->price.toDouble(), entry->quantity, entry->discountRate));
        m_lines.Post();
    });
}

void StockBillEntry::choosePrice()
{
    // The right is checked again here, so the method does not depend on the cell having locked its
    // button.
    if (m_lines.IsEmpty() || !rightAllows(m_kind.priceRight)) {
        return;
    }
    ClientDataSet prices;
    if (!U_Public::Select_SQL(pickers::linePricesSql(m_lines.FieldByName(u"P_ID").asString()), prices) ||
        prices.IsEmpty()) {
        return;
    }
    const std::optional<Currency> price = master_data::choosePrice(pickers::linePriceOptions(prices));
    if (!price) {
        return;
    }
    // The price is rounded before it is stored and multiplied, so the line's total matches the
    // price it carries: 3.14159 is stored as 3.1416, and two pieces give 6.2832.
    const double dj = price->rounded(4).toDouble();
    changeLines([&] {
        m_lines.Edit();
        m_lines.FieldByName(u"dj").setFloat(dj);
        m_lines.FieldByName(u"zje").setFloat(rounded4(dj * m_lines.FieldByName(u"sl").asFloat()));
        m_lines.Post();
    });
}

void StockBillEntry::deleteLine()
{
    if (m_lines.IsEmpty() || !core::dialogs().ask(m_kind.deleteQuestion, u"系统提示"_s)) {
        return;
    }
    // Deleting the last line also makes refreshDue call linesEmptied, which drops the temporary
    // bill's id.
    changeLines([this] { m_lines.Delete(); });
}

void StockBillEntry::importLines()
{
    // The question only comes up when there are lines already; an empty sheet goes straight to the
    // import.
    if (!m_lines.IsEmpty() && !core::dialogs().ask(m_kind.importQuestion, u"系统提示"_s)) {
        return;
    }
    changeLines([this] { pickers::importLines(m_kind.importTag, U_Public::Ware_Name, m_lines); });
}

void StockBillEntry::printBill()
{
    if (!m_lines.IsEmpty()) {
        printBeforeSave();
    }
}

void StockBillEntry::addHandler()
{
    const QString name = master_data::addStaff(false);
    if (name.isEmpty()) {
        return;
    }
    // A name that is already listed is selected without being added twice.
    if (AdvComboBox_jbr->findText(name) < 0) {
        AdvComboBox_jbr->addItem(name);
    }
    selectText(AdvComboBox_jbr, name);
}

void StockBillEntry::addPaymentMethod()
{
    const std::optional<master_data::PaymentMethod> method = master_data::addPaymentMethod();
    if (!method) {
        return;
    }
    if (AdvComboBox_fkfs->findText(method->name) < 0) {
        AdvComboBox_fkfs->addItem(method->name);
    }
    // The on-account flag must be stored before paymentMethodChanged runs, because onAccount looks
    // the method up in Settlement_qk. Side 1 takes the sales flag, any other side the purchase
    // flag.
    Settlement_qk.insert(method->name,
                         m_kind.settlementSide == 1 ? method->onAccountSales : method->onAccountPurchases);
    selectText(AdvComboBox_fkfs, method->name);
    paymentMethodChanged();
}

purchasing::BillHeader StockBillEntry::headerFromScreen() const
{
    purchasing::BillHeader h;
    h.supplierId = GhsID;
    h.supplierName = AdvEdit_ghsmc->text();
    h.date = DateTimePicker_djrq->date();
    // The date comes from the picker but the time is the moment of the call, so a bill dated back
    // to an earlier day carries the present time of day.
    h.time = QTime::currentTime();
    h.warehouse = AdvComboBox_ck->currentText();
    h.handler = AdvComboBox_jbr->currentText();
    h.account = AdvComboBox_fkfs->currentText();
    h.remark = AdvEdit_bz->text();
    h.operatorName = U_Public::U_Name;
    h.operatorId = U_Public::Uses_ID;
    h.branchId = U_Public::Chain_ID;
    h.replacedId = Temp_ID;
    return h;
}

// The checks run from the lines through the header to the amounts, and the first failure ends the
// attempt with the sheet unchanged. The result is true only once the bill has been stored; a
// refused check, a cancelled save choice or a failed call gives false.
bool StockBillEntry::save()
{
    auto refuse = [](const QString &text, QWidget *focus) {
        core::dialogs().inform(text, u"系统信息"_s);
        focus->setFocus();
        return false;
    };
    if (!maySave()) {
        return false;
    }
    if (m_lines.IsEmpty()) {
        return refuse(m_kind.missingLines, DBGridEh1);
    }
    if (!counterpartyAccepted()) {
        return false;
    }
    if (m_kind.headerWarehouse && AdvComboBox_ck->currentText().isEmpty()) {
        return refuse(m_kind.missingWarehouse, AdvComboBox_ck);
    }
    if (AdvComboBox_jbr->currentText().isEmpty()) {
        return refuse(u"请选择经办人！"_s, AdvComboBox_jbr);
    }
    // An empty payment method is accepted when needsPaymentMethod says that this bill can do
    // without one.
    if (AdvComboBox_fkfs->currentText().isEmpty() && needsPaymentMethod()) {
        return refuse(u"请选择付款方式！"_s, AdvComboBox_fkfs);
    }
    if (!amountsAccepted()) {
        return false;
    }
    if (!m_kind.twoWaySave) {
        // Remembered before saving, since a successful save runs NextSheet, which loads the
        // default counterparty again. It is therefore kept even if the save then fails.
        remember(m_kind.counterpartyKey, counterpartyId());
        const bool saved = saveSettledBill();
        if (saved && m_host) {
            m_host->accept();
        }
        return saved;
    }
    pickers::SaveModeRequest request;
    request.amounts = saveAmounts();
    // Without the right to settle, the request is fixed to the temporary form.
    if (!rightAllows(m_kind.settleRight)) {
        request.forced = pickers::SaveMode::Temporary;
    }
    const std::optional<pickers::SaveMode> mode = pickers::chooseSaveMode(request);
    if (!mode) {
        return false;
    }
    remember(m_kind.counterpartyKey, counterpartyId());
    const bool saved = *mode == pickers::SaveMode::Temporary ? saveTemporary() : saveSettledBill();
    // Accepting the host makes execModal return Accepted. In a tab there is no host, and the
    // emptied sheet stays open for the next bill.
    if (saved && m_host) {
        m_host->accept();
    }
    return saved;
}

bool StockBillEntry::saveTemporary()
{
    fillTemporaryHeader(m_temporaryHeader);
    // The lines and the header go to the server as two packets of one call. If it fails the sheet
    // is left as it is, so the operator can try again without retyping.
    if (!core::callServer(m_kind.temporaryPrefix, [this](TServerMethods1Client &server) {
            return server.Save_Temp_Dj(U_Public::Client_Database, U_Public::Result_Str, m_lines.packet(),
                                       m_temporaryHeader.packet());
        })) {
        return false;
    }
    NextSheet();
    return true;
}

bool StockBillEntry::saveSettledBill()
{
    QString djid;
    const std::optional<int> status = saveSettled(djid);
    // Two different failures end here: no status means there is no result to judge, while a status
    // that settledStatusSaved rejects means the bill was not accepted. Both leave the sheet
    // filled.
    if (!status || !settledStatusSaved(*status)) {
        return false;
    }
    // This has to come before NextSheet, while the lines and header of the saved bill are still on
    // the screen.
    afterSettledSave(djid);
    NextSheet();
    return true;
}

// Resets what belongs to one bill: date, lines, remark, search text, temporary id and
// counterparty. Warehouse and payment method are not touched here, so a run of similar bills keeps
// them. Emptying the lines also brings the due back to 0 through refreshDue.
void StockBillEntry::NextSheet()
{
    DateTimePicker_djrq->setDate(QDate::currentDate());
    changeLines([this] { m_lines.emptyDataSet(); });
    AdvEdit_bz->clear();
    AdvEdit_search->clear();
    Temp_ID.clear();
    clearMember();
    loadDefaultCounterparty();
    if (!U_Public::Ht_Myyg.isEmpty()) {
        selectText(AdvComboBox_jbr, U_Public::Ht_Myyg);
    }
}

bool StockBillEntry::mayClose()
{
    // An empty sheet closes without a question.
    return m_lines.IsEmpty() || core::dialogs().ask(m_kind.closingQuestion, u"系统提示"_s);
}

bool StockBillEntry::quit()
{
    // In a tab, close leads to closeEvent, which asks mayClose itself; asking here as well would
    // show the question twice. Only the modal route has to ask before it ends the dialog. The
    // result tells ModalHost whether closing may go on.
    if (!m_host) {
        return close();
    }
    if (!mayClose()) {
        return false;
    }
    m_host->done(QDialog::Rejected);
    return true;
}

void StockBillEntry::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the tab open. The grid layouts are stored only once closing is
    // certain.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}

void StockBillEntry::FormKeyDown(QKeyEvent *event)
{
    // Esc ends here and is not passed to the base class, so it leads to a single attempt to quit.
    if (event->key() == Qt::Key_Escape) {
        quit();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

bool StockBillEntry::counterpartyAccepted()
{
    // The id decides, not the text in the name field: a name that was typed but never chosen from
    // the supplier list does not count.
    if (!GhsID.isEmpty()) {
        return true;
    }
    core::dialogs().inform(u"请选择供货商！"_s, u"系统信息"_s);
    AdvEdit_ghsmc->setFocus();
    return false;
}

bool StockBillEntry::settledStatusSaved(int status)
{
    // Only status 0 means saved. For any other value the text in Result_Str is shown and the
    // caller keeps the sheet.
    if (status == 0) {
        return true;
    }
    core::dialogs().plain(core::prefix::standard + U_Public::Result_Str);
    return false;
}
