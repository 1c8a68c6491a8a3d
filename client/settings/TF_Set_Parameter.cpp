/*
 * Edits the shop's parameters by moving them between the widgets and one SystemParameters value.
 * showParameters() writes the value to the controls and entered() reads it back, so a new setting
 * needs a widget in the constructor and a line in both. FormShow runs at the end of the
 * constructor and lays the stored values over the widgets' defaults. Button1Click sends everything
 * in one packet and, once the server has accepted it, refreshes the settings this client keeps
 * locally.
 */
#include "settings/TF_Set_Parameter.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "lookups/U_Public_settings.h"
#include "settings/list_editing.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <master_data/member_parameters.h>

using namespace Qt::Literals::StringLiterals;
using settings::SystemParameters;

namespace {

// Upper limits for the spin boxes. setValue() clamps to them silently: 1500 reminder days would be
// shown as 999 and saved as 999.
constexpr int maxAmount = 99999999;
constexpr int maxPoints = 99999999;
constexpr int maxDecimals = 9;
constexpr int maxDays = 999;
constexpr int maxKilometres = 999999;
constexpr int maxMonths = 120;

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QSpinBox *whole(QWidget *parent, const QString &name, int max)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    // A new QSpinBox runs only from 0 to 99, so the range has to be set before any larger value,
    // such as the 5000 kilometres below.
    s->setRange(0, max);
    return s;
}

QDoubleSpinBox *amount(QWidget *parent, const QString &name)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(name);
    // Set before the range because QDoubleSpinBox rounds its limits to the current number of
    // decimals.
    s->setDecimals(2);
    s->setRange(0, maxAmount);
    return s;
}

// caption [field] tail, left-aligned in one row.
QHBoxLayout *row(QWidget *parent, const QString &caption, QWidget *field, const QString &tail = {})
{
    auto *r = new QHBoxLayout;
    // An empty caption or tail adds no label, which shifts the positions in the row. With both,
    // the caption is 0, the field 1, the tail 2 and the stretch 3; with neither, the field is 0
    // and the stretch 1. Callers that insert further widgets count on this.
    if (!caption.isEmpty()) {
        r->addWidget(new QLabel(caption, parent));
    }
    r->addWidget(field);
    if (!tail.isEmpty()) {
        r->addWidget(new QLabel(tail, parent));
    }
    r->addStretch();
    return r;
}

} // namespace

TF_Set_Parameter::TF_Set_Parameter(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Parameter"_s);
    setWindowTitle(u"参数设置"_s);

    auto *bills = new QGroupBox(u"单据设置"_s, this);
    auto *billsLayout = new QVBoxLayout(bills);
    CarID = new QLineEdit(bills);
    CarID->setObjectName(u"CarID"_s);
    CarID->setMaxLength(10);
    billsLayout->addLayout(row(bills, u"车牌号码默认："_s, CarID));
    CheckBox_PurchasePrice = check(bills, u"CheckBox_PurchasePrice"_s, u"进货时本次进价与最近进价相差"_s);
    PurchasePrice_TS = amount(bills, u"PurchasePrice_TS"_s);
    // Matches the unticked box beside it. From then on showParameters() and PurchasePriceClick()
    // keep the two in step.
    PurchasePrice_TS->setEnabled(false);
    auto *priceRow = row(bills, {}, CheckBox_PurchasePrice);
    // The row holds the check box at 0 and the stretch at 1. Inserting at 1 and then at 2 puts the
    // amount and its label between them, with the stretch still last.
    priceRow->insertWidget(1, PurchasePrice_TS);
    priceRow->insertWidget(2, new QLabel(u"元时弹出提示"_s, bills));
    billsLayout->addLayout(priceRow);
    // clicked() is not emitted by setChecked(), so loading the stored values does not run the
    // handler, which would move the focus.
    connect(CheckBox_PurchasePrice, &QCheckBox::clicked, this, &TF_Set_Parameter::PurchasePriceClick);
    P_MinimumPrice_TS = check(bills, u"P_MinimumPrice_TS"_s, u"销售时销售价小于最低售价时弹出提示"_s);
    Fkc = check(bills, u"Fkc"_s, u"库存为零时允许出库"_s);
    CK_TS = check(bills, u"CK_TS"_s, u"出库时出库数量大于库存量时弹出提示"_s);
    spid = check(bills, u"spid"_s, u"添加商品时自动编号"_s);
    SMS_TX = check(bills, u"SMS_TX"_s, u"发送短信时显示提示窗口"_s);
    set_xscb = check(bills, u"set_xscb"_s, u"销售时销售价小于成本价时不允许销售"_s);
    Setup_ygxx = check(bills, u"Setup_ygxx"_s, u"软件中只显示本店员工"_s);
    Setup_Mrkh = check(bills, u"Setup_Mrkh"_s, u"客户查询只显示默认业务员自己的客户"_s);
    Setup_Kcdb = check(bills, u"Setup_Kcdb"_s, u"启用调拨审核功能"_s);
    Setup_Kcdb_Cbj = check(bills, u"Setup_Kcdb_Cbj"_s, u"库存调拨时显示成本价，不选中时显示零售价"_s);
    for (QCheckBox *c :
         {P_MinimumPrice_TS, Fkc, CK_TS, spid, SMS_TX, set_xscb, Setup_ygxx, Setup_Mrkh, Setup_Kcdb, Setup_Kcdb_Cbj}) {
        billsLayout->addWidget(c);
    }
    Setup_Xyed = new QComboBox(bills);
    Setup_Xyed->setObjectName(u"Setup_Xyed"_s);
    // The index itself is saved as creditLimitRule, 0 for warning only and 1 for refusing the
    // save, so these entries must keep their order.
    Setup_Xyed->addItems({u"弹出提示，可以继续保存"_s, u"弹出提示，不能保存"_s});
    billsLayout->addLayout(row(bills, u"客户欠款大于信用额度时"_s, Setup_Xyed));
    jfje = amount(bills, u"jfje"_s);
    jfjf = whole(bills, u"jfjf"_s, maxPoints);
    auto *pointsRow = row(bills, u"客户消费 "_s, jfje, u"元积 "_s);
    // Positions 0 to 2 are the caption, the amount and the tail, and the stretch is at 3.
    // Inserting at 3 and 4 therefore places the points and their unit before the stretch.
    pointsRow->insertWidget(3, jfjf);
    pointsRow->insertWidget(4, new QLabel(u"分"_s, bills));
    billsLayout->addLayout(pointsRow);
    billsLayout->addStretch();

    auto *service = new QGroupBox(u"保养设置"_s, this);
    auto *serviceLayout = new QVBoxLayout(service);
    Setup_lc = whole(service, u"Setup_lc"_s, maxKilometres);
    // This default, like the 6 months and 2 decimals below, remains on screen if the stored
    // parameters cannot be read.
    Setup_lc->setValue(5000);
    Setup_byrq = whole(service, u"Setup_byrq"_s, maxMonths);
    Setup_byrq->setValue(6);
    serviceLayout->addLayout(row(service, u"下次保养里程默认"_s, Setup_lc, u"公里"_s));
    serviceLayout->addLayout(row(service, u"下次保养时间默认"_s, Setup_byrq, u"个月"_s));

    auto *reminders = new QGroupBox(u"提醒设置"_s, this);
    auto *remindersLayout = new QVBoxLayout(reminders);
    xsw = whole(reminders, u"xsw"_s, maxDecimals);
    xsw->setValue(2);
    remindersLayout->addLayout(row(reminders, u"消费时金额保留 "_s, xsw, u"位小数"_s));
    // Each entry holds the address of a member pointer, because the spin boxes do not exist yet.
    // The loop creates them and stores them through that address, and the table's order is the
    // order on the form.
    const struct
    {
        QSpinBox **box;
        const char16_t *name;
        const char16_t *caption;
    } days[] = {
        {&MemberBirthday_Remind, u"MemberBirthday_Remind", u"会员生日提前 "},
        {&MemberMaturity_Remind, u"MemberMaturity_Remind", u"会员到期提前 "},
        {&MemberReturn_Remind, u"MemberReturn_Remind", u"保险到期提前 "},
        {&MemberNursing_Remind, u"MemberNursing_Remind", u"年审到期提前 "},
        {&hf_Remind, u"hf_Remind", u"会员回访提前 "},
        {&by_Remind, u"by_Remind", u"车辆保养提前 "},
        {&Khqk_Remind, u"Khqk_Remind", u"客户欠款提前"},
    };
    for (const auto &d : days) {
        *d.box = whole(reminders, QString::fromUtf16(d.name), maxDays);
        // A layout cannot be hidden, a widget can, so each row gets a holder. setLayout() moves
        // the spin box into the holder, and hiding it then hides the field together with its
        // labels.
        auto *holder = new QWidget(reminders);
        auto *r = row(holder, QString::fromUtf16(d.caption), *d.box, u"天提醒"_s);
        r->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(r);
        remindersLayout->addWidget(holder);
        if (*d.box == hf_Remind) { // the visit reminder is kept but not shown
            holder->hide();
        }
    }
    remindersLayout->addStretch();

    const kit::ToolRow tools = settings::saveAndExitButtons(*this, [this] { Button1Click(); });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];

    auto *right = new QVBoxLayout;
    right->addWidget(service);
    right->addWidget(reminders, 1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(bills, 3);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(tools.layout);
    // Needs every control to exist, since entered() and showParameters() use them without null
    // checks.
    FormShow();
}

void TF_Set_Parameter::FormShow()
{
    // Starts from the defaults just set in the widgets, so whatever readSystemParameters() leaves
    // untouched keeps its default, for example 5000 kilometres.
    SystemParameters p = entered();
    const std::unique_ptr<ClientDataSet> setup = query::rows(settings::systemSetupSql());
    // Both queries must succeed before anything is shown; otherwise the form keeps its defaults
    // and is not left half loaded.
    if (!setup) {
        return;
    }
    const std::unique_ptr<ClientDataSet> parameters = query::rows(settings::systemParameterSql());
    if (!parameters) {
        return;
    }
    settings::readSystemParameters(p, *setup, *parameters);
    showParameters(p);
}

void TF_Set_Parameter::showParameters(const SystemParameters &p)
{
    CarID->setText(p.plateStart);
    // There is no separate on/off flag: a difference of zero means the warning is off. A stored
    // 5.00 ticks the box and shows 5.00, while a box ticked with 0.00 comes back unticked.
    CheckBox_PurchasePrice->setChecked(!p.priceDifference.isZero());
    // Done by hand because setChecked() does not trigger PurchasePriceClick().
    PurchasePrice_TS->setEnabled(CheckBox_PurchasePrice->isChecked());
    PurchasePrice_TS->setValue(p.priceDifference.toDouble());
    P_MinimumPrice_TS->setChecked(p.minimumPriceWarning);
    Fkc->setChecked(p.stockMayGoNegative);
    CK_TS->setChecked(p.issueWarning);
    spid->setChecked(p.autoPartCode);
    SMS_TX->setChecked(p.smsWindow);
    jfje->setValue(p.pointsAmount.toDouble());
    // The box takes whole points, so the conversion drops a fraction: 2.5 becomes 2.
    jfjf->setValue(int(p.pointsEarned.toDouble()));
    Setup_ygxx->setChecked(p.ownStaffOnly);
    set_xscb->setChecked(p.noSaleBelowCost);
    Setup_Mrkh->setChecked(p.ownCustomersOnly);
    Setup_Kcdb->setChecked(p.transferReview);
    Setup_Kcdb_Cbj->setChecked(p.transferAtCost);
    // Keeps a stored number outside the list from clearing the selection. With two entries the
    // range is 0 to 1, so 7 becomes 1 and -1 becomes 0.
    Setup_Xyed->setCurrentIndex(std::clamp(p.creditLimitRule, 0, Setup_Xyed->count() - 1));
    Setup_lc->setValue(p.serviceKilometres);
    Setup_byrq->setValue(p.serviceMonths);
    xsw->setValue(p.decimals);
    MemberBirthday_Remind->setValue(p.birthdayDays);
    MemberMaturity_Remind->setValue(p.maturityDays);
    MemberReturn_Remind->setValue(p.insuranceDays);
    MemberNursing_Remind->setValue(p.inspectionDays);
    hf_Remind->setValue(p.visitDays);
    by_Remind->setValue(p.serviceDays);
    Khqk_Remind->setValue(p.debtDays);
}

SystemParameters TF_Set_Parameter::entered() const
{
    SystemParameters p;
    p.plateStart = CarID->text();
    // An unticked box always yields zero, which is how "off" is stored. An amount that cannot be
    // converted to Currency also becomes zero.
    p.priceDifference = CheckBox_PurchasePrice->isChecked()
                            ? Currency::fromDouble(PurchasePrice_TS->value()).value_or(Currency())
                            : Currency();
    p.minimumPriceWarning = P_MinimumPrice_TS->isChecked();
    p.stockMayGoNegative = Fkc->isChecked();
    p.issueWarning = CK_TS->isChecked();
    p.autoPartCode = spid->isChecked();
    p.smsWindow = SMS_TX->isChecked();
    p.pointsAmount = Currency::fromDouble(jfje->value()).value_or(Currency());
    p.pointsEarned = Currency::fromInteger(jfjf->value());
    p.ownStaffOnly = Setup_ygxx->isChecked();
    p.noSaleBelowCost = set_xscb->isChecked();
    p.ownCustomersOnly = Setup_Mrkh->isChecked();
    p.transferReview = Setup_Kcdb->isChecked();
    p.transferAtCost = Setup_Kcdb_Cbj->isChecked();
    p.creditLimitRule = Setup_Xyed->currentIndex();
    p.serviceKilometres = Setup_lc->value();
    p.serviceMonths = Setup_byrq->value();
    p.decimals = xsw->value();
    p.birthdayDays = MemberBirthday_Remind->value();
    p.maturityDays = MemberMaturity_Remind->value();
    p.insuranceDays = MemberReturn_Remind->value();
    p.inspectionDays = MemberNursing_Remind->value();
    // This field's row is hidden, but it is read all the same, so saving sends back the value that
    // was loaded instead of resetting it.
    p.visitDays = hf_Remind->value();
    p.serviceDays = by_Remind->value();
    p.debtDays = Khqk_Remind->value();
    return p;
}

void TF_Set_Parameter::PurchasePriceClick()
{
    // Runs before the focus is moved, since a disabled field cannot take it. Unticking also clears
    // the amount, so ticking the box again starts from zero.
    PurchasePrice_TS->setEnabled(CheckBox_PurchasePrice->isChecked());
    if (!CheckBox_PurchasePrice->isChecked()) {
        PurchasePrice_TS->setValue(0);
    }
    if (PurchasePrice_TS->isEnabled()) {
        PurchasePrice_TS->setFocus();
    }
}

void TF_Set_Parameter::Button1Click()
{
    const core::WaitCursor wait;
    // Taken once, so the packet, the decimals and the ini entry below all come from the same
    // input.
    const SystemParameters p = entered();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Settings(U_Public::Client_Database, U_Public::Result_Str, u"TF_Set_Parameter"_s,
                                          settings::systemSettingsPacket(p));
        })) {
        // On failure nothing local changes and the entered values stay on the form for another
        // try.
        return;
    }
    // Puts the value that savedDecimals() yields for the entered number into the box, which need
    // not be the number typed.
    xsw->setValue(master_data::savedDecimals(p.decimals));
    // Must follow the successful save, or the reload would fetch the old settings.
    U_Public::reloadShopSettings();
    // The flag is inverted in the ini file: "0" when the message window is to be shown and "1"
    // when it is not. It is written to this computer in addition to the server's copy.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"SMS"_s, u"SMS_Send"_s, p.smsWindow ? u"0"_s : u"1"_s);
    core::dialogs().inform(u"保存成功！"_s);
}
