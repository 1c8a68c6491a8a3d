/*
 * Edits the member settings: reminder days, counter and search options, the IC card reader and the
 * printing of five member documents. FormShow fills the widgets at the end of construction from
 * three sources: the database, the workstation's card settings and the local ini file.
 * Button1Click gathers the screen through entered, checks the card password, and sends the
 * settings to the server. Only after that succeeds does it reload the shop settings and write the
 * local ones. DesignClick opens the layout settings or the report designer for one document, based
 * on what is currently selected on screen.
 */
#include "master_data/TF_S_Parameter.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/ic_workstation.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "printing/TF_Print_Set.h"
#include "printing/U_Print.h"
#include "printing/U_Print_member.h"
#include "routines/DES.h"
#include "routines/ic_settings.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <report_engine/designer/report_designer.h>

using namespace Qt::Literals::StringLiterals;
using master_data::MemberParameters;

namespace {

// FormShow and Button1Click must use the same file and section, or saved print choices would not
// be found again.
const QString sysSetupIni = u"Sys_Setup.ini"_s;
const QString printSection = u"Print"_s;
// Index of the 58 mm entry, the fourth item put into each PrintForm list. Adding an item before it
// means changing this value too.
constexpr int receiptForm = 3;
constexpr int idCardField = 5; // "ID卡内号" follows "会员卡使用ID卡"

// One row of the print settings. switchKey and formKey serve both as widget object names and as
// ini keys, so renaming one makes the value already stored under the old key unreadable.
struct Document
{
    const char16_t *caption;
    const char16_t *switchKey;
    const char16_t *formKey;
    U_Print::MemberDocument document;
    int receiptSettings; // the Tag of the 58 mm settings
};

// The position in this table is the index used for PrintSwitch, PrintForm and DesignClick. The
// array has documentCount entries, and leaving one out would still compile but give null texts, so
// the count and the table must change together.
constexpr Document documents[TF_S_Parameter::documentCount] = {
    {u"储值卡交费", u"CheckBox_Print_Czk", u"AdvComboBox_Czk", U_Print::MemberDocument::Czk, 2},
    {u"套餐交费", u"CheckBox_Print_Tc", u"AdvComboBox_Tc", U_Print::MemberDocument::Tc, 3},
    {u"储值卡退费", u"CheckBox_Print_CzkT", u"AdvComboBox_CzkT", U_Print::MemberDocument::CzkT, 4},
    {u"套餐退费", u"CheckBox_Print_TcT", u"AdvComboBox_TcT", U_Print::MemberDocument::TcT, 5},
    {u"会员消费", u"CheckBox_Print_Hyxf", u"AdvComboBox_Hyxf", U_Print::MemberDocument::Hyxf, 6},
};

// The order is that of the search fields: caption i labels SearchBox[i], which is saved as
// searchFields[i]. Moving a caption would change what a stored choice means to the user, and
// idCardField must keep pointing at the ID card caption.
const QStringList searchCaptions = {u"会员卡号"_s, u"会员姓名"_s, u"姓名简码"_s, u"联系电话"_s,
                                    u"备注信息"_s, u"ID卡内号"_s, u"车牌号码"_s};

// QSpinBox limits setValue to its range as well as typing. With a maximum of 999, a stored 1200
// appears as 999 and is saved as 999.
QSpinBox *spin(QWidget *parent, const QString &name, int max)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, max);
    return s;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// "会员生日提前 " [n] "天提醒"
QHBoxLayout *daysRow(QWidget *parent, const QString &caption, QSpinBox *box, const QString &tail = u"天提醒"_s)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    row->addWidget(box);
    row->addWidget(new QLabel(tail, parent));
    row->addStretch();
    return row;
}

QString cardKey()
{
    return core::scrambleKeys().cardKey;
}

} // namespace

TF_S_Parameter::TF_S_Parameter(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_S_Parameter"_s);
    setWindowTitle(u"系统参数"_s);

    auto *reminders = new QGroupBox(u"提醒设置"_s, this);
    auto *remindersLayout = new QGridLayout(reminders);
    const QStringList dayCaptions = {u"会员生日提前 "_s, u"会员到期提前 "_s, u"保险到期提前 "_s,
                                     u"年审到期提前 "_s, u"会员回访提前 "_s, u"车辆保养提前 "_s};
    int shown = 0;
    // SpinEdit, dayCaptions and the first columns of the settings query run in the same order, so
    // a new reminder has to be inserted at the same place in all of them.
    for (int i = 0; i < int(SpinEdit.size()); ++i) {
        SpinEdit[i] = spin(reminders, u"SpinEdit%1"_s.arg(i + 1), 999);
        auto *holder = new QWidget(reminders);
        auto *row = daysRow(holder, dayCaptions[i], SpinEdit[i]);
        row->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(row);
        if (i == 4) { // the visit reminder is kept but not shown
            holder->hide();
            continue;
        }
        // The grid place follows the number of visible reminders and not i, so the hidden one
        // leaves no gap. For i = 5, shown is 4, which gives row 2, column 0.
        remindersLayout->addWidget(holder, shown / 2, shown % 2);
        ++shown;
    }

    auto *counter = new QGroupBox(u"消费设置"_s, this);
    auto *counterLayout = new QVBoxLayout(counter);
    SpinEdit7 = spin(counter, u"SpinEdit7"_s, 9);
    // Stays in effect when the database returns no settings row, since FormShow then leaves this
    // field alone.
    SpinEdit7->setValue(2);
    counterLayout->addLayout(daysRow(counter, u"消费时金额保留 "_s, SpinEdit7, u"位小数"_s));
    CheckBox1 = check(counter, u"CheckBox1"_s, u"会员卡使用ID卡"_s);
    CheckBox2 = check(counter, u"CheckBox2"_s, u"会员只能刷卡消费"_s);
    CheckBox3 = check(counter, u"CheckBox3"_s, u"会员消费后清除信息"_s);
    CheckBox4 = check(counter, u"CheckBox4"_s, u"会员消费时允许模糊查询(禁止模糊查询时只查询会员卡号)"_s);
    auto *flags = new QHBoxLayout;
    flags->addWidget(CheckBox1);
    flags->addWidget(CheckBox2);
    flags->addWidget(CheckBox3);
    flags->addStretch();
    counterLayout->addLayout(flags);
    counterLayout->addWidget(CheckBox4);

    auto *search = new QGroupBox(u"消费查询设置"_s, this);
    auto *searchLayout = new QVBoxLayout(search);
    auto *searchNote =
        new QLabel(u"选择会员消费时查询会员的条件，选择的条件越多查询越慢，请根据自己的需要来选择"_s, search);
    searchNote->setWordWrap(true);
    searchLayout->addWidget(searchNote);
    auto *searchBoxes = new QHBoxLayout;
    for (int i = 0; i < master_data::searchFieldCount; ++i) {
        // Object names continue after the four option boxes above: index 0 becomes CheckBox5,
        // index 1 CheckBox6 and so on.
        SearchBox[i] = check(search, u"CheckBox%1"_s.arg(5 + i), searchCaptions[i]);
        SearchBox[i]->setProperty("Tag", i + 1);
        searchBoxes->addWidget(SearchBox[i]);
    }
    searchBoxes->addStretch();
    searchLayout->addLayout(searchBoxes);
    // The user cannot set this box directly; it follows the switch for ID cards, so searching by
    // the ID number is on exactly when ID cards are used.
    SearchBox[idCardField]->setEnabled(false);
    connect(CheckBox1, &QCheckBox::toggled, SearchBox[idCardField], &QCheckBox::setChecked);

    auto *ic = new QGroupBox(u"IC卡设置"_s, this);
    auto *icLayout = new QGridLayout(ic);
    CheckBox12 = check(ic, u"CheckBox12"_s, u"启用IC卡"_s);
    ComboBox1 = new QComboBox(ic);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    // The item order matters because entered casts the index straight to master_data::IcCard, and
    // FormShow selects the item by the stored number.
    ComboBox1->addItems({u"4442卡"_s, u"M1卡"_s});
    ComboBox2 = new QComboBox(ic);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    ComboBox2->addItems({u"COM1"_s, u"COM2"_s, u"COM3"_s, u"USB"_s});
    Edit1 = new QLineEdit(ic);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    icLayout->addWidget(CheckBox12, 0, 0);
    icLayout->addWidget(new QLabel(u"选择IC卡类型："_s, ic), 0, 1);
    icLayout->addWidget(ComboBox1, 0, 2);
    icLayout->addWidget(new QLabel(u"读卡器端口："_s, ic), 0, 3);
    icLayout->addWidget(ComboBox2, 0, 4);
    icLayout->addWidget(new QLabel(u"IC卡密码："_s, ic), 1, 1);
    icLayout->addWidget(Edit1, 1, 2, 1, 3);
    auto *readerNote = new QLabel(u"4442读卡器的型号是：明华RD-EB；M1读卡器的型号是KRF-35。读卡快捷键为：F12"_s, ic);
    readerNote->setWordWrap(true);
    auto *passwordNote = new QLabel(u"4442卡的出厂密码为FFFFFF，IC卡密码必须是6位。"_s, ic);
    passwordNote->setWordWrap(true);
    icLayout->addWidget(readerNote, 2, 0, 1, 5);
    icLayout->addWidget(passwordNote, 3, 0, 1, 5);

    auto *print = new QGroupBox(u"打印设置"_s, this);
    auto *printLayout = new QGridLayout(print);
    for (int d = 0; d < documentCount; ++d) {
        PrintSwitch[d] =
            check(print, QString::fromUtf16(documents[d].switchKey), QString::fromUtf16(documents[d].caption));
        PrintForm[d] = new QComboBox(print);
        PrintForm[d]->setObjectName(QString::fromUtf16(documents[d].formKey));
        // The item index is what the ini file stores and what DesignClick passes on to pick the
        // template, so existing entries must keep their places.
        PrintForm[d]->addItems({u"76毫米小票"_s, u"21X9.5厘米票据"_s, u"A4 票据"_s, u"58毫米小票"_s});
        auto *design = new QLabel(u"<a href=\"#\">设计报表</a>"_s, print);
        design->setObjectName(u"Design%1"_s.arg(d + 1));
        // d is captured by value, so each link keeps its own row after the loop has moved on. The
        // href is only there to make the text clickable; QLabel reports it through linkActivated
        // and opens nothing itself.
        connect(design, &QLabel::linkActivated, this, [this, d] { DesignClick(d); });
        printLayout->addWidget(PrintSwitch[d], d, 0);
        printLayout->addWidget(new QLabel(u"小票类型："_s, print), d, 1);
        printLayout->addWidget(PrintForm[d], d, 2);
        printLayout->addWidget(design, d, 3);
    }

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];

    auto *right = new QVBoxLayout;
    right->addWidget(ic);
    right->addWidget(print);
    auto *left = new QVBoxLayout;
    left->addWidget(reminders);
    left->addWidget(counter);
    left->addWidget(search);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(tools.layout);
    // Called last because it writes to widgets of every group built above.
    FormShow();
}

// Loads the three sources independently. If the settings row is missing, the reminder days and
// options keep their initial values, while the search fields, card reader and print choices are
// still loaded.
void TF_S_Parameter::FormShow()
{
    if (const std::unique_ptr<ClientDataSet> row = query::firstRow(master_data::memberParametersSql())) {
        for (int i = 0; i < int(SpinEdit.size()); ++i) {
            // Read by position and not by name, so the query must return the reminder days first
            // and in the order of SpinEdit. The hidden visit reminder is loaded as well; otherwise
            // saving would overwrite its stored value with 0.
            SpinEdit[i]->setValue(int(row->fieldAt(i).asInteger()));
        }
        SpinEdit7->setValue(int(row->FieldByName(u"xsw").asInteger()));
        CheckBox1->setChecked(row->FieldByName(u"UseID").asBoolean());
        CheckBox2->setChecked(row->FieldByName(u"CreditCard").asBoolean());
        CheckBox3->setChecked(row->FieldByName(u"MemberClear").asBoolean());
        CheckBox4->setChecked(!row->FieldByName(u"FuzzySelect").asBoolean());
    }
    // The search fields come from the value already held in U_Public, not from the row just read.
    const master_data::SearchFields fields = master_data::searchFieldsOf(U_Public::SelectTJ);
    for (int i = 0; i < master_data::searchFieldCount; ++i) {
        SearchBox[i]->setChecked(fields[i]);
    }
    // The loop above may have set this box to something else, and the toggled connection fires
    // only when CheckBox1 changes. Setting it here brings the two back in line.
    SearchBox[idCardField]->setChecked(CheckBox1->isChecked());

    const core::IcWorkstation ic = core::readIcWorkstation();
    CheckBox12->setChecked(ic.reader);
    // Keeps a stored number outside the list from selecting nothing: with two card types, 7
    // becomes 1 and -1 becomes 0. entered relies on a valid index when it casts to IcCard.
    ComboBox1->setCurrentIndex(std::clamp(ic.card, 0, ComboBox1->count() - 1));
    ComboBox2->setCurrentIndex(std::clamp(ic.port, 0, ComboBox2->count() - 1));
    if (!ic.password.isEmpty()) {
        Edit1->setText(ic.password);
    }
    const core::IniFile ini(sysSetupIni);
    for (int d = 0; d < documentCount; ++d) {
        PrintSwitch[d]->setChecked(ini.readBool(printSection, QString::fromUtf16(documents[d].switchKey), false));
        // A missing key counts as 0, the 76 mm receipt. With four items, a stored 9 becomes 3 and
        // a negative number becomes 0.
        PrintForm[d]->setCurrentIndex(std::clamp(
            ini.readInteger(printSection, QString::fromUtf16(documents[d].formKey), 0), 0, PrintForm[d]->count() - 1));
    }
}

// Takes a snapshot of the screen without changing anything. Button1Click uses this one object for
// the check, the server packet and the card settings, so all three work with the same values. The
// print choices are not part of it and are read from their widgets when saving.
MemberParameters TF_S_Parameter::entered() const
{
    MemberParameters p;
    p.birthdayDays = SpinEdit[0]->value();
    p.maturityDays = SpinEdit[1]->value();
    p.insuranceDays = SpinEdit[2]->value();
    p.inspectionDays = SpinEdit[3]->value();
    // The widget is hidden, so this normally returns the value FormShow loaded, which keeps the
    // stored setting through a save.
    p.visitDays = SpinEdit[4]->value();
    p.serviceDays = SpinEdit[5]->value();
    p.decimals = master_data::savedDecimals(SpinEdit7->value());
    p.useIdCard = CheckBox1->isChecked();
    p.cardOnly = CheckBox2->isChecked();
    p.clearAfter = CheckBox3->isChecked();
    p.fuzzySearch = CheckBox4->isChecked();
    for (int i = 0; i < master_data::searchFieldCount; ++i) {
        p.searchFields[i] = SearchBox[i]->isChecked();
    }
    p.icReader = CheckBox12->isChecked();
    // Relies on the enum values following the order of the items in ComboBox1.
    p.icCard = master_data::IcCard(ComboBox1->currentIndex());
    p.icPort = ComboBox2->currentIndex();
    p.icPassword = Edit1->text().trimmed();
    return p;
}

// Saves in a fixed order: check, server, reload, local files. The dialog stays open afterwards,
// also on success, so the user can go on changing settings and leaves with the exit button.
void TF_S_Parameter::Button1Click()
{
    const core::WaitCursor wait;
    // Puts the value that will be stored back on screen, so the user sees any adjustment made by
    // savedDecimals.
    SpinEdit7->setValue(master_data::savedDecimals(SpinEdit7->value()));
    const MemberParameters p = entered();
    // An empty text means the password is acceptable. The check comes before the server call, so a
    // refused password changes nothing anywhere.
    if (const QString why = master_data::icPasswordRefusal(p); !why.isEmpty()) {
        core::dialogs().inform(why);
        Edit1->setFocus();
        return;
    }
    // An empty password is passed on as an empty string and is not run through the encryption, so
    // "no password" stays recognisable as such.
    const QString storedPassword = p.icPassword.isEmpty() ? QString() : DES::EncrypStr(p.icPassword, cardKey());
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Settings(U_Public::Client_Database, U_Public::Result_Str, u"TF_S_Parameter"_s,
                                          master_data::memberSettingsPacket(p, storedPassword));
        })) {
        // Leaving here keeps the card settings and the ini file as they were, so the workstation
        // does not take on settings the server did not accept.
        return;
    }
    // Has to follow the successful update, because it is meant to bring the values held in
    // U_Public up to date with what was just stored.
    U_Public::reloadShopSettings();

    core::writeIcWorkstation({p.icReader, int(p.icCard), p.icPort, p.icPassword});
    core::IniFile ini(sysSetupIni);
    for (int d = 0; d < documentCount; ++d) {
        // Written as "1" or "0" and read back with readBool in FormShow. The form is stored as its
        // list index, even when printing is switched off, so the choice is still there when it is
        // switched on again.
        ini.writeString(printSection, QString::fromUtf16(documents[d].switchKey),
                        PrintSwitch[d]->isChecked() ? u"1"_s : u"0"_s);
        ini.writeString(printSection, QString::fromUtf16(documents[d].formKey),
                        QString::number(PrintForm[d]->currentIndex()));
    }
    core::dialogs().inform(u"保存成功！"_s, u"系统提示"_s);
}

// Depends on the state on screen, saved or not: a document whose switch is off ignores the click,
// and the form selected at that moment decides what opens.
void TF_S_Parameter::DesignClick(int document)
{
    if (!PrintSwitch[document]->isChecked()) {
        return;
    }
    const int form = PrintForm[document]->currentIndex();
    // The 58 mm receipt has no template file here but its own settings dialog, chosen by number.
    // For the first document, index 0, that number is 2. The other forms, 0 to 2, go on to the
    // designer.
    if (form == receiptForm) {
        TF_Print_Set::run(documents[document].receiptSettings, this);
        return;
    }
    platform::report_engine::ReportDesigner designer;
    // The template depends on both the document and the form: the last row with A4 selected asks
    // for the Hyxf template of form 2. The designer is a local object, so it has to be shown with
    // a call that returns only after it is closed.
    designer.open(
        QDir(U_Print::reportFolder()).filePath(U_Print::memberTemplateFile(documents[document].document, form)));
    core::dialogs().exec(designer);
}
