/*
 * Shows and saves the key pair of the plate-recognition service. The constructor builds the
 * widgets and ends by loading the stored state from the server, so the dialog is already filled
 * when it is shown. Saving sends both fields in one call and closes the dialog only if that call
 * succeeds.
 */
#include "settings/TF_BaiDuApi.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts characters, not pixels: it is the length limit of both fields.
constexpr int keyWidth = 100;
const QString secretSetHint = u"已设置，不修改请留空"_s;

} // namespace

TF_BaiDuApi::TF_BaiDuApi(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_BaiDuApi"_s);
    setWindowTitle(u"扫描车牌接口设置"_s);
    AdvEdit_APIKey = new QLineEdit(this);
    AdvEdit_APIKey->setObjectName(u"AdvEdit_APIKey"_s);
    AdvEdit_APIKey->setMaxLength(keyWidth);
    AdvEdit_SecretKey = new QLineEdit(this);
    AdvEdit_SecretKey->setObjectName(u"AdvEdit_SecretKey"_s);
    AdvEdit_SecretKey->setMaxLength(keyWidth);
    AdvEdit_SecretKey->setEchoMode(QLineEdit::Password);
    auto *rows = new kit::FormRows;
    rows->add(u"API Key："_s, AdvEdit_APIKey);
    rows->add(u"Secret Key："_s, AdvEdit_SecretKey);
    // The "#" target is only there to make the text a link; DocClick ignores it and works out the
    // path itself.
    Label_Doc = new QLabel(u"<a href=\"#\">查看设置文档</a>"_s, this);
    Label_Doc->setObjectName(u"Label_Doc"_s);
    Label_Doc->setCursor(Qt::PointingHandCursor);
    connect(Label_Doc, &QLabel::linkActivated, this, &TF_BaiDuApi::DocClick);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(new QLabel(u"以上两个参数请注册百度账号，然后在百度AI平台创建。"_s, this));
    layout->addWidget(Label_Doc);
    layout->addLayout(tools.layout);
    setMinimumWidth(460);
    // Has to come after the fields are created, because it writes into them.
    FormShow();
}

// The server call fills apiKey and secretSet by reference. If it fails, the fields stay as they
// are and the dialog still opens.
void TF_BaiDuApi::FormShow()
{
    QString apiKey;
    bool secretSet = false;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_PlateKeys(U_Public::Client_Database, U_Public::Result_Str, apiKey, secretSet);
        })) {
        return;
    }
    AdvEdit_APIKey->setText(apiKey);
    AdvEdit_SecretKey->clear();
    // Qt shows placeholder text only while the field is empty, so the hint vanishes as soon as a
    // new key is typed.
    AdvEdit_SecretKey->setPlaceholderText(secretSet ? secretSetHint : QString());
}

// Both values are trimmed, so a secret of nothing but spaces is sent as an empty one. After a
// failed call the dialog stays open with the typed text.
void TF_BaiDuApi::Button1Click()
{
    const QString apiKey = AdvEdit_APIKey->text().trimmed();
    const QString secretKey = AdvEdit_SecretKey->text().trimmed();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_PlateKeys(U_Public::Client_Database, U_Public::Result_Str, apiKey, secretKey);
        })) {
        return;
    }
    core::dialogs().inform(u"保存成功！"_s);
    accept();
}

void TF_BaiDuApi::DocClick()
{
    // Looked up beside the program, not in the working directory, which depends on how the client
    // was started.
    const QString document = QDir(QCoreApplication::applicationDirPath()).filePath(u"移动端车牌扫描说明.doc"_s);
    QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}
