/*
 * Edits the archive upload settings, which are kept on the server. The constructor builds the
 * widgets and ends with FormCreate, which fills the region list first and then selects the stored
 * region in it. Button1Click checks the input, saves it and brings the U_Public::Qcdzda copy up to
 * date. m_passwordSet links loading and saving: the password itself is never loaded, only the fact
 * that one exists, and that decides whether the password field may be left blank.
 */
#include "settings/TF_Set_Dzda.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "settings/list_editing.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts characters, not pixels: edit() passes it to setMaxLength(), so a 101st character is not
// accepted.
constexpr int fieldWidth = 100;
const QString passwordSetHint = u"已设置，不修改请留空"_s;

QLineEdit *edit(QWidget *parent, const QString &name)
{
    QLineEdit *e = settings::namedEdit(parent, name);
    e->setMaxLength(fieldWidth);
    return e;
}

QLabel *heading(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    // Starts from the label's own font so that only the weight changes.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TF_Set_Dzda::TF_Set_Dzda(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Dzda"_s);
    setWindowTitle(u"汽车电子档案设置"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"启用汽车电子健康档案后，维修结账保存后系统会自动上传，\n"
                                 "因为断网或其它原因没有上传成功，可以在维修查询中右击\n"
                                 "鼠标上传，上传结果在日志中查询。"_s,
                                 this));
    layout->addWidget(heading(this, u"一、选择所在地区"_s));
    AdvComboBox_Add = new QComboBox(this);
    AdvComboBox_Add->setObjectName(u"AdvComboBox_Add"_s);
    auto *region = new kit::FormRows;
    region->add(u"选择地区："_s, AdvComboBox_Add);
    layout->addLayout(region);
    Label_NoRegion = new QLabel(u"本账套尚未配置任何地区的电子档案服务地址，无法上传。\n"
                                "请联系安装人员按安装说明录入本地区的服务地址。"_s,
                                this);
    Label_NoRegion->setObjectName(u"Label_NoRegion"_s);
    Label_NoRegion->setStyleSheet(u"color: #b00020;"_s);
    // Hidden until FormCreate knows that the region list is really empty.
    Label_NoRegion->hide();
    layout->addWidget(Label_NoRegion);
    layout->addWidget(heading(this, u"二、输入企业信息"_s));
    CheckBox1 = new QCheckBox(u"启用汽车电子档案上传功能"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    layout->addWidget(CheckBox1);
    companyname = edit(this, u"companyname"_s);
    companypassword = edit(this, u"companypassword"_s);
    companypassword->setEchoMode(QLineEdit::Password);
    AdvEdit_No = edit(this, u"AdvEdit_No"_s);
    auto *company = new kit::FormRows;
    company->add(u"维修企业名称："_s, companyname);
    company->add(u"维修企业登录密码："_s, companypassword);
    company->add(u"维修企业编码："_s, AdvEdit_No);
    layout->addLayout(company);
    layout->addWidget(new QLabel(u"维修企业名称请输入营业执照上显示的名称；\n"
                                 "维修企业编码和登录密码，请联系当地负责\n"
                                 "电子档案的部门，或者到汽车电子档案网站申请。"_s,
                                 this));
    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_Set_Dzda::Button1Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
    // Must come last, since it fills widgets created above.
    FormCreate();
}

void TF_Set_Dzda::FormCreate()
{
    // A missing result means the query failed, an empty list that no region is configured. The
    // notice appears only in the second case; after a failure it stays hidden, because nothing is
    // known about the regions.
    if (const std::optional<QStringList> regions = query::firstColumn(u"SELECT Address FROM Qcdzda_Query"_s)) {
        AdvComboBox_Add->addItems(*regions);
        Label_NoRegion->setVisible(regions->isEmpty());
    }
    // Adding items to an empty combo box selects the first one. Clearing the selection makes sure
    // that a region is chosen on purpose, which Button1Click checks.
    AdvComboBox_Add->setCurrentIndex(-1);
    bool on = false;
    bool passwordSet = false;
    QString region, name, code;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_ArchiveSettings(U_Public::Client_Database, U_Public::Result_Str, on, region, name, code,
                                              passwordSet);
        })) {
        // The form stays usable with the upload switch off, no region selected and m_passwordSet
        // false, so a password has to be typed before saving.
        return;
    }
    CheckBox1->setChecked(on);
    // findText() returns -1 for a region that is no longer in the list. With A and B listed and C
    // stored, nothing is selected and saving is refused until the user picks one.
    AdvComboBox_Add->setCurrentIndex(AdvComboBox_Add->findText(region));
    companyname->setText(name);
    AdvEdit_No->setText(code);
    m_passwordSet = passwordSet;
    // Qt shows the placeholder only while the field is empty, so the hint gives way as soon as the
    // user types.
    companypassword->setPlaceholderText(m_passwordSet ? passwordSetHint : QString());
}

void TF_Set_Dzda::Button1Click()
{
    // Returns void, which lets each check below report, move the focus to the field concerned and
    // leave the method in one statement.
    const auto refuse = [](const QString &text, QWidget *field) {
        core::dialogs().inform(text);
        field->setFocus();
    };
    // The checks stop at the first problem, so the user sees one message at a time. They apply
    // even when the upload switch is off.
    if (AdvComboBox_Add->currentIndex() < 0) {
        return refuse(u"请选择区域！"_s, AdvComboBox_Add);
    }
    if (companyname->text().trimmed().isEmpty()) {
        return refuse(u"维修企业名称不能为空，请重新输入！"_s, companyname);
    }
    if (AdvEdit_No->text().trimmed().isEmpty()) {
        return refuse(u"维修企业编号不能为空，请重新输入！"_s, AdvEdit_No);
    }
    // Blank is accepted only if the server already holds a password: the first save needs one,
    // later saves may leave the field empty.
    if (companypassword->text().trimmed().isEmpty() && !m_passwordSet) {
        return refuse(u"维修企业登录密码不能为空，请重新输入！"_s, companypassword);
    }
    const core::WaitCursor wait;
    const QString region = AdvComboBox_Add->currentText();
    const QString typedPassword = companypassword->text();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_ArchiveSettings(U_Public::Client_Database, U_Public::Result_Str,
                                                 CheckBox1->isChecked(), region, companyname->text(),
                                                 AdvEdit_No->text(), typedPassword);
        })) {
        return;
    }
    // Changed only after the server has accepted the save, so this copy never runs ahead of the
    // stored settings.
    U_Public::Qcdzda.Qy = CheckBox1->isChecked();
    U_Public::Qcdzda.Dq = region; // the password stays on the server; each upload fetches it
    U_Public::Qcdzda.companyname = companyname->text().trimmed();
    U_Public::Qcdzda.companycode = AdvEdit_No->text().trimmed();
    // The three methods depend on the region, so they are looked up again after each save.
    U_Public::Get_method(region, U_Public::Qcdzda.method1, U_Public::Qcdzda.method2, U_Public::Qcdzda.method3);
    // True in both cases that get here: either a password was just typed or one was set before.
    // The field is then emptied so that the typed password does not stay in the form and the next
    // save keeps the stored one.
    m_passwordSet = true;
    companypassword->clear();
    companypassword->setPlaceholderText(passwordSetHint);
    core::dialogs().inform(u"保存成功！"_s);
}
