/*
 * Builds the dialog's controls in code, fills them for a new part or from a list row, and gathers
 * them into one PartRecord for the server. The constructor prepares a new part; calling editPart
 * afterwards turns the same dialog into an editor by disabling the code field, and editing() reads
 * that state wherever the two modes differ. LbID holds the category code that is saved, while
 * AdvEditBtn1 only shows its name, so both are set together. A picture waits in m_jpeg and
 * m_picture until the part itself has been saved. Button1Click drives the save and either closes
 * the dialog or calls ClearData for the next part.
 */
#include "master_data/TF_PartBasic.h"

#include "PYIndexUnit.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "lookups/category_tree_editing.h"
#include "master_data/master_data_entries.h"
#include "master_data/parts_list.h"
#include "routines/U_Public_image.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LookupPage;
using master_data::PartRecord;

namespace {

// Both remembered settings, the warehouse and the keep-adding tick, are read and written under
// this section, so changing the string loses what was stored.
const QString section = u"F_PartBasic"_s;

// Hands the widget back with its concrete type, so creating, naming and assigning fit in one
// expression without a cast.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLineEdit *amountEdit(QWidget *parent, const QString &name, int decimals)
{
    auto *edit = named(new QLineEdit(parent), name);
    auto *validator = new QDoubleValidator(-1e15, 1e15, decimals, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    edit->setAlignment(Qt::AlignRight);
    edit->setText(u"0"_s);
    return edit;
}

QLineEdit *wholeEdit(QWidget *parent, const QString &name)
{
    auto *edit = named(new QLineEdit(parent), name);
    // Without explicit bounds the validator takes the whole int range, negatives included. An
    // emptied field is read by record() as 0.
    edit->setValidator(new QIntValidator(edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setText(u"0"_s);
    return edit;
}

QComboBox *listCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *combo = named(new QComboBox(parent), name);
    // Editable, so the operator can enter a value the list lacks; record() takes the text, not the
    // index.
    combo->setEditable(true);
    combo->addItems(items);
    // Qt makes the first item current when an empty combo is filled; -1 undoes that, so a new part
    // starts with a blank field.
    combo->setCurrentIndex(-1);
    return combo;
}

// Writes with a dot and a fixed number of places: fixed(12.5, 2) gives "12.50". What editPart
// shows through it is what record() parses again, so a stored 3.14159 shown with two places is
// saved as 3.14.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Mirrors a change of the lookup-list editor in a combo's list, keeping its text; an added entry
// becomes the text.
void mirror(QComboBox *combo, const master_data::LookupEdit &edit, bool takeAdded)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    master_data::applyEdit(items, edit);
    // The text must be read before clear(), which empties the edit field as well. After a rename
    // or deletion the old text stays, even if the list no longer has it.
    const QString text =
        takeAdded && edit.kind == master_data::LookupEdit::Kind::Added ? edit.newText : combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(text);
}

} // namespace

// buildUi must run first, since everything after it uses the controls. The code suggested here
// stands for a new part; editPart overwrites it.
TF_PartBasic::TF_PartBasic(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_PartBasic"_s);
    setWindowTitle(u"添加配件信息"_s);
    buildUi();
    U_Public::LoadTree_Splx(RzTreeView1);
    AdvEdit1->setText(AutoID());
    const core::IniFile ini(u"SysSetup.ini"_s);
    // A remembered warehouse that is no longer in the list gives -1 from findText, so none is
    // selected. The handler that saves the choice is connected further down, so this restore is
    // not written back.
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(ini.readString(section, u"AdvComboBox2"_s)));
    CheckBox3->setChecked(ini.readBool(section, u"CheckBox3"_s, true));
    // clicked comes only from the operator, not from setChecked, so restoring the tick does not
    // write the file.
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, u"CheckBox3"_s, on ? u"1"_s : u"0"_s);
    });
    connect(AdvComboBox2, &QComboBox::currentTextChanged, this, [](const QString &text) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, u"AdvComboBox2"_s, text);
    });
    PageControl1->setCurrentIndex(0);
}

void TF_PartBasic::buildUi()
{
    // Decimal places for the nine prices and the opening unit cost. The commission values take 2
    // places and the opening quantity 3.
    const int decimals = U_Public::htxsw;
    auto *basic = named(new QGroupBox(u"基本信息"_s, this), u"GroupBox1"_s);
    AdvEdit1 = named(new QLineEdit(basic), u"AdvEdit1"_s);
    AdvEdit2 = named(new QLineEdit(basic), u"AdvEdit2"_s);
    AdvComboBox4 = listCombo(basic, u"AdvComboBox4"_s, U_Public::Type_List);
    AdvEditBtn1 = named(new QLineEdit(basic), u"AdvEditBtn1"_s);
    AdvEditBtn1->setReadOnly(true); // chosen from the tree only
    QAction *pick = AdvEditBtn1->addAction(QIcon::fromTheme(u"go-down"_s), QLineEdit::TrailingPosition);
    pick->setText(u">"_s);
    AdvEdit21 = named(new QLineEdit(basic), u"AdvEdit21"_s);
    AdvComboBox3 = listCombo(basic, u"AdvComboBox3"_s, U_Public::Brand_List);
    AdvComboBox1 = listCombo(basic, u"AdvComboBox1"_s, U_Public::Unit_List);
    AdvEdit22 = named(new QLineEdit(basic), u"AdvEdit22"_s);
    AdvComboBox7 = listCombo(basic, u"AdvComboBox7"_s, U_Public::hjwz_List);
    AdvEdit17 = wholeEdit(basic, u"AdvEdit17"_s);
    AdvEdit18 = wholeEdit(basic, u"AdvEdit18"_s);
    CheckListEdit1 = named(new QLineEdit(basic), u"CheckListEdit1"_s);
    vehicleMenu = named(new QMenu(CheckListEdit1), u"vehicleMenu"_s);
    for (const QString &model : U_Public::Sycx_List) {
        vehicleMenu->addAction(model)->setCheckable(true);
    }
    QAction *models = CheckListEdit1->addAction(QIcon::fromTheme(u"go-down"_s), QLineEdit::TrailingPosition);
    connect(models, &QAction::triggered, this,
            [this] { vehicleMenu->popup(CheckListEdit1->mapToGlobal(QPoint(0, CheckListEdit1->height()))); });
    // The tick has already changed when triggered arrives. The text is rebuilt from all ticks, so
    // a click in the menu replaces anything typed into the field by hand.
    connect(vehicleMenu, &QMenu::triggered, this, [this] {
        QStringList ticked;
        for (QAction *a : vehicleMenu->actions()) {
            if (a->isChecked()) {
                ticked << a->text();
            }
        }
        CheckListEdit1->setText(master_data::vehicleListText(ticked));
    });
    AdvEdit29 = wholeEdit(basic, u"AdvEdit29"_s);
    AdvEdit3 = named(new QLineEdit(basic), u"AdvEdit3"_s);
    AdvEdit25 = named(new QLineEdit(basic), u"AdvEdit25"_s);
    CheckBox2 = named(new QCheckBox(u"是否禁用"_s, basic), u"CheckBox2"_s);

    // The small buttons that open the lookup-list editor on their list's page.
    const auto lookupButton = [&](const QString &name, QWidget *field, LookupPage page) {
        auto *button = named(new QToolButton(basic), name);
        button->setText(u"…"_s);
        // page is captured by value because the click comes long after buildUi has returned; a
        // reference would dangle.
        connect(button, &QToolButton::clicked, this, [this, page] { editLookup(int(page)); });
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(field, 1);
        row->addWidget(button);
        auto *holder = new QWidget(basic);
        // Setting the layout makes the holder the parent of both field and button, so they move
        // and are destroyed with it.
        holder->setLayout(row);
        return holder;
    };
    auto *warranty = new QWidget(basic);
    auto *warrantyRow = new QHBoxLayout(warranty);
    warrantyRow->setContentsMargins(0, 0, 0, 0);
    warrantyRow->addWidget(AdvEdit29, 1);
    warrantyRow->addWidget(new QLabel(u"个月"_s, warranty));

    auto *left = new kit::FormRows;
    left->add(u"配件编码："_s, AdvEdit1);
    left->add(u"规格："_s, lookupButton(u"SpeedButton1"_s, AdvComboBox4, LookupPage::PartTypes));
    left->add(u"名称简码："_s, AdvEdit21);
    left->add(u"单位："_s, lookupButton(u"SpeedButton3"_s, AdvComboBox1, LookupPage::Units));
    left->add(u"货架位置："_s, lookupButton(u"SpeedButton4"_s, AdvComboBox7, LookupPage::Shelves));
    left->add(u"库存下限："_s, AdvEdit18);
    left->add(u"质保期："_s, warranty);
    left->add(u"备注信息："_s, AdvEdit25);
    auto *right = new kit::FormRows;
    right->add(u"配件名称："_s, AdvEdit2);
    right->add(u"配件类型："_s, AdvEditBtn1);
    right->add(u"品牌："_s, lookupButton(u"SpeedButton2"_s, AdvComboBox3, LookupPage::Brands));
    right->add(u"配件条码："_s, AdvEdit22);
    right->add(u"库存上限："_s, AdvEdit17);
    right->add(u"适用车型："_s, lookupButton(u"SpeedButton5"_s, CheckListEdit1, LookupPage::VehicleModels));
    right->add(u"生产地址："_s, AdvEdit3);
    right->add(QString(), CheckBox2);
    auto *basicLayout = new QHBoxLayout(basic);
    basicLayout->addLayout(left, 1);
    basicLayout->addLayout(right, 1);

    PageControl1 = named(new QTabWidget(this), u"PageControl1"_s);
    // Made without a parent; addTab gives the page to the tab widget, which then owns it.
    auto *pricePage = named(new QWidget, u"TabSheet1"_s);
    auto *priceRows = new QGridLayout(pricePage);
    for (int i = 0; i < master_data::priceCount; ++i) {
        // Index and name differ by four: prices[0] is AdvEdit4 and prices[8] is AdvEdit12.
        prices[i] = amountEdit(pricePage, u"AdvEdit%1"_s.arg(i + 4), decimals);
        prices[i]->setText(fixed(0, decimals));
        auto *label = new QLabel(QString::fromUtf16(master_data::priceCaptions[i]) + u"："_s, pricePage);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Three prices to a row, each with a label column and a field column. Price 7 goes to row
        // 2, with its label in column 2 and its field in column 3.
        priceRows->addWidget(label, i / 3, (i % 3) * 2);
        priceRows->addWidget(prices[i], i / 3, (i % 3) * 2 + 1);
    }
    // The nine prices fill rows 0 to 2, so the empty row 3 takes the spare height and keeps them
    // at the top.
    priceRows->setRowStretch(3, 1);
    // Every change of the retail price is copied into the member price.
    connect(prices[6], &QLineEdit::textEdited, this, [this](const QString &text) { prices[8]->setText(text); });
    PageControl1->addTab(pricePage, u"价格信息"_s);

    auto *commissionPage = named(new QWidget, u"TabSheet2"_s);
    auto *commissionRows = new QGridLayout(commissionPage);
    const QString modes[] = {u"该配件没有提成"_s, u"该配件消费一件提成"_s, u"该配件按销售额提"_s,
                             u"该配件按销售利润提"_s};
    const QString units[] = {u"元"_s, u"%"_s, u"%"_s};
    for (int m = 0; m < 4; ++m) {
        RadioButton[m] = named(new QRadioButton(modes[m], commissionPage), u"RadioButton%1"_s.arg(m + 1));
        commissionRows->addWidget(RadioButton[m], m, 0);
        if (m > 0) {
            // Mode 0 has no value, so the fields are shifted by one: mode 1 uses
            // commissionValue[0], named AdvEdit13, and mode 3 uses commissionValue[2], named
            // AdvEdit15.
            commissionValue[m - 1] = amountEdit(commissionPage, u"AdvEdit%1"_s.arg(m + 12), 2);
            commissionValue[m - 1]->setEnabled(false);
            commissionRows->addWidget(commissionValue[m - 1], m, 1);
            commissionRows->addWidget(new QLabel(units[m - 1], commissionPage), m, 2);
        }
        // A change of mode toggles two buttons, the one left and the one chosen; only the chosen
        // one goes on.
        connect(RadioButton[m], &QRadioButton::toggled, this, [this, m](bool on) {
            if (!on) {
                return;
            }
            // Enables the field of the chosen mode and disables the others. For mode 0 the index m
            // - 1 is -1, which matches none, so all three are disabled.
            for (int v = 0; v < 3; ++v) {
                commissionValue[v]->setEnabled(v == m - 1);
            }
            if (m > 0) {
                commissionValue[m - 1]->setFocus();
            }
        });
    }
    // Must come after the loop: the handler it fires touches all three value fields, which have to
    // exist by then.
    RadioButton[0]->setChecked(true);
    CheckBox1 = named(new QCheckBox(commissionPage), u"CheckBox1"_s);
    commissionRows->addWidget(CheckBox1, 4, 0, 1, 3);
    auto *note1 = new QLabel(u"该商品的提成方式，只有在员工提成设置中选择“按商品销售提成”时起使用。"_s, commissionPage);
    auto *note2 = new QLabel(u"员工的提成方式在：系统设置-->员工设置-->员工提成 中设置"_s, commissionPage);
    commissionRows->addWidget(note1, 5, 0, 1, 3);
    commissionRows->addWidget(note2, 6, 0, 1, 3);
    commissionRows->setColumnStretch(3, 1);
    PageControl1->addTab(commissionPage, u"提成设置"_s);
    // textChanged, not textEdited, because the field is read-only and its text is set by code, in
    // takeCategory and editPart.
    connect(AdvEditBtn1, &QLineEdit::textChanged, this,
            [this](const QString &name) { CheckBox1->setText(u"\""_s + name + u"\"类配件都按该提成模式"_s); });
    // The signal has not fired yet for the empty field, so the first caption is set by hand.
    CheckBox1->setText(u"\"\"类配件都按该提成模式"_s);

    auto *picturePage = named(new QWidget, u"TabSheet3"_s);
    Image1 = named(new QLabel(picturePage), u"Image1"_s);
    Image1->setFixedSize(260, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    auto *choose = named(new QPushButton(u"选择图片"_s, picturePage), u"Button3"_s);
    auto *clear = named(new QPushButton(u"清除图片"_s, picturePage), u"Button5"_s);
    connect(choose, &QPushButton::clicked, this, [this] {
        // Cancelling gives an empty name and leaves the current picture alone. The filter looks at
        // the file name only; choosePicture tests whether the content loads.
        const QString file = core::dialogs().openFileName(u"选择图片"_s, QString(), u"*.jpg"_s);
        if (file.isEmpty()) {
            return;
        }
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            choosePicture(f.readAll());
        }
    });
    connect(clear, &QPushButton::clicked, this, &TF_PartBasic::clearPicture);
    auto *pictureRows = new QGridLayout(picturePage);
    pictureRows->addWidget(Image1, 0, 0, 3, 1);
    pictureRows->addWidget(choose, 0, 1);
    pictureRows->addWidget(clear, 1, 1);
    pictureRows->addWidget(new QLabel(u"商品图片必须为jpg格式。"_s, picturePage), 2, 1);
    pictureRows->setColumnStretch(2, 1);
    PageControl1->addTab(picturePage, u"配件图片"_s);

    // Kept as a member because editPart hides this tab and Button1Click brings it to the front
    // when the warehouse is missing.
    stockPage = named(new QWidget, u"TabSheet4"_s);
    AdvEdit19 = amountEdit(stockPage, u"AdvEdit19"_s, 3);
    AdvEdit20 = amountEdit(stockPage, u"AdvEdit20"_s, decimals);
    AdvComboBox2 = named(new QComboBox(stockPage), u"AdvComboBox2"_s);
    AdvComboBox2->addItems(U_Public::Ware_Name);
    AdvComboBox2->setCurrentIndex(-1);
    auto *stockRows = new kit::FormRows;
    stockRows->add(u"期初库存："_s, AdvEdit19);
    stockRows->add(u"成本单价："_s, AdvEdit20);
    stockRows->add(u"存放仓库："_s, AdvComboBox2);
    auto *stockLayout = new QHBoxLayout(stockPage);
    stockLayout->addLayout(stockRows);
    stockLayout->addStretch();
    PageControl1->addTab(stockPage, u"库存信息"_s);

    Button1 = named(new QPushButton(u"保存(F5)"_s, this), u"Button1"_s);
    Button2 = named(new QPushButton(u"退出(Esc)"_s, this), u"Button2"_s);
    for (QPushButton *b : {Button1, Button2}) {
        // Without this, Enter in an input field would press one of these buttons, since a dialog
        // makes its push buttons auto-default.
        b->setAutoDefault(false);
    }
    CheckBox3 = named(new QCheckBox(u"保存后继续添加"_s, this), u"CheckBox3"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_PartBasic::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 goes through the button's click, so key and mouse take the same path.
    connect(f5, &QShortcut::activated, Button1, &QPushButton::click);

    // The category panel: the tree over the form, "确定" and "取消".
    Panel2 = named(new QFrame(this), u"Panel2"_s);
    // Panel2 is declared as QWidget; the cast is valid because the object was created as a QFrame
    // just above.
    static_cast<QFrame *>(Panel2)->setFrameShape(QFrame::Box);
    // The panel lies over the form and belongs to no layout, so it needs its own background to
    // cover the fields beneath it. AdvEditBtn1Click gives it its place and size.
    Panel2->setAutoFillBackground(true);
    RzTreeView1 = named(new QTreeWidget(Panel2), u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    auto *take = named(new QPushButton(u"确定"_s, Panel2), u"SpeedButton6"_s);
    auto *cancel = named(new QPushButton(u"取消"_s, Panel2), u"SpeedButton7"_s);
    SpeedButton8 = named(new QPushButton(u"编辑"_s, Panel2), u"SpeedButton8"_s);
    m_categories = new kit::CategoryTreeEditing(RzTreeView1, u"Part_Class"_s, master_data::categoryPartCountSql,
                                                u"该类型下有商品，不能删除！"_s);
    connect(SpeedButton8, &QPushButton::clicked, this,
            [this] { m_categories->menu()->popup(SpeedButton8->mapToGlobal(QPoint(0, SpeedButton8->height()))); });
    auto *panelLayout = new QVBoxLayout(Panel2);
    panelLayout->addWidget(RzTreeView1);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(SpeedButton8);
    panelButtons->addStretch();
    panelButtons->addWidget(take);
    panelButtons->addWidget(cancel);
    panelLayout->addLayout(panelButtons);
    Panel2->hide();
    connect(pick, &QAction::triggered, this, &TF_PartBasic::AdvEditBtn1Click);
    connect(take, &QPushButton::clicked, this, &TF_PartBasic::takeCategory);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_PartBasic::takeCategory);
    connect(cancel, &QPushButton::clicked, Panel2, &QWidget::hide);
    // setText does not emit editingFinished, so a short name loaded by editPart stays until the
    // operator finishes the name field; then it is derived anew from the name.
    connect(AdvEdit2, &QLineEdit::editingFinished, this,
            [this] { AdvEdit21->setText(PYIndexUnit::GetStrPYIndex(AdvEdit2->text())); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox3);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(760, 560);
}

// The server returns the suggested code through the reference argument. When the call fails the
// result is empty, and the operator has to type a code.
QString TF_PartBasic::AutoID()
{
    QString code;
    const bool ok = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Get_AutoSpid(U_Public::Client_Database, U_Public::Result_Str, code);
    });
    return ok ? code : QString();
}

// The mode is not stored anywhere else: the disabled code field is the flag. Qt also reports a
// widget as disabled when its parent is, so disabling the group box or the whole dialog would make
// a new part look like an edited one.
bool TF_PartBasic::editing() const
{
    return !AdvEdit1->isEnabled();
}

// Hiding the box also changes the save: Button1Click then closes the dialog whatever the tick
// says. The remembered setting is untouched.
void TF_PartBasic::hideContinue()
{
    CheckBox3->hide();
}

// Call it on a freshly constructed dialog. It copies the row's current values into the controls
// and locks the code at the end, which is the moment editing() becomes true.
void TF_PartBasic::editPart(ClientDataSet &row)
{
    const auto text = [&](const char16_t *field) { return row.FieldByName(field).asString(); };
    const int decimals = U_Public::htxsw;
    AdvEdit1->setText(text(u"P_ID"));
    AdvEdit2->setText(text(u"P_Name"));
    AdvEdit21->setText(text(u"P_NameShort"));
    AdvComboBox4->setCurrentText(text(u"P_Type"));
    // cx is the name on display and P_Specifications the code that record() sends; setting one
    // without the other would show one category and save another.
    AdvEditBtn1->setText(text(u"cx"));
    LbID = text(u"P_Specifications");
    AdvEdit22->setText(text(u"P_Tm"));
    AdvComboBox3->setCurrentText(text(u"P_Brand"));
    AdvComboBox1->setCurrentText(text(u"P_Unit"));
    AdvEdit17->setText(QString::number(row.FieldByName(u"P_StockUp").asInteger()));
    AdvEdit18->setText(QString::number(row.FieldByName(u"P_StockDown").asInteger()));
    AdvEdit3->setText(text(u"P_Address"));
    AdvComboBox7->setCurrentText(text(u"hjwz"));
    AdvEdit25->setText(text(u"P_BZ"));
    for (int i = 0; i < master_data::priceCount; ++i) {
        prices[i]->setText(fixed(row.FieldByName(master_data::priceColumns[i]).asFloat(), decimals));
    }
    CheckBox2->setChecked(row.FieldByName(u"P_StopUse").asBoolean());
    AdvEdit29->setText(QString::number(row.FieldByName(u"P_zbq").asInteger()));
    setVehicleModels(text(u"P_Sycx"));
    const int mode = int(row.FieldByName(u"tc").asInteger());
    // A mode outside 0 to 3 leaves the default from buildUi, mode 0. The radio buttons share a
    // parent, so checking one unchecks the rest.
    if (mode >= 0 && mode < 4) {
        RadioButton[mode]->setChecked(true);
        if (mode > 0) {
            commissionValue[mode - 1]->setText(fixed(row.FieldByName(u"Tc_Money").asFloat(), 2));
        }
    }
    // The stored picture, when there is one; a picture that cannot be read is not shown.
    ClientDataSet picture;
    // Showing the stored picture leaves m_picture at Unchanged, so saving does not send it back to
    // the server.
    if (U_Public::Select_SQL(U_Public::partImageSql(AdvEdit1->text()), picture) && !picture.IsEmpty()) {
        QPixmap pixmap;
        if (pixmap.loadFromData(picture.fieldAt(0).asBytes(), "JPG")) {
            Image1->setPixmap(pixmap.scaled(Image1->size(), Qt::KeepAspectRatio));
        }
    }
    // From here on the dialog counts as editing: the save sends 1 instead of 0, and record()
    // leaves out the opening stock.
    AdvEdit1->setEnabled(false);
    hideContinue();
    setWindowTitle(u"修改配件信息"_s);
    // Opening stock is taken for new parts only, so its page is hidden rather than shown with
    // values that would be ignored.
    PageControl1->setTabVisible(PageControl1->indexOf(stockPage), false);
}

void TF_PartBasic::setVehicleModels(const QString &listText)
{
    // setChecked does not emit the menu's triggered signal, so the text is not rebuilt from the
    // ticks. It is set as given, and a model the menu lacks stays in it.
    const QStringList named = master_data::modelsOf(listText);
    for (QAction *a : vehicleMenu->actions()) {
        a->setChecked(named.contains(a->text()));
    }
    CheckListEdit1->setText(listText);
}

// Nothing is sent yet; the bytes wait for the next save. Data that will not load is refused, and
// an earlier choice stays in force.
void TF_PartBasic::choosePicture(const QByteArray &jpeg)
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(jpeg, "JPG")) {
        core::dialogs().inform(u"商品图片必须为jpg格式。"_s);
        return;
    }
    Image1->setPixmap(pixmap.scaled(Image1->size(), Qt::KeepAspectRatio));
    // The original bytes are kept for the upload; only the preview is scaled.
    m_jpeg = jpeg;
    m_picture = Picture::Chosen;
}

void TF_PartBasic::clearPicture()
{
    Image1->clear();
    m_jpeg.clear();
    // With a stored part the server's picture has to be removed on saving. A new part has none
    // there, so dropping the waiting choice is enough.
    m_picture = editing() ? Picture::Cleared : Picture::Unchanged;
}

void TF_PartBasic::AdvEditBtn1Click()
{
    // Panel2 is a direct child of the dialog, so the field's lower left corner is converted to
    // dialog coordinates; the panel opens right under the field.
    Panel2->setGeometry(AdvEditBtn1->mapTo(this, QPoint(0, AdvEditBtn1->height())).x(),
                        AdvEditBtn1->mapTo(this, QPoint(0, AdvEditBtn1->height())).y(), 280, 320);
    const QString name = AdvEditBtn1->text();
    QTreeWidgetItem *found = nullptr;
    // Looks for the category by its shown name and takes the first match in tree order. With an
    // empty name the loop does not run, and the first top node is expanded instead.
    for (QTreeWidgetItemIterator it(RzTreeView1); *it && !name.isEmpty(); ++it) {
        if ((*it)->text(0) == name) {
            found = *it;
            break;
        }
    }
    if (found) {
        RzTreeView1->setCurrentItem(found);
    } else if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->topLevelItem(0)->setExpanded(true);
    }
    Panel2->show();
    // Brings the panel above the group box and the tabs it overlaps.
    Panel2->raise();
    RzTreeView1->setFocus();
}

void TF_PartBasic::takeCategory()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    // Without a current node, or with one that carries no data, nothing changes and the panel
    // stays open.
    if (!data) {
        return;
    }
    AdvEditBtn1->setText(node->text(0));
    LbID = data->Num;
    Panel2->hide();
}

void TF_PartBasic::editLookup(int page)
{
    // The lambda runs at once and limits the wait cursor to the call; it is gone before the
    // controls are updated.
    const QList<master_data::LookupEdit> edits = [page] {
        const core::WaitCursor wait;
        return master_data::editLookupLists(LookupPage(page));
    }();
    // The edits are replayed in the order they came, so an entry added and then deleted ends up
    // out of the list.
    for (const master_data::LookupEdit &edit : edits) {
        switch (edit.page) {
        case LookupPage::Units:
            mirror(AdvComboBox1, edit, true);
            break;
        case LookupPage::PartTypes:
            mirror(AdvComboBox4, edit, true);
            break;
        case LookupPage::Brands:
            mirror(AdvComboBox3, edit, true);
            break;
        case LookupPage::Shelves:
            mirror(AdvComboBox7, edit, true);
            break;
        case LookupPage::VehicleModels:
            if (edit.kind == master_data::LookupEdit::Kind::Deleted) {
                // actions() returns a copy of the list, so removing from the menu does not disturb
                // the loop.
                for (QAction *a : vehicleMenu->actions()) {
                    if (a->text() == edit.oldText) {
                        vehicleMenu->removeAction(a);
                    }
                }
            } else {
                vehicleMenu->addAction(edit.newText)->setCheckable(true);
                if (edit.kind == master_data::LookupEdit::Kind::Added) {
                    // As in the combos, the added entry becomes the field's value, here replacing
                    // the models chosen before.
                    setVehicleModels(master_data::vehicleListText({edit.newText}));
                }
            }
            break;
        default:
            break;
        }
    }
}

// Reads the controls without checking them; partRefusal judges the result. Code, name and unit are
// trimmed, the other texts go as typed.
PartRecord TF_PartBasic::record() const
{
    PartRecord part;
    part.code = AdvEdit1->text().trimmed();
    part.name = AdvEdit2->text().trimmed();
    part.unit = AdvComboBox1->currentText().trimmed();
    part.partSize = AdvComboBox4->currentText();
    part.category = LbID;
    part.brand = AdvComboBox3->currentText();
    part.address = AdvEdit3->text();
    part.barcode = AdvEdit22->text();
    part.shelf = AdvComboBox7->currentText();
    part.remark = AdvEdit25->text();
    part.vehicleModels = CheckListEdit1->text();
    for (int i = 0; i < master_data::priceCount; ++i) {
        // Text that is not a number, an empty field included, becomes 0.
        part.prices[i] = prices[i]->text().toDouble();
    }
    part.stockUp = AdvEdit17->text().toLongLong();
    part.stockDown = AdvEdit18->text().toLongLong();
    part.warranty = AdvEdit29->text().toLongLong();
    part.disabled = CheckBox2->isChecked();
    for (int m = 0; m < 4; ++m) {
        if (RadioButton[m]->isChecked()) {
            part.commissionMode = m;
            // Only the chosen mode's value counts: with mode 2 chosen, a number left in mode 1's
            // field is ignored. Mode 0 carries 0.
            part.commissionValue = m > 0 ? commissionValue[m - 1]->text().toDouble() : 0;
        }
    }
    part.commissionForCategory = CheckBox1->isChecked();
    // For an edited part these three keep the defaults of PartRecord.
    if (!editing()) {
        part.warehouse = AdvComboBox2->currentText();
        part.openingQuantity = AdvEdit19->text().toDouble();
        part.openingCost = AdvEdit20->text().toDouble();
    }
    part.branch = U_Public::Chain_ID;
    part.operatorName = U_Public::U_Name;
    return part;
}

// True means the save may go on. An empty query, a failed one and one without rows all count as no
// duplicate, so this check warns but does not guarantee uniqueness. Answering no puts the cursor
// in the field concerned.
bool TF_PartBasic::confirmUnique(const QString &sql, const QString &question, QWidget *field)
{
    ClientDataSet found;
    if (sql.isEmpty() || !U_Public::Select_SQL(sql, found) || found.IsEmpty()) {
        return true;
    }
    if (core::dialogs().ask(question, u"系统提示"_s)) {
        return true;
    }
    field->setFocus();
    return false;
}

void TF_PartBasic::Button1Click()
{
    using Field = master_data::PartRefusal::Field;
    // One snapshot serves all checks and the packet, so what was checked is what is sent.
    const PartRecord part = record();
    if (const auto refusal = master_data::partRefusal(part)) {
        core::dialogs().inform(refusal->text, u"系统信息"_s);
        switch (refusal->field) {
        case Field::Code:
            AdvEdit1->setFocus();
            break;
        case Field::Name:
            AdvEdit2->setFocus();
            break;
        case Field::Category:
            AdvEditBtn1->setFocus();
            break;
        case Field::Price:
            // The price fields are on the first page, which has to be in front before one of them
            // can usefully take the focus.
            PageControl1->setCurrentIndex(0);
            prices[refusal->price]->setFocus();
            break;
        }
        return;
    }
    // For an edited part its own code goes along, so its own row can be told from another part's;
    // a new part passes an empty string.
    const QString own = editing() ? part.code : QString();
    // The barcode is asked about first. Answering no there ends the save without the question
    // about the name.
    if (!confirmUnique(master_data::barcodeTakenSql(part.barcode, own), u"条码重复，是否继续保存?"_s, AdvEdit22) ||
        !confirmUnique(master_data::nameTakenSql(part.name, own), u"配件名称重复，是否继续保存?"_s, AdvEdit2)) {
        return;
    }
    // The warehouse is needed only with an opening quantity: 5 without a warehouse is refused, 0
    // without one goes through.
    if (!editing() && part.openingQuantity != 0 && part.warehouse.isEmpty()) {
        core::dialogs().inform(u"请选择期初建账的配件存放的仓库！"_s, u"系统信息"_s);
        PageControl1->setCurrentWidget(stockPage);
        AdvComboBox2->setFocus();
        return;
    }
    const core::WaitCursor wait;
    const VariantValue packet = master_data::partPacket(part);
    const int zt = editing() ? 1 : 0;
    // On failure the dialog stays open with everything typed still in place, and the picture is
    // not attempted.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Spxx(U_Public::Client_Database, U_Public::Result_Str, packet, zt);
        })) {
        return;
    }
    // Set only once the server has taken the part. After several parts in a row it holds the last
    // one saved, even if the dialog is then left with Esc.
    m_savedCode = part.code;
    storePicture(part.code);
    // isHidden tells whether hideContinue was called, independently of whether the dialog itself
    // is on screen.
    if (CheckBox3->isHidden() || !CheckBox3->isChecked()) {
        accept();
        return;
    }
    ClearData();
}

// The part is saved already; a picture the server refuses is told and the part stays saved.
bool TF_PartBasic::storePicture(const QString &code)
{
    // The waiting state is taken and reset before the call, so with the dialog kept open the next
    // part does not inherit this picture. A failed call is therefore not repeated by the next
    // save.
    const Picture picture = m_picture;
    m_picture = Picture::Unchanged;
    if (picture == Picture::Chosen) {
        const VariantValue bytes = Bytes{m_jpeg};
        return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Image(U_Public::Client_Database, U_Public::Result_Str, code, bytes);
        });
    }
    if (picture == Picture::Cleared) {
        return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Clear_Image(U_Public::Client_Database, U_Public::Result_Str, code);
        });
    }
    return true;
}

// Prepares the next part after a save. Category with LbID, unit, shelf and commission are not
// touched, so a run of similar parts keeps them.
void TF_PartBasic::ClearData()
{
    AdvEdit1->setText(AutoID());
    AdvComboBox4->setCurrentText(QString());
    AdvComboBox3->setCurrentText(QString());
    AdvEdit2->clear();
    AdvEdit22->clear();
    AdvEdit3->clear();
    AdvEdit25->clear();
    setVehicleModels(QString());
    const int decimals = U_Public::htxsw;
    for (QLineEdit *price : prices) {
        price->setText(fixed(0, decimals));
    }
    AdvEdit19->setText(u"0"_s);
    AdvEdit20->setText(u"0"_s);
    AdvEdit17->setText(u"0"_s);
    AdvEdit18->setText(u"0"_s);
    AdvEdit29->setText(u"0"_s);
    Image1->clear();
    // m_picture needs no reset here, because storePicture has already put it back to Unchanged.
    m_jpeg.clear();
    // Selects the first warehouse, or none when the list is empty.
    AdvComboBox2->setCurrentIndex(AdvComboBox2->count() > 0 ? 0 : -1);
    AdvEdit1->setFocus();
}
