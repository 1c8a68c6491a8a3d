/*
 * Runs the checkout window for a member or a walk-in customer. The constructor builds the pages,
 * pickers and payment box, setRequest fills them, and showing the window looks up the discounts by
 * the card in Label2, so setRequest has to come before the show. A search fills a picker, a chosen
 * row opens a line dialog, and postLine writes its result into the service or product lines;
 * package uses are ticked in CDS_Tcxx_Xf. The staff commissions of all three kinds share CDS_Ygtc,
 * keyed by line id and kind, and must be replaced or removed along with their line.
 */
#include "member_consumption/TF_Consumption_Hyxf.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "lookups/U_Public_settings.h"
#include "member_consumption/TF_Consumption_tccp.h"
#include "member_consumption/commission_line_dialog.h"
#include "member_consumption/consumption_queries.h"
#include "member_consumption/staff_commission_editor.h"
#include "member_consumption/tick_delegate.h"
#include "pole_display/pole_display.h"
#include "printing/U_Print_member.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;
using namespace member_consumption;

namespace {

const QString title = u"系统提示"_s;
// In the dialog's own coordinates: the pickers lie over the pages and are not part of a layout.
const QPoint pickerPlace(19, 160);

QPushButton *plainButton(const QString &caption, const QString &name, QWidget *parent)
{
    // Push buttons in a QDialog are auto-default, so Enter in a field would click one of them. It
    // is turned off because eventFilter gives Enter a meaning of its own for each field.
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

Currency money(double value)
{
    // An amount that Currency cannot take becomes zero.
    return Currency::fromDouble(value).value_or(Currency());
}

// The pole display of [KX] in Sys_Setup.ini: COM_KX the port (0 or missing: none), COM_KX_Device
// the device when it is not the port's usual one.
std::unique_ptr<pole_display::PoleDisplay> openDisplay()
{
    const core::IniFile ini(u"Sys_Setup.ini"_s);
    const int port = ini.readInteger(u"KX"_s, u"COM_KX"_s, 0);
    if (port <= 0) {
        return nullptr;
    }
    auto display = std::make_unique<pole_display::PoleDisplay>();
    display->open(pole_display::devicePath(port, ini.readString(u"KX"_s, u"COM_KX_Device"_s)));
    return display;
}

} // namespace

TF_Consumption_Hyxf::TF_Consumption_Hyxf(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Consumption_Hyxf"_s);
    setWindowTitle(u"会员消费"_s);

    const QString memberCaptions[4] = {u"会员卡号："_s, u"车主姓名："_s, u"会员类型："_s, u"卡内余额："_s};
    QLabel *memberFigures[4] = {};
    auto *member = kit::figureRowBox(this, u"会员信息"_s, memberCaptions, memberFigures, 100);
    member->setObjectName(u"GroupBox1"_s);
    // This label is also data: its text is the card number that the discount lookups in showEvent,
    // chooseService and chooseProduct pass on.
    Label2 = memberFigures[0];
    Label4 = memberFigures[1];
    Label6 = memberFigures[2];
    Label8 = memberFigures[3];

    // The four data sets come before the page builders, which bind their grids to them and need
    // their fields in place.
    CDS_Services_Xf = new ClientDataSet(this);
    CDS_Services_Xf->setObjectName(u"CDS_Services_Xf"_s);
    CDS_Services_Xf->createDataSet(serviceLineFields());
    CDS_Product_Xf = new ClientDataSet(this);
    CDS_Product_Xf->setObjectName(u"CDS_Product_Xf"_s);
    CDS_Product_Xf->createDataSet(productLineFields());
    CDS_Tcxx_Xf = new ClientDataSet(this);
    CDS_Tcxx_Xf->setObjectName(u"CDS_Tcxx_Xf"_s);
    CDS_Tcxx_Xf->createDataSet(packageUseFields());
    CDS_Ygtc = new ClientDataSet(this);
    CDS_Ygtc->setObjectName(u"CDS_Ygtc"_s);
    CDS_Ygtc->createDataSet(commissionFields());

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    TabSheet1 = servicePage();
    TabSheet2 = productPage();
    TabSheet3 = packagePage();
    TabSheet4 = walkInPage();
    PageControl1->addTab(TabSheet1, u"单项服务"_s);
    PageControl1->addTab(TabSheet2, u"产品消费"_s);
    PageControl1->addTab(TabSheet3, u"套餐消费"_s);
    PageControl1->addTab(TabSheet4, u"散客信息登记"_s);
    // Index 3 is the walk-in page, by the order of the addTab calls above. It stays hidden until
    // setRequest opens it for a walk-in.
    PageControl1->setTabVisible(3, false);
    // Connected only once the tabs are in place: adding the first tab changes the current one, and
    // hidePickers would then reach for Panel_Fw and Panel_Cp, which are created further down.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { hidePickers(); });

    CDS_Services = new ClientDataSet(this);
    CDS_Services->setObjectName(u"CDS_Services"_s);
    Panel_Fw = picker(u"Panel_Fw"_s, CDS_Services, DBGridEh3,
                      {u"s_id"_s, u"项目编号"_s, u"S_Name"_s, u"项目名称"_s, u"S_Price"_s, u"单价"_s});
    CDS_Product = new ClientDataSet(this);
    CDS_Product->setObjectName(u"CDS_Product"_s);
    Panel_Cp = picker(u"Panel_Cp"_s, CDS_Product, DBGridEh5,
                      {u"P_ID"_s, u"产品编号"_s, u"P_Name"_s, u"产品名称"_s, u"P_Unit"_s, u"单位"_s, u"p_type"_s,
                       u"规格"_s, u"P_S_Price"_s, u"单价"_s, u"P_SL"_s, u"库存量"_s, u"w_name"_s, u"仓库名称"_s});

    auto *totals = new QHBoxLayout;
    const std::tuple<QString, QLabel **, QString, QString> totalLabels[] = {
        {u"服务合计："_s, &Label10, u"Label10"_s, u"0.00元"_s},
        {u"产品合计："_s, &Label12, u"Label12"_s, u"0.00元"_s},
        {u"套餐合计："_s, &Label14, u"Label14"_s, u"0次"_s},
        {u"合计金额："_s, &Label16, u"Label16"_s, u"0.00元"_s}};
    // Each entry holds the address of a member pointer, so the loop creates the label and stores
    // it in the member that linesChanged and packagesChanged write to later.
    for (const auto &[caption, label, name, start] : totalLabels) {
        totals->addWidget(new QLabel(caption, this));
        *label = kit::valueLabel(this, name);
        (*label)->setText(start);
        (*label)->setStyleSheet(u"color: red; font-weight: bold;"_s);
        totals->addWidget(*label, 1);
    }

    AdvComboBox4 = new QComboBox(this);
    AdvComboBox4->setObjectName(u"AdvComboBox4"_s);
    AdvComboBox4->addItem(u"所有仓库"_s);
    AdvComboBox4->addItems(U_Public::Ware_Name);
    // The box is never shown; its choice only serves SearchProducts as the warehouse filter. With
    // at least one name in Ware_Name the first of them is chosen, otherwise the entry for all
    // warehouses remains.
    AdvComboBox4->setCurrentIndex(AdvComboBox4->count() > 1 ? 1 : 0);
    AdvComboBox4->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(totals);
    layout->addWidget(paymentGroup());
    resize(1000, 680);

    // m_display is null when no port is configured, and KX_Com records that. From here on
    // totalEdited copies each change of the bill total to the display.
    m_display = openDisplay();
    KX_Com = m_display != nullptr;
    U_Public::SetDBGrid(this);
    AdvEdit2->setFocus();
}

TF_Consumption_Hyxf::~TF_Consumption_Hyxf() = default;

QWidget *TF_Consumption_Hyxf::servicePage()
{
    // Created without a parent; addTab takes the page over and owns it from then on.
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);
    AdvEdit2 = new QLineEdit(page);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    AdvEdit2->setToolTip(u"可以输入项目编号、名称、名称简码查询"_s);
    // Lets eventFilter start the search when Enter is pressed in the field.
    AdvEdit2->installEventFilter(this);
    SpeedButton2 = plainButton(u"查找"_s, u"SpeedButton2"_s, page);
    SpeedButton2->setToolTip(u"查找项目"_s);
    Button_FwXg = plainButton(u"修改"_s, u"Button_FwXg"_s, page);
    Button_FwSc = plainButton(u"删除"_s, u"Button_FwSc"_s, page);
    DBGridEh2 = kit::grid(page, u"DBGridEh2"_s, CDS_Services_Xf,
                          {kit::labelled(kit::textColumn(u"T_ID"_s, u"项目编号"_s, 90)),
                           kit::counted(kit::textColumn(u"S_Name"_s, u"项目名称"_s, 200)),
                           kit::unsummed(kit::moneyColumn(u"S_Price"_s, u"原价"_s, 80)),
                           kit::quantityColumn(u"sl"_s, u"消费次数"_s, 80),
                           kit::unsummed(kit::moneyColumn(u"dj"_s, u"优惠价"_s, 80)),
                           kit::moneyColumn(u"ZJE"_s, u"合计"_s, 90), kit::textColumn(u"tcbz"_s, u"服务员工"_s, 200)});
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_Consumption_Hyxf::SearchServices);
    // The button, the double click and the menu entry share one slot. It works on the current line
    // of CDS_Services_Xf and does nothing when there is none.
    connect(Button_FwXg, &QPushButton::clicked, this, &TF_Consumption_Hyxf::EditServiceClick);
    connect(Button_FwSc, &QPushButton::clicked, this, &TF_Consumption_Hyxf::DeleteServiceClick);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TF_Consumption_Hyxf::EditServiceClick);
    auto *menu = new QMenu(page);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"修改"_s, this, &TF_Consumption_Hyxf::EditServiceClick);
    menu->addAction(u"删除"_s, this, &TF_Consumption_Hyxf::DeleteServiceClick);
    kit::popupMenuOn(DBGridEh2, menu);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"项目编号或名称："_s, page));
    bar->addWidget(AdvEdit2, 1);
    bar->addWidget(SpeedButton2);
    bar->addStretch();
    bar->addWidget(Button_FwXg);
    bar->addWidget(Button_FwSc);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh2, 1);
    return page;
}

QWidget *TF_Consumption_Hyxf::productPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    AdvEdit1 = new QLineEdit(page);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"可以输入产品编号、名称、条码、名称简码查询"_s);
    AdvEdit1->installEventFilter(this);
    SpeedButton1 = plainButton(u"查找"_s, u"SpeedButton1"_s, page);
    SpeedButton1->setToolTip(u"查找产品"_s);
    Button_CpXg = plainButton(u"修改"_s, u"Button_CpXg"_s, page);
    Button_CpSc = plainButton(u"删除"_s, u"Button_CpSc"_s, page);
    // The column T_ID holds the product code here and the service code on the service page, which
    // lets postLine handle both kinds of line alike.
    DBGridEh1 = kit::grid(page, u"DBGridEh1"_s, CDS_Product_Xf,
                          {kit::labelled(kit::textColumn(u"T_ID"_s, u"产品编号"_s, 90)),
                           kit::counted(kit::textColumn(u"P_Name"_s, u"产品名称"_s, 200)),
                           kit::unsummed(kit::moneyColumn(u"P_S_Price"_s, u"原价"_s, 80)),
                           kit::quantityColumn(u"sl"_s, u"消费数量"_s, 80),
                           kit::unsummed(kit::moneyColumn(u"dj"_s, u"优惠价"_s, 80)),
                           kit::moneyColumn(u"ZJE"_s, u"合计"_s, 90), kit::textColumn(u"tcbz"_s, u"销售员工"_s, 200)});
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_Consumption_Hyxf::SearchProducts);
    connect(Button_CpXg, &QPushButton::clicked, this, &TF_Consumption_Hyxf::EditProductClick);
    connect(Button_CpSc, &QPushButton::clicked, this, &TF_Consumption_Hyxf::DeleteProductClick);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Consumption_Hyxf::EditProductClick);
    auto *menu = new QMenu(page);
    menu->setObjectName(u"PopupMenu2"_s);
    menu->addAction(u"修改"_s, this, &TF_Consumption_Hyxf::EditProductClick);
    menu->addAction(u"删除"_s, this, &TF_Consumption_Hyxf::DeleteProductClick);
    kit::popupMenuOn(DBGridEh1, menu);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"产品编号或名称："_s, page));
    bar->addWidget(AdvEdit1, 1);
    bar->addWidget(SpeedButton1);
    bar->addStretch();
    bar->addWidget(Button_CpXg);
    bar->addWidget(Button_CpSc);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1, 1);
    return page;
}

QWidget *TF_Consumption_Hyxf::packagePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet3"_s);
    auto *note = new QLabel(u"下面列表中显示的是该会员所有可用的服务，请选中表格左边的复选框进行消费服务"_s, page);
    note->setStyleSheet(u"color: blue;"_s);
    DBGridEh4 = kit::grid(page, u"DBGridEh4"_s, CDS_Tcxx_Xf,
                          {kit::textColumn(u"xzzt"_s, u""_s, 30), kit::textColumn(u"S_ID"_s, u"项目编号"_s, 90),
                           kit::textColumn(u"S_Name"_s, u"项目名称"_s, 200),
                           kit::unsummed(kit::moneyColumn(u"S_Price"_s, u"原价"_s, 80)),
                           kit::unsummed(kit::moneyColumn(u"Package_DJ"_s, u"优惠单价"_s, 80)),
                           kit::quantityColumn(u"Package_SYCS"_s, u"可用次数"_s, 80),
                           kit::quantityColumn(u"Package_XFCS"_s, u"消费次数"_s, 80),
                           kit::textColumn(u"Lx"_s, u"类型"_s, 50), kit::textColumn(u"ygtc"_s, u"服务员工"_s, 180)});
    DBGridEh4->setItemDelegateForColumn(0, new TickDelegate(DBGridEh4));
    DBGridEh4->installEventFilter(this);
    // Only the first column reacts to a single click: it reverses the tick stored in the current
    // package row. The space key does the same through eventFilter.
    connect(DBGridEh4, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0) {
            setPackageTicked(!CDS_Tcxx_Xf->FieldByName(u"xzzt").asBoolean());
        }
    });
    // The first column is left out because the clicks of a double click already switch the tick
    // there; the dialog would open on top of that.
    connect(DBGridEh4, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != 0) {
            PackageDoubleClick();
        }
    });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(DBGridEh4, 1);
    return page;
}

QWidget *TF_Consumption_Hyxf::walkInPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet4"_s);
    auto *grid = new QGridLayout(page);
    const std::tuple<QString, QLineEdit **, QString> fields[] = {{u"顾客姓名："_s, &AdvEdit5, u"AdvEdit5"_s},
                                                                 {u"联系电话："_s, &AdvEdit6, u"AdvEdit6"_s},
                                                                 {u"车牌号码："_s, &AdvEdit9, u"AdvEdit9"_s},
                                                                 {u"联系地址："_s, &AdvEdit7, u"AdvEdit7"_s},
                                                                 {u"备注信息："_s, &AdvEdit8, u"AdvEdit8"_s}};
    int row = 0;
    for (const auto &[caption, field, name] : fields) {
        *field = new QLineEdit(page);
        (*field)->setObjectName(name);
        (*field)->setMaximumWidth(360);
        grid->addWidget(new QLabel(caption, page), row, 0, Qt::AlignRight);
        grid->addWidget(*field, row++, 1);
    }
    CheckBox2 = new QCheckBox(u"保存为意向会员"_s, page);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setChecked(true);
    grid->addWidget(CheckBox2, row++, 1);
    // The five fields take rows 0 to 4 and the check box row 5, so row is now 6: an empty row that
    // absorbs the spare height, as column 2 absorbs the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget *TF_Consumption_Hyxf::paymentGroup()
{
    auto *box = new QGroupBox(u"会员交费"_s, this);
    box->setObjectName(u"GroupBox_Jf"_s);
    AdvEdit10 = kit::numberEdit(box, u"AdvEdit10"_s);
    // The operator may overwrite the calculated total, also with a negative amount, and with up to
    // four decimals.
    AdvEdit10->setValidator(new QDoubleValidator(-1e12, 1e12, 4, AdvEdit10));
    AdvEdit10->setText(billTotalText(0, U_Public::htxsw));
    AdvEdit10->setStyleSheet(u"color: red; font-weight: bold; font-size: 16px;"_s);
    AdvEdit10->setMaximumWidth(150);
    AdvEdit10->installEventFilter(this);
    // Connected after the first text is set, so building the window does not trigger totalEdited.
    connect(AdvEdit10, &QLineEdit::textChanged, this, &TF_Consumption_Hyxf::totalEdited);
    AdvEdit3 = kit::numberEdit(box, u"AdvEdit3"_s);
    AdvEdit3->setText(u"0"_s);
    AdvEdit3->hide();
    AdvEdit4 = new QLineEdit(box);
    AdvEdit4->setObjectName(u"AdvEdit4"_s);

    const std::tuple<QRadioButton **, QString, QString, QString> payments[] = {
        {&RadioButton1, u"RadioButton1"_s, u"现金"_s, u"使用现金结账"_s},
        {&RadioButton2, u"RadioButton2"_s, u"储值卡"_s, u"使用储值卡结账"_s},
        {&RadioButton3, u"RadioButton3"_s, u"信用卡"_s, u"使用信用卡结账"_s},
        {&RadioButton4, u"RadioButton4"_s, u"代金券"_s, u"使用代金券结账"_s},
        {&RadioButton_Wx, u"RadioButton_Wx"_s, u"微信"_s, u"使用微信结账"_s},
        {&RadioButton_Zfb, u"RadioButton_Zfb"_s, u"支付宝"_s, u"使用支付宝结账"_s},
        {&RadioButton5, u"RadioButton5"_s, u"联合结账"_s, u"使用现金、储值卡、信用卡、代金券联合结账"_s},
        {&RadioButton6, u"RadioButton6"_s, u"挂账"_s, u"本单欠款"_s},
        {&RadioButton7, u"RadioButton7"_s, u"临时保存"_s, u"本单临时保存，不影响任何账务"_s}};
    auto *radios = new QHBoxLayout;
    for (const auto &[button, name, caption, hint] : payments) {
        *button = new QRadioButton(caption, box);
        (*button)->setObjectName(name);
        (*button)->setToolTip(hint);
        radios->addWidget(*button);
    }
    radios->addStretch();
    // Radio buttons with the same parent exclude each other, so checking one clears the rest. Cash
    // is the starting choice; setRequest moves it to the stored-value card for a member with a
    // balance.
    RadioButton1->setChecked(true);

    CheckBox1 = new QCheckBox(u"保存后打印小票"_s, box);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    // Hiding the box does not clear its tick, so its checked state alone does not tell whether
    // printing was offered.
    CheckBox1->setVisible(U_Print::memberPrintChoice(U_Print::MemberDocument::Hyxf).print);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"结账(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"取消(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons.at(0);
    Button2 = tools.buttons.at(1);
    // The buttons are created for the dialog and move into the payment box, whose layout places
    // them below.
    Button1->setParent(box);
    Button2->setParent(box);
    Button1->setMinimumHeight(34);
    Button2->setMinimumHeight(34);

    auto *first = new QHBoxLayout;
    first->addWidget(new QLabel(u"本单费用合计 "_s, box));
    first->addWidget(AdvEdit10);
    first->addWidget(new QLabel(u"消费备注："_s, box));
    first->addWidget(AdvEdit4, 1);
    first->addWidget(CheckBox1);
    first->addWidget(Button1);
    first->addWidget(Button2);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(first);
    layout->addLayout(radios);
    return box;
}

// Builds one of the two search pickers. `columns` lists field and caption in turn, `grid` receives
// the new grid through the reference, and the name decides between services and products: Panel_Fw
// means services, any other name products. The panel comes back hidden.
QFrame *TF_Consumption_Hyxf::picker(const QString &name, ClientDataSet *rows, grids::DataGrid *&grid,
                                    QList<QString> columns)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QList<grids::GridColumn> shown;
    // Steps over the pairs, so i == 2 is the second column, the name, which gets 180 instead of
    // 80. A last field without a caption would be left out.
    for (int i = 0; i + 1 < columns.size(); i += 2) {
        shown << kit::textColumn(columns.at(i), columns.at(i + 1), i == 2 ? 180 : 80);
    }
    grid = kit::grid(panel, name == u"Panel_Fw"_s ? u"DBGridEh3"_s : u"DBGridEh5"_s, rows, shown);
    // Through the filter, Enter in the grid chooses the row, and the panel hides when the focus
    // leaves it.
    grid->installEventFilter(this);
    const bool services = name == u"Panel_Fw"_s;
    connect(grid, &QAbstractItemView::doubleClicked, this,
            services ? &TF_Consumption_Hyxf::chooseService : &TF_Consumption_Hyxf::chooseProduct);
    auto *choose = plainButton(u"选中"_s, name + u"_Xz"_s, panel);
    auto *cancel = plainButton(u"取消"_s, name + u"_Qx"_s, panel);
    connect(choose, &QPushButton::clicked, this,
            services ? &TF_Consumption_Hyxf::chooseService : &TF_Consumption_Hyxf::chooseProduct);
    // Cancelling returns the focus to the search field the picker was opened from, ready for
    // another search.
    connect(cancel, &QPushButton::clicked, this, [this, panel, services] {
        panel->hide();
        (services ? AdvEdit2 : AdvEdit1)->setFocus();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    panel->setGeometry(QRect(pickerPlace, services ? QSize(420, 260) : QSize(720, 300)));
    panel->hide();
    return panel;
}

void TF_Consumption_Hyxf::hidePickers()
{
    Panel_Fw->hide();
    Panel_Cp->hide();
}

// Loads the customer and any parked bill into the window. It is meant to run once, before the
// window is shown: the parked lines are appended to those already present, so a second call would
// enter them twice.
void TF_Consumption_Hyxf::setRequest(const CheckoutRequest &request)
{
    m_walkIn = request.walkIn;
    if (m_walkIn) {
        Label2->setText(u"无"_s);
        Label4->setText(u"散客"_s);
        Label6->setText(u"无"_s);
        Label8->clear();
        setWindowTitle(u"散客消费"_s);
        // A walk-in has no balance, consumption or points, so the member's figures are set to zero
        // rather than left undefined.
        knje = ljxf = Currency();
        hyjf = 0;
        CpNO = request.plate;
        // A walk-in cannot pay on account, park the bill or pay by stored-value card; cash stays
        // checked from the constructor.
        RadioButton6->setEnabled(false);
        RadioButton7->setEnabled(false);
        RadioButton2->setEnabled(false);
        // The registration page takes the place of the package page, since packages belong to a
        // member.
        PageControl1->setTabVisible(3, true);
        PageControl1->setTabVisible(2, false);
        return;
    }
    Label2->setText(request.card);
    Label4->setText(request.name);
    Label6->setText(request.type);
    Label8->setText(request.balanceText);
    lxdh = request.phone;
    knje = request.balance;
    ljxf = request.consumed;
    hyjf = request.points;
    CpNO = request.plate;
    // A balance of 50 selects the stored-value card in advance; with 0 or a negative balance the
    // choice stays on cash.
    if (knje > Currency()) {
        RadioButton2->setChecked(true);
    }
    // A request without package data carries a packet without fields, and the list then stays
    // empty. Otherwise the rows are rebuilt in this window's own field layout before they are
    // loaded.
    if (request.packages.fields().size() > 0) {
        DataPacket uses(packageUseFields());
        for (int r = 0; r < request.packages.rowCount(); ++r) {
            uses.appendRowFrom(request.packages, r);
        }
        CDS_Tcxx_Xf->loadPacket(uses);
    }
    // Parked lines take ids of this window, so that new lines never share them.
    for (const auto &[parked, lines] :
         {std::pair{&request.parkedServices, CDS_Services_Xf}, std::pair{&request.parkedProducts, CDS_Product_Xf}}) {
        const int id = parked->fieldIndex(u"ID");
        for (int r = 0; r < parked->rowCount(); ++r) {
            lines->Append();
            // Fields are matched by name. One that the parked packet lacks, or holds as null,
            // stays unset in the new line, and parked fields unknown to this window are ignored.
            for (const FieldDef &f : lines->fieldDefs()) {
                if (const int at = parked->fieldIndex(f.name); at >= 0 && at != id && !parked->isNull(r, at)) {
                    lines->FieldByName(f.name).setValue(parked->value(r, at));
                }
            }
            lines->FieldByName(u"ID").setInteger(m_lineIds.next());
            lines->Post();
        }
    }
    // Appending the lines above does not touch the totals, so both are worked out once here after
    // everything is loaded.
    linesChanged();
    packagesChanged();
}

CheckoutResult TF_Consumption_Hyxf::checkoutResult() const
{
    return m_result;
}

void TF_Consumption_Hyxf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs each time the window is shown and works from the card that setRequest put into Label2.
    // chooseService later passes WXZK, and chooseProduct PJZK, to its own rate lookup.
    U_Public::Get_HyDzl(Label2->text(), PJZK, WXZK);
}

// Accepting, rejecting and closing the dialog all end here, so the pole display is blanked and
// released on every one of these ways out. totalEdited tests m_display and stays quiet afterwards.
void TF_Consumption_Hyxf::done(int r)
{
    if (m_display) {
        m_display->clear();
        m_display.reset();
    }
    QDialog::done(r);
}

void TF_Consumption_Hyxf::SearchServices()
{
    {
        // The inner block ends the wait cursor before the picker appears.
        const core::WaitCursor wait;
        if (!U_Public::Select_SQL(serviceSearchSql(AdvEdit2->text()), *CDS_Services)) {
            return;
        }
    }
    // An empty result is shown as well; chooseService then ignores Enter and the double click.
    Panel_Fw->show();
    Panel_Fw->raise();
    // The grid needs the focus for Enter to choose a row, and because losing it is what makes the
    // panel hide.
    DBGridEh3->setFocus();
}

void TF_Consumption_Hyxf::chooseService()
{
    if (CDS_Services->IsEmpty()) {
        return;
    }
    const QString code = CDS_Services->FieldByName(u"s_id").asString();
    // A service stands on the bill only once. Locate also makes the found line current, and
    // EditServiceClick relies on that to open the right one. After a refusal the method leaves the
    // bill unchanged.
    if (CDS_Services_Xf->Locate({u"T_ID"_s}, {code})) {
        if (core::dialogs().ask(u"该服务已经添加过了，是否需要修改?"_s, title)) {
            Panel_Fw->hide();
            EditServiceClick();
        }
        return;
    }
    const double listPrice = CDS_Services->FieldByName(u"S_Price").asFloat();
    TF_Consumption_xfhl dialog(this);
    dialog.Label2->setText(code);
    dialog.Label4->setText(CDS_Services->FieldByName(u"S_Name").asString());
    dialog.Label6->setText(yuanText(listPrice));
    dialog.dj = listPrice;
    dialog.AdvEdit1->setText(QString::number(listPrice, 'f', 2));
    // The suggested rate is looked up by card and service code, with WXZK passed along, and is
    // written with two decimals: 0.8 appears as 0.80.
    dialog.AdvEdit10->setText(QString::number(U_Public::GetHyItemsDzl(Label2->text(), code, WXZK.toDouble()), 'f', 2));
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // Append only opens a new line. The fields particular to a service are set here; postLine
        // adds the common ones and posts, so nothing may leave this block between the two.
        CDS_Services_Xf->Append();
        CDS_Services_Xf->FieldByName(u"ID").setInteger(m_lineIds.next());
        CDS_Services_Xf->FieldByName(u"T_ID").setString(code);
        CDS_Services_Xf->FieldByName(u"S_Name").setString(dialog.Label4->text());
        CDS_Services_Xf->FieldByName(u"S_Price").setFloat(listPrice);
        CDS_Services_Xf->FieldByName(u"S_Jfzt").setBoolean(false);
        CDS_Services_Xf->FieldByName(u"S_Jf").setFloat(0);
        postLine(page(CommissionOf::Service), dialog);
    }
    // After a confirmed and a cancelled dialog alike, the window is ready for the next search.
    Panel_Fw->hide();
    AdvEdit2->clear();
    AdvEdit2->setFocus();
}

// Ends in one of three ways: no match gives a notice, a single match goes straight to the line
// dialog, and several open the picker.
void TF_Consumption_Hyxf::SearchProducts()
{
    {
        const core::WaitCursor wait;
        if (!U_Public::Select_SQL(productSearchSql(AdvEdit1->text(), U_Public::Get_Selectck(AdvComboBox4)),
                                  *CDS_Product)) {
            return;
        }
    }
    if (CDS_Product->IsEmpty()) {
        core::dialogs().inform(u"查询的产品不存在，请重新输入！"_s, title);
        AdvEdit1->clear();
        AdvEdit1->setFocus();
        return;
    }
    if (CDS_Product->RecordCount() == 1) {
        chooseProduct();
        // chooseProduct may return early, for a product already on the bill or without stock, and
        // then leaves the search field filled; it is cleared here in either case.
        AdvEdit1->clear();
        AdvEdit1->setFocus();
        return;
    }
    Panel_Cp->show();
    Panel_Cp->raise();
    DBGridEh5->setFocus();
}

void TF_Consumption_Hyxf::chooseProduct()
{
    if (CDS_Product->IsEmpty()) {
        return;
    }
    const QString code = CDS_Product->FieldByName(u"P_ID").asString();
    // The code alone decides, so the same product found in another warehouse counts as already
    // added.
    if (CDS_Product_Xf->Locate({u"T_ID"_s}, {code})) {
        if (core::dialogs().ask(u"该产品已经添加过了，是否需要修改?"_s, title)) {
            Panel_Cp->hide();
            EditProductClick();
        }
        return;
    }
    // Unless Fkc is set, a stock of zero or less stops the sale before the dialog opens: 0 is
    // refused, 0.5 passes.
    if (!U_Public::Fkc && CDS_Product->FieldByName(u"P_SL").asFloat() <= 0) {
        core::dialogs().inform(u"库存数量不足，不能销售！"_s, title);
        return;
    }
    const double listPrice = CDS_Product->FieldByName(u"P_S_Price").asFloat();
    TF_Consumption_xfcp dialog(this);
    dialog.Label2->setText(code);
    dialog.Label4->setText(CDS_Product->FieldByName(u"P_Name").asString());
    dialog.Label6->setText(yuanText(listPrice));
    dialog.dj = listPrice;
    dialog.W_Name = CDS_Product->FieldByName(u"w_name").asString();
    dialog.AdvEdit1->setText(QString::number(listPrice, 'f', 2));
    // Unlike a service, whose own code is used, a product gets its rate by its category,
    // P_Specifications, with PJZK passed along.
    dialog.AdvEdit10->setText(QString::number(
        U_Public::GetHyPjDzl(Label2->text(), CDS_Product->FieldByName(u"P_Specifications").asString(), PJZK.toDouble()),
        'f', 2));
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        CDS_Product_Xf->Append();
        CDS_Product_Xf->FieldByName(u"ID").setInteger(m_lineIds.next());
        CDS_Product_Xf->FieldByName(u"T_ID").setString(code);
        CDS_Product_Xf->FieldByName(u"P_Name").setString(dialog.Label4->text());
        CDS_Product_Xf->FieldByName(u"P_S_Price").setFloat(listPrice);
        CDS_Product_Xf->FieldByName(u"P_Jfzt").setBoolean(false);
        CDS_Product_Xf->FieldByName(u"p_Jf").setFloat(0);
        // Read back from the dialog and not from the search row, so the line takes the warehouse
        // that the dialog holds when it is accepted.
        CDS_Product_Xf->FieldByName(u"W_Name").setString(dialog.W_Name);
        CDS_Product_Xf->FieldByName(u"dw").setString(CDS_Product->FieldByName(u"P_Unit").asString());
        postLine(page(CommissionOf::Product), dialog);
    }
    Panel_Cp->hide();
    AdvEdit1->clear();
    AdvEdit1->setFocus();
}

// Gathers what differs between service and product lines, so that postLine, editLine and
// deleteLine can serve both. Every kind except Product gets the service lines, so PackageUse must
// not be passed here.
TF_Consumption_Hyxf::LinePage TF_Consumption_Hyxf::page(CommissionOf kind) const
{
    if (kind == CommissionOf::Product) {
        return {CDS_Product_Xf, kind, u"P_Name", u"P_S_Price", u"修改产品消费"_s, u"是否要删除该产品信息吗?"_s};
    }
    return {CDS_Services_Xf, kind, u"S_Name", u"S_Price", u"修改服务消费"_s, u"是否要删除该服务信息吗?"_s};
}

// Writes the dialog's count, price and staff into the page's current line (appended or edited).
void TF_Consumption_Hyxf::postLine(const LinePage &p, CommissionLineDialog &dialog)
{
    ClientDataSet &lines = *p.lines;
    // A line just appended is already open for writing; only an existing one, in browse state, has
    // to be put into edit first.
    if (lines.state() == DataSetState::Browse) {
        lines.Edit();
    }
    const double count = dialog.count();
    const double price = dialog.price();
    lines.FieldByName(u"sl").setFloat(count);
    lines.FieldByName(u"dj").setFloat(price);
    // The total goes through Currency, so the line stores an amount Currency can hold and not the
    // raw product: 3 at 19.99 give 59.97.
    lines.FieldByName(u"ZJE").setFloat(money(price * count).toDouble());
    lines.FieldByName(u"tcbz").setString(dialog.staff()->staffNames());
    lines.FieldByName(u"zjf").setFloat(0);
    lines.FieldByName(u"tje").setFloat(0);
    lines.Post();
    // The line's id ties the staff rows to it. The earlier rows of the line are replaced as a
    // whole by those now in the dialog.
    replaceCommissions(lines.FieldByName(u"ID").asInteger(), lines.FieldByName(u"T_ID").asString(), p.kind,
                       *dialog.staff()->CDS_Ygtc1);
    linesChanged();
}

// Opens the dialog for the current line and writes it back through postLine only when accepted; a
// cancelled dialog changes nothing.
void TF_Consumption_Hyxf::editLine(CommissionOf kind)
{
    const LinePage p = page(kind);
    ClientDataSet &lines = *p.lines;
    if (lines.IsEmpty()) {
        return;
    }
    std::unique_ptr<CommissionLineDialog> dialog;
    if (kind == CommissionOf::Product) {
        dialog = std::make_unique<TF_Consumption_xfcp>(this);
        dialog->W_Name = lines.FieldByName(u"W_Name").asString();
    } else {
        dialog = std::make_unique<TF_Consumption_xfhl>(this);
    }
    const double listPrice = lines.FieldByName(p.priceField).asFloat();
    dialog->setWindowTitle(p.editCaption);
    // The line keeps its list price beside the agreed one: a service listed at 100 and sold at 85
    // shows 100 in Label6 and 85.00 in AdvEdit1.
    dialog->Label2->setText(lines.FieldByName(u"T_ID").asString());
    dialog->Label4->setText(lines.FieldByName(p.nameField).asString());
    dialog->Label6->setText(yuanText(listPrice));
    dialog->dj = listPrice;
    dialog->AdvEdit1->setText(QString::number(lines.FieldByName(u"dj").asFloat(), 'f', 2));
    // Without a format argument the number is written without trailing zeros: 2 stays 2, and 1.5
    // stays 1.5.
    dialog->AdvEdit2->setText(QString::number(lines.FieldByName(u"sl").asFloat()));
    // The stored staff must be loaded before the dialog runs. postLine replaces all commission
    // rows of the line, so a dialog started empty would erase them on a plain confirmation.
    fillStaff(*dialog, lines.FieldByName(u"ID").asInteger(), kind);
    if (core::dialogs().exec(*dialog) == QDialog::Accepted) {
        postLine(p, *dialog);
    }
}

void TF_Consumption_Hyxf::deleteLine(CommissionOf kind)
{
    const LinePage p = page(kind);
    if (p.lines->IsEmpty() || !core::dialogs().ask(p.deleteQuestion, title)) {
        return;
    }
    // The commissions go first, because the id is read from the current line and that line is gone
    // after Delete.
    removeCommissions(p.lines->FieldByName(u"ID").asInteger(), kind);
    p.lines->Delete();
    linesChanged();
}

void TF_Consumption_Hyxf::EditServiceClick()
{
    editLine(CommissionOf::Service);
}

void TF_Consumption_Hyxf::EditProductClick()
{
    editLine(CommissionOf::Product);
}

void TF_Consumption_Hyxf::DeleteServiceClick()
{
    deleteLine(CommissionOf::Service);
}

void TF_Consumption_Hyxf::DeleteProductClick()
{
    deleteLine(CommissionOf::Product);
}

// Copies the commission rows of one line into the dialog's staff list; replaceCommissions does the
// reverse when the dialog is accepted.
void TF_Consumption_Hyxf::fillStaff(CommissionLineDialog &dialog, qint64 id, CommissionOf kind)
{
    ClientDataSet &staff = *dialog.staff()->CDS_Ygtc1;
    // Reads the rows from the packet, which leaves the current row of CDS_Ygtc where it is.
    const DataPacket &rows = CDS_Ygtc->packet();
    const int idAt = rows.fieldIndex(u"ID");
    const int ztAt = rows.fieldIndex(u"zt");
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.integer(r, idAt) != id || rows.integer(r, ztAt) != int(kind)) {
            continue;
        }
        staff.Append();
        staff.FieldByName(u"Staff_Name").setString(rows.text(r, rows.fieldIndex(u"Staff_name")));
        staff.FieldByName(u"bz").setString(rows.text(r, rows.fieldIndex(u"bz")));
        staff.FieldByName(u"tcbl").setFloat(rows.number(r, rows.fieldIndex(u"tcbl")));
        staff.FieldByName(u"tcje").setFloat(rows.number(r, rows.fieldIndex(u"tcje")));
        staff.FieldByName(u"tclx").setInteger(rows.integer(r, rows.fieldIndex(u"tclx")));
        staff.Post();
    }
}

void TF_Consumption_Hyxf::replaceCommissions(qint64 id, const QString &code, CommissionOf kind, ClientDataSet &staff)
{
    // Clearing first means that staff removed in the dialog disappear and those kept are not
    // entered twice. An empty staff list leaves the line without commissions.
    removeCommissions(id, kind);
    for (staff.First(); !staff.Eof(); staff.Next()) {
        CDS_Ygtc->Append();
        CDS_Ygtc->FieldByName(u"ID").setInteger(id);
        CDS_Ygtc->FieldByName(u"Staff_name").setString(staff.FieldByName(u"Staff_Name").asString());
        CDS_Ygtc->FieldByName(u"tclx").setInteger(staff.FieldByName(u"tclx").asInteger());
        CDS_Ygtc->FieldByName(u"tcbl").setFloat(staff.FieldByName(u"tcbl").asFloat());
        CDS_Ygtc->FieldByName(u"tcje").setFloat(staff.FieldByName(u"tcje").asFloat());
        CDS_Ygtc->FieldByName(u"bz").setString(staff.FieldByName(u"bz").asString());
        CDS_Ygtc->FieldByName(u"T_id").setString(code);
        CDS_Ygtc->FieldByName(u"zt").setInteger(int(kind));
        CDS_Ygtc->Post();
    }
}

// By id and kind: a package line carries the id of the member's package row, which may equal the
// id of a service or product line of this window.
void TF_Consumption_Hyxf::removeCommissions(qint64 id, CommissionOf kind)
{
    // The loop has no step of its own: after Delete the following row is already current, and a
    // Next there would skip it. With rows 2 and 3 both matching, row 3 would survive.
    for (CDS_Ygtc->First(); !CDS_Ygtc->Eof();) {
        if (CDS_Ygtc->FieldByName(u"ID").asInteger() == id && CDS_Ygtc->FieldByName(u"zt").asInteger() == int(kind)) {
            CDS_Ygtc->Delete();
        } else {
            CDS_Ygtc->Next();
        }
    }
}

void TF_Consumption_Hyxf::setPackageTicked(bool ticked)
{
    if (CDS_Tcxx_Xf->IsEmpty()) {
        return;
    }
    // The tick is posted before any dialog opens, because editPackageUse starts an edit of its own
    // on the same row.
    CDS_Tcxx_Xf->Edit();
    CDS_Tcxx_Xf->FieldByName(u"xzzt").setBoolean(ticked);
    CDS_Tcxx_Xf->Post();
    if (ticked) {
        editPackageUse(false);
    } else {
        // Unticking takes back the use: the count returns to 0, the staff text is emptied, and the
        // commission rows of this package row are removed.
        CDS_Tcxx_Xf->Edit();
        CDS_Tcxx_Xf->FieldByName(u"Package_XFCS").setInteger(0);
        CDS_Tcxx_Xf->FieldByName(u"ygtc").setString(QString());
        CDS_Tcxx_Xf->Post();
        removeCommissions(CDS_Tcxx_Xf->FieldByName(u"ID").asInteger(), CommissionOf::PackageUse);
    }
    packagesChanged();
}

void TF_Consumption_Hyxf::PackageDoubleClick()
{
    // Only a ticked row can be changed; the first entry for a row is made by ticking it.
    if (CDS_Tcxx_Xf->IsEmpty() || !CDS_Tcxx_Xf->FieldByName(u"xzzt").asBoolean()) {
        return;
    }
    editPackageUse(true);
    packagesChanged();
}

// Asks for the uses of the current package row. With `changing` the dialog starts from the stored
// use, otherwise from a new one. The result is false when the operator cancels, and the row then
// keeps what it had.
bool TF_Consumption_Hyxf::editPackageUse(bool changing)
{
    const qint64 id = CDS_Tcxx_Xf->FieldByName(u"ID").asInteger();
    const QString code = CDS_Tcxx_Xf->FieldByName(u"S_ID").asString();
    const qint64 left = CDS_Tcxx_Xf->FieldByName(u"Package_SYCS").asInteger();
    const qint64 used = changing ? CDS_Tcxx_Xf->FieldByName(u"Package_XFCS").asInteger() : 1;
    const QString unitPrice = yuanText(CDS_Tcxx_Xf->FieldByName(u"Package_DJ").asFloat());
    // Type 0 opens a dialog with staff, whose commissions are stored. Any other type opens one
    // with a warehouse choice, and no commissions are written for it.
    if (CDS_Tcxx_Xf->FieldByName(u"Package_LX").asInteger() == 0) {
        TF_Consumption_xftc dialog(this);
        dialog.Label2->setText(code);
        dialog.Label4->setText(CDS_Tcxx_Xf->FieldByName(u"S_Name").asString());
        dialog.Label6->setText(unitPrice);
        dialog.Label8->setText(QString::number(left) + u"次"_s);
        dialog.cs = double(left);
        dialog.AdvEdit2->setText(QString::number(used));
        // What would remain after this use: with 5 left, a new tick starts at 1 used and 4
        // remaining, and a stored use of 2 shows 3.
        dialog.AdvEdit3->setText(QString::number(left - used));
        if (changing) {
            fillStaff(dialog, id, CommissionOf::PackageUse);
        }
        if (core::dialogs().exec(dialog) != QDialog::Accepted) {
            return false;
        }
        CDS_Tcxx_Xf->Edit();
        // The dialog's count is a floating-point number; the conversion cuts it to whole uses.
        CDS_Tcxx_Xf->FieldByName(u"Package_XFCS").setInteger(qint64(dialog.count()));
        CDS_Tcxx_Xf->FieldByName(u"ygtc").setString(dialog.staff()->staffNames());
        CDS_Tcxx_Xf->Post();
        replaceCommissions(id, code, CommissionOf::PackageUse, *dialog.staff()->CDS_Ygtc1);
        return true;
    }
    TF_Consumption_tccp dialog(this);
    dialog.Label2->setText(code);
    dialog.Label4->setText(CDS_Tcxx_Xf->FieldByName(u"S_Name").asString());
    dialog.Label6->setText(unitPrice);
    dialog.Label8->setText(QString::number(left) + u"次"_s);
    dialog.AdvEdit1->setText(QString::number(left));
    // A new tick keeps the count and warehouse the dialog itself starts with; only a change loads
    // the stored ones. A warehouse name no longer in the list gives index -1, so nothing is
    // selected.
    if (changing) {
        dialog.AdvEdit2->setText(QString::number(used));
        dialog.AdvComboBox_ck->setCurrentIndex(
            dialog.AdvComboBox_ck->findText(CDS_Tcxx_Xf->FieldByName(u"W_Name").asString()));
    }
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return false;
    }
    CDS_Tcxx_Xf->Edit();
    CDS_Tcxx_Xf->FieldByName(u"Package_XFCS").setInteger(dialog.AdvEdit2->text().trimmed().toLongLong());
    CDS_Tcxx_Xf->FieldByName(u"W_Name").setString(dialog.AdvComboBox_ck->currentText());
    CDS_Tcxx_Xf->Post();
    return true;
}

// Works out the service, product and bill totals anew from all lines. Each call overwrites
// AdvEdit10, so an amount the operator typed there lasts only until the next change of a line.
// Package uses do not count towards the money.
void TF_Consumption_Hyxf::linesChanged()
{
    const double services = CDS_Services_Xf->sum(u"ZJE");
    const double products = CDS_Product_Xf->sum(u"ZJE");
    Label10->setText(yuanText(services));
    Label12->setText(yuanText(products));
    Label16->setText(yuanText(services + products));
    // Changing this text also triggers totalEdited, which brings the pole display up to date.
    AdvEdit10->setText(billTotalText(services + products, U_Public::htxsw));
}

void TF_Consumption_Hyxf::packagesChanged()
{
    // Adds up the uses of all rows; unticked ones count nothing, because setPackageTicked resets
    // them to 0.
    Label14->setText(QString::number(qint64(CDS_Tcxx_Xf->sum(u"Package_XFCS"))) + u"次"_s);
}

void TF_Consumption_Hyxf::totalEdited()
{
    if (KX_Com && m_display) {
        // A text that is no number yet, such as an empty field or a lone minus sign, is sent as 0.
        m_display->showAmount(pole_display::totalIndicator, AdvEdit10->text().trimmed().toDouble());
    }
}

bool TF_Consumption_Hyxf::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == DBGridEh3 || watched == DBGridEh5)) {
        // A picker hides once the focus has left it for good.
        QFrame *panel = watched == DBGridEh3 ? Panel_Fw : Panel_Cp;
        // While FocusOut is being handled the new focus is not settled, so the question waits for
        // the next turn of the event loop. If the focus went to a button inside the panel, the
        // panel stays and the click still arrives. With the panel as context the call is dropped
        // if the panel is destroyed first.
        QTimer::singleShot(0, panel, [panel] {
            if (!panel->isAncestorOf(QApplication::focusWidget())) {
                panel->hide();
            }
        });
    }
    // FocusOut is only observed above and passed on like other events, so the grid still does its
    // own handling.
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        // Space switches the tick of the current package row and is consumed, so the grid does not
        // act on it as well.
        if (watched == DBGridEh4 && key == Qt::Key_Space) {
            setPackageTicked(!CDS_Tcxx_Xf->FieldByName(u"xzzt").asBoolean());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Enter is answered according to the field that has the focus, and the key is consumed. Passed
    // on, it could reach the dialog, where Enter may press a default button.
    if (watched == AdvEdit2) {
        SearchServices();
    } else if (watched == AdvEdit1) {
        SearchProducts();
    } else if (watched == DBGridEh3) {
        chooseService();
    } else if (watched == DBGridEh5) {
        chooseProduct();
    } else if (watched == AdvEdit10) {
        // Enter in the total only moves on to the checkout button; a further key press is needed
        // to settle the bill.
        Button1->setFocus();
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}
