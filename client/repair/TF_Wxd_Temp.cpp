/*
 * Lets the user edit, save and print a separate copy of a repair bill. openEditedCopyWindow checks
 * the right, and setBill fills the header and has openCopy load the lines, from a stored copy if
 * there is one and otherwise from the bill. The lines live in two local data sets, each shown by
 * its own grid. m_amounts is the shared state for the money: an edit goes through a
 * repair::edited_copy function into it, and showAmounts then rewrites the fields from it. saveCopy
 * sends header and lines to the server in one call.
 */
#include "repair/TF_Wxd_Temp.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "repair/line_grid_tools.h"
#include "routines/U_Public_dates.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
namespace copy = repair::edited_copy;

namespace {

// Passed to checkRight together with editedCopyRight on opening and again on saving, so both steps
// ask for the same right.
constexpr int repairRights = 4;

// The cells a line dialog changes, shown on light yellow.
class ChangeableCell : public grids::ShownOnlyCell
{
public:
    using grids::ShownOnlyCell::ShownOnlyCell;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The fill has to come before the base class paints, or it would cover the cell's text.
        painter->fillRect(option.rect, QColor(255, 255, 200));
        grids::ShownOnlyCell::paint(painter, option, index);
    }
};

// Columns are matched by field name, not by position, because both grids use this and their orders
// differ: dj is at index 3 in the service grid and at index 7 in the part grid.
void useCellKinds(grids::DataGrid *grid, QObject *owner)
{
    const QList<grids::GridColumn> &columns = grid->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const QString &field = columns[i].fieldName;
        if (field == u"Temp_Zt"_s) {
            // A Qt view does not take ownership of its delegates, so each is handed the owner
            // instead.
            grid->setItemDelegateForColumn(i, new grids::TickCell(owner));
        } else if (field == u"dj"_s || field == u"dzl"_s || field == u"sl"_s || field == u"bz"_s) {
            grid->setItemDelegateForColumn(i, new ChangeableCell(owner));
        }
    }
}

// A tab of three line buttons over its grid: the buttons hint at F8 to F10, and the grid's "修改"
// and "删除" cells and a double click act as the edit and delete buttons.
void layOutLineTab(QWidget *tab, const kit::ToolRow &tools, grids::DataGrid *grid, QObject *owner,
                   const std::function<void()> &edit, const std::function<void()> &remove)
{
    const QStringList hints{u"快捷键F8"_s, u"快捷键F9"_s, u"快捷键F10"_s};
    // Hints go by position, so the tab builders must list their buttons in the order add, edit,
    // delete. The double bound keeps the loop inside the shorter of the two lists.
    for (int i = 0; i < tools.buttons.size() && i < hints.size(); ++i) {
        tools.buttons[i]->setToolTip(hints[i]);
    }
    useCellKinds(grid, owner);
    // These captions are the ones the tab builders give to kit::buttonColumn; change them in both
    // places together.
    grids::useButtonColumn(grid, u"修改"_s, edit);
    grids::useButtonColumn(grid, u"删除"_s, remove);
    // The clicked index is dropped because edit takes no argument, so a double click runs the same
    // action as the button.
    QObject::connect(grid, &QAbstractItemView::doubleClicked, owner, [edit] { edit(); });
    // Installs the tab's layout, so the tab builders must not set one of their own.
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(tools.layout);
    layout->addWidget(grid, 1);
}

QLineEdit *field(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Adds up one column as a double and converts the result once at the end; a sum that Currency
// cannot hold counts as zero.
Currency linesSum(const ClientDataSet &lines, QStringView field)
{
    return Currency::fromDouble(lines.sum(field)).value_or(Currency());
}

// findText gives -1 for a text that is not in the list, and index -1 leaves the box blank, so a
// name missing from the list does not leave some other entry selected.
void selectEntry(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

} // namespace

// The order matters: the data sets must exist before the tabs bind grids to them, and buildFooter
// must have made the two combo boxes and the amount fields before the lists are loaded and
// showAmounts runs.
TF_Wxd_Temp::TF_Wxd_Temp(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Wxd_Temp"_s);
    setWindowTitle(u"打印维修单(虚开配件或维修)"_s);
    resize(1100, 680);
    CDS_Wx_Items = new ClientDataSet(this);
    CDS_Wx_Items->setObjectName(u"CDS_Wx_Items"_s);
    // The field definitions come from the same namespace as the functions that append rows and
    // pack them for the server, so the columns are defined in one place.
    CDS_Wx_Items->createDataSet(copy::serviceFields());
    CDS_Pj = new ClientDataSet(this);
    CDS_Pj->setObjectName(u"CDS_Pj"_s);
    CDS_Pj->createDataSet(copy::partFields());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(buildServiceTab(), u"维修项目"_s);
    PageControl1->addTab(buildPartTab(), u"配件项目"_s);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(buildFooter());

    U_Public::Load_Settlement(AdvComboBox_fkfs, Settlement_qk, 1);
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    // A combo box can select its first entry while it is being filled. Clearing both afterwards
    // keeps them blank until setBill picks the bill's own values.
    AdvComboBox_fkfs->setCurrentIndex(-1);
    AdvComboBox_jbr->setCurrentIndex(-1);
    // Esc is the window's only key: QDialog rejects on it. F5 does nothing, only the button saves.
    showAmounts();
    U_Public::SetDBGrid(this);
}

QWidget *TF_Wxd_Temp::buildHeader()
{
    auto *header = new QWidget(this);
    AdvEdit_khmc = kit::readOnlyField(header, u"AdvEdit_khmc"_s);
    AdvEdit_lxdh = kit::readOnlyField(header, u"AdvEdit_lxdh"_s);
    AdvEdit_cphm = kit::readOnlyField(header, u"AdvEdit_cphm"_s);
    AdvEdit_wxlb = kit::readOnlyField(header, u"AdvEdit_wxlb"_s);
    AdvEdit_cjh = field(header, u"AdvEdit_cjh"_s);
    AdvEdit_cx = field(header, u"AdvEdit_cx"_s);
    AdvEdit_gzms = kit::readOnlyField(header, u"AdvEdit_gzms"_s);
    AdvEdit_djhm = kit::readOnlyField(header, u"AdvEdit_djhm"_s);
    DateTimePicker1 = new QDateEdit(header);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker1->setCalendarPopup(true);
    // Today is the fallback that remains when the bill carries no date.
    DateTimePicker1->setDate(QDate::currentDate());

    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    // Puts a caption at column c and its control at c + 1, and returns the label so that the
    // caller can keep the one whose text changes later.
    auto cell = [grid, header](int r, int c, const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, header);
        grid->addWidget(label, r, c, Qt::AlignRight);
        grid->addWidget(w, r, c + 1);
        return label;
    };
    Label_khmc = cell(0, 0, u"客户名称："_s, AdvEdit_khmc);
    Label_khmc->setObjectName(u"Label_khmc"_s);
    cell(0, 2, u"联系电话："_s, AdvEdit_lxdh);
    cell(0, 4, u"车牌号码："_s, AdvEdit_cphm);
    cell(0, 6, u"单据号码："_s, AdvEdit_djhm);
    cell(1, 0, u"维修类别："_s, AdvEdit_wxlb);
    cell(1, 2, u"车辆识别代码"_s, AdvEdit_cjh);
    cell(1, 4, u"品牌车型："_s, AdvEdit_cx);
    cell(1, 6, u"单据日期："_s, DateTimePicker1);
    cell(2, 0, u"故障描述："_s, AdvEdit_gzms);
    // cell has just put this field into column 1 alone; adding it again moves it, now spanning
    // columns 1 to 7.
    grid->addWidget(AdvEdit_gzms, 2, 1, 1, 7);
    // The odd columns hold the controls, so they share the spare width while the captions keep
    // theirs.
    for (int c : {1, 3, 5, 7}) {
        grid->setColumnStretch(c, 1);
    }
    return header;
}

QWidget *TF_Wxd_Temp::buildServiceTab()
{
    auto *tab = new QWidget(this);
    // Keep the order add, edit, delete: layOutLineTab gives out its hints by position.
    const kit::ToolRow tools = kit::toolButtons(*tab, {
                                                          {u"Button_AddWx", u"添加维修", {}, [this] { AddItems(); }},
                                                          {u"Button_EditWx", u"修改维修", {}, [this] { EditItem(); }},
                                                          {u"Button_DelWx", u"删除维修", {}, [this] { DeleteItem(); }},
                                                      });
    // The grid reads CDS_Wx_Items directly. Its total column is the ze field that linesChanged
    // sums for the labour charge.
    DBGridEh1 = kit::grid(
        tab, u"DBGridEh1"_s, CDS_Wx_Items,
        {kit::textColumn(u"Temp_Zt"_s, u"虚开项目"_s, 60), kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 100),
         kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 180), repair::numberColumn(u"dj"_s, u"单价"_s, 75, u"0.00"_s),
         repair::numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
         repair::numberColumn(u"sl"_s, u"数量/次数"_s, 70, {}, grids::FooterKind::Sum),
         repair::numberColumn(u"ze"_s, u"总金额"_s, 85, u"0.00"_s, grids::FooterKind::Sum),
         kit::textColumn(u"bz"_s, u"备注"_s, 160), kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)});
    layOutLineTab(
        tab, tools, DBGridEh1, this, [this] { EditItem(); }, [this] { DeleteItem(); });
    return tab;
}

QWidget *TF_Wxd_Temp::buildPartTab()
{
    auto *tab = new QWidget(this);
    const kit::ToolRow tools = kit::toolButtons(*tab, {
                                                          {u"Button_AddPj", u"添加配件", {}, [this] { AddParts(); }},
                                                          {u"Button_EditPj", u"修改配件", {}, [this] { EditPart(); }},
                                                          {u"Button_DelPj", u"删除配件", {}, [this] { DeletePart(); }},
                                                      });
    // Built apart from the list below because it needs a footer that counts the lines, which is
    // set on the column afterwards.
    grids::GridColumn code = kit::textColumn(u"p_id"_s, u"配件编码"_s, 90);
    code.footer = grids::FooterKind::Count;
    // Here the line total is the field zje, not ze as in the service grid; linesChanged relies on
    // that difference.
    DBGridEh2 = kit::grid(
        tab, u"DBGridEh2"_s, CDS_Pj,
        {kit::textColumn(u"Temp_Zt"_s, u"虚开配件"_s, 60), kit::textColumn(u"W_Name"_s, u"出货仓库"_s, 80), code,
         kit::textColumn(u"p_name"_s, u"配件名称"_s, 140), kit::textColumn(u"p_type"_s, u"规格"_s, 70),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 60), kit::textColumn(u"P_Unit"_s, u"单位"_s, 40),
         repair::numberColumn(u"dj"_s, u"单价"_s, 70, u"0.00"_s),
         repair::numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
         repair::numberColumn(u"sl"_s, u"数量"_s, 60, {}, grids::FooterKind::Sum),
         repair::numberColumn(u"zje"_s, u"总金额"_s, 80, u"0.00"_s, grids::FooterKind::Sum),
         kit::textColumn(u"bz"_s, u"备注"_s, 120), kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)});
    layOutLineTab(
        tab, tools, DBGridEh2, this, [this] { EditPart(); }, [this] { DeletePart(); });
    return tab;
}

QWidget *TF_Wxd_Temp::buildFooter()
{
    auto *footer = new QWidget(this);
    AdvEdit_pjje = kit::readOnlyField(footer, u"AdvEdit_pjje"_s);
    AdvEdit_wxje = kit::readOnlyField(footer, u"AdvEdit_wxje"_s);
    AdvEdit_zje = kit::readOnlyField(footer, u"AdvEdit_zje"_s);
    AdvEdit_qtje = field(footer, u"AdvEdit_qtje"_s);
    AdvEdit_ssje = field(footer, u"AdvEdit_ssje"_s);
    AdvEdit_yhje = field(footer, u"AdvEdit_yhje"_s);
    AdvEdit_qkje = field(footer, u"AdvEdit_qkje"_s);
    AdvEdit_yhzk = field(footer, u"AdvEdit_yhzk"_s);
    AdvComboBox_fkfs = new QComboBox(footer);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    AdvComboBox_jbr = new QComboBox(footer);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    AdvEdit_bz = field(footer, u"AdvEdit_bz"_s);
    // editingFinished comes on Enter or on loss of focus, so nothing is recalculated while typing.
    // The setText calls in showAmounts do not raise it, so the handlers cannot trigger one
    // another. This one passes the parts and labour sums back unchanged and replaces only the
    // other charges.
    connect(AdvEdit_qtje, &QLineEdit::editingFinished, this, [this] {
        copy::setCharges(m_amounts, m_amounts.parts, m_amounts.labour, amountOf(AdvEdit_qtje));
        showAmounts();
    });
    connect(AdvEdit_ssje, &QLineEdit::editingFinished, this, [this] {
        copy::setPaid(m_amounts, amountOf(AdvEdit_ssje));
        showAmounts();
    });
    connect(AdvEdit_yhje, &QLineEdit::editingFinished, this, [this] {
        copy::setDiscount(m_amounts, amountOf(AdvEdit_yhje));
        showAmounts();
    });
    connect(AdvEdit_yhzk, &QLineEdit::editingFinished, this, [this] {
        copy::setBillRate(m_amounts, AdvEdit_yhzk->text().trimmed().toDouble());
        showAmounts();
    });

    const kit::ToolRow buttons =
        kit::toolButtons(*footer, {
                                      {u"Button1", u"保存(F5)", {}, [this] { Button1Click(); }},
                                      {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                      {u"Button3", u"打印", {}, [this] { Button3Click(); }},
                                  });
    // Taken by position, so the list above must keep the order save, exit, print.
    Button1 = buttons.buttons[0];
    Button2 = buttons.buttons[1];
    Button3 = buttons.buttons[2];
    for (QPushButton *b : buttons.buttons) {
        // Push buttons in a QDialog are auto-default, so without this Enter in an amount field
        // would also press one of them.
        b->setAutoDefault(false);
    }

    auto *grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    auto cell = [grid, footer](int r, int c, const QString &caption, QWidget *w) {
        grid->addWidget(new QLabel(caption, footer), r, c, Qt::AlignRight);
        grid->addWidget(w, r, c + 1);
    };
    cell(0, 0, u"配件费用："_s, AdvEdit_pjje);
    cell(0, 2, u"工时费用："_s, AdvEdit_wxje);
    cell(0, 4, u"其它费用："_s, AdvEdit_qtje);
    cell(0, 6, u"合计费用："_s, AdvEdit_zje);
    cell(1, 0, u"实收金额："_s, AdvEdit_ssje);
    cell(1, 2, u"优惠金额："_s, AdvEdit_yhje);
    cell(1, 4, u"优惠折扣："_s, AdvEdit_yhzk);
    cell(1, 6, u"欠款金额："_s, AdvEdit_qkje);
    cell(2, 0, u"付款方式："_s, AdvComboBox_fkfs);
    cell(2, 2, u"经办人："_s, AdvComboBox_jbr);
    grid->addWidget(new QLabel(u"备注说明："_s, footer), 2, 4, Qt::AlignRight);
    grid->addWidget(AdvEdit_bz, 2, 5, 1, 3);
    grid->addLayout(buttons.layout, 3, 0, 1, 8);
    for (int c : {1, 3, 5, 7}) {
        grid->setColumnStretch(c, 1);
    }
    return footer;
}

// Expects a newly built dialog. The header fields and m_amounts.other must be set before openCopy,
// which reads the bill number back from its field and may replace the other charges and the remark
// with those of the stored copy.
void TF_Wxd_Temp::setBill(const repair::EditedCopySource &bill)
{
    KhHyZt = bill.KhHyZt;
    C_id = bill.C_id;
    Label_khmc->setText(bill.KhHyZt != 0 ? u"会员名称："_s : u"客户名称："_s);
    AdvEdit_khmc->setText(bill.C_Name);
    AdvEdit_lxdh->setText(bill.Tel);
    AdvEdit_cphm->setText(bill.CarNO);
    AdvEdit_wxlb->setText(bill.wxlb);
    AdvEdit_cjh->setText(bill.cjh);
    AdvEdit_cx->setText(bill.CType);
    AdvEdit_gzms->setText(bill.gzms);
    AdvEdit_djhm->setText(bill.id);
    // A blank date leaves the picker on today; otherwise only the day is taken and the time is
    // dropped.
    if (!bill.Date_Time.trimmed().isEmpty()) {
        DateTimePicker1->setDate(U_Public::ChangeDateTime(bill.Date_Time).date());
    }
    selectEntry(AdvComboBox_fkfs, bill.Settlement);
    selectEntry(AdvComboBox_jbr, bill.Personnel_Name);
    AdvEdit_bz->setText(bill.bz);
    // Set directly, without a recalculation, because openCopy ends in linesChanged, which passes
    // this value to setCharges with the line sums.
    m_amounts.other = bill.Other_je;
    wxlb = bill.wxlb;
    Begin_Date_Time = bill.Begin_Date_Time;
    End_Date_Time = bill.End_Date_Time;
    openCopy();
}

void TF_Wxd_Temp::openCopy()
{
    const QString id = AdvEdit_djhm->text();
    ClientDataSet header;
    // Whether a stored copy exists decides where the lines come from, so a failed query ends the
    // loading here.
    if (!U_Public::Select_SQL(copy::copyHeaderSql(id), header)) {
        return;
    }
    // The same flag goes to both line queries, so header, services and parts come from one source:
    // all from the copy or all from the bill.
    const bool fromCopy = !header.IsEmpty();
    if (fromCopy) {
        header.First();
        // These overwrite what setBill took from the bill. The discount is read only here, as the
        // bill data sets none.
        m_amounts.discount = rows::money(header, u"YH_je");
        m_amounts.other = rows::money(header, u"Qt_je");
        AdvEdit_bz->setText(rows::text(header, u"bz"));
    }
    ClientDataSet services;
    ClientDataSet parts;
    if (U_Public::Select_SQL(copy::serviceLinesSql(id, fromCopy), services)) {
        copy::appendServiceRows(services, *CDS_Wx_Items);
    }
    if (U_Public::Select_SQL(copy::partLinesSql(id, fromCopy), parts)) {
        copy::appendPartRows(parts, *CDS_Pj);
    }
    // Back to the first row after the appending, so that each grid opens at the top.
    CDS_Wx_Items->First();
    CDS_Pj->First();
    linesChanged();
}

// Has to run after a change to either data set, as the charges are not tied to the rows. Part
// lines of 100 and 50 with one service line of 80 pass 150 and 80 to setCharges, together with the
// other charges already held.
void TF_Wxd_Temp::linesChanged()
{
    copy::setCharges(m_amounts, linesSum(*CDS_Pj, u"zje"), linesSum(*CDS_Wx_Items, u"ze"), m_amounts.other);
    showAmounts();
}

// Rewrites all the fields even after a single edit, because one amount can change others. It also
// replaces what the user typed with the value actually held, in the shop's number of decimals; the
// rate has three, so 0.95 shows as 0.950.
void TF_Wxd_Temp::showAmounts()
{
    const int d = U_Public::htxsw;
    AdvEdit_pjje->setText(m_amounts.parts.toString(d));
    AdvEdit_wxje->setText(m_amounts.labour.toString(d));
    AdvEdit_qtje->setText(m_amounts.other.toString(d));
    AdvEdit_zje->setText(m_amounts.total.toString(d));
    AdvEdit_ssje->setText(m_amounts.paid.toString(d));
    AdvEdit_yhje->setText(m_amounts.discount.toString(d));
    AdvEdit_qkje->setText(m_amounts.debt.toString(d));
    AdvEdit_yhzk->setText(QString::number(m_amounts.billRate, 'f', 3));
}

// Empty or unreadable text counts as zero, so clearing a field sets its amount to zero.
Currency TF_Wxd_Temp::amountOf(const QLineEdit *edit) const
{
    return Currency::parse(edit->text().trimmed()).value_or(Currency());
}

void TF_Wxd_Temp::Button1Click()
{
    // Checked again although opening the window has already asked for it, so saving does not
    // depend on how the dialog was reached.
    if (!core::checkRight(repairRights, repair::editedCopyRight)) {
        return;
    }
    // The dialog closes only after a successful save; otherwise it stays open with the edits still
    // in it.
    if (saveCopy()) {
        core::dialogs().inform(u"保存完成！"_s);
        accept();
    }
}

// Collects the header from the fields and the lines from both data sets, and returns the result of
// the server call.
bool TF_Wxd_Temp::saveCopy()
{
    ClientDataSet CDS_Dj;
    ClientDataSet Cds_Mx;
    copy::CopyHeader h;
    h.id = AdvEdit_djhm->text();
    // The day comes from the picker and the time from the clock, so a copy saved at 14:20:09 gets
    // the picked day followed by 14:20:09, even if that day is in the past.
    h.Date_Time =
        DateTimePicker1->date().toString(u"yyyy-MM-dd"_s) + u" "_s + QTime::currentTime().toString(u"hh:mm:ss"_s);
    h.C_id = C_id;
    h.C_Name = AdvEdit_khmc->text();
    h.CarNO = AdvEdit_cphm->text();
    h.bz = AdvEdit_bz->text();
    h.Personnel_Name = AdvComboBox_jbr->currentText();
    h.U_Name = U_Public::U_Name;
    h.Settlement = AdvComboBox_fkfs->currentText();
    h.Chain_ID = U_Public::Chain_ID;
    // The money is taken from m_amounts, not from the text fields, so the values sent are not
    // parsed back from rounded text.
    h.YS_je = m_amounts.total;
    h.SS_je = m_amounts.paid;
    h.YH_je = m_amounts.discount;
    h.Qt_je = m_amounts.other;
    copy::fillHeaderPacket(CDS_Dj, h);
    // Services and parts travel in one line packet, next to the header packet.
    copy::fillLinePacket(Cds_Mx, *CDS_Wx_Items, *CDS_Pj);
    return core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
        return server.Update_Pj_Ck_Temp(U_Public::Client_Database, U_Public::Result_Str, CDS_Dj.packet(),
                                        Cds_Mx.packet());
    });
}

namespace repair {

void openEditedCopyWindow(const EditedCopySource &bill)
{
    if (!core::checkRight(repairRights, editedCopyRight)) {
        return;
    }
    // Lives on the stack for one opening, so nothing from an earlier bill carries over.
    TF_Wxd_Temp F_Wxd_Temp;
    {
        // The inner block ends the wait cursor once the bill is loaded; without it the cursor
        // would stay for as long as the dialog is open.
        const core::WaitCursor wait;
        F_Wxd_Temp.setBill(bill);
    }
    core::dialogs().exec(F_Wxd_Temp);
}

} // namespace repair
