// "故障描述": the fault descriptions; adds and edits them through TF_wx_gzms_add. An edit is
// written into the current row without reading the list again.
#pragma once

#include "repair/code_list_window.h"

class TF_wx_gzms : public repair::CodeListWindow
{
    Q_OBJECT

public:
    explicit TF_wx_gzms(QWidget *parent = nullptr);

protected:
    std::optional<QString> runEditor(bool adding) override;
    void showEdit(const QString &text) override;
};
