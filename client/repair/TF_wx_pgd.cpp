/*
 * Runs the dispatch form from the choice of a customer or member to saving and printing. The name
 * search, the pickers and the plate field lead to takeCounterparty, which sets KhID and the
 * discount before OpenCar loads the vehicle with its open dispatch or quotation. The header
 * fields, CDS_Wx_Items and CDS_Wx_Items_Ygtc together hold the sheet, and linesChanged refreshes
 * the total from the lines. Button1Click checks the sheet, packs the header through fillHeader and
 * sends all three data sets in one call. NextSheet then blanks the form, as does a switch between
 * customer and member.
 */
#include "repair/TF_wx_pgd.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_lookups.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/dispatch_queries.h"
#include "repair/repair_entries.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "routines/U_Public_card.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QLineEdit *field(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// A missing column and a null value both give the rate that wxzk starts with, so a counterparty
// without a discount of its own does not end up with a rate of zero.
Currency rateOf(ClientDataSet &row, QStringView column)
{
    const std::optional<Field> f = row.FindField(column);
    return f && !f->isNull() ? f->asCurrency() : Currency::fromUnits(10000);
}

// Takes the first 19 characters, which drops fractions of a second such as .123, and turns the T
// between date and time into a space so that both notations fit one format. Text that still does
// not fit, for example a date without a time, gives the current time.
QDateTime storedTime(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text.left(19).replace(u'T', u' '), u"yyyy-MM-dd hh:mm:ss"_s);
    return t.isValid() ? t : QDateTime::currentDateTime();
}

} // namespace

// The three build functions create the widgets and data sets that the rest of the class uses
// without null checks, so they have to run before NextSheet.
TF_wx_pgd::TF_wx_pgd(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_wx_pgd"_s);
    setWindowTitle(u"派工单"_s);
    CDS_Dj = new ClientDataSet(this);
    CDS_Dj->createDataSet(repair::dispatchHeaderFields());

    auto *header = new QGroupBox(this);
    buildHeader(header);
    auto *services = new QGroupBox(this);
    buildServices(services);

    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setChecked(core::IniFile(u"SysSetup.ini"_s).readBool(u"F_wx_pgd"_s, u"CheckBox2"_s, true));
    // The signal is clicked, which follows the user's action and not setChecked, so restoring the
    // stored choice does not write it back.
    connect(CheckBox2, &QCheckBox::clicked, this, [](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(u"F_wx_pgd"_s, u"CheckBox2"_s, on ? u"1"_s : u"0"_s);
    });
    Button1 = new QPushButton(u"派工(F5)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button3 = new QPushButton(u"打开(F4)"_s, this);
    Button3->setObjectName(u"Button3"_s);
    Button3->setToolTip(u"打开临时保存的单据"_s);
    PopupMenu_open = new QMenu(this);
    PopupMenu_open->addAction(u"估价单"_s, this, [this] { OpenQuotation(); });
    PopupMenu_open->addAction(u"派工单"_s, this, [this] { OpenDispatch(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { close(); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { PopupMenu_open->popup(Button3->mapToGlobal(QPoint(0, Button3->height()))); });
    const auto key = [this](QKeySequence k, std::function<void()> run) {
        auto *s = new QShortcut(k, this);
        // Keeps the keys to this screen and its children. With Qt's default context they would
        // answer for the whole window.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(run));
    };
    key(Qt::Key_F5, [this] { Button1Click(); });
    // Goes through the button so that the menu opens below it, the same as with the mouse.
    key(Qt::Key_F4, [this] { Button3->click(); });
    key(Qt::Key_F8, [this] { AddItems(); });
    key(Qt::Key_F10, [this] { DeleteItem(); });
    key(Qt::Key_F2, [this] { AdvEdit_wxxm->setFocus(); });
    key(Qt::Key_F12, [this] { ReadCard(); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox2);
    bottom->addStretch();
    bottom->addWidget(Button3);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(services, 1);
    layout->addWidget(buildFooter());
    layout->addLayout(bottom);
    U_Public::SetDBGrid(this);
    // Has to stay last: it empties the fields and both line sets and writes the total, all of
    // which must exist by now.
    NextSheet();
}

void TF_wx_pgd::buildHeader(QWidget *box)
{
    SpeedButton_Kh = new QToolButton(box);
    SpeedButton_Kh->setObjectName(u"SpeedButton_Kh"_s);
    SpeedButton_Kh->setText(u"客户"_s);
    SpeedButton_Kh->setCheckable(true);
    SpeedButton_Hy = new QToolButton(box);
    SpeedButton_Hy->setObjectName(u"SpeedButton_Hy"_s);
    SpeedButton_Hy->setText(u"会员"_s);
    SpeedButton_Hy->setCheckable(true);
    // The two buttons are checkable but not in an exclusive group. setMemberMode sets both states
    // itself, so a click on the active button cannot leave both unchecked; it does start a blank
    // sheet, though.
    connect(SpeedButton_Kh, &QToolButton::clicked, this, [this] { setMemberMode(false); });
    connect(SpeedButton_Hy, &QToolButton::clicked, this, [this] { setMemberMode(true); });
    Label_khmc = new QLabel(u"客户名称："_s, box);
    AdvEdit_khmc = field(box, u"AdvEdit_khmc"_s);
    auto *find = new QPushButton(u"查找客户"_s, box);
    find->setObjectName(u"Button_FindKh"_s);
    connect(find, &QPushButton::clicked, this, [this] { PickCounterparty(); });
    connect(AdvEdit_khmc, &QLineEdit::returnPressed, this, [this] { FindKh(); });
    AdvEdit_lxr = field(box, u"AdvEdit_lxr"_s);
    AdvEdit_lxdh = field(box, u"AdvEdit_lxdh"_s);
    Label_khqk = new QLabel(u"客户欠款："_s, box);
    AdvEdit_khqk = field(box, u"AdvEdit_khqk"_s, true);
    AdvComboBox_cphm = new QComboBox(box);
    AdvComboBox_cphm->setObjectName(u"AdvComboBox_cphm"_s);
    AdvComboBox_cphm->setEditable(true);
    AdvComboBox_cphm->setToolTip(u"双击查找车牌号码"_s);
    // Choosing from the list and leaving the field can both fire for one plate. plateLeft compares
    // with T_Cphm, so the second call finds nothing new and returns.
    connect(AdvComboBox_cphm, &QComboBox::activated, this, [this] { plateLeft(); });
    connect(AdvComboBox_cphm->lineEdit(), &QLineEdit::editingFinished, this, [this] { plateLeft(); });
    AdvEdit_cx = field(box, u"AdvEdit_cx"_s);
    AdvEdit_fdjh = field(box, u"AdvEdit_fdjh"_s);
    AdvEdit_cjh = field(box, u"AdvEdit_cjh"_s);
    AdvDateTimePicker_yjrq = new QDateTimeEdit(QDateTime::currentDateTime(), box);
    AdvDateTimePicker_yjrq->setObjectName(u"AdvDateTimePicker_yjrq"_s);
    AdvDateTimePicker_yjrq->setDisplayFormat(u"yyyy-MM-dd hh:mm:ss"_s);
    AdvEdit_yl = field(box, u"AdvEdit_yl"_s);
    AdvEdit_lcs = field(box, u"AdvEdit_lcs"_s);

    auto *grid = new QGridLayout(box);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(SpeedButton_Kh);
    kinds->addWidget(SpeedButton_Hy);
    grid->addLayout(kinds, 0, 0);
    grid->addWidget(Label_khmc, 0, 1);
    auto *name = new QHBoxLayout;
    name->addWidget(AdvEdit_khmc, 1);
    name->addWidget(find);
    grid->addLayout(name, 0, 2);
    grid->addWidget(new QLabel(u"联系人："_s, box), 0, 3);
    grid->addWidget(AdvEdit_lxr, 0, 4);
    grid->addWidget(new QLabel(u"联系电话："_s, box), 0, 5);
    grid->addWidget(AdvEdit_lxdh, 0, 6);
    grid->addWidget(Label_khqk, 0, 7);
    grid->addWidget(AdvEdit_khqk, 0, 8);
    grid->addWidget(new QLabel(u"车牌号码："_s, box), 1, 1);
    grid->addWidget(AdvComboBox_cphm, 1, 2);
    grid->addWidget(new QLabel(u"品牌车型："_s, box), 1, 3);
    grid->addWidget(AdvEdit_cx, 1, 4);
    grid->addWidget(new QLabel(u"发动机号："_s, box), 1, 5);
    grid->addWidget(AdvEdit_fdjh, 1, 6);
    grid->addWidget(new QLabel(u"车架号："_s, box), 1, 7);
    grid->addWidget(AdvEdit_cjh, 1, 8);
    grid->addWidget(new QLabel(u"预计完工："_s, box), 2, 1);
    grid->addWidget(AdvDateTimePicker_yjrq, 2, 2);
    grid->addWidget(new QLabel(u"现存油量："_s, box), 2, 3);
    grid->addWidget(AdvEdit_yl, 2, 4);
    grid->addWidget(new QLabel(u"进厂里程："_s, box), 2, 5);
    grid->addWidget(AdvEdit_lcs, 2, 6);
    grid->setColumnStretch(2, 2);
}

// Builds the bottom row and restores the handler chosen last. A stored name that is no longer in
// the list gives index -1, which leaves the box without a selection, and Button1Click then asks
// for one.
QWidget *TF_wx_pgd::buildFooter()
{
    auto *box = new QGroupBox(this);
    DateTimePicker_djrq = new QDateEdit(QDate::currentDate(), box);
    DateTimePicker_djrq->setObjectName(u"DateTimePicker_djrq"_s);
    DateTimePicker_djrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_djrq->setCalendarPopup(true);
    AdvComboBox_jbr = new QComboBox(box);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    AdvComboBox_jbr->setMinimumWidth(100);
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, false);
    AdvComboBox_jbr->setCurrentIndex(
        AdvComboBox_jbr->findText(core::IniFile(u"SysSetup.ini"_s).readString(u"F_wx_pgd"_s, u"AdvComboBox_jbr"_s)));
    // activated reports only a choice by the user. Handlers set by takeCounterparty, OpenCar or
    // NextSheet are therefore not stored as the preferred one.
    connect(AdvComboBox_jbr, &QComboBox::activated, this, [this] {
        core::IniFile(u"SysSetup.ini"_s)
            .writeString(u"F_wx_pgd"_s, u"AdvComboBox_jbr"_s, AdvComboBox_jbr->currentText());
    });
    AdvEdit_bz = field(box, u"AdvEdit_bz"_s);
    AdvEdit_wxje = field(box, u"AdvEdit_wxje"_s, true);
    auto *row = new QHBoxLayout(box);
    row->addWidget(new QLabel(u"派工日期："_s, box));
    row->addWidget(DateTimePicker_djrq);
    row->addWidget(new QLabel(u"经办人："_s, box));
    row->addWidget(AdvComboBox_jbr);
    row->addWidget(new QLabel(u"备注："_s, box));
    row->addWidget(AdvEdit_bz, 1);
    row->addWidget(new QLabel(u"工时费合计："_s, box));
    row->addWidget(AdvEdit_wxje);
    return box;
}

bool TF_wx_pgd::memberMode() const
{
    return m_member;
}

// Switches between customer and member. The flag is set first because NextSheet reads it for the
// buttons. The whole sheet is cleared, service lines included, since KhID and the discount mean
// something else in the other mode.
void TF_wx_pgd::setMemberMode(bool member)
{
    m_member = member;
    SpeedButton_Kh->setChecked(!member);
    SpeedButton_Hy->setChecked(member);
    Label_khmc->setText(member ? u"会员姓名："_s : u"客户名称："_s);
    Label_khqk->setText(member ? u"卡内余额："_s : u"客户欠款："_s);
    NextSheet();
}

// Clears what belongs to the counterparty and the vehicle. The lines, the remark and the ids of
// quotation and dispatch are left to NextSheet, so calling this alone gives no blank sheet.
void TF_wx_pgd::clearCounterparty()
{
    KhID.clear();
    for (QLineEdit *e :
         {AdvEdit_khmc, AdvEdit_lxr, AdvEdit_lxdh, AdvEdit_fdjh, AdvEdit_cjh, AdvEdit_yl, AdvEdit_cx, AdvEdit_wxxm}) {
        e->clear();
    }
    AdvComboBox_cphm->clear();
    AdvComboBox_cphm->setEditText(QString());
    AdvEdit_khqk->setText(u"0.00"_s);
    AdvEdit_lcs->setText(u"0"_s);
    AdvDateTimePicker_yjrq->setDateTime(QDateTime::currentDateTime());
    wxlb.clear();
    gzms.clear();
    // Forgetting the last plate lets the same plate be looked up again on the next sheet.
    T_Cphm.clear();
    wxzk = Currency::fromUnits(10000);
}

// The picker returns just an id, so the record is read again for takeCounterparty. Cancelling, a
// failed query or an empty result leaves the sheet as it was.
void TF_wx_pgd::PickCounterparty()
{
    ClientDataSet row;
    if (memberMode()) {
        const std::optional<pickers::ChosenMember> chosen = pickers::selectMember();
        if (chosen && U_Public::Select_SQL(repair::memberByIdSql(chosen->card), row) && !row.IsEmpty()) {
            takeCounterparty(row);
        }
    } else {
        const std::optional<pickers::ChosenCustomer> chosen = pickers::selectCustomer(pickers::CustomerPick{});
        if (chosen && U_Public::Select_SQL(repair::customerByIdSql(chosen->code), row) && !row.IsEmpty()) {
            takeCounterparty(row);
        }
    }
    AdvEdit_khmc->setFocus();
}

// Searches by the text in the name field. No match keeps the text and selects it for retyping, a
// single match is taken at once, and several matches open the picker.
void TF_wx_pgd::FindKh()
{
    const QString typed = AdvEdit_khmc->text();
    ClientDataSet found;
    {
        // The inner block ends the wait cursor before a message or the picker appears.
        const core::WaitCursor wait;
        if (!U_Public::Select_SQL(memberMode() ? repair::memberSearchSql(typed) : repair::customerSearchSql(typed),
                                  found)) {
            return;
        }
    }
    if (found.IsEmpty()) {
        core::dialogs().inform(memberMode() ? u"没有找到相关的会员信息！"_s : u"没有找到相关的客户信息！"_s);
        AdvEdit_khmc->selectAll();
        return;
    }
    if (found.RecordCount() == 1) {
        takeCounterparty(found);
        return;
    }
    PickCounterparty();
}

// Read_IC is given the name field; when it succeeds, the same search runs as after Enter.
void TF_wx_pgd::ReadCard()
{
    if (U_Public::Read_IC(AdvEdit_khmc, core::IniFile(u"Sys_Setup.ini"_s).path())) {
        FindKh();
    }
}

// Looks up the owner of a plate that differs from the one handled last. An empty plate starts no
// query.
void TF_wx_pgd::plateLeft()
{
    const QString plate = AdvComboBox_cphm->currentText().trimmed();
    if (plate == T_Cphm || plate.isEmpty()) {
        return;
    }
    // Remembered before the query because the message below takes the focus from the field, which
    // can fire editingFinished again. The repeated call then sees the same plate and stops, so an
    // unknown plate is reported once and not in a loop.
    T_Cphm = plate;
    ClientDataSet owners;
    if (!U_Public::Select_SQL(memberMode() ? repair::membersByPlateSql(plate) : repair::customersByPlateSql(plate),
                              owners)) {
        return;
    }
    if (owners.IsEmpty()) {
        core::dialogs().inform(u"没有找到相关的车辆信息！"_s, u"信息提示"_s);
        AdvComboBox_cphm->setFocus();
        return;
    }
    owners.First();
    if (rows::text(owners, memberMode() ? u"M_ID" : u"C_ID") != KhID) {
        takeCounterparty(owners);
        return;
    }
    // The owner found is already on the form, so just the vehicle part is loaded again.
    OpenCar(plate, {});
}

// Puts a customer or member on the form from the first row of the given set and then loads a
// vehicle. The mode must already match the row, because it decides which column names are read: M_
// and Dzl_Wx for members, C_ and WX_zk for customers.
void TF_wx_pgd::takeCounterparty(ClientDataSet &row, const QString &plate, const QString &dispatchId)
{
    row.First();
    const bool member = memberMode();
    KhID = rows::text(row, member ? u"M_ID" : u"C_ID");
    AdvEdit_khmc->setText(rows::text(row, member ? u"M_Name" : u"C_Name"));
    AdvEdit_lxr->setText(member ? QString() : rows::text(row, u"C_Linkman"));
    AdvEdit_lxdh->setText(rows::text(row, member ? u"M_Tel" : u"C_Tel"));
    // KhID and wxzk have to be in place before OpenCar below, since appendService uses them for
    // lines that bring no discount of their own.
    wxzk = rateOf(row, member ? u"Dzl_Wx" : u"WX_zk");
    // A handler named on the customer replaces the present one; with none named, or for a member,
    // the present choice stays.
    if (const QString handler = member ? QString() : rows::text(row, u"C_Personnel_Name"); !handler.isEmpty()) {
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(handler));
    }
    Currency balance = rows::money(row, member ? u"M_Money" : u"C_Money");
    // A customer's balance is shown without its sign and the label carries the meaning: -50 reads
    // 客户预付 50.00, while 50 reads 客户欠款 50.00. Zero counts as 欠款. A member's balance keeps its sign.
    if (!member) {
        Label_khqk->setText(balance < Currency() ? u"客户预付："_s : u"客户欠款："_s);
        balance = balance < Currency() ? -balance : balance;
    }
    AdvEdit_khqk->setText(balance.toString(2));
    U_Public::Load_KhCar(KhID, AdvComboBox_cphm, member ? 1 : 0);
    // A plate handed in by the caller wins, and it need not be in the loaded list. Without one, a
    // single vehicle is opened at once; with none or several the user has to choose.
    if (!plate.isEmpty()) {
        AdvComboBox_cphm->setEditText(plate);
        OpenCar(plate, dispatchId);
    } else if (AdvComboBox_cphm->count() == 1) {
        AdvComboBox_cphm->setCurrentIndex(0);
        OpenCar(AdvComboBox_cphm->currentText(), {});
    } else {
        AdvComboBox_cphm->setEditText(QString());
    }
}

// Replaces the vehicle part and the service lines of the sheet. The sources are tried in order:
// the open dispatch, then the quotation, then the bare vehicle record. A query that fails counts
// as no result, so the next source is tried. The counterparty must be set before, because the
// lines may be priced from it.
void TF_wx_pgd::OpenCar(const QString &plate, const QString &dispatchId)
{
    // Cleared before anything is read, so ids or lines of the previous vehicle cannot go into the
    // save of this one.
    Quotations_ID.clear();
    Pgd_ID.clear();
    wxlb.clear();
    gzms.clear();
    CDS_Wx_Items->emptyDataSet();
    CDS_Wx_Items_Ygtc->emptyDataSet();
    const core::WaitCursor wait;
    ClientDataSet head;
    bool found = false;
    if (!plate.trimmed().isEmpty()) {
        if (U_Public::Select_SQL(repair::openDispatchSql(plate, dispatchId), head) && !head.IsEmpty()) {
            head.First();
            Pgd_ID = rows::text(head, u"id");
            // The reloaded dispatch keeps what it was built from, so its save replaces it whole.
            wxlb = rows::text(head, u"wxlb");
            Quotations_ID = rows::text(head, u"Quotations_ID");
            ClientDataSet lines;
            // The lines go in while the commission set is still empty, because freeLineKey looks
            // at both sets when it gives out a key. The commissions follow with the ID they were
            // stored under, which ties them to their lines.
            if (U_Public::Select_SQL(repair::dispatchLinesSql(Pgd_ID), lines)) {
                for (lines.First(); !lines.Eof(); lines.Next()) {
                    appendService(lines);
                }
            }
            ClientDataSet shares;
            if (U_Public::Select_SQL(repair::dispatchCommissionsSql(Pgd_ID), shares)) {
                for (shares.First(); !shares.Eof(); shares.Next()) {
                    CDS_Wx_Items_Ygtc->Append();
                    for (const QString &f : {u"ID"_s, u"ygid"_s, u"ygmc"_s, u"tcje"_s, u"bz"_s}) {
                        CDS_Wx_Items_Ygtc->FieldByName(f).setValue(shares.FieldByName(f).value());
                    }
                    CDS_Wx_Items_Ygtc->Post();
                }
            }
            found = true;
        } else if (U_Public::Select_SQL(repair::dispatchQuotationSql(plate), head) && !head.IsEmpty()) {
            head.First();
            // Pgd_ID stays empty on this path, so the save does not name a dispatch to replace.
            // gzms is filled here alone; a reloaded dispatch leaves it empty.
            Quotations_ID = rows::text(head, u"id");
            wxlb = rows::text(head, u"wxlb");
            gzms = rows::text(head, u"gzms");
            ClientDataSet lines;
            if (U_Public::Select_SQL(repair::quotationServicesSql(Quotations_ID, plate), lines)) {
                for (lines.First(); !lines.Eof(); lines.Next()) {
                    appendService(lines);
                }
            }
            found = true;
        } else {
            found = U_Public::Select_SQL(repair::vehicleSql(plate), head) && !head.IsEmpty();
        }
    }
    if (found) {
        head.First();
    }
    // head holds the row of whichever source answered, so all three queries are read by the same
    // column names. With nothing found each value is empty, which blanks the fields of the
    // previous vehicle.
    const auto value = [&](QStringView column) { return found ? rows::text(head, column) : QString(); };
    if (found) {
        AdvComboBox_cphm->setEditText(value(u"CarNO"));
    }
    // Takes over the plate as it now stands in the field, which may be the stored spelling, so
    // that leaving the field does not start another lookup.
    T_Cphm = AdvComboBox_cphm->currentText().trimmed();
    AdvEdit_fdjh->setText(value(u"fdjh"));
    AdvEdit_cjh->setText(value(u"cjh"));
    AdvEdit_yl->setText(value(u"yl"));
    AdvEdit_cx->setText(value(u"CarType"));
    // Empty text or text that is no whole number becomes 0, so the field shows a number in either
    // case.
    AdvEdit_lcs->setText(QString::number(value(u"lcs").toLongLong()));
    const QString done = value(u"End_Date_Time").trimmed();
    AdvDateTimePicker_yjrq->setDateTime(done.isEmpty() ? QDateTime::currentDateTime() : storedTime(done));
    // Remark and handler are replaced only when a source answered; otherwise what the user entered
    // stays. A handler missing from the list clears the selection, and the save then asks for one.
    if (found) {
        AdvEdit_bz->setText(value(u"bz").trimmed());
        const int handler = AdvComboBox_jbr->findText(value(u"Personnel_Name").trimmed());
        AdvComboBox_jbr->setCurrentIndex(handler);
    }
    linesChanged();
}

// Opens a picked document, where kind 1 stands for a member and other values for a customer. The
// mode is set first because that blanks the sheet; done afterwards, it would wipe what
// takeCounterparty loaded. If the counterparty cannot be read, the sheet stays blank.
void TF_wx_pgd::openPicked(int kind, const QString &id, const QString &plate, const QString &dispatchId)
{
    ClientDataSet row;
    setMemberMode(kind == 1);
    if (U_Public::Select_SQL(kind == 1 ? repair::memberByIdSql(id) : repair::customerByIdSql(id), row) &&
        !row.IsEmpty()) {
        takeCounterparty(row, plate, dispatchId);
    }
}

// Hands over the plate but not the quotation's id. OpenCar then goes by the plate, so a vehicle
// that already has an open dispatch shows that dispatch and not the quotation.
void TF_wx_pgd::OpenQuotation()
{
    if (const std::optional<repair::PickedDispatch> q = repair::pickQuotation()) {
        openPicked(q->KhHyZt, q->C_ID, q->CarNO, {});
    }
}

// Passes the dispatch id along with the plate, so that OpenCar asks for the dispatch the user
// picked.
void TF_wx_pgd::OpenDispatch()
{
    if (const std::optional<repair::PickedDispatch> d = repair::pickDispatch(false)) {
        openPicked(d->KhHyZt, d->C_ID, d->CarNO, d->ID);
    }
}

// Packs the form into the single row of CDS_Dj, emptied first so that an earlier failed save
// leaves no second row. Date_Time joins the chosen day with the present time: a sheet dated
// yesterday and saved at 14:05:09 carries yesterday's day with 14:05:09.
void TF_wx_pgd::fillHeader()
{
    CDS_Dj->emptyDataSet();
    CDS_Dj->Append();
    const auto set = [this](QStringView name, const QVariant &v) { CDS_Dj->FieldByName(name).setValue(v); };
    set(u"Date_Time",
        DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s) + u' ' + QTime::currentTime().toString(u"hh:mm:ss"_s));
    set(u"Provide_id", KhID);
    set(u"Provide_Name", AdvEdit_khmc->text());
    set(u"CarNO", AdvComboBox_cphm->currentText().trimmed());
    set(u"bz", AdvEdit_bz->text());
    set(u"Personnel_Name", AdvComboBox_jbr->currentText());
    set(u"wxlb", wxlb);
    set(u"u_id", U_Public::Uses_ID);
    set(u"U_Name", U_Public::U_Name);
    set(u"Quotations_ID", Quotations_ID);
    set(u"Car_Type", AdvEdit_cx->text());
    set(u"Chain_ID", U_Public::Chain_ID);
    set(u"WG_Date_Time", AdvDateTimePicker_yjrq->dateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s));
    set(u"Linkman", AdvEdit_lxr->text());
    set(u"Tel", AdvEdit_lxdh->text());
    // Reads the total back from the text that linesChanged wrote, so what is saved is the figure
    // shown, with two decimals. Text that cannot be parsed gives zero.
    CDS_Dj->FieldByName(u"wx_je").setCurrency(Currency::parse(AdvEdit_wxje->text()).value_or(Currency()));
    set(u"yl", AdvEdit_yl->text());
    set(u"lcs", AdvEdit_lcs->text().toLongLong());
    set(u"fdjh", AdvEdit_fdjh->text());
    set(u"cjh", AdvEdit_cjh->text());
    set(u"KhHyZt", memberMode() ? 1 : 0);
    set(u"Pgd_ID", Pgd_ID);
    // The row must be posted before Button1Click takes the packet.
    CDS_Dj->Post();
}

// Checks and saves the sheet, and returns true only after the server call succeeded. Each failed
// check or call returns early with the sheet untouched, so the user can correct it and try again.
bool TF_wx_pgd::Button1Click()
{
    // F5 does not move the focus by itself. Moving it here makes the plate field finish its
    // editing, so plateLeft handles a plate just typed before the checks below read the form.
    DBGridEh1->setFocus();
    if (CDS_Wx_Items->IsEmpty()) {
        core::dialogs().inform(u"请选择维修项目！"_s, u"系统信息"_s);
        return false;
    }
    if (KhID.isEmpty()) {
        core::dialogs().inform(u"请选择客户或会员！"_s, u"系统信息"_s);
        AdvEdit_khmc->setFocus();
        return false;
    }
    if (AdvComboBox_jbr->currentText().trimmed().isEmpty()) {
        core::dialogs().inform(u"请选择经办人！"_s, u"系统信息"_s);
        return false;
    }
    if (AdvComboBox_cphm->currentText().trimmed().isEmpty()) {
        core::dialogs().inform(u"请输入车牌号码！"_s, u"系统信息"_s);
        AdvComboBox_cphm->setFocus();
        return false;
    }
    QString number;
    {
        const core::WaitCursor wait;
        fillHeader();
        // Header, lines and commissions go in one call, and the server fills number, which the
        // printing below needs.
        if (!core::callServer(core::prefix::hint, [this, &number](TServerMethods1Client &server) {
                return server.Save_Pgd(U_Public::Client_Database, U_Public::Result_Str, number, CDS_Dj->packet(),
                                       CDS_Wx_Items->packet(), CDS_Wx_Items_Ygtc->packet());
            })) {
            return false;
        }
    }
    const bool print = CheckBox2->isChecked();
    // The form is already blank when printing starts, so the print goes by the saved number and
    // not by the fields.
    NextSheet();
    if (print) {
        U_Print::Print_Pgd_Cx(number, false);
    }
    return true;
}

// Makes a blank sheet in the present mode, for the constructor, a mode switch and a finished save.
// The handler stays unless Ht_Myyg names one.
void TF_wx_pgd::NextSheet()
{
    DateTimePicker_djrq->setDate(QDate::currentDate());
    Quotations_ID.clear();
    Pgd_ID.clear();
    clearCounterparty();
    CDS_Wx_Items->emptyDataSet();
    CDS_Wx_Items_Ygtc->emptyDataSet();
    AdvEdit_bz->clear();
    if (!U_Public::Ht_Myyg.isEmpty()) {
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(U_Public::Ht_Myyg));
    }
    SpeedButton_Kh->setChecked(!m_member);
    SpeedButton_Hy->setChecked(m_member);
    // Comes after the lines are emptied, so that the total returns to 0.00.
    linesChanged();
}

// Prints the sheet as it stands on the form, whether saved or not, and stores nothing. The fault
// text appears only if the lines came from a quotation, since OpenCar sets gzms on that path
// alone.
void TF_wx_pgd::PrintBill()
{
    U_Record::TPrint_Pgd print;
    print.khmc = AdvEdit_khmc->text();
    print.lxr = AdvEdit_lxr->text();
    print.lxdh = AdvEdit_lxdh->text();
    print.rq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    print.CarNo = AdvComboBox_cphm->currentText();
    print.C_Type = AdvEdit_cx->text();
    print.Personnel_Name = AdvComboBox_jbr->currentText();
    print.bz = AdvEdit_bz->text();
    print.gzms = gzms;
    print.wxlb = wxlb;
    print.End_Date_Time = AdvDateTimePicker_yjrq->dateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    print.yl = AdvEdit_yl->text();
    print.lcs = AdvEdit_lcs->text();
    print.fdjh = AdvEdit_fdjh->text();
    print.cjh = AdvEdit_cjh->text();
    print.U_name = U_Public::U_Name;
    U_Print::Print_Pgd(print, *CDS_Wx_Items, true);
}

// Asks before closing while the sheet holds service lines, even if they were just loaded and not
// changed. After a save NextSheet has emptied them, so no question comes. Ignoring the event keeps
// the screen open.
void TF_wx_pgd::closeEvent(QCloseEvent *event)
{
    if (!CDS_Wx_Items->IsEmpty() && !core::dialogs().ask(u"有维修项目正在派工是否确认要退出?"_s, u"系统提示"_s)) {
        event->ignore();
        return;
    }
    core::TabScreen::closeEvent(event);
}
