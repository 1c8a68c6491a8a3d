/*
 * Runs the form that adds or changes a member with vehicles and car pictures, and a small dialog
 * that asks for the money received when a new member starts with a balance. The constructor leaves
 * the form ready for a new member; modify(), called after it, fills the form from a record and
 * disables the card number, which is the sign adding() reads. Button1Click() checks the entries,
 * asks for the payment if needed, sends member and vehicles in one server call and only then
 * stores the pictures. CDS_Car holds the vehicles, and its last row decides which plate the
 * pictures belong to.
 */
#include "members/TF_MemberBasic.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/car_pictures.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/picture_strip.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "members/TF_M_TypeBasic.h"
#include "routines/U_Public_card.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <settings/keep_adding.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString dateFormat = u"yyyy-MM-dd"_s;
const QString moneySection = u"F_M_BasicMoney"_s;

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    QLineEdit *e = edit(parent, name);
    auto *validator = new QDoubleValidator(e);
    // The C locale fixes the decimal separator to a point, whatever the regional settings of the
    // machine are.
    validator->setLocale(QLocale::c());
    e->setValidator(validator);
    e->setText(u"0"_s);
    return e;
}

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(dateFormat);
    d->setCalendarPopup(true);
    return d;
}

// Text that does not parse, an empty box included, gives a default Currency instead of an error,
// so callers need no check of their own.
Currency amountOf(const QLineEdit *e)
{
    return Currency::parse(e->text().trimmed()).value_or(Currency());
}

// The layout takes the widgets over as children of the row, so hiding the row hides them together;
// Panel_ID depends on this. The stretch at the end keeps them at the left.
QWidget *inRow(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets) {
        layout->addWidget(w);
    }
    layout->addStretch();
    return row;
}

// One entry describes a vehicle field for both the data set and the grid: size goes into the field
// definition, width into the grid column. The names are plain char16_t pointers so that the table
// can be constexpr; users turn them into QString with fromUtf16().
struct CarColumn
{
    const char16_t *field;
    const char16_t *title;
    int size;
    int width;
};

// In the order of the grid: plate, brand, colour, engine, VIN, year, mileage, insurance, inspection,
// driver and driver phone.
constexpr CarColumn carColumns[] = {
    {u"C_CarNO", u"车牌号码", 50, 90},         {u"CarType", u"车型品牌", 100, 100},
    {u"Car_Ys", u"车辆颜色", 50, 70},          {u"EngineNO", u"发动机号", 50, 90},
    {u"ShelfNO", u"车辆识别码(VIN)", 50, 140}, {u"ProduceDate", u"生产年份", 50, 70},
    {u"Mileage", u"行驶里程", 20, 70},         {u"InsuranceDate", u"保险到期", 20, 80},
    {u"CensorDate", u"年审到期", 20, 80},      {u"Drivers_Name", u"司机姓名", 20, 70},
    {u"Drivers_Tel", u"司机电话", 20, 90},
};

} // namespace

TF_M_BasicMoney::TF_M_BasicMoney(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_M_BasicMoney"_s);
    setWindowTitle(u"收费确认"_s);
    Label5 = new QLabel(this);
    Label6 = new QLabel(this);
    Label7 = new QLabel(this);
    Label8 = new QLabel(this);
    auto *info = new kit::FormRows;
    info->add(u"会员编号："_s, Label5);
    info->add(u"会员姓名："_s, Label6);
    info->add(u"会员类型："_s, Label7);
    info->add(u"存入金额："_s, Label8);
    GroupBox1 = new QGroupBox(u"实际存入0.00元，请输入实收金额和收款账户"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    AdvEdit1 = amountEdit(GroupBox1, u"AdvEdit1"_s);
    AdvComboBox1 = new QComboBox(GroupBox1);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(AdvComboBox1, onAccount, 1);
    // The account used last is chosen again if it is still in the list, otherwise the first one;
    // with an empty list the index is -1 and Button1Click() refuses to go on.
    const QString last = core::IniFile(u"SysSetup.ini"_s).readString(moneySection, u"AdvComboBox1"_s, QString());
    const int at = AdvComboBox1->findText(last);
    AdvComboBox1->setCurrentIndex(at >= 0 ? at : (AdvComboBox1->count() > 0 ? 0 : -1));
    // Connected only after the stored choice is restored, so that filling the box does not itself
    // write to the ini file. From here on each change of account is remembered at once, even if
    // the dialog is then cancelled.
    connect(AdvComboBox1, &QComboBox::currentTextChanged, this, [](const QString &name) {
        core::IniFile(u"SysSetup.ini"_s).writeString(moneySection, u"AdvComboBox1"_s, name);
    });
    auto *pay = new kit::FormRows;
    pay->add(u"实收金额："_s, AdvEdit1);
    pay->add(u"收款账户："_s, AdvComboBox1);
    GroupBox1->setLayout(pay);
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvComboBox1, [this] { AdvComboBox1->setFocus(); });
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addWidget(GroupBox1);
    layout->addLayout(tools.layout);
    resize(380, 300);
}

// Must be called before the dialog is shown. The amount received starts out equal to the balance,
// so the user only types when the member paid a different sum; for a balance of 100.00 both the
// title and the edit show 100.00.
void TF_M_BasicMoney::showMember(const QString &card, const QString &name, const QString &type, const QString &balance)
{
    Label5->setText(card);
    Label6->setText(name);
    Label7->setText(type);
    Label8->setText(balance + u"元"_s);
    GroupBox1->setTitle(u"实际存入"_s + balance + u"元，请输入实收金额和收款账户"_s);
    AdvEdit1->setText(balance);
}

// Rounds to four decimals, because the validator sets no limit of its own on the number of
// decimals typed.
Currency TF_M_BasicMoney::received() const
{
    return amountOf(AdvEdit1).rounded(4);
}

// Closes with Accepted only when an account is chosen; otherwise the dialog stays open with the
// focus on the account box.
void TF_M_BasicMoney::Button1Click()
{
    if (AdvComboBox1->currentText().isEmpty()) {
        core::dialogs().inform(u"请先选择收款帐户！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    accept();
}

TF_MemberBasic::TF_MemberBasic(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_MemberBasic"_s);
    setWindowTitle(u"添加会员信息"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *page = new QWidget(PageControl1);

    AdvEdit1 = edit(page, u"AdvEdit1"_s);
    Button_ID = new QPushButton(u"ID"_s, page);
    Button_ID->setObjectName(u"Button_ID"_s);
    Button_ID->setFixedWidth(36);
    AdvEdit13 = edit(page, u"AdvEdit13"_s);
    Panel_ID = inRow(page, {new QLabel(u"输入ID卡号："_s, page), AdvEdit13});
    Panel_ID->setObjectName(u"Panel_ID"_s);
    Panel_ID->setToolTip(u"ID卡分为卡面号与卡内号，在“会员编号”后输入卡面号，“输入ID卡号”后输入卡内号。"_s);
    Panel_ID->hide();
    // The inner number of an ID card has its own row, which stays hidden until this button asks
    // for it.
    connect(Button_ID, &QPushButton::clicked, this, [this] {
        Panel_ID->show();
        AdvEdit13->setFocus();
    });
    AdvEdit2 = edit(page, u"AdvEdit2"_s);
    ColumnComboBox1 = new QComboBox(page);
    ColumnComboBox1->setObjectName(u"ColumnComboBox1"_s);
    SpeedButton1 = new QPushButton(u"…"_s, page);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setToolTip(u"设置会员类型"_s);
    SpeedButton1->setFixedWidth(28);
    AdvEdit3 = edit(page, u"AdvEdit3"_s);
    AdvEdit3->setValidator(new QIntValidator(0, 999999999, AdvEdit3));
    AdvEdit3->setText(u"0"_s);
    AdvEdit4 = amountEdit(page, u"AdvEdit4"_s);
    AdvEdit5 = amountEdit(page, u"AdvEdit5"_s);
    AdvEdit6 = edit(page, u"AdvEdit6"_s);
    AdvEdit6->setEchoMode(QLineEdit::Password);
    AdvEdit7 = edit(page, u"AdvEdit7"_s);
    AdvEdit7->setEchoMode(QLineEdit::Password);
    CheckBox2 = new QCheckBox(u"该会员根据消费金额自动升级"_s, page);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    DateTimePicker1 = dateEdit(page, u"DateTimePicker1"_s);
    RadioButton1 = new QRadioButton(u"可用"_s, page);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"禁用"_s, page);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    CheckBox1 = new QCheckBox(u"到期日期"_s, page);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    DateTimePicker2 = dateEdit(page, u"DateTimePicker2"_s);
    DateTimePicker2->setDate(QDate::currentDate().addDays(365));
    DateTimePicker2->setEnabled(false);
    // Bound to toggled, which also fires on setChecked(), so modify() and clearForNext() get the
    // right state of the date box just by setting the tick.
    connect(CheckBox1, &QCheckBox::toggled, DateTimePicker2, &QWidget::setEnabled);
    AdvComboBox1 = new QComboBox(page);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->addItems({u"男"_s, u"女"_s});
    AdvComboBox2 = new QComboBox(page);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    AdvComboBox2->addItems({u"公历"_s, u"农历"_s});
    AdvEdit8 = new QSpinBox(page);
    AdvEdit8->setObjectName(u"AdvEdit8"_s);
    // Month and day start at 0, which lets a member be entered without a birthday; modify() leaves
    // the zeros when the record has none.
    AdvEdit8->setRange(0, 12);
    AdvEdit9 = new QSpinBox(page);
    AdvEdit9->setObjectName(u"AdvEdit9"_s);
    AdvEdit9->setRange(0, 31);
    AdvEdit10 = edit(page, u"AdvEdit10"_s);
    AdvEdit11 = edit(page, u"AdvEdit11"_s);
    AdvEdit12 = edit(page, u"AdvEdit12"_s);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setFixedHeight(50);
    CheckBox_Wx = new QCheckBox(u"绑定微信号"_s, page);
    CheckBox_Wx->setObjectName(u"CheckBox_Wx"_s);
    AdvEdit_NickName = edit(page, u"AdvEdit_NickName"_s);
    AdvEdit_OpenID = edit(page, u"AdvEdit_OpenID"_s);
    for (QLineEdit *e : {AdvEdit_NickName, AdvEdit_OpenID}) {
        e->setEnabled(false);
    }
    // Bound to clicked, which fires for the user's own clicks but not for setChecked(). The
    // clearing therefore never runs when modify() sets the tick, and modify() has to enable the
    // two edits itself.
    connect(CheckBox_Wx, &QCheckBox::clicked, this, [this](bool ticked) {
        AdvEdit_NickName->clear();
        AdvEdit_OpenID->clear();
        AdvEdit_NickName->setEnabled(ticked);
        AdvEdit_OpenID->setEnabled(ticked);
    });

    auto *left = new kit::FormRows;
    left->add(u"会员编号："_s, inRow(page, {AdvEdit1, Button_ID}));
    left->add(QString(), Panel_ID);
    left->add(u"会员姓名："_s, AdvEdit2);
    left->add(u"会员类型："_s, inRow(page, {ColumnComboBox1, SpeedButton1}));
    left->add(u"会员积分："_s, AdvEdit3);
    left->add(u"卡内金额："_s, AdvEdit4);
    left->add(u"累计消费："_s, AdvEdit5);
    left->add(u"消费密码："_s, AdvEdit6);
    left->add(u"确认密码："_s, AdvEdit7);
    left->add(QString(), CheckBox2);
    left->add(QString(), new QLabel(u"在会员等级中必须设置消费金额的下限和上限。"_s, page));
    auto *right = new kit::FormRows;
    right->add(u"加入日期："_s, DateTimePicker1);
    right->add(u"会员状态："_s, inRow(page, {RadioButton1, RadioButton2}));
    right->add(u""_s, inRow(page, {CheckBox1, DateTimePicker2}));
    right->add(u"性    别："_s, AdvComboBox1);
    right->add(u"会员生日："_s,
               inRow(page, {AdvComboBox2, AdvEdit8, new QLabel(u"月"_s, page), AdvEdit9, new QLabel(u"日"_s, page)}));
    right->add(u"联系电话："_s, AdvEdit10);
    right->add(u"证件号码："_s, AdvEdit11);
    right->add(u"联系地址："_s, AdvEdit12);
    right->add(u"备注信息："_s, Memo1);
    right->add(QString(), CheckBox_Wx);
    right->add(u"微信呢称："_s, AdvEdit_NickName);
    right->add(u"OpenID："_s, AdvEdit_OpenID);
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);
    PageControl1->addTab(page, u"会员其它信息"_s);

    auto *cars = new QWidget(PageControl1);
    QList<FieldDef> fields;
    QList<grids::GridColumn> gridColumns;
    // Data set and grid are built from the same table, so their columns cannot drift apart. Every
    // field is a string, mileage and dates included, so these are kept as typed.
    for (const CarColumn &c : carColumns) {
        fields << FieldDef{QString::fromUtf16(c.field), FieldType::String, c.size};
        gridColumns << kit::textColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width);
    }
    CDS_Car.setObjectName(u"CDS_Car"_s);
    CDS_Car.createDataSet(fields);
    DBGridEh1 = kit::grid(cars, u"DBGridEh1"_s, &CDS_Car, gridColumns, 1);
    const kit::ToolRow carTools = kit::toolButtons(*cars, {
                                                              {u"Button3", u"增加车辆", {}, [this] { addVehicle(); }},
                                                              {u"Button4",
                                                               u"删除车辆",
                                                               {},
                                                               [this] {
                                                                   // Delete needs a current row, hence the test. The
                                                                   // user may remove the last vehicle too;
                                                                   // picturePlate() then returns an empty plate.
                                                                   if (!CDS_Car.IsEmpty()) {
                                                                       CDS_Car.Delete();
                                                                   }
                                                               }},
                                                          });
    auto *carLayout = new QVBoxLayout(cars);
    carLayout->addLayout(carTools.layout);
    carLayout->addWidget(DBGridEh1, 1);
    PageControl1->addTab(cars, u"车辆信息"_s);

    auto *photoPage = new QWidget(PageControl1);
    BitBtn3 = new QPushButton(u"添加照片"_s, photoPage);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    // Push buttons in a dialog are auto-default in Qt, so Enter could press this one; it is turned
    // off here.
    BitBtn3->setAutoDefault(false);
    auto *photoTop = new QHBoxLayout;
    photoTop->addWidget(BitBtn3);
    photoTop->addWidget(new QLabel(u"在图片上双击可以删除该图片。"_s, photoPage));
    photoTop->addStretch(1);
    auto *scroll = new QScrollArea(photoPage);
    ImageStrip = new kit::PictureStrip;
    // The strip is created without a parent; setWidget() makes the scroll area its owner.
    scroll->setWidget(ImageStrip);
    connect(ImageStrip, &kit::PictureStrip::doubleClicked, ImageStrip, &kit::PictureStrip::removePicture);
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        const QString file = core::dialogs().openFileName(u"添加照片"_s, QString(), u"*.png"_s);
        if (file.isEmpty()) {
            return;
        }
        // A file that cannot be read as an image gives a null QImage and is passed over without a
        // message.
        if (const QImage picture(file); !picture.isNull()) {
            ImageStrip->addPicture(picture);
        }
    });
    auto *photoLayout = new QVBoxLayout(photoPage);
    photoLayout->addLayout(photoTop);
    photoLayout->addWidget(scroll, 1);
    PageControl1->addTab(photoPage, u"车辆照片"_s);

    // The box is tied to objectName(), so the name has to be set before this line.
    CheckBox3 = settings::keepAddingBox(this, objectName());
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    tools.layout->insertWidget(0, CheckBox3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(tools.layout);

    // Enter moves the focus along this list. Only line edits get the connection: Enter in AdvEdit2
    // goes to ColumnComboBox1, but the combo box itself does not pass it on. To put a field into
    // the chain, insert it at its place here.
    const QList<QWidget *> order{AdvEdit1, AdvEdit2, ColumnComboBox1, AdvEdit3,     AdvEdit4, AdvEdit5,
                                 AdvEdit6, AdvEdit7, DateTimePicker1, AdvComboBox1, Button1};
    for (int i = 0; i + 1 < order.size(); ++i) {
        if (auto *e = qobject_cast<QLineEdit *>(order[i])) {
            QWidget *next = order[i + 1];
            connect(e, &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
        }
    }
    // The number typed stays in the hidden edit, and entered() still reads it from there.
    connect(AdvEdit13, &QLineEdit::returnPressed, this, [this] {
        Panel_ID->hide();
        AdvEdit2->setFocus();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        TF_M_TypeBasic editor(this);
        if (core::dialogs().exec(editor) != QDialog::Accepted) {
            return;
        }
        const QString name = editor.AdvEdit1->text().trimmed();
        // The new type is appended to the list and selected without a new query. Label and item
        // data must have the same form as in loadTypes(), since the bare name in the data is what
        // entered() sends.
        ColumnComboBox1->addItem(name + u"  "_s + editor.AdvEdit2->text() + u"折"_s, name);
        ColumnComboBox1->setCurrentIndex(ColumnComboBox1->count() - 1);
    });

    auto *readCard = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(readCard, &QShortcut::activated, this, &TF_MemberBasic::ReadCard);

    U_Public::SetDBGrid(this);
    loadTypes();
    Button_ID->setVisible(U_Public::UseID);
    resize(860, 520);
    // From here the form is set for a new member: a number from the server and one vehicle row to
    // type into. modify() replaces both.
    AutoID();
    addVehicle();
}

// The label shows name and discount, while the item data holds the name alone: a type with dzl
// 0.95 is listed as its name, two spaces and 0.950折. modify() finds a type by that data and
// entered() reads it back, so the label can change without touching what is stored. If the query
// fails, the box stays empty.
void TF_MemberBasic::loadTypes()
{
    ClientDataSet types;
    ColumnComboBox1->clear();
    if (!U_Public::Select_SQL(u"SELECT M_T_Name, dzl FROM Member_Type ORDER BY id"_s, types)) {
        return;
    }
    for (types.First(); !types.Eof(); types.Next()) {
        const QString name = types.FieldByName(u"M_T_Name").asString();
        ColumnComboBox1->addItem(
            name + u"  "_s + QString::number(types.FieldByName(u"dzl").asFloat(), 'f', 3) + u"折"_s, name);
    }
    ColumnComboBox1->setCurrentIndex(ColumnComboBox1->count() > 0 ? 0 : -1);
}

// There is no separate mode flag: the card number is enabled while adding and disabled by
// modify(). Disabling this edit, or a parent of it, for some other reason would make the next save
// count as a change of an existing member.
bool TF_MemberBasic::adding() const
{
    return AdvEdit1->isEnabled();
}

// The server call hands the number back through card. If it fails, the edit is emptied so that no
// earlier number is left standing, and the user can type one.
void TF_MemberBasic::AutoID()
{
    QString card;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_Autohyid(U_Public::Client_Database, U_Public::Result_Str, card);
        })) {
        AdvEdit1->setText(card);
    } else {
        AdvEdit1->clear();
    }
}

// The F12 shortcut works in both modes, but the number of an existing member is fixed, so nothing
// is read while the edit is disabled.
void TF_MemberBasic::ReadCard()
{
    if (!AdvEdit1->isEnabled()) {
        return;
    }
    if (U_Public::Read_IC(AdvEdit1, core::IniFile(u"Sys_Setup.ini"_s).path())) {
        AdvEdit2->setFocus();
    }
}

// A new row starts with the shop's plate prefix for the user to complete. Until then
// picturePlate() treats it as having no plate.
void TF_MemberBasic::addVehicle()
{
    CDS_Car.Append();
    CDS_Car.FieldByName(u"C_CarNO").setString(U_Public::Mrhm);
    CDS_Car.Post();
}

void TF_MemberBasic::loadVehicles(const QString &card)
{
    ClientDataSet stored;
    // Removes the row the constructor added, which would otherwise stand before the stored
    // vehicles.
    CDS_Car.emptyDataSet();
    // The order by id matters beyond display: it settles which vehicle comes last, and so whose
    // pictures are loaded.
    if (U_Public::Select_SQL(u"SELECT * FROM C_CarBasic WHERE M_ID = %1 ORDER BY id"_s.arg(sql::quoted(card)),
                             stored)) {
        for (stored.First(); !stored.Eof(); stored.Next()) {
            CDS_Car.Append();
            for (const CarColumn &c : carColumns) {
                const QString field = QString::fromUtf16(c.field);
                CDS_Car.FieldByName(field).setString(stored.FieldByName(field).asString());
            }
            CDS_Car.Post();
        }
    }
    // Reached both when the member has no vehicle and when the query failed; the grid then still
    // offers one row to type into.
    if (CDS_Car.IsEmpty()) {
        addVehicle();
    }
}

// Call it once, on a freshly built form, with m standing on the member's record. It only reads
// from m. The steps at the end have an order: loadPictures() needs the rows that loadVehicles()
// puts in place.
void TF_MemberBasic::modify(ClientDataSet &m)
{
    setWindowTitle(u"修改会员信息"_s);
    const QString card = m.FieldByName(u"M_ID").asString();
    AdvEdit1->setText(card);
    AdvEdit13->setText(m.FieldByName(u"M_U_ID").asString());
    AdvEdit2->setText(m.FieldByName(u"M_Name").asString());
    // findData() returns -1 for a type that is no longer in the list. The box then shows nothing
    // and the user has to pick a type, as the check on saving is given an empty text.
    const int type = ColumnComboBox1->findData(m.FieldByName(u"M_Type").asString());
    ColumnComboBox1->setCurrentIndex(type);
    AdvEdit3->setText(QString::number(m.FieldByName(u"M_Integral").asInteger()));
    AdvEdit4->setText(m.FieldByName(u"M_Money").asCurrency().toString(2));
    AdvEdit5->setText(m.FieldByName(u"M_Consume").asCurrency().toString(2));
    CheckBox2->setChecked(m.FieldByName(u"zdsj").asInteger() != 0);
    // Only the first ten characters count, so a time after the date does no harm: 2024-03-05
    // 10:20:00 is read as 2024-03-05. A date that cannot be read becomes today.
    const QDate joined = QDate::fromString(m.FieldByName(u"Add_RQ").asString().left(10), dateFormat);
    DateTimePicker1->setDate(joined.isValid() ? joined : QDate::currentDate());
    (m.FieldByName(u"M_State").asInteger() != 0 ? RadioButton2 : RadioButton1)->setChecked(true);
    const QString expires = m.FieldByName(u"End_Data").asString();
    CheckBox1->setChecked(!expires.isEmpty());
    if (!expires.isEmpty()) {
        const QDate end = QDate::fromString(expires.left(10), dateFormat);
        DateTimePicker2->setDate(end.isValid() ? end : QDate::currentDate());
    }
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(m.FieldByName(u"M_Sex").asString()));
    AdvComboBox2->setCurrentIndex(m.FieldByName(u"BirState").asInteger() == 1 ? 1 : 0);
    const QString birthday = m.FieldByName(u"M_Birthday").asString();
    if (!birthday.isEmpty()) {
        // Month and day are taken by position, with one separator between them: 03-15 gives 3 from
        // characters 0 and 1, and 15 from characters 3 and 4.
        AdvEdit8->setValue(birthday.mid(0, 2).toInt());
        AdvEdit9->setValue(birthday.mid(3, 2).toInt());
    }
    AdvEdit10->setText(m.FieldByName(u"M_Tel").asString());
    AdvEdit11->setText(m.FieldByName(u"M_Credentials").asString());
    AdvEdit12->setText(m.FieldByName(u"M_Address").asString());
    Memo1->setPlainText(m.FieldByName(u"M_Bz").asString());
    const QString openId = m.FieldByName(u"OpenID").asString();
    CheckBox_Wx->setChecked(!openId.isEmpty());
    AdvEdit_NickName->setEnabled(!openId.isEmpty());
    AdvEdit_OpenID->setEnabled(!openId.isEmpty());
    AdvEdit_NickName->setText(m.FieldByName(u"NickName").asString());
    AdvEdit_OpenID->setText(openId);
    // Points, balance and consumption can be seen but not typed over here. They are read-only, not
    // cleared, so entered() still sends the values loaded above.
    for (QLineEdit *e : {AdvEdit3, AdvEdit4, AdvEdit5}) {
        e->setReadOnly(true);
    }
    // From this line adding() returns false: saving sends a change, and no payment is asked for.
    AdvEdit1->setEnabled(false);
    CheckBox3->hide();
    ClientDataSet customer;
    // Emptied before the lookup, so a failed query or a member without a customer record leaves no
    // id behind. entered() passes the id on with the member.
    C_id.clear();
    if (U_Public::Select_SQL(u"SELECT C_ID FROM CustomerBasic WHERE M_ID = %1"_s.arg(sql::quoted(card)), customer) &&
        !customer.IsEmpty()) {
        C_id = customer.FieldByName(u"C_ID").asString();
    }
    loadVehicles(card);
    loadPictures();
}

// The pictures belong to the last vehicle row: the one the stored vehicles end with.
QString TF_MemberBasic::picturePlate() const
{
    const DataPacket &cars = CDS_Car.packet();
    // Column 0 is the plate because C_CarNO stands first in carColumns; reordering that table
    // would make this read another field.
    const QString plate = cars.rowCount() > 0 ? cars.text(cars.rowCount() - 1, 0).trimmed() : QString();
    // A plate that is only the shop's prefix is shared by every such vehicle; nothing is kept under it.
    return plate == U_Public::Mrhm.trimmed() ? QString() : plate;
}

void TF_MemberBasic::loadPictures()
{
    const core::WaitCursor wait;
    // The plate and whether reading was complete are both kept for storePictures(), which compares
    // them with the plate at the time of saving, as the user may have changed the rows since.
    m_picturesReadFrom = picturePlate();
    const kit::LoadedPictures loaded = kit::loadCarPictures(m_picturesReadFrom);
    ImageStrip->setPictures(loaded.pictures);
    m_picturesComplete = loaded.complete;
}

// Storing replaces what the plate has. An empty strip only clears the plate the strip was read
// from, so that a new member on a plate known elsewhere leaves that plate's pictures alone; a strip
// read only in part is not stored over the pictures it missed.
void TF_MemberBasic::storePictures()
{
    const QString plate = picturePlate();
    // An empty plate never counts as the one read from, although m_picturesReadFrom is empty too
    // when the member had no plate.
    const bool readFromHere = !plate.isEmpty() && plate == m_picturesReadFrom;
    // Same plate and fully read: the strip is stored even when empty, which clears the plate. Same
    // plate but partly read: nothing is stored. Another plate: stored if the strip has pictures,
    // so two pictures replace what that plate had, while an empty strip changes nothing.
    if (readFromHere ? !m_picturesComplete : ImageStrip->count() == 0) {
        return;
    }
    kit::storeCarPictures(plate, ImageStrip->pictures());
}

members::Member TF_MemberBasic::entered() const
{
    members::Member m;
    m.card = AdvEdit1->text();
    m.name = AdvEdit2->text();
    // Takes the bare name from the item data, not the label with the discount.
    m.type = ColumnComboBox1->currentData().toString();
    m.joined = DateTimePicker1->date().toString(dateFormat);
    m.points = AdvEdit3->text().trimmed().toLongLong();
    m.balance = amountOf(AdvEdit4);
    m.consumed = amountOf(AdvEdit5);
    m.password = AdvEdit6->text();
    m.disabled = RadioButton2->isChecked();
    // The date box always holds a date, so the tick alone decides; an empty text means that no
    // expiry date is set.
    m.expires = CheckBox1->isChecked() ? DateTimePicker2->date().toString(dateFormat) : QString();
    m.sex = AdvComboBox1->currentText();
    m.calendar = AdvComboBox2->currentIndex() == 1 ? 1 : 0;
    // A month and day from which birthdayOf() makes no birthday are sent as an empty text.
    m.birthday = members::birthdayOf(AdvEdit8->value(), AdvEdit9->value()).value_or(QString());
    m.tel = AdvEdit10->text();
    m.credentials = AdvEdit11->text();
    m.address = AdvEdit12->text();
    m.remark = Memo1->toPlainText();
    m.autoUpgrade = CheckBox2->isChecked();
    m.branchId = U_Public::Chain_ID;
    m.branchName = U_Public::Chain_Name;
    m.customer = C_id;
    m.innerId = AdvEdit13->text().trimmed();
    // Without the tick both fields stay empty in the packet, whatever the edits contain.
    if (CheckBox_Wx->isChecked()) {
        m.openId = AdvEdit_OpenID->text().trimmed();
        m.nickName = AdvEdit_NickName->text().trimmed();
    }
    return m;
}

// Walks CDS_Car itself, so its current row moves to the end; this is why the method is not const.
QList<members::Vehicle> TF_MemberBasic::vehicles()
{
    QList<members::Vehicle> list;
    for (CDS_Car.First(); !CDS_Car.Eof(); CDS_Car.Next()) {
        auto f = [this](const char16_t *name) { return CDS_Car.FieldByName(QString::fromUtf16(name)).asString(); };
        // The values are matched to members::Vehicle by position, in an order that differs from
        // carColumns: the colour Car_Ys is third in the grid but last here. A new field must be
        // put at the same place in both the struct and this list.
        list << members::Vehicle{f(u"C_CarNO"),      f(u"CarType"),     f(u"EngineNO"),      f(u"ShelfNO"),
                                 f(u"ProduceDate"),  f(u"Mileage"),     f(u"InsuranceDate"), f(u"CensorDate"),
                                 f(u"Drivers_Name"), f(u"Drivers_Tel"), f(u"Car_Ys")};
    }
    return list;
}

void TF_MemberBasic::Button1Click()
{
    // A row the user is still typing in is posted first, so that its values are part of what gets
    // saved.
    if (CDS_Car.state() == DataSetState::Edit || CDS_Car.state() == DataSetState::Insert) {
        CDS_Car.Post();
    }
    const auto why = members::memberRefusal(AdvEdit1->text(), AdvEdit2->text(), ColumnComboBox1->currentText(),
                                            AdvEdit6->text(), AdvEdit7->text(), AdvEdit8->value(), AdvEdit9->value());
    if (why) {
        core::dialogs().inform(why->text, u"系统信息"_s);
        // Indexed by the field of the refusal, so the order must match that enum: 2, for example,
        // puts the focus on ColumnComboBox1. A new enum value needs an entry here, or the index
        // runs past the array.
        QWidget *fields[] = {AdvEdit1, AdvEdit2, ColumnComboBox1, AdvEdit6, AdvEdit8};
        fields[int(why->field)]->setFocus();
        return;
    }
    members::Member member = entered();
    // Only an opening balance of a new member is paid for here. Cancelling the payment returns to
    // the form with nothing sent and all entries kept.
    if (!member.balance.isZero() && adding()) {
        TF_M_BasicMoney charge(this);
        charge.showMember(member.card.trimmed(), member.name.trimmed(), ColumnComboBox1->currentText(),
                          member.balance.toString(2));
        if (core::dialogs().exec(charge) != QDialog::Accepted) {
            return;
        }
        member.received = charge.received();
        member.account = charge.AdvComboBox1->currentText();
    }
    const core::WaitCursor wait;
    const VariantValue packet = members::memberPacket(member, U_Public::U_Name);
    const VariantValue cars = members::vehiclePacket(vehicles());
    // Tells the server what to do: 0 for a new member, 1 for a change.
    const int zt = adding() ? 0 : 1;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_hyxx(U_Public::Client_Database, U_Public::Result_Str, packet, cars, zt);
        })) {
        // After a failed call the form stays open with its entries, so the user can try again; the
        // pictures have not been touched.
        return;
    }
    // Stored after the member is saved, so a refused save cannot replace a plate's pictures.
    storePictures();
    if (settings::keepsAdding(CheckBox3)) {
        clearForNext();
        // The dialog stays open without accept(). If the user then leaves with Button2, exec()
        // reports a rejection although members were added, so a caller cannot go by the result
        // alone.
        return;
    }
    accept();
}

void TF_MemberBasic::clearForNext()
{
    // The saved number is now taken, so another is fetched. AdvEdit1 is missing from the list of
    // edits cleared below because AutoID() either fills or empties it.
    AutoID();
    AdvEdit3->setText(u"0"_s);
    AdvEdit4->setText(u"0"_s);
    AdvEdit5->setText(u"0"_s);
    for (QLineEdit *e : {AdvEdit2, AdvEdit6, AdvEdit7, AdvEdit10, AdvEdit11, AdvEdit12}) {
        e->clear();
    }
    Memo1->clear();
    RadioButton1->setChecked(true);
    // Removing the tick also disables the expiry date, through the toggled connection made in the
    // constructor.
    CheckBox1->setChecked(false);
    AdvComboBox1->setCurrentIndex(0);
    AdvComboBox2->setCurrentIndex(0);
    AdvEdit8->setValue(0);
    AdvEdit9->setValue(0);
    C_id.clear();
    AdvEdit1->setFocus();
}
