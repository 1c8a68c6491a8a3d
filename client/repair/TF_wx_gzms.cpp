/*
 * Adds to the shared code list what is particular to fault descriptions: runEditor asks for a
 * text, showEdit writes one into the current row.
 */
#include "repair/TF_wx_gzms.h"

#include "base/dialogs.h"
#include "repair/TF_wx_gzms_add.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

TF_wx_gzms::TF_wx_gzms(QWidget *parent)
    : repair::CodeListWindow(repair::CodeKind::Faults, u"F_wx_gzms"_s, u"CDS_Gzms"_s, {}, parent)
{
}

std::optional<QString> TF_wx_gzms::runEditor(bool adding)
{
    TF_wx_gzms_add editor(this);
    if (!adding) {
        editor.Tag = 1;
        editor.setWindowTitle(u"修改故障描述"_s);
        // The old text is kept beside the edit field, where typing cannot overwrite it.
        editor.gzms = CDS.FieldByName(u"gzms").asString();
        editor.AdvEdit1->setText(editor.gzms);
    }
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        // nullopt means cancelled, which differs from an empty text.
        return std::nullopt;
    }
    return editor.entry();
}

void TF_wx_gzms::showEdit(const QString &text)
{
    CDS.Edit();
    CDS.FieldByName(u"gzms").setString(text);
    CDS.Post();
}
