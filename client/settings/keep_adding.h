// "保存后继续添加" of the master-data editors: ticked, a save clears the editor for the next record
// instead of closing. Its state is SysSetup.ini key CheckBox3 under the editor's form name,
// default ticked, written whenever it is clicked.
#pragma once

#include "base/client_settings.h"

#include <QCheckBox>

namespace settings {

inline QCheckBox *keepAddingBox(QWidget *editor, const QString &formName)
{
    auto *box = new QCheckBox(QStringLiteral("保存后继续添加"), editor);
    box->setObjectName(QStringLiteral("CheckBox3"));
    box->setChecked(
        core::IniFile(QStringLiteral("SysSetup.ini")).readBool(formName, QStringLiteral("CheckBox3"), true));
    QObject::connect(box, &QCheckBox::clicked, editor, [formName](bool ticked) {
        core::IniFile(QStringLiteral("SysSetup.ini"))
            .writeString(formName, QStringLiteral("CheckBox3"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return box;
}

// The editor keeps adding after a save only while the box is shown and ticked.
inline bool keepsAdding(const QCheckBox *box)
{
    return !box->isHidden() && box->isChecked();
}

} // namespace settings
