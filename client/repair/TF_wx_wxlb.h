// "维修类别": the repair categories, the default one marked; adds and edits them through
// TF_wx_wxlb_add and reads the list again after each change.
#pragma once

#include "repair/code_list_window.h"

class TF_wx_wxlb : public repair::CodeListWindow
{
    Q_OBJECT

public:
    explicit TF_wx_wxlb(QWidget *parent = nullptr);

protected:
    std::optional<QString> runEditor(bool adding) override;
};
