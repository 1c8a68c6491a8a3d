/*
 * Shows the data of one part and sends a new code for it to the server. The caller fills the
 * labels with setPart before showing the dialog, and the old code is later read back from
 * Label_Spid. Button1Click refuses an empty code itself and leaves the decision about any other
 * code to the server. After an accepted change the caller can fetch the new code with newCode,
 * because the input field is left as it was.
 */
#include "master_data/TF_Part_ChangeSpid.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "transport/TServerMethods1Client.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_Part_ChangeSpid::TF_Part_ChangeSpid(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Part_ChangeSpid"_s);
    setWindowTitle(u"更换商品编号"_s);
    // Gives each label its object name at creation; the texts stay empty until setPart.
    const auto label = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    Label_Spid = label(u"Label_Spid"_s);
    Label_Spid1 = label(u"Label_Spid1"_s);
    Label_Spmc = label(u"Label_Spmc"_s);
    Label_Splx = label(u"Label_Splx"_s);
    Label_Dw = label(u"Label_Dw"_s);
    Label_Dj = label(u"Label_Dj"_s);
    Label_Sccs = label(u"Label_Sccs"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);

    auto *info = new QGroupBox(u"商品信息"_s, this);
    auto *infoRows = new kit::FormRows;
    infoRows->add(u"商品编号："_s, Label_Spid);
    infoRows->add(u"商品名称："_s, Label_Spmc);
    infoRows->add(u"商品类型："_s, Label_Splx);
    infoRows->add(u"商品单位："_s, Label_Dw);
    infoRows->add(u"零售价格："_s, Label_Dj);
    infoRows->add(u"生产厂商："_s, Label_Sccs);
    info->setLayout(infoRows);

    auto *change = new QGroupBox(u"更换编号"_s, this);
    // The warning tells the user that the change reaches the stored records under the old code,
    // not just this part's own record.
    auto *note = new QLabel(u"输入新的商品编号，保存后数据库中所有原始的商品编号将会变为新的编号。"_s, change);
    note->setWordWrap(true);
    auto *changeRows = new kit::FormRows;
    changeRows->add(u"原始编号："_s, Label_Spid1);
    changeRows->add(u"新的商品编号："_s, AdvEdit1);
    auto *changeLayout = new QVBoxLayout(change);
    changeLayout->addWidget(note);
    changeLayout->addLayout(changeRows);

    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    // Enter in AdvEdit1 is connected to the save below. With an auto-default button the dialog
    // would also press that button for the same key, so one Enter could trigger two actions.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_Part_ChangeSpid::Button1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Part_ChangeSpid::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(change);
    layout->addLayout(buttons);
    resize(420, 380);
}

// The code goes to two labels, one in the part information and one beside the input for the new
// code. Label_Spid is more than display: Button1Click sends its text as the old code, so it must
// hold the code exactly as stored, without any added caption or formatting. The price arrives as
// ready text and is shown unchanged.
void TF_Part_ChangeSpid::setPart(const QString &code, const QString &name, const QString &category, const QString &unit,
                                 const QString &retailPrice, const QString &address)
{
    Label_Spid->setText(code);
    Label_Spid1->setText(code);
    Label_Spmc->setText(name);
    Label_Splx->setText(category);
    Label_Dw->setText(unit);
    Label_Dj->setText(retailPrice);
    Label_Sccs->setText(address);
}

// Trimming happens here so that the check, the server call and the caller all see the same value.
// Typing " A100 " gives "A100", and a field of blanks gives an empty code, which Button1Click
// refuses.
QString TF_Part_ChangeSpid::newCode() const
{
    return AdvEdit1->text().trimmed();
}

// Reached from the save button and from Enter in the input field. An empty code returns the focus
// to the field without a server call.
void TF_Part_ChangeSpid::Button1Click()
{
    const QString code = newCode();
    if (code.isEmpty()) {
        core::dialogs().inform(u"商品编码不能为空，请重新输入！"_s, u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    // The old and the new code are both text arguments of the same call, old first; swapping them
    // would ask for the opposite change.
    const QString old = Label_Spid->text();
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_ChangeSpid(U_Public::Client_Database, U_Public::Result_Str, old, code,
                                            U_Public::U_Name);
        })) {
        // Reached only when the call succeeds. Otherwise the dialog stays open with the typed
        // code, so another one can be tried.
        accept();
    }
}
