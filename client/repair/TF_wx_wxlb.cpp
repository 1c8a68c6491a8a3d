/*
 * Shows the repair categories in the shared code list window, with an extra column for the default
 * mark, and supplies the dialog through which a category is added or changed.
 */
#include "repair/TF_wx_wxlb.h"

#include "base/dialogs.h"
#include "kit/grid_columns.h"
#include "repair/TF_wx_wxlb_add.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

TF_wx_wxlb::TF_wx_wxlb(QWidget *parent)
    : repair::CodeListWindow(repair::CodeKind::Categories, u"F_wx_wxlb"_s, u"CDS_Wxlb"_s,
                             {kit::textColumn(u"mrbz"_s, u"默认"_s, 60)}, parent)
{
}

std::optional<QString> TF_wx_wxlb::runEditor(bool adding)
{
    TF_wx_wxlb_add editor(this);
    if (!adding) {
        // The old name is kept in wxlb beside the editable text, so the editor still has it after
        // the user types a new one.
        editor.Tag = 1;
        editor.setWindowTitle(u"修改维修类别"_s);
        editor.wxlb = CDS.FieldByName(u"wxlb").asString();
        editor.AdvEdit1->setText(editor.wxlb);
        editor.CheckBox1->setChecked(CDS.FieldByName(u"mr").asInteger() != 0);
    }
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return std::nullopt;
    }
    return editor.entry();
}
