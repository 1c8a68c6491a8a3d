// "添加维修类别" / "修改维修类别": one repair category, and whether the repair documents preselect
// it ("默认选中的维修类型").
#pragma once

#include "repair/code_entry_dialog.h"

class TF_wx_wxlb_add : public repair::CodeEntryDialog
{
    Q_OBJECT

public:
    explicit TF_wx_wxlb_add(QWidget *parent = nullptr);

    QString wxlb; // the category being edited
    QCheckBox *CheckBox1 = nullptr;

protected:
    QString editedEntry() const override { return wxlb; }
    bool write(const QString &old, const QString &text) override;
};
