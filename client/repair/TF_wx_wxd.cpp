/*
 * Puts a vehicle repair bill on screen for either a customer or a prepaid-card member, the mode
 * being held by two header buttons. A name search, a picker dialog, a read card or a typed plate
 * ends in takeCustomer() or takeMember(), which set the shared id, discount rates and balance and
 * then let OpenCar() load the vehicle. OpenCar() empties the bill's lines and refills them from an
 * open quotation or a temporary bill, while fillVehicle() copies the header row into the fields
 * and into m_amounts. Because loading a vehicle destroys the lines on screen, callers that may
 * find work there ask confirmDiscard() first. Widgets have to exist before loadLists() fills them,
 * so the constructor builds everything before it loads anything.
 */
#include "repair/TF_wx_wxd.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "pickers/pickers_entries.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_queries.h"
#include "routines/U_Public_card.h"
#include "routines/U_Public_dates.h"
#include "sql_literal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Together with billDateRight this is the pair loadLists() passes to hasRight() to decide whether
// the bill date may be edited.
constexpr int repairRights = 4;
constexpr int billDateRight = 14;
// Fixed heights of the header box. The note behind each one is the caption of the button that sets
// it, and buildHeader() starts with the open height.
constexpr int headerOpen = 171; // "更多信息"
constexpr int headerShut = 78;  // "隐藏信息"

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

using rows::text;

// Opens the file anew for each use, so the handlers in loadLists() can write a setting at any time
// without keeping a file object alive in the form.
core::IniFile sysSetup()
{
    return core::IniFile(u"SysSetup.ini"_s);
}

} // namespace

TF_wx_wxd::TF_wx_wxd(QWidget *parent) : TF_wx_wxd(parent, u"F_wx_wxd"_s) {}

// The form's name is its section in SysSetup.ini and Grid.ini.
TF_wx_wxd::TF_wx_wxd(QWidget *parent, const QString &formName) : core::TabScreen(parent)
{
    // Has to come before loadLists(), which takes objectName() as the section it reads the
    // remembered choices from.
    setObjectName(formName);
    setWindowTitle(u"快修单"_s);
    CDS_Dj = new ClientDataSet(this);
    CDS_Dj->setObjectName(u"CDS_Dj"_s);

    GroupBox_header = new QGroupBox(this);
    GroupBox_header->setObjectName(u"GroupBox_header"_s);
    buildHeader(GroupBox_header);

    // The name search's list: several counterparties found, one is taken.
    CDS_Kh = new ClientDataSet(this);
    CDS_Kh->setObjectName(u"CDS_Kh"_s);
    // Created without columns because customers and members have different fields; FindKh() sets
    // the matching columns just before it shows the list.
    DBGrid_Kh = kit::grid(this, u"DBGrid_Kh"_s, CDS_Kh, {});
    Panel_search = repair::searchListPanel(this, DBGrid_Kh, [this] { TakeSearchRow(); });
    Panel_search->setObjectName(u"Panel_search"_s);

    auto *lines = new QSplitter(Qt::Horizontal, this);
    auto *serviceSide = new QWidget(lines);
    buildServiceSide(serviceSide);
    auto *partSide = new QWidget(lines);
    buildPartSide(partSide);
    lines->addWidget(serviceSide);
    lines->addWidget(partSide);
    // QSplitter treats sizes as relative weights when they do not add up to its width, so 1 and 1
    // give services and parts half each.
    lines->setSizes({1, 1});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(GroupBox_header);
    layout->addWidget(Panel_search, 1);
    layout->addWidget(lines, 2);
    layout->addWidget(buildFooter());

    auto *readCard = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // Limits F12 to the time when the focus is inside this screen, so another open tab does not
    // start reading a card as well.
    readCard->setContext(Qt::WidgetWithChildrenShortcut);
    connect(readCard, &QShortcut::activated, this, [this] { ReadCard(); });

    // Enter walks the header in the workshop's order.
    const std::pair<QWidget *, QWidget *> enterOrder[] = {
        {AdvEdit_lxr, AdvEdit_lxdh},        {AdvEdit_dsy, AdvEdit_lxdh},
        {AdvEdit_lxdh, AdvComboBox_cphm},   {AdvComboBox_cphm->lineEdit(), AdvComboBox_wxlb},
        {AdvComboBox_wxlb, AdvEdit_fdjh},   {AdvEdit_fdjh, AdvEdit_cjh},
        {AdvEdit_cjh, DateTimePicker_jcsj}, {DateTimePicker_jcsj, DateTimePicker_yjsj},
        {DateTimePicker_yjsj, AdvEdit_lcs}, {AdvEdit_lcs, AdvEdit_sxrdh},
        {AdvEdit_sxrdh, AdvEdit_cx},        {AdvEdit_cx, AdvEdit_gzms},
        {AdvEdit_bz, AdvEdit_gzms},         {AdvEdit_xcbylc, AdvEdit_sxrdh},
    };
    // Two fields may share a target: AdvEdit_lxr and AdvEdit_dsy both lead to AdvEdit_lxdh.
    // AdvEdit_gzms has no entry of its own, so the walk ends there.
    for (const auto &[from, to] : enterOrder) {
        m_enterNext.insert(from, to);
        // The plate's line edit already got this filter in buildHeader(). Qt moves a filter that
        // is installed again instead of adding it twice, so its events are still handled once.
        from->installEventFilter(this);
    }

    loadLists();
    U_Public::SetDBGrid(this);
    // Comes last because the grids must already exist; closeEvent() saves what is restored here.
    grids::restoreGridLayouts(*this);
}

// Creates and connects the header widgets first and places them at the end in a grid of eight
// columns, four pairs of caption and field.
void TF_wx_wxd::buildHeader(QWidget *box)
{
    SpeedButton_Kh = new QToolButton(box);
    SpeedButton_Kh->setObjectName(u"SpeedButton_Kh"_s);
    SpeedButton_Kh->setText(u"客户"_s);
    SpeedButton_Hy = new QToolButton(box);
    SpeedButton_Hy->setObjectName(u"SpeedButton_Hy"_s);
    SpeedButton_Hy->setText(u"会员"_s);
    auto *kinds = new QButtonGroup(box);
    for (QToolButton *b : {SpeedButton_Kh, SpeedButton_Hy}) {
        b->setCheckable(true);
        // A QButtonGroup is exclusive by default, so by the time a click handler runs both buttons
        // already show the new state and memberMode() answers with the new mode.
        kinds->addButton(b);
    }
    SpeedButton_Kh->setChecked(true);
    connect(SpeedButton_Kh, &QToolButton::clicked, this, [this] { setMemberMode(false); });
    connect(SpeedButton_Hy, &QToolButton::clicked, this, [this] { setMemberMode(true); });

    Label_khmc = new QLabel(u"客户名称："_s, box);
    AdvEdit_khmc = edit(box, u"AdvEdit_khmc"_s);
    AdvEdit_khmc->setToolTip(u"可以输入客户编号、名称、名称简拼、车牌号码查询"_s);
    AdvEdit_khmc->installEventFilter(this);
    // AdvEdit_khmc has no entry in m_enterNext, so its Enter is not swallowed by eventFilter() and
    // reaches this search.
    connect(AdvEdit_khmc, &QLineEdit::returnPressed, this, [this] { FindKh(); });
    auto *find = new QToolButton(box);
    find->setObjectName(u"SpeedButton_Find"_s);
    find->setText(u"…"_s);
    find->setToolTip(u"查找客户"_s);
    connect(find, &QToolButton::clicked, this, [this] { PickCounterparty(); });
    AdvEdit_lxr = edit(box, u"AdvEdit_lxr"_s);
    AdvEdit_lxdh = edit(box, u"AdvEdit_lxdh"_s);
    Label_khqk = new QLabel(u"客户欠款："_s, box);
    Label_khqk->setObjectName(u"Label_khqk"_s);
    AdvEdit_khqk = edit(box, u"AdvEdit_khqk"_s);
    AdvEdit_khqk->setReadOnly(true);
    AdvComboBox_cphm = new QComboBox(box);
    AdvComboBox_cphm->setObjectName(u"AdvComboBox_cphm"_s);
    AdvComboBox_cphm->setEditable(true);
    AdvComboBox_cphm->setToolTip(u"双击查找车牌号码"_s);
    AdvComboBox_cphm->installEventFilter(this);
    AdvComboBox_cphm->lineEdit()->installEventFilter(this);
    connect(AdvComboBox_cphm, &QComboBox::activated, this, [this] {
        // Forgetting the remembered plate makes plateLeft() treat the chosen one as new, even when
        // it equals the one already shown. Moving the focus afterwards calls plateLeft() once more
        // through the event filter, but by then T_Cphm holds the plate again and that call ends at
        // once.
        T_Cphm.clear();
        plateLeft();
        AdvEdit_khmc->setFocus();
    });
    AdvEdit_cx = edit(box, u"AdvEdit_cx"_s);
    AdvComboBox_wxlb = new QComboBox(box);
    AdvComboBox_wxlb->setObjectName(u"AdvComboBox_wxlb"_s);
    auto *addKind = new QToolButton(box);
    addKind->setText(u"+"_s);
    addKind->setToolTip(u"编辑维修类别"_s);
    connect(addKind, &QToolButton::clicked, this, [this] {
        // One dialog may return several new kinds. Each is selected as it is added, so the last
        // one stays chosen.
        for (const QString &kind : repair::openRepairKinds(this)) {
            AdvComboBox_wxlb->addItem(kind);
            AdvComboBox_wxlb->setCurrentIndex(AdvComboBox_wxlb->count() - 1);
        }
    });
    DateTimePicker_jcsj = new QDateTimeEdit(box);
    DateTimePicker_jcsj->setObjectName(u"DateTimePicker_jcsj"_s);
    DateTimePicker_yjsj = new QDateTimeEdit(box);
    DateTimePicker_yjsj->setObjectName(u"DateTimePicker_yjsj"_s);
    for (QDateTimeEdit *e : {DateTimePicker_jcsj, DateTimePicker_yjsj}) {
        e->setDisplayFormat(u"yyyy-MM-dd hh:mm"_s);
    }
    AdvEdit_yl = edit(box, u"AdvEdit_yl"_s);
    // Never shown, yet fillVehicle() and OpenCar() still write yl into it, so the field serves as
    // storage for that value.
    AdvEdit_yl->hide();
    AdvEdit_lcs = edit(box, u"AdvEdit_lcs"_s);
    // textChanged also fires for setText(), so a mileage loaded by OpenCar() or fillVehicle()
    // proposes the next service mileage just like a typed one. With Setup_lc at 5000, an entry of
    // 30000 gives 35000. Empty text, letters and 0 all come out of toInt() as 0 and leave the
    // proposal alone.
    connect(AdvEdit_lcs, &QLineEdit::textChanged, this, [this](const QString &t) {
        const int km = t.trimmed().toInt();
        if (km >= 1) {
            AdvEdit_xcbylc->setText(QString::number(km + U_Public::Setup_lc));
        }
    });
    AdvEdit_fdjh = edit(box, u"AdvEdit_fdjh"_s);
    AdvEdit_cjh = edit(box, u"AdvEdit_cjh"_s);
    AdvEdit_sxrdh = edit(box, u"AdvEdit_sxrdh"_s);
    AdvEdit_gzms = edit(box, u"AdvEdit_gzms"_s);
    auto *faults = new QToolButton(box);
    faults->setText(u">"_s);
    auto *addFault = new QToolButton(box);
    addFault->setText(u"+"_s);
    addFault->setToolTip(u"编辑故障描述"_s);
    // A popup is a window of its own that closes on a click outside it. It is positioned in screen
    // coordinates, hence the mapToGlobal() when it opens.
    Panel_gzms = new QWidget(this, Qt::Popup);
    CheckListBox_gzms = new QListWidget(Panel_gzms);
    CheckListBox_gzms->setObjectName(u"CheckListBox_gzms"_s);
    auto *faultOk = new QPushButton(u"确定"_s, Panel_gzms);
    auto *faultCancel = new QPushButton(u"取消"_s, Panel_gzms);
    auto *faultLayout = new QVBoxLayout(Panel_gzms);
    faultLayout->addWidget(CheckListBox_gzms);
    auto *faultButtons = new QHBoxLayout;
    faultButtons->addWidget(faultOk);
    faultButtons->addWidget(faultCancel);
    faultLayout->addLayout(faultButtons);
    connect(faults, &QToolButton::clicked, this, [this] {
        Panel_gzms->move(AdvEdit_gzms->mapToGlobal(QPoint(0, AdvEdit_gzms->height())));
        Panel_gzms->setVisible(!Panel_gzms->isVisible());
    });
    connect(faultOk, &QPushButton::clicked, this, [this] {
        QStringList ticked;
        for (int i = 0; i < CheckListBox_gzms->count(); ++i) {
            if (CheckListBox_gzms->item(i)->checkState() == Qt::Checked) {
                ticked << CheckListBox_gzms->item(i)->text();
            }
        }
        // Replaces whatever was typed in the field: with A and C ticked it becomes "A;C", and with
        // nothing ticked it becomes empty.
        AdvEdit_gzms->setText(ticked.join(u';'));
        Panel_gzms->hide();
    });
    connect(faultCancel, &QPushButton::clicked, Panel_gzms, &QWidget::hide);
    connect(addFault, &QToolButton::clicked, this, [this] {
        for (const QString &fault : repair::openFaultTexts(this)) {
            // Passing the list to the constructor adds the item and gives the list ownership. The
            // item shows no check box until a check state has been set, which is why the next line
            // is needed.
            auto *item = new QListWidgetItem(fault, CheckListBox_gzms);
            item->setCheckState(Qt::Unchecked);
        }
    });
    CheckBox_xcby = new QCheckBox(u"下次保养"_s, box);
    CheckBox_xcby->setObjectName(u"CheckBox_xcby"_s);
    DateTimePicker_xcby = new QDateEdit(box);
    DateTimePicker_xcby->setObjectName(u"DateTimePicker_xcby"_s);
    DateTimePicker_xcby->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_xcby->setEnabled(false);
    // toggled also fires when the box is set from code, so fillVehicle() does not have to enable
    // or disable the date itself.
    connect(CheckBox_xcby, &QCheckBox::toggled, DateTimePicker_xcby, &QWidget::setEnabled);
    AdvEdit_xcbylc = edit(box, u"AdvEdit_xcbylc"_s);
    AdvComboBox_bxgs = new QComboBox(box);
    AdvComboBox_bxgs->setObjectName(u"AdvComboBox_bxgs"_s);
    AdvComboBox_bxgs->setEditable(true);
    auto *insurers = new QToolButton(box);
    insurers->setText(u"+"_s);
    insurers->setToolTip(u"编辑保险公司"_s);
    connect(insurers, &QToolButton::clicked, this, [this] { EditInsurers(); });
    Panel_bxgs = new QWidget(this, Qt::Popup);
    Memo_bxgs = new QPlainTextEdit(Panel_bxgs);
    Memo_bxgs->setObjectName(u"Memo_bxgs"_s);
    auto *insurersSave = new QPushButton(u"保存"_s, Panel_bxgs);
    auto *insurersClose = new QPushButton(u"关闭"_s, Panel_bxgs);
    connect(insurersSave, &QPushButton::clicked, this, [this] { SaveInsurers(); });
    connect(insurersClose, &QPushButton::clicked, Panel_bxgs, &QWidget::hide);
    auto *insurerLayout = new QVBoxLayout(Panel_bxgs);
    insurerLayout->addWidget(Memo_bxgs);
    auto *insurerButtons = new QHBoxLayout;
    insurerButtons->addWidget(insurersSave);
    insurerButtons->addWidget(insurersClose);
    insurerLayout->addLayout(insurerButtons);
    AdvEdit_dsy = edit(box, u"AdvEdit_dsy"_s);
    DateTimePicker_djrq = new QDateEdit(box);
    DateTimePicker_djrq->setObjectName(u"DateTimePicker_djrq"_s);
    DateTimePicker_djrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    AdvComboBox_ys = new QComboBox(box);
    AdvComboBox_ys->setObjectName(u"AdvComboBox_ys"_s);
    AdvComboBox_ys->setEditable(true);
    Button_more = new QPushButton(u"更多信息"_s, box);
    Button_more->setObjectName(u"Button_more"_s);
    Button_less = new QPushButton(u"隐藏信息"_s, box);
    Button_less->setObjectName(u"Button_less"_s);
    connect(Button_more, &QPushButton::clicked, this, [this] {
        GroupBox_header->setFixedHeight(headerOpen);
        Button_more->hide();
        Button_less->show();
    });
    connect(Button_less, &QPushButton::clicked, this, [this] {
        // The lower rows are not hidden one by one; the box is cut to a smaller height and they
        // fall outside it. Their values stay in place and are still used.
        GroupBox_header->setFixedHeight(headerShut);
        Button_less->hide();
        Button_more->show();
    });
    Button_more->hide();

    auto *rows = new QGridLayout(box);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setVerticalSpacing(3);
    auto *kindsRow = new QHBoxLayout;
    kindsRow->addWidget(SpeedButton_Kh);
    kindsRow->addWidget(SpeedButton_Hy);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(AdvEdit_khmc, 1);
    nameRow->addWidget(find);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(AdvComboBox_wxlb, 1);
    kindRow->addWidget(addKind);
    auto *faultRow = new QHBoxLayout;
    faultRow->addWidget(AdvEdit_gzms, 1);
    faultRow->addWidget(faults);
    faultRow->addWidget(addFault);
    auto *serviceRow = new QHBoxLayout;
    serviceRow->addWidget(CheckBox_xcby);
    serviceRow->addWidget(DateTimePicker_xcby, 1);
    auto *insurerRow = new QHBoxLayout;
    insurerRow->addWidget(AdvComboBox_bxgs, 1);
    insurerRow->addWidget(insurers);
    auto *moreRow = new QHBoxLayout;
    moreRow->addWidget(Button_more);
    moreRow->addWidget(Button_less);
    // Places a caption and its field as one logical column: cell(1, 2, ...) puts the label in grid
    // column 4 and the field in column 5. The branch is decided at compile time because a grid
    // takes widgets and nested layouts through different calls.
    auto cell = [rows, box](int r, int c, const QString &caption, auto *field) {
        rows->addWidget(new QLabel(caption, box), r, c * 2, Qt::AlignRight);
        if constexpr (std::is_base_of_v<QLayout, std::remove_pointer_t<decltype(field)>>) {
            rows->addLayout(field, r, c * 2 + 1);
        } else {
            rows->addWidget(field, r, c * 2 + 1);
        }
    };
    // Built by hand instead of with cell() because Label_khmc changes its text with the mode and
    // shares its place with the two mode buttons. Label_khqk is also placed directly, since
    // showBalance() rewrites it.
    auto *nameCell = new QHBoxLayout;
    nameCell->addLayout(kindsRow);
    nameCell->addWidget(Label_khmc);
    rows->addLayout(nameCell, 0, 0);
    rows->addLayout(nameRow, 0, 1);
    cell(0, 1, u"联系人："_s, AdvEdit_lxr);
    cell(0, 2, u"联系电话："_s, AdvEdit_lxdh);
    rows->addWidget(Label_khqk, 0, 6, Qt::AlignRight);
    rows->addWidget(AdvEdit_khqk, 0, 7);
    cell(1, 0, u"车牌号码："_s, AdvComboBox_cphm);
    cell(1, 1, u"品牌车型："_s, AdvEdit_cx);
    cell(1, 2, u"维修类别："_s, kindRow);
    cell(1, 3, u"单据日期："_s, DateTimePicker_djrq);
    cell(2, 0, u"进厂时间："_s, DateTimePicker_jcsj);
    cell(2, 1, u"预交车时："_s, DateTimePicker_yjsj);
    cell(2, 2, u"进厂里程："_s, AdvEdit_lcs);
    rows->addLayout(moreRow, 2, 7);
    cell(3, 0, u"发动机号："_s, AdvEdit_fdjh);
    cell(3, 1, u"车辆识别代码："_s, AdvEdit_cjh);
    cell(3, 2, u"送修人电话："_s, AdvEdit_sxrdh);
    cell(3, 3, u"车身颜色："_s, AdvComboBox_ys);
    cell(4, 0, u"故障描述："_s, faultRow);
    // The check box is its own caption, so the row goes straight into field column 3 and label
    // column 2 stays empty.
    rows->addLayout(serviceRow, 4, 3);
    cell(4, 2, u"下次保养里程："_s, AdvEdit_xcbylc);
    cell(5, 0, u"保险公司："_s, insurerRow);
    cell(5, 1, u"定损员："_s, AdvEdit_dsy);
    rows->addWidget(AdvEdit_yl, 5, 7);
    // Odd columns hold the fields, so they take the spare width while the captions keep their
    // natural size.
    for (int c = 1; c < 8; c += 2) {
        rows->setColumnStretch(c, 1);
    }
    box->setFixedHeight(headerOpen);
}

// Fills the lists, restores the remembered choices and connects the handlers that remember new
// ones. It runs once, from the constructor; a second call would connect those handlers twice and
// append the colours again.
void TF_wx_wxd::loadLists()
{
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    AdvComboBox_Jdy->clear();
    // The receptionist list is the handler list with a blank entry in front, so a bill can go
    // without a receptionist.
    AdvComboBox_Jdy->addItem(QString());
    for (int i = 0; i < AdvComboBox_jbr->count(); ++i) {
        AdvComboBox_Jdy->addItem(AdvComboBox_jbr->itemText(i));
    }
    U_Public::Load_Wxlb(AdvComboBox_wxlb, mrWxlb);
    // The blank entry must stay at index 0: selectCategory(), clearCounterparty() and OpenCar()
    // fall back to index 0 when the default category is not in the list.
    AdvComboBox_wxlb->insertItem(0, QString());
    U_Public::Load_Gzms(CheckListBox_gzms);
    U_Public::Load_Settlement(AdvComboBox_fkfs, Settlement_qk, 1);
    U_Public::Load_Bxgs(AdvComboBox_bxgs);
    AdvComboBox_ys->addItems(U_Public::Car_Ys_List);

    const core::IniFile ini = sysSetup();
    const QString s = objectName();
    CheckBox2->setChecked(ini.readBool(s, u"CheckBox2"_s, true));
    // A non-empty Ht_Myyg takes precedence over the handler remembered in the ini file. A name
    // that is not in the list makes findText() return -1, which leaves the box without a
    // selection.
    const QString handler = U_Public::Ht_Myyg.isEmpty() ? ini.readString(s, u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg;
    AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(handler));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(ini.readString(s, u"AdvComboBox_fkfs"_s)));
    AdvComboBox_Jdy->setCurrentIndex(AdvComboBox_Jdy->findText(ini.readString(s, u"AdvComboBox_Jdy"_s)));
    // activated is emitted for a choice by the operator and not for setCurrentIndex(). A handler
    // set by takeCustomer() or fillVehicle() therefore does not overwrite the remembered one.
    connect(AdvComboBox_jbr, &QComboBox::activated, this,
            [this, s] { sysSetup().writeString(s, u"AdvComboBox_jbr"_s, AdvComboBox_jbr->currentText()); });
    connect(AdvComboBox_Jdy, &QComboBox::activated, this,
            [this, s] { sysSetup().writeString(s, u"AdvComboBox_Jdy"_s, AdvComboBox_Jdy->currentText()); });
    connect(CheckBox2, &QCheckBox::clicked, this,
            [s](bool on) { sysSetup().writeString(s, u"CheckBox2"_s, on ? u"1"_s : u"0"_s); });
    DateTimePicker_djrq->setEnabled(core::hasRight(repairRights, billDateRight));
    // Runs after the lists and remembered choices are in place, so the first bill starts from a
    // filled form.
    NextSheet();
}

// The pressed button is the only store of the mode; there is no separate flag to keep in step.
bool TF_wx_wxd::memberMode() const
{
    return SpeedButton_Hy->isChecked();
}

// Returns true when the caller may go on. Only service and part lines count as work worth asking
// about; header fields typed so far do not raise the question. Nothing is cleared here, that is
// left to the caller.
bool TF_wx_wxd::confirmDiscard()
{
    if (CDS_Wx_Items->IsEmpty() && CDS_Pj->IsEmpty()) {
        return true;
    }
    return core::dialogs().ask(u"单据中已有维修项目或配件，是否放弃当前单据?"_s, u"系统提示"_s);
}

void TF_wx_wxd::setMemberMode(bool member)
{
    // After a click memberMode() already equals the argument, so on that path the lines decide
    // whether to ask. The comparison matters for a call made from code while the buttons still
    // show the old mode.
    if (member != memberMode() || !CDS_Wx_Items->IsEmpty() || !CDS_Pj->IsEmpty()) {
        // Switching the kind discards the bill on screen: only after the operator agreed.
        if (!confirmDiscard()) {
            SpeedButton_Hy->setChecked(!member);
            SpeedButton_Kh->setChecked(member);
            return;
        }
    }
    // setChecked() does not emit clicked, so setting the buttons here does not call this method
    // again.
    SpeedButton_Hy->setChecked(member);
    SpeedButton_Kh->setChecked(!member);
    Label_khmc->setText(member ? u"会员姓名："_s : u"客户名称："_s);
    CheckBox_yfk->setText(member ? u"储值卡付款："_s : u"扣除预付款："_s);
    // The counterparty belongs to the old mode and its id would be looked up in the wrong table,
    // so a new sheet is started once the captions are changed.
    NextSheet();
}

// Expects the amount as it should be read, without a sign that carries meaning: takeCustomer()
// turns a prepayment positive and says so in the caption. The deduction box is unticked each time,
// so consent given for one counterparty does not carry over to the next.
void TF_wx_wxd::showBalance(Currency balance, const QString &caption, bool deductible)
{
    Label_khqk->setText(caption);
    AdvEdit_khqk->setText(balance.toString(amountDecimals()));
    CheckBox_yfk->setEnabled(deductible);
    CheckBox_yfk->setChecked(false);
    // The amounts must know the new balance before showAmounts() displays them.
    repair::setBalance(m_amounts, balance, deductible);
    showAmounts();
}

// Resets the counterparty, vehicle fields and rates but leaves the line datasets alone. The mode
// stays as it is and decides the balance caption.
void TF_wx_wxd::clearCounterparty()
{
    KhID.clear();
    for (QLineEdit *e : {AdvEdit_khmc, AdvEdit_lxr, AdvEdit_lxdh, AdvEdit_fdjh, AdvEdit_cjh, AdvEdit_yl, AdvEdit_sxrdh,
                         AdvEdit_cx, AdvEdit_gzms, AdvEdit_wxxm, AdvEdit_pj}) {
        e->clear();
    }
    AdvComboBox_cphm->clear();
    AdvComboBox_cphm->setEditText(QString());
    AdvComboBox_wxlb->setCurrentIndex(std::max(0, AdvComboBox_wxlb->findText(mrWxlb)));
    DateTimePicker_jcsj->setDateTime(QDateTime::currentDateTime());
    DateTimePicker_yjsj->setDateTime(QDateTime::currentDateTime());
    AdvEdit_lcs->setText(u"0"_s);
    // The same value rateOf() returns for a missing rate, so a bill without a counterparty is
    // priced like one for which no discount is recorded.
    PJZK = WXZK = Currency::fromUnits(10000);
    khmrsj = 0;
    KhHyjf = 0;
    C_Xyed = Currency();
    if (!memberMode()) {
        AdvComboBox_ys->setEditText(QString());
    }
    showBalance(Currency(), memberMode() ? u"卡内余额："_s : u"客户欠款："_s, false);
}

// Searches for the typed text in the table of the current mode. No match gives a message and
// selects the text for retyping, a single match is taken at once, and several are offered in the
// list. A failed query leaves the form unchanged.
void TF_wx_wxd::FindKh()
{
    const QString typed = AdvEdit_khmc->text();
    {
        // The inner block ends the wait cursor before a message box can open.
        core::WaitCursor wait;
        if (!U_Public::Select_SQL(memberMode() ? repair::memberSearchSql(typed) : repair::customerSearchSql(typed),
                                  *CDS_Kh)) {
            return;
        }
    }
    if (CDS_Kh->IsEmpty()) {
        core::dialogs().inform(memberMode() ? u"没有找到相关的会员信息！"_s : u"没有找到相关的客户信息！"_s);
        AdvEdit_khmc->selectAll();
        return;
    }
    CDS_Kh->First();
    if (CDS_Kh->RecordCount() == 1) {
        TakeSearchRow();
        return;
    }
    if (memberMode()) {
        // The columns are set on each search that shows the list, because the mode may have
        // changed since the last one and the two queries return different fields.
        DBGrid_Kh->setColumns(
            {kit::textColumn(u"M_ID"_s, u"会员编号"_s), kit::textColumn(u"M_Name"_s, u"会员姓名"_s),
             kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s), kit::textColumn(u"M_Type"_s, u"会员类型"_s),
             kit::unsummed(kit::moneyColumn(u"M_Money"_s, u"卡内余额"_s)), kit::textColumn(u"dzl"_s, u"会员折扣"_s, 60),
             kit::textColumn(u"M_Tel"_s, u"联系电话"_s)});
    } else {
        DBGrid_Kh->setColumns(
            {kit::textColumn(u"C_ID"_s, u"客户编号"_s), kit::textColumn(u"C_Name"_s, u"客户名称"_s, 140),
             kit::textColumn(u"NoteName"_s, u"客户类型"_s), kit::textColumn(u"C_Linkman"_s, u"联系人"_s),
             kit::textColumn(u"PJ_zk"_s, u"配件折扣"_s, 60), kit::textColumn(u"WX_zk"_s, u"维修折扣"_s, 60),
             kit::textColumn(u"C_Tel"_s, u"联系电话"_s), kit::textColumn(u"C_Address"_s, u"联系地址"_s),
             kit::textColumn(u"C_Personnel_Name"_s, u"业务员"_s), kit::textColumn(u"C_BZ"_s, u"备注"_s)});
    }
    Panel_search->show();
    DBGrid_Kh->setFocus();
}

// Takes the current row of the search list, whether chosen in the grid or passed straight on by
// FindKh(). Hiding the panel here also closes a list left open by an earlier search.
void TF_wx_wxd::TakeSearchRow()
{
    if (CDS_Kh->IsEmpty()) {
        return;
    }
    Panel_search->hide();
    if (memberMode()) {
        takeMember(*CDS_Kh);
    } else {
        takeCustomer(*CDS_Kh);
    }
}

// The pickers hand back just a key, so the full row is read by that key to give takeMember() or
// takeCustomer() the fields they expect. Cancelling, a failed query or a key that finds nothing
// leaves the form as it was.
void TF_wx_wxd::PickCounterparty()
{
    if (memberMode()) {
        const std::optional<pickers::ChosenMember> chosen = pickers::selectMember();
        if (chosen && U_Public::Select_SQL(repair::memberByIdSql(chosen->card), *CDS_Kh) && !CDS_Kh->IsEmpty()) {
            takeMember(*CDS_Kh);
        }
        return;
    }
    const std::optional<pickers::ChosenCustomer> chosen = pickers::selectCustomer(pickers::CustomerPick{});
    if (chosen && U_Public::Select_SQL(repair::customerByIdSql(chosen->code), *CDS_Kh) && !CDS_Kh->IsEmpty()) {
        takeCustomer(*CDS_Kh);
    }
}

namespace {

// A discount rate, or 10000 units when the column is absent or null. A stored 0 is returned as 0
// and not replaced by that default.
Currency rateOf(ClientDataSet &row, QStringView field)
{
    const std::optional<Field> f = row.FindField(field);
    return f && !f->isNull() ? f->asCurrency() : Currency::fromUnits(10000);
}

} // namespace

// Copies the customer from the current row and then opens a vehicle. Callers pass a plate, and
// possibly a temporary bill's id, when the vehicle is already known; otherwise both are empty and
// the customer's own car list decides.
void TF_wx_wxd::takeCustomer(ClientDataSet &row, const QString &plate, const QString &tempId)
{
    AdvEdit_khmc->setText(text(row, u"C_Name"));
    // Set before Load_KhCar(), which lists the cars by this id; plateLeft() later compares a
    // plate's owner with it.
    KhID = text(row, u"C_ID");
    AdvEdit_lxr->setText(text(row, u"C_Linkman"));
    AdvEdit_lxdh->setText(text(row, u"C_Tel"));
    PJZK = rateOf(row, u"PJ_zk");
    WXZK = rateOf(row, u"WX_zk");
    khmrsj = int(row.FieldByName(u"mrsj").asInteger());
    KhHyjf = row.FindField(u"C_Jf") ? row.FieldByName(u"C_Jf").asFloat() : 0;
    C_Xyed = row.FieldByName(u"C_Xyed").asCurrency();
    // A customer's own salesman replaces the current handler. OpenCar() runs later, so a handler
    // stored with the vehicle or bill wins over this one.
    if (const QString salesman = text(row, u"C_Personnel_Name"); !salesman.isEmpty()) {
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(salesman));
    }
    const Currency balance = row.FieldByName(u"C_Money").asCurrency();
    U_Public::Load_KhCar(KhID, AdvComboBox_cphm, 0);
    if (!plate.isEmpty()) {
        AdvComboBox_cphm->setEditText(plate);
        OpenCar(plate, tempId);
    } else if (AdvComboBox_cphm->count() == 1) {
        // A sole car is opened without asking. With none or several the plate is left blank for
        // the operator to enter or choose.
        AdvComboBox_cphm->setCurrentIndex(0);
        OpenCar(AdvComboBox_cphm->currentText(), {});
    } else {
        AdvComboBox_cphm->setEditText(QString());
    }
    // A negative C_Money is money paid in advance. -200 is shown as 200 under the prepaid caption
    // and may be deducted; 300 is shown as a debt of 300 and may not; 0 counts as a debt of zero.
    const bool prepaid = balance < Currency();
    // Comes after OpenCar(), so the amounts are displayed once fillVehicle() has put the stored
    // fee, tax and other charges into m_amounts.
    showBalance(prepaid ? -balance : balance, prepaid ? u"客户预付："_s : u"客户欠款："_s, prepaid);
}

// The member counterpart of takeCustomer(): parts use the rate in dzl and services the one in
// Dzl_Wx, no contact person is filled in, and Load_KhCar() gets 1 instead of 0 as its last
// argument.
void TF_wx_wxd::takeMember(ClientDataSet &row, const QString &plate, const QString &tempId)
{
    AdvEdit_khmc->setText(text(row, u"M_Name"));
    KhID = text(row, u"M_ID");
    AdvEdit_lxr->clear();
    AdvEdit_lxdh->setText(text(row, u"M_Tel"));
    PJZK = rateOf(row, u"dzl");
    WXZK = rateOf(row, u"Dzl_Wx");
    khmrsj = 0;
    KhHyjf = row.FieldByName(u"M_Integral").asFloat();
    U_Public::Load_KhCar(KhID, AdvComboBox_cphm, 1);
    if (!plate.isEmpty()) {
        AdvComboBox_cphm->setEditText(plate);
        OpenCar(plate, tempId);
    } else if (AdvComboBox_cphm->count() == 1) {
        AdvComboBox_cphm->setCurrentIndex(0);
        OpenCar(AdvComboBox_cphm->currentText(), {});
    } else {
        AdvComboBox_cphm->setEditText(QString());
    }
    const Currency balance = row.FieldByName(u"M_Money").asCurrency();
    // A card balance keeps its sign, and it can be used for payment only when it is above zero.
    showBalance(balance, u"卡内余额："_s, balance > Currency());
}

// Reacts to a changed plate by finding its owner and loading owner and car, or just the car when
// the owner is already on the bill. T_Cphm holds the plate last seen, so leaving the field without
// a change does nothing. Where several owners share a plate, the first row counts.
void TF_wx_wxd::plateLeft()
{
    const QString plate = AdvComboBox_cphm->currentText().trimmed();
    if (plate == T_Cphm || plate.isEmpty()) {
        return;
    }
    // Stored before any query or dialog, so a further focus loss with the same text does not
    // search or ask again, even after the operator has refused.
    T_Cphm = plate;
    ClientDataSet owners;
    if (!U_Public::Select_SQL(memberMode() ? repair::membersByPlateSql(plate) : repair::customersByPlateSql(plate),
                              owners)) {
        return;
    }
    if (owners.IsEmpty()) {
        core::dialogs().inform(u"没有找到相关的车辆信息！"_s, u"信息提示"_s);
        AdvEdit_ssje->setFocus();
        return;
    }
    owners.First();
    const QString owner = text(owners, memberMode() ? u"M_ID" : u"C_ID");
    if (owner != KhID) {
        if (!confirmDiscard()) {
            return;
        }
        memberMode() ? takeMember(owners) : takeCustomer(owners);
        return;
    }
    // The owner stays, but OpenCar() empties the lines, so the question is needed here as well.
    if (!confirmDiscard()) {
        return;
    }
    OpenCar(plate, {});
}

// Loads a plate in a fixed order of preference: an open quotation if no temporary bill is named,
// else the temporary bill with that id, else the plain vehicle record. The first two bring lines
// with them, the last fills just the header. A pre-check is laid over the result in every case.
void TF_wx_wxd::OpenCar(const QString &plate, const QString &tempId)
{
    Quotations_ID.clear();
    Temp_ID = tempId;
    // Lines go before anything is looked up, and nothing is asked here; whoever calls must already
    // have settled that the present lines may be lost.
    CDS_Wx_Items->emptyDataSet();
    CDS_Wx_Items_Ygtc->emptyDataSet();
    CDS_Pj->emptyDataSet();
    for (int i = 0; i < CheckListBox_gzms->count(); ++i) {
        CheckListBox_gzms->item(i)->setCheckState(Qt::Unchecked);
    }
    // Without a plate there is nothing to query, so the vehicle fields go back to blank, the times
    // to now and the mileage to 0.
    if (plate.trimmed().isEmpty()) {
        AdvComboBox_wxlb->setCurrentIndex(std::max(0, AdvComboBox_wxlb->findText(mrWxlb)));
        for (QLineEdit *e : {AdvEdit_fdjh, AdvEdit_cjh, AdvEdit_yl, AdvEdit_sxrdh, AdvEdit_cx, AdvEdit_gzms}) {
            e->clear();
        }
        AdvComboBox_ys->setEditText(QString());
        DateTimePicker_jcsj->setDateTime(QDateTime::currentDateTime());
        DateTimePicker_yjsj->setDateTime(QDateTime::currentDateTime());
        AdvEdit_lcs->setText(u"0"_s);
        linesChanged();
        return;
    }
    core::WaitCursor wait;
    ClientDataSet head;
    bool found = false;
    // A given temporary id skips the quotation search, so a bill is never filled from both
    // sources.
    if (tempId.isEmpty() && U_Public::Select_SQL(repair::openQuotationSql(plate), head) && !head.IsEmpty()) {
        head.First();
        // Must be set before loadQuotationLines(), which reads the id from this member.
        Quotations_ID = text(head, u"id");
        loadQuotationLines(plate);
        found = true;
    }
    // Id and plate must both match. If they do not, found stays false and the vehicle record is
    // tried next, giving a header without lines.
    if (!found && !tempId.isEmpty() && U_Public::Select_SQL(repair::temporaryHeaderSql(tempId, plate), head) &&
        !head.IsEmpty()) {
        ClientDataSet rows;
        if (U_Public::Select_SQL(repair::temporaryServicesSql(tempId, plate), rows)) {
            for (rows.First(); !rows.Eof(); rows.Next()) {
                appendService(rows, tempId);
            }
        }
        if (U_Public::Select_SQL(repair::temporaryPartsSql(tempId, plate), rows)) {
            for (rows.First(); !rows.Eof(); rows.Next()) {
                appendPart(rows);
            }
        }
        found = true;
    }
    if (!found) {
        found = U_Public::Select_SQL(repair::vehicleSql(plate), head) && !head.IsEmpty();
    }
    if (found) {
        head.First();
        fillVehicle(head);
    }
    // Comes after fillVehicle() so that the pre-check's mileage, yl, category and fault text
    // replace the stored ones. Setting a different mileage also recomputes AdvEdit_xcbylc through
    // its textChanged handler.
    ClientDataSet check;
    if (U_Public::Select_SQL(repair::preCheckSql(plate), check) && !check.IsEmpty()) {
        check.First();
        AdvEdit_lcs->setText(QString::number(check.FieldByName(u"jclc").asInteger()));
        AdvEdit_yl->setText(text(check, u"yl"));
        selectCategory(text(check, u"wxlb"));
        AdvEdit_gzms->setText(text(check, u"gzms"));
    }
    // Called once after all lines are in place instead of per line, and on the blank plate path
    // too, so that emptied grids are also accounted for.
    linesChanged();
}

// Adds the parts and then the services of the quotation in Quotations_ID. The two queries are
// independent: if one fails, its lines are missing while the other's are still loaded.
void TF_wx_wxd::loadQuotationLines(const QString &plate)
{
    ClientDataSet rows;
    if (U_Public::Select_SQL(repair::quotationPartsSql(Quotations_ID, plate), rows)) {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            appendPart(rows);
        }
    }
    if (U_Public::Select_SQL(repair::quotationServicesSql(Quotations_ID, plate), rows)) {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            appendService(rows);
        }
    }
}

// The category of a vehicle or pre-check row when it is one of the list, else the default one;
// a blank one counts as none.
void TF_wx_wxd::selectCategory(const QString &category)
{
    const int kind = category.trimmed().isEmpty() ? -1 : AdvComboBox_wxlb->findText(category.trimmed());
    // With the list "", A, B and B as mrWxlb, category A selects index 1 and an unknown X selects
    // index 2. If mrWxlb were missing from the list too, the blank entry at 0 would be taken.
    AdvComboBox_wxlb->setCurrentIndex(kind >= 0 ? kind : std::max(0, AdvComboBox_wxlb->findText(mrWxlb)));
}

// Fills the header from the current row of a quotation, a temporary bill or a vehicle record.
// These do not share all columns, so those that may be absent are tested with FindField() first.
void TF_wx_wxd::fillVehicle(ClientDataSet &row)
{
    AdvComboBox_cphm->setEditText(text(row, u"CarNO"));
    // Keeps plateLeft() from taking the plate written here for one the operator has changed.
    T_Cphm = AdvComboBox_cphm->currentText().trimmed();
    selectCategory(text(row, u"wxlb"));
    AdvEdit_fdjh->setText(text(row, u"fdjh"));
    AdvEdit_cjh->setText(text(row, u"cjh"));
    for (auto [field, picker] :
         {std::pair{u"Begin_Date_Time", DateTimePicker_jcsj}, {u"End_Date_Time", DateTimePicker_yjsj}}) {
        const QString when = text(row, field).trimmed();
        const QDateTime parsed = when.isEmpty() ? QDateTime() : U_Public::ChangeDateTime(when);
        // A blank or unreadable time becomes the present moment, so the pickers always hold a
        // valid value.
        picker->setDateTime(parsed.isValid() ? parsed : QDateTime::currentDateTime());
    }
    AdvEdit_yl->setText(text(row, u"yl"));
    AdvEdit_lcs->setText(QString::number(row.FindField(u"lcs") ? row.FieldByName(u"lcs").asInteger() : 0));
    AdvEdit_sxrdh->setText(text(row, u"sxr_Tel"));
    AdvEdit_cx->setText(text(row, u"CarType"));
    AdvEdit_gzms->setText(text(row, u"gzms").trimmed());
    AdvEdit_bz->setText(row.FindField(u"dj_bz") ? text(row, u"dj_bz") : text(row, u"bz").trimmed());
    // A blank name leaves the present choice alone, be it the remembered handler or the customer's
    // salesman.
    if (const QString handler = text(row, u"Personnel_Name"); !handler.trimmed().isEmpty()) {
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(handler));
    }
    if (const QString receptionist = text(row, u"Wx_Jdy"); !receptionist.trimmed().isEmpty()) {
        AdvComboBox_Jdy->setCurrentIndex(AdvComboBox_Jdy->findText(receptionist));
    }
    AdvComboBox_ys->setEditText(text(row, u"Car_Ys"));
    if (row.FindField(u"Settlement")) {
        AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(text(row, u"Settlement")));
        // Judged by what the box shows after the selection, so it has to follow setCurrentIndex().
        m_amounts.onAccount = U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText());
    }
    // A temporary bill keeps its rates and its insurance and maintenance fields.
    if (row.FindField(u"Glf_Bl")) {
        AdvEdit_glfbl->setText(QString::number(row.FieldByName(u"Glf_Bl").asFloat(), 'f', 2));
        AdvEdit_sjbl->setText(QString::number(row.FieldByName(u"Sjje_Bl").asFloat(), 'f', 2));
        // The edits show two decimals while m_amounts receives the stored value: 3.456 is
        // displayed as 3.46 but calculated as 3.456.
        m_amounts.feeRate = row.FieldByName(u"Glf_Bl").asFloat();
        m_amounts.taxRate = row.FieldByName(u"Sjje_Bl").asFloat();
        AdvComboBox_bxgs->setCurrentIndex(AdvComboBox_bxgs->findText(text(row, u"Bxgs")));
        // An insurer no longer in the list gives index -1, which would leave the box empty;
        // writing the text as well keeps the stored name on the bill.
        AdvComboBox_bxgs->setEditText(text(row, u"Bxgs"));
        AdvEdit_dsy->setText(text(row, u"Bxgs_Dsy"));
        // The first ten characters are the date part, so "2024-05-01 00:00:00" is read as
        // 2024-05-01. Empty text yields an invalid date, which unticks the box and thereby
        // disables the picker.
        const QDate next = QDate::fromString(text(row, u"Next_by").left(10), u"yyyy-MM-dd"_s);
        CheckBox_xcby->setChecked(next.isValid());
        if (next.isValid()) {
            DateTimePicker_xcby->setDate(next);
        }
        // Has to follow the mileage set further up, whose textChanged handler has just written a
        // computed proposal here; the stored value must win.
        AdvEdit_xcbylc->setText(QString::number(row.FieldByName(u"Next_Lc").asInteger()));
    }
    // These amounts are read without a FindField() test, so all three header queries are expected
    // to supply them. Fee and tax are taken as stored, not worked out from the rates, and become
    // zero if the number does not fit a Currency.
    AdvEdit_qtje->setText(row.FieldByName(u"Other_je").asCurrency().toString(2));
    m_amounts.other = row.FieldByName(u"Other_je").asCurrency();
    m_amounts.fee = Currency::fromDouble(row.FieldByName(u"Glf").asFloat()).value_or(Currency());
    m_amounts.tax = Currency::fromDouble(row.FieldByName(u"Sjje").asFloat()).value_or(Currency());
}

// The card reader writes into the name field, and a successful read then goes through the normal
// search in the current mode. It uses Sys_Setup.ini, a different file from the SysSetup.ini that
// sysSetup() opens.
void TF_wx_wxd::ReadCard()
{
    if (U_Public::Read_IC(AdvEdit_khmc, core::IniFile(u"Sys_Setup.ini"_s).path())) {
        FindKh();
    }
}

// Refills the editor from the combo box on each click, one name per line and without blanks, so
// text left unsaved earlier does not come back.
void TF_wx_wxd::EditInsurers()
{
    QStringList names;
    for (int i = 0; i < AdvComboBox_bxgs->count(); ++i) {
        if (!AdvComboBox_bxgs->itemText(i).isEmpty()) {
            names << AdvComboBox_bxgs->itemText(i);
        }
    }
    Memo_bxgs->setPlainText(names.join(u'\n'));
    Panel_bxgs->move(AdvComboBox_bxgs->mapToGlobal(QPoint(0, AdvComboBox_bxgs->height())));
    Panel_bxgs->setVisible(!Panel_bxgs->isVisible());
}

// Stores the list as one text in which each line, including the last, ends in CR LF: A and B
// become "A\r\nB\r\n". The combo box changes only after the database accepted the text; on failure
// the popup stays open with the edits intact.
void TF_wx_wxd::SaveInsurers()
{
    const QStringList lines = Memo_bxgs->toPlainText().split(u'\n');
    QString stored;
    for (const QString &line : lines) {
        stored += line + u"\r\n"_s;
    }
    if (!U_Public::Exec_SQL(repair::saveInsurersSql(stored))) {
        return;
    }
    AdvComboBox_bxgs->clear();
    AdvComboBox_bxgs->addItems(lines);
    Panel_bxgs->hide();
}

// Handles Enter in the header walk, double clicks on the name and plate fields, and the focus
// changes that tell whether a plate was altered.
bool TF_wx_wxd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_enterNext.contains(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_enterNext.value(watched)->setFocus();
            // Returning true swallows the key, so the widget being left does not act on Enter
            // itself.
            return true;
        }
    }
    const bool nameField = watched == AdvEdit_khmc;
    const bool plateField = watched == AdvComboBox_cphm || watched == AdvComboBox_cphm->lineEdit();
    if (event->type() == QEvent::MouseButtonDblClick && (nameField || plateField)) {
        PickCounterparty();
        // The double click stops here, so the field does not also select the word under the mouse.
        return true;
    }
    if (plateField && event->type() == QEvent::FocusIn) {
        // Remembers the plate on entry; plateLeft() compares with it on exit. Both focus events
        // are still passed on, because the widget needs them for its cursor and selection.
        T_Cphm = AdvComboBox_cphm->currentText().trimmed();
    }
    if (plateField && event->type() == QEvent::FocusOut) {
        plateLeft();
    }
    return core::TabScreen::eventFilter(watched, event);
}

// Tested from cheap to intrusive: once m_leaving is set, or when there are no lines, the question
// is not asked at all.
bool TF_wx_wxd::mayLeave()
{
    return m_leaving || (CDS_Wx_Items->IsEmpty() && CDS_Pj->IsEmpty()) ||
           core::dialogs().ask(leaveQuestion(), u"系统提示"_s);
}

QString TF_wx_wxd::leaveQuestion() const
{
    return u"是否确认要退出维修单?"_s;
}

void TF_wx_wxd::closeEvent(QCloseEvent *event)
{
    if (!mayLeave()) {
        // Ignoring the event keeps the screen open with the bill untouched.
        event->ignore();
        return;
    }
    // Saved only when the screen really closes; a refused close returns above without writing the
    // layouts.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
