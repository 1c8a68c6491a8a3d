/*
 * Shows a note and one button that starts the database upgrade. The work is done by the server;
 * the client makes a single call and reports its completion.
 */
#include "settings/TF_SET_UpdateDB.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_SET_UpdateDB::TF_SET_UpdateDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SET_UpdateDB"_s);
    setWindowTitle(u"升级数据库"_s);
    auto *note =
        new QLabel(u"提示：在程序的使用当中如果遇到缺少某个字段，\n\n或者其它的导常错误，可以使用该功能。在升级\n\n"
                   "数据库时可能需要较长时间，请耐心等待。"_s,
                   this);
    note->setObjectName(u"Label1"_s);
    Button1 = new QPushButton(u"开始升级数据库"_s, this);
    Button1->setObjectName(u"Button1"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_SET_UpdateDB::Button1Click);
    // The form has no exit button, so Escape gets a shortcut of its own that rejects the dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(400, 200);
}

void TF_SET_UpdateDB::Button1Click()
{
    // The completion message depends on the returned result, so it appears only after a successful
    // call. The dialog stays open either way and the upgrade can be started again.
    if (core::callServer(core::prefix::standard, [](TServerMethods1Client &server) {
            return server.Update_Data(U_Public::Client_Database, U_Public::Result_Str);
        })) {
        core::dialogs().inform(u"升级数据库完成！"_s, u"系统信息"_s);
    }
}
