/*
 * Adds a default-category check box to the shared entry dialog and sends its state to the server
 * with the old and new text.
 */
#include "repair/TF_wx_wxlb_add.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace {

QCheckBox *defaultBox()
{
    auto *box = new QCheckBox(u"默认选中的维修类型"_s);
    box->setObjectName(u"CheckBox1"_s);
    return box;
}

} // namespace

TF_wx_wxlb_add::TF_wx_wxlb_add(QWidget *parent)
    : repair::CodeEntryDialog(repair::CodeKind::Categories, u"F_wx_wxlb_add"_s, defaultBox(), parent)
{
    // The base constructor parents the box to this dialog, which is what lets the lookup by object
    // name find it.
    CheckBox1 = findChild<QCheckBox *>(u"CheckBox1"_s);
}

bool TF_wx_wxlb_add::write(const QString &old, const QString &text)
{
    const bool isDefault = CheckBox1->isChecked();
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Save_Wxlb(U_Public::Client_Database, U_Public::Result_Str, old, text, isDefault);
    });
}
