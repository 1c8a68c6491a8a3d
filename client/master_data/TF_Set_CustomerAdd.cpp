/*
 * Edits one customer together with its vehicles and pictures, either new or existing. The
 * constructor prepares a new customer, setChange or setPreset may then overwrite the fields, and
 * the first showEvent completes what depends on the mode. An enabled code field means "new", and
 * both showEvent and the save go by it. BitBtn1Click checks the entries, sends customer and
 * vehicles in one call, and only after success stores the pictures and the remembered category. It
 * then closes the dialog or clears it for the next customer.
 */
#include "master_data/TF_Set_CustomerAdd.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/car_pictures.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/picture_strip.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "master_data/TF_Set_PersonnelAdd.h"
#include "master_data/customer_category_tree.h"
#include "master_data/pick_list_column.h"
#include "routines/TF_Image.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleValidator>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using master_data::Customer;

namespace {

// Section of SysSetup.ini that holds both remembered values: the state of CheckBox3 and the last
// category under "khlx".
const QString iniSection = u"F_Set_CustomerAdd"_s;
// takeCategory recognises the root by this text, so it has to equal the caption of the root in the
// tree.
const QString rootCaption = u"所有客户"_s;

// Digits, one leading sign, one point and two decimals at most; an empty field is fine while typing.
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // There is no Intermediate result: QLineEdit refuses a keystroke that leads to Invalid, so
    // each half-typed amount must already pass isAmountEntry. An accepted empty text also lets
    // editingFinished fire, which amountEdit needs to put its 0 in.
    State validate(QString &input, int &) const override
    {
        return master_data::isAmountEntry(input) ? Acceptable : Invalid;
    }
};

// A maxLength of 0 sets no limit of its own; rateEdit uses that and leaves the restriction to its
// validator.
QLineEdit *lineEdit(QWidget *parent, const QString &name, int maxLength, const QString &text = {})
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
    }
    return e;
}

// A factor from 0 to 1 with three decimals, such as 0.850. Standard notation keeps out exponent
// forms like 1e-1, which the validator would otherwise allow.
QLineEdit *rateEdit(QWidget *parent, const QString &name)
{
    auto *e = lineEdit(parent, name, 0, u"1.000"_s);
    auto *v = new QDoubleValidator(0, 1, 3, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    auto *e = lineEdit(parent, name, 20, u"0"_s);
    e->setValidator(new AmountValidator(e));
    // Leaving the field empty puts 0 in it.
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        if (e->text().trimmed().isEmpty()) {
            e->setText(u"0"_s);
        }
    });
    return e;
}

// Text that does not parse counts as zero, so customer() gets a usable amount in every case.
Currency amountOf(const QLineEdit *e)
{
    return Currency::parse(e->text().trimmed()).value_or(Currency());
}

} // namespace

// Builds the controls, the layouts and the signals in that order, then fills in remembered
// settings and a proposed code. All of this assumes a new customer; setChange replaces what
// differs for an existing one.
TF_Set_CustomerAdd::TF_Set_CustomerAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_CustomerAdd"_s);
    setWindowTitle(u"添加客户"_s);

    auto *basic = new QGroupBox(u"客户基本信息"_s, this);
    AdvEdit1 = lineEdit(basic, u"AdvEdit1"_s, 50);
    AdvEdit2 = lineEdit(basic, u"AdvEdit2"_s, 200);
    AdvEditBtn1 = lineEdit(basic, u"AdvEditBtn1"_s, 50);
    AdvEditBtn1->setReadOnly(true); // typing is ignored; the category comes from the tree
    AdvEditBtn1Button = new QToolButton(basic);
    AdvEditBtn1Button->setObjectName(u"AdvEditBtn1Button"_s);
    AdvEditBtn1Button->setText(u">"_s);
    AdvEdit3 = lineEdit(basic, u"AdvEdit3"_s, 50);
    AdvEdit4 = lineEdit(basic, u"AdvEdit4"_s, 50);
    AdvEdit5 = lineEdit(basic, u"AdvEdit5"_s, 200);
    AdvEdit6 = amountEdit(basic, u"AdvEdit6"_s);
    AdvEdit7 = lineEdit(basic, u"AdvEdit7"_s, 250);
    AdvEdit8 = lineEdit(basic, u"AdvEdit8"_s, 2, u"0"_s);
    AdvEdit9 = lineEdit(basic, u"AdvEdit9"_s, 2, u"0"_s);
    AdvEdit8->setValidator(new QIntValidator(0, 99, AdvEdit8));
    AdvEdit9->setValidator(new QIntValidator(0, 99, AdvEdit9));
    AdvEdit8->setMaximumWidth(40);
    AdvEdit9->setMaximumWidth(40);
    CheckBox1 = new QCheckBox(u"禁用该客户"_s, basic);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    AdvEdit10 = rateEdit(basic, u"AdvEdit10"_s);
    AdvEdit11 = rateEdit(basic, u"AdvEdit11"_s);
    AdvComboBox1 = new QComboBox(basic);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    SpeedButton_yg = new QToolButton(basic);
    SpeedButton_yg->setObjectName(u"SpeedButton_yg"_s);
    SpeedButton_yg->setText(u"+"_s);
    SpeedButton_yg->setToolTip(u"添加员工"_s);
    AdvEdit12 = lineEdit(basic, u"AdvEdit12"_s, 10, u"0"_s);
    AdvEdit12->setValidator(new QIntValidator(AdvEdit12));
    CheckBox2 = new QCheckBox(u"默认客户"_s, basic);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    AdvComboBox2 = new QComboBox(basic);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    AdvComboBox2->addItems(master_data::priceLevelCaptions());
    AdvEdit_hykh = lineEdit(basic, u"AdvEdit_hykh"_s, 20);
    AdvEdit_hykh->setReadOnly(true);
    AdvEdit13 = amountEdit(basic, u"AdvEdit13"_s);
    AdvEdit13->setToolTip(u"该客户欠款超过这个额度会提示或无法"_s);
    CheckBox_Wx = new QCheckBox(u"绑定微信号"_s, basic);
    CheckBox_Wx->setObjectName(u"CheckBox_Wx"_s);
    AdvEdit_NickName = lineEdit(basic, u"AdvEdit_NickName"_s, 50);
    AdvEdit_OpenID = lineEdit(basic, u"AdvEdit_OpenID"_s, 50);
    // Both fields open only while CheckBox_Wx is ticked; the toggled handler further down switches
    // them.
    AdvEdit_NickName->setEnabled(false);
    AdvEdit_OpenID->setEnabled(false);

    // Puts up to two widgets into one form cell. The first takes the spare width; the label
    // between them and the second widget are optional.
    auto pair = [basic](QWidget *a, QWidget *b, const QString &between = {}) {
        auto *w = new QWidget(basic);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a, 1);
        if (!between.isEmpty()) {
            l->addWidget(new QLabel(between, w));
        }
        if (b) {
            l->addWidget(b);
        }
        return w;
    };
    auto *birthday = new QWidget(basic);
    auto *birthdayLayout = new QHBoxLayout(birthday);
    birthdayLayout->setContentsMargins(0, 0, 0, 0);
    birthdayLayout->addWidget(AdvEdit8);
    birthdayLayout->addWidget(new QLabel(u"月"_s, birthday));
    birthdayLayout->addWidget(AdvEdit9);
    birthdayLayout->addWidget(new QLabel(u"日"_s, birthday));
    birthdayLayout->addStretch(1);

    auto *left = new kit::FormRows;
    left->add(u"客户编号："_s, AdvEdit1);
    left->add(u"客户名称："_s, AdvEdit2);
    left->add(u"客户类型："_s, pair(AdvEditBtn1, AdvEditBtn1Button));
    left->add(u"联系人："_s, AdvEdit3);
    left->add(u"联系电话："_s, AdvEdit4);
    left->add(u"联系地址："_s, AdvEdit5);
    left->add(u"期初建账："_s, AdvEdit6);
    left->add(u"备    注："_s, AdvEdit7);
    left->add(u"客户生日："_s, birthday);
    // A row without a caption goes directly into the field column. rowCount() is read at each
    // call, so the widget lands below the rows added so far.
    left->addWidget(CheckBox1, left->rowCount(), 1);
    auto *right = new kit::FormRows;
    right->add(u"配件折扣："_s, AdvEdit10);
    right->add(u"维修折扣："_s, AdvEdit11);
    right->add(u"业务员："_s, pair(AdvComboBox1, SpeedButton_yg));
    right->add(u"客户积分："_s, AdvEdit12);
    right->add(u"默认售价："_s, AdvComboBox2);
    right->addWidget(CheckBox2, right->rowCount(), 1);
    auto *memberNote = new QLabel(u"该功能可以把会员与客户绑定"_s, basic);
    right->addWidget(memberNote, right->rowCount(), 1);
    right->add(u"会员卡号："_s, AdvEdit_hykh);
    right->add(u"信用额度："_s, AdvEdit13);
    right->addWidget(CheckBox_Wx, right->rowCount(), 1);
    right->add(u"微信呢称："_s, AdvEdit_NickName);
    right->add(u"OpenID："_s, AdvEdit_OpenID);
    auto *basicLayout = new QHBoxLayout(basic);
    basicLayout->addLayout(left, 1);
    basicLayout->addSpacing(12);
    basicLayout->addLayout(right, 1);

    // Vehicles.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *carPage = new QWidget(PageControl1);
    CDS_Car.setObjectName(u"CDS_Car"_s);
    // Gives the table its columns before anything is loaded, so a vehicle can be appended at once.
    // firstPlate and the save read column 0 as the plate, so vehicleFields has to begin with it.
    CDS_Car.createDataSet(master_data::vehicleFields());
    grids::GridColumn plate = kit::textColumn(u"C_CarNO"_s, u"车牌号码"_s, 90);
    plate.footer = grids::FooterKind::Text;
    plate.footerText = u"记录数："_s;
    DBGridEh1 = kit::grid(
        carPage, u"DBGridEh1"_s, &CDS_Car,
        {plate, kit::textColumn(u"CarType"_s, u"车型品牌"_s, 110), kit::textColumn(u"Car_Ys"_s, u"车辆颜色"_s, 70),
         kit::textColumn(u"EngineNO"_s, u"发动机号"_s, 90), kit::textColumn(u"ShelfNO"_s, u"车辆识别码(VIN)"_s, 130),
         kit::textColumn(u"ProduceDate"_s, u"生产年份"_s, 70), kit::textColumn(u"Mileage"_s, u"行驶里程"_s, 70),
         kit::textColumn(u"InsuranceDate"_s, u"保险到期"_s, 80), kit::textColumn(u"CensorDate"_s, u"年审到期"_s, 80),
         kit::textColumn(u"Drivers_Name"_s, u"司机姓名"_s, 70), kit::textColumn(u"Drivers_Tel"_s, u"司机电话"_s, 90)},
        1);
    // Positions in the column list just above, counted from 0 for the plate. Moving a column there
    // means changing these numbers too.
    constexpr int brandColumn = 1;
    constexpr int colourColumn = 2;
    // The choices are passed as functions returning the shared lists, so the delegate is not tied
    // to a copy made while the dialog was being built.
    DBGridEh1->setItemDelegateForColumn(brandColumn,
                                        new master_data::PickListColumn([] { return U_Public::Sycx_List; }, DBGridEh1));
    DBGridEh1->setItemDelegateForColumn(
        colourColumn, new master_data::PickListColumn([] { return U_Public::Car_Ys_List; }, DBGridEh1));
    const kit::ToolRow carTools =
        kit::toolButtons(*carPage, {
                                       {u"BitBtn_AddCar", u"插入", {}, [this] { addVehicle(); }},
                                       {u"BitBtn_DeleteCar",
                                        u"删除",
                                        {},
                                        [this] {
                                            if (!CDS_Car.IsEmpty()) {
                                                CDS_Car.Delete();
                                            }
                                        }},
                                   });
    BitBtn_AddCar = carTools.buttons[0];
    BitBtn_DeleteCar = carTools.buttons[1];
    auto *carLayout = new QVBoxLayout(carPage);
    carLayout->addWidget(DBGridEh1, 1);
    carLayout->addLayout(carTools.layout);
    PageControl1->addTab(carPage, u"客户车辆信息"_s);

    // Pictures.
    auto *photoPage = new QWidget(PageControl1);
    BitBtn3 = new QPushButton(u"添加照片"_s, photoPage);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    BitBtn3->setAutoDefault(false);
    auto *photoTop = new QHBoxLayout;
    photoTop->addWidget(BitBtn3);
    photoTop->addWidget(new QLabel(u"图片上右击鼠标可以查看或删除图片。"_s, photoPage));
    photoTop->addStretch(1);
    auto *scroll = new QScrollArea(photoPage);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    ImageStrip = new kit::PictureStrip;
    // Remembers which picture was clicked; the three menu actions have no other way to know it.
    connect(ImageStrip, &kit::PictureStrip::menuRequested, this, [this](int index, const QPoint &at) {
        m_menuPicture = index;
        PopupMenu_Image->popup(at);
    });
    scroll->setWidget(ImageStrip);
    scroll->setWidgetResizable(false);
    auto *photoLayout = new QVBoxLayout(photoPage);
    photoLayout->addLayout(photoTop);
    photoLayout->addWidget(scroll, 1);
    PageControl1->addTab(photoPage, u"客户车辆照片"_s);
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        const QString file = core::dialogs().openFileName(u"添加照片"_s, QString(), u"*.png"_s);
        if (file.isEmpty()) {
            return;
        }
        // A file that cannot be read as an image gives a null QImage and is passed over, so the
        // strip receives only real pictures.
        const QImage picture(file);
        if (!picture.isNull()) {
            addPicture(picture);
        }
    });
    PopupMenu_Image = new QMenu(this);
    PopupMenu_Image->addAction(u"查看图片"_s, this, [this] {
        // The remembered index is checked against the strip again, since pictures may have been
        // removed or replaced since it was set.
        if (m_menuPicture >= 0 && m_menuPicture < ImageStrip->count()) {
            TF_Image viewer(this);
            viewer.setPicture(ImageStrip->pictures()[m_menuPicture]);
            core::dialogs().exec(viewer);
        }
    });
    PopupMenu_Image->addAction(u"删除图片"_s, this, [this] { removePicture(m_menuPicture); });
    PopupMenu_Image->addAction(u"保存图片"_s, this, [this] {
        if (m_menuPicture < 0 || m_menuPicture >= ImageStrip->count()) {
            return;
        }
        QString file = core::dialogs().saveFileName(u"保存图片"_s, QString(), u"Portable Network Graphics (*.png)"_s);
        if (file.isEmpty()) {
            return;
        }
        // "car" becomes "car.png", while "car.PNG" is left alone because case is ignored. The
        // format is also named in the save call, so it does not depend on the ending.
        if (!file.endsWith(u".png"_s, Qt::CaseInsensitive)) {
            file += u".png"_s;
        }
        ImageStrip->pictures()[m_menuPicture].save(file, "PNG");
    });

    // The category panel, hidden until ">".
    Panel_lx = new QFrame(this);
    Panel_lx->setObjectName(u"Panel_lx"_s);
    Panel_lx->setFrameShape(QFrame::StyledPanel);
    RzTreeView1 = new QTreeWidget(Panel_lx);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_categories = new master_data::CustomerCategoryTree(RzTreeView1);
    const kit::ToolRow lxTools = kit::toolButtons(
        *Panel_lx, {
                       {u"BitBtn_lxOk", u"确定", {}, [this] { takeCategory(); }},
                       {u"BitBtn_lxCancel", u"取消", {}, [this] { Panel_lx->hide(); }},
                       {u"BitBtn_lxEdit", u"编辑", {}, [this] { PopupMenu_lx->popup(QCursor::pos()); }},
                   });
    BitBtn_lxOk = lxTools.buttons[0];
    BitBtn_lxCancel = lxTools.buttons[1];
    BitBtn_lxEdit = lxTools.buttons[2];
    PopupMenu_lx = new QMenu(this);
    PopupMenu_lx->addAction(u"增加子类型"_s, m_categories, &master_data::CustomerCategoryTree::addCategory);
    PopupMenu_lx->addAction(u"修改类型"_s, m_categories, &master_data::CustomerCategoryTree::renameCategory);
    PopupMenu_lx->addAction(u"删除类型"_s, m_categories, &master_data::CustomerCategoryTree::deleteCategory);
    // As the menu opens, the node under the pointer becomes current; empty space keeps the earlier
    // choice.
    connect(RzTreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *node = RzTreeView1->itemAt(at)) {
            RzTreeView1->setCurrentItem(node);
        }
        PopupMenu_lx->popup(RzTreeView1->viewport()->mapToGlobal(at));
    });
    // A double click does the same as 确定, including the refusal of the root.
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_Set_CustomerAdd::takeCategory);
    auto *lxLayout = new QVBoxLayout(Panel_lx);
    lxLayout->addWidget(RzTreeView1, 1);
    lxLayout->addLayout(lxTools.layout);
    Panel_lx->setFixedWidth(230);
    Panel_lx->hide();
    connect(AdvEditBtn1Button, &QToolButton::clicked, this, &TF_Set_CustomerAdd::showCategories);

    // Buttons.
    CheckBox3 = new QCheckBox(u"保存后继续添加"_s, this);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"BitBtn1", u"保存(F5)", Qt::Key_F5, [this] { BitBtn1Click(); }},
                                    {u"BitBtn2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    // Without this, Enter in a line edit would also reach the dialog and press one of these
    // buttons, which would defeat the field-to-field movement set up below.
    for (QPushButton *b : tools.buttons + carTools.buttons + lxTools.buttons) {
        b->setAutoDefault(false);
    }
    tools.layout->insertWidget(0, CheckBox3);

    auto *main = new QVBoxLayout;
    main->addWidget(basic);
    main->addWidget(PageControl1, 1);
    main->addLayout(tools.layout);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addWidget(Panel_lx);
    resize(900, 640);
    U_Public::SetDBGrid(this);

    // Enter moves on through the fields.
    const QList<QLineEdit *> order{AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7};
    // Seven fields give six links, from AdvEdit1 to AdvEdit7, and the last one leads nowhere. The
    // category field is left out because it is read-only.
    for (int i = 0; i + 1 < order.size(); ++i) {
        connect(order[i], &QLineEdit::returnPressed, order[i + 1], qOverload<>(&QWidget::setFocus));
    }
    connect(AdvComboBox1, qOverload<int>(&QComboBox::activated), AdvEdit7, qOverload<>(&QWidget::setFocus));

    // Clears both fields whenever the box changes, in either direction. Code that fills them must
    // therefore tick the box first and set the texts afterwards, as setChange does.
    connect(CheckBox_Wx, &QCheckBox::toggled, this, [this](bool bound) {
        AdvEdit_NickName->clear();
        AdvEdit_OpenID->clear();
        AdvEdit_NickName->setEnabled(bound);
        AdvEdit_OpenID->setEnabled(bound);
    });

    // New salesman: the staff editor without "保存后继续添加"; its name joins the list.
    connect(SpeedButton_yg, &QToolButton::clicked, this, [this] {
        TF_Set_PersonnelAdd staff(this);
        staff.setQuickAdd(true);
        if (core::dialogs().exec(staff) != QDialog::Accepted) {
            return;
        }
        // The dialog object is still alive after exec, so the name can be read from it. The new
        // entry goes to the end and is selected at once.
        const QString name = staff.member().name;
        AdvComboBox1->addItem(name);
        AdvComboBox1->setCurrentIndex(AdvComboBox1->count() - 1);
    });

    // Counts as ticked when the file has no entry yet.
    CheckBox3->setChecked(core::IniFile(u"SysSetup.ini"_s).readBool(iniSection, u"CheckBox3"_s, true));
    // clicked, not toggled: only a click by the user is written to the file, not a setChecked from
    // code.
    connect(CheckBox3, &QCheckBox::clicked, this, [](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(iniSection, u"CheckBox3"_s, on ? u"1"_s : u"0"_s);
    });

    // Index 0 must be the blank entry, because it stands for "no salesman". It is added before the
    // load and put back if the load leaves something else in first place.
    AdvComboBox1->addItem(QString());
    U_Public::Load_Ygxx(AdvComboBox1, 1, false);
    if (AdvComboBox1->itemText(0) != QString()) {
        AdvComboBox1->insertItem(0, QString());
    }
    // findText returns -1 for a name that is not in the list, and max turns that into 0, the blank
    // entry.
    AdvComboBox1->setCurrentIndex(std::max(0, AdvComboBox1->findText(U_Public::Ht_Myyg)));
    proposeCode();
}

TF_Set_CustomerAdd::~TF_Set_CustomerAdd() = default;

// Asks the server for a free code without disturbing the user. If that fails the field is emptied,
// so after a save the previous customer's code does not stay behind.
void TF_Set_CustomerAdd::proposeCode()
{
    QString code;
    if (core::callQuietly([&](TServerMethods1Client &server) {
            return server.Get_AutoKhid(U_Public::Client_Database, U_Public::Result_Str, code);
        }) == 0) {
        AdvEdit1->setText(code);
    } else {
        AdvEdit1->clear();
    }
}

// Turns the dialog into an editor for an existing customer. Disabling the code field is more than
// a lock: showEvent and BitBtn1Click read it to tell a change from an addition. Points and opening
// amount are shown but locked as well. Has to run before the dialog is first shown.
void TF_Set_CustomerAdd::setChange(const Customer &c)
{
    AdvEdit1->setText(c.code);
    AdvEdit1->setEnabled(false);
    AdvEdit2->setText(c.name);
    AdvEdit3->setText(c.linkman);
    AdvEdit4->setText(c.tel);
    AdvEdit5->setText(c.address);
    AdvEdit7->setText(c.remark);
    AdvEditBtn1->setText(c.categoryName);
    LbID = c.category;
    AdvEdit10->setText(QString::number(c.partsRate, 'f', 3));
    AdvEdit11->setText(QString::number(c.labourRate, 'f', 3));
    AdvEdit12->setText(QString::number(qint64(c.points)));
    AdvEdit12->setEnabled(false);
    AdvEdit_hykh->setText(c.memberCard);
    // A salesman missing from the list selects the blank entry.
    AdvComboBox1->setCurrentIndex(std::max(0, AdvComboBox1->findText(c.salesman)));
    // Keeps a stored level outside the list within its ends: -1 becomes 0, and a number too high
    // becomes the last entry.
    AdvComboBox2->setCurrentIndex(std::clamp(c.priceLevel, 0, AdvComboBox2->count() - 1));
    AdvEdit6->setText(c.opening.toString(2));
    AdvEdit6->setEnabled(false);
    CheckBox1->setChecked(c.stopped);
    CheckBox2->setChecked(c.isDefault);
    AdvEdit13->setText(c.creditLimit.toString(2));
    // Takes two characters from position 0 and two from position 3, so "03-15" gives month 03 and
    // day 15. Anything shorter leaves both fields at 0.
    if (c.birthday.size() >= 5) {
        AdvEdit8->setText(c.birthday.mid(0, 2));
        AdvEdit9->setText(c.birthday.mid(3, 2));
    }
    if (!c.openId.isEmpty()) {
        // The tick comes first because its toggled handler clears both fields and would wipe texts
        // set earlier.
        CheckBox_Wx->setChecked(true);
        AdvEdit_NickName->setText(c.nickName);
        AdvEdit_OpenID->setText(c.openId);
    }
    ClientDataSet cars;
    // If the vehicles cannot be read the table stays empty, and showEvent then adds a starting
    // row.
    if (U_Public::Select_SQL(master_data::vehiclesSql(c.code), cars)) {
        CDS_Car.loadPacket(cars.packet());
    }
    // Hiding the box also decides how the save ends: BitBtn1Click closes the dialog when the box
    // is hidden.
    CheckBox3->hide();
    setWindowTitle(u"修改客户"_s);
}

// Starts a new customer from known contact and vehicle data. The code field stays enabled, so the
// save still counts as an addition, but the hidden check box makes it close the dialog afterwards.
void TF_Set_CustomerAdd::setPreset(const master_data::CustomerPreset &preset)
{
    CheckBox3->hide();
    AdvEdit2->setText(preset.name);
    AdvEdit3->setText(preset.linkman);
    AdvEdit4->setText(preset.tel);
    // Emptied first so that the preset vehicle is the only row. With a row present, showEvent adds
    // none.
    CDS_Car.emptyDataSet();
    CDS_Car.Append();
    CDS_Car.FieldByName(u"C_CarNO").setString(preset.plate);
    CDS_Car.FieldByName(u"CarType").setString(preset.brand);
    CDS_Car.FieldByName(u"Car_Ys").setString(preset.colour);
    CDS_Car.FieldByName(u"EngineNO").setString(preset.engineNo);
    CDS_Car.FieldByName(u"ShelfNO").setString(preset.vin);
    CDS_Car.Post();
}

// Collects the fields as they stand, without judging them; BitBtn1Click makes its checks before
// calling this. Code and name are trimmed here just as m_lastSaved is, so the code can be found
// again in the list.
Customer TF_Set_CustomerAdd::customer() const
{
    Customer c;
    c.code = AdvEdit1->text().trimmed();
    c.name = AdvEdit2->text().trimmed();
    c.category = LbID;
    c.categoryName = AdvEditBtn1->text();
    c.linkman = AdvEdit3->text();
    c.tel = AdvEdit4->text();
    c.address = AdvEdit5->text();
    c.stopped = CheckBox1->isChecked();
    c.opening = amountOf(AdvEdit6);
    // An impossible date becomes an empty birthday here. During a save it does not get this far,
    // because BitBtn1Click has already refused it.
    c.birthday = master_data::birthdayOf(AdvEdit8->text().toInt(), AdvEdit9->text().toInt()).value_or(QString());
    c.remark = AdvEdit7->text();
    c.salesman = AdvComboBox1->currentText();
    c.isDefault = CheckBox2->isChecked();
    // An unselected combo box reports -1, which is sent as level 0.
    c.priceLevel = std::max(0, AdvComboBox2->currentIndex());
    c.points = AdvEdit12->text().toDouble();
    c.partsRate = AdvEdit10->text().toDouble();
    c.labourRate = AdvEdit11->text().toDouble();
    c.memberCard = AdvEdit_hykh->text();
    c.branch = U_Public::Chain_ID;
    c.creditLimit = amountOf(AdvEdit13);
    c.openId = AdvEdit_OpenID->text();
    c.nickName = AdvEdit_NickName->text();
    return c;
}

// Finishes the setup on the first showing only. It waits until then because setChange or setPreset
// has run by that time, so the mode and the vehicles are known; m_shown keeps a later showing from
// repeating it over the user's entries.
void TF_Set_CustomerAdd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown) {
        return;
    }
    m_shown = true;
    if (CDS_Car.IsEmpty()) {
        addVehicle();
    }
    if (AdvEdit1->isEnabled()) {
        const QString last = core::IniFile(u"SysSetup.ini"_s).readString(iniSection, u"khlx"_s);
        // The remembered category is used only if the tree still has it. Otherwise code and
        // caption both stay unset and the user has to choose.
        const QString caption = last.isEmpty() ? QString() : U_Public::FindTreeText(RzTreeView1, last);
        if (!caption.isEmpty()) {
            LbID = last;
            AdvEditBtn1->setText(caption);
        }
    } else {
        loadPictures();
    }
}

// The new row starts with the preset plate prefix. Posting it at once puts it into the packet,
// which the save reads.
void TF_Set_CustomerAdd::addVehicle()
{
    CDS_Car.Append();
    CDS_Car.FieldByName(u"C_CarNO").setString(U_Public::Mrhm);
    CDS_Car.Post();
}

// Pictures are looked up by the plate in the first stored row; with no rows the result is empty.
QString TF_Set_CustomerAdd::firstPlate() const
{
    const DataPacket &cars = CDS_Car.packet();
    return cars.rowCount() > 0 ? cars.text(0, 0).trimmed() : QString();
}

void TF_Set_CustomerAdd::loadPictures()
{
    // A failed read leaves the rest of the customer usable; the error was shown.
    ImageStrip->setPictures(kit::loadCarPictures(firstPlate()).pictures);
}

// Changes the strip alone. Pictures added or removed here are stored only by the next successful
// save.
void TF_Set_CustomerAdd::addPicture(const QImage &picture)
{
    ImageStrip->addPicture(picture);
}

void TF_Set_CustomerAdd::removePicture(int index)
{
    ImageStrip->removePicture(index);
}

int TF_Set_CustomerAdd::pictureCount() const
{
    return ImageStrip->count();
}

// Opens the panel on the category now in the field, searching all levels for an exact caption;
// with equal captions the first match wins. When nothing matches, the first top-level node is
// expanded instead.
void TF_Set_CustomerAdd::showCategories()
{
    QTreeWidgetItem *found = nullptr;
    const QString text = AdvEditBtn1->text();
    if (!text.isEmpty()) {
        const QList<QTreeWidgetItem *> matches = RzTreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        found = matches.isEmpty() ? nullptr : matches.first();
    }
    if (found) {
        RzTreeView1->setCurrentItem(found);
    } else if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->topLevelItem(0)->setExpanded(true);
    }
    Panel_lx->show();
}

void TF_Set_CustomerAdd::takeCategory()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    // The root is no category, so choosing it does nothing and the panel stays open.
    if (!node || node->text(0) == rootCaption) {
        return;
    }
    AdvEditBtn1->setText(node->text(0));
    // The caption is only for display and LbID is what gets saved, so the two must always be set
    // together.
    LbID = master_data::CustomerCategoryTree::codeOf(node);
    Panel_lx->hide();
}

// Saves in a fixed order: check the entries, build both packets, call the server, then do the
// local follow-up. Each early return leaves the dialog open with everything typed still in place.
void TF_Set_CustomerAdd::BitBtn1Click()
{
    // The refusal names the field at fault, and the focus goes there.
    if (const auto why = master_data::customerRefusal(AdvEdit1->text(), AdvEdit2->text(), AdvEditBtn1->text())) {
        core::dialogs().inform(why->text);
        (why->field == master_data::CustomerField::Code   ? AdvEdit1
         : why->field == master_data::CustomerField::Name ? AdvEdit2
                                                          : AdvEditBtn1)
            ->setFocus();
        return;
    }
    // F5 can save while the cursor is still in this field, in which case editingFinished has not
    // yet put the 0 in.
    if (AdvEdit6->text().trimmed().isEmpty()) {
        AdvEdit6->setText(u"0"_s);
    }
    if (!master_data::birthdayOf(AdvEdit8->text().toInt(), AdvEdit9->text().toInt())) {
        core::dialogs().inform(master_data::badBirthday);
        AdvEdit8->setFocus();
        return;
    }
    // Rows never given a plate (empty, or only the preset prefix) are no vehicles.
    const DataPacket &grid = CDS_Car.packet();
    DataPacket sent(master_data::vehicleFields());
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QString plate = grid.text(r, 0).trimmed();
        // With the prefix "A", rows holding "A", "A123" and nothing lead to one vehicle being
        // sent, "A123".
        if (plate.isEmpty() || plate == U_Public::Mrhm.trimmed()) {
            continue;
        }
        const int row = sent.appendRow();
        // Bounded by both column counts, since a packet loaded from a query may have a different
        // number of columns than vehicleFields.
        for (int c = 0; c < grid.fieldCount() && c < sent.fieldCount(); ++c) {
            sent.setText(row, c, grid.text(r, c));
        }
    }
    const VariantValue customerPacket = master_data::customerPacket(customer(), U_Public::U_Name);
    const VariantValue carPacket = sent;
    // 0 tells the server the customer is new and 1 that it is a change, taken from whether the
    // code field is enabled.
    const qint32 zt = AdvEdit1->isEnabled() ? 0 : 1;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Khxx(U_Public::Client_Database, U_Public::Result_Str, customerPacket, carPacket, zt);
        })) {
        return;
    }
    // Must be noted before clearForNext, which replaces the code. Over several saves it holds the
    // last one, and the customer list moves to that.
    m_lastSaved = AdvEdit1->text().trimmed();
    // Filed under the first plate actually sent, so skipped rows do not count; with no vehicle the
    // plate is empty.
    kit::storeCarPictures(sent.rowCount() > 0 ? sent.text(0, 0).trimmed() : QString(), ImageStrip->pictures());
    // The next new customer starts with this category, see showEvent.
    core::IniFile(u"SysSetup.ini"_s).writeString(iniSection, u"khlx"_s, LbID);
    // isVisibleTo asks whether the box itself was hidden within the dialog, so the answer does not
    // depend on the dialog being on screen. A hidden box may still be ticked, hence both tests.
    if (!CheckBox3->isVisibleTo(this) || !CheckBox3->isChecked()) {
        accept();
        return;
    }
    clearForNext();
}

// Ready for the next customer: the category and credit limit stay; the vehicles, pictures, card
// and follower belong to the customer just saved and go.
void TF_Set_CustomerAdd::clearForNext()
{
    proposeCode();
    for (QLineEdit *e : {AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit7, AdvEdit_hykh}) {
        e->clear();
    }
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    AdvEdit6->setText(u"0"_s);
    AdvEdit12->setText(u"0"_s);
    AdvEdit10->setText(u"1.000"_s);
    AdvEdit11->setText(u"1.000"_s);
    AdvEdit8->setText(u"0"_s);
    AdvEdit9->setText(u"0"_s);
    AdvComboBox1->setCurrentIndex(0);
    AdvComboBox2->setCurrentIndex(0);
    // Unticking clears the two fields only if the box was ticked, as no signal comes without a
    // change; the explicit clears cover the other case.
    CheckBox_Wx->setChecked(false);
    AdvEdit_NickName->clear();
    AdvEdit_OpenID->clear();
    // Emptied and given one starting row, the state showEvent creates for a first new customer.
    CDS_Car.emptyDataSet();
    addVehicle();
    ImageStrip->clear();
    AdvEdit1->setFocus();
}

// Accepting, cancelling and closing all pass through done, so the main window's tree is refreshed
// however the dialog ends. Categories may have been edited in the panel even when the customer was
// not saved.
void TF_Set_CustomerAdd::done(int result)
{
    master_data::CustomerCategoryTree::refreshMainWindowTree();
    QDialog::done(result);
}
