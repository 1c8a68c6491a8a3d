// "添加故障描述" / "修改故障描述": one fault description.
#pragma once

#include "repair/code_entry_dialog.h"

class TF_wx_gzms_add : public repair::CodeEntryDialog
{
    Q_OBJECT

public:
    explicit TF_wx_gzms_add(QWidget *parent = nullptr);

    QString gzms; // the text being edited

protected:
    QString editedEntry() const override { return gzms; }
    bool write(const QString &old, const QString &text) override;
};
