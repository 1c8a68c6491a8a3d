// "积分方案设置": the points-scheme panel as a tab screen of its own, with its own member-type list.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

namespace members {
class PointsSchemePanel;
}

class TF_member_jffa : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_member_jffa(QWidget *parent = nullptr);

    ClientDataSet CDS_hylx;
    members::PointsSchemePanel *Panel = nullptr;

    void FormKeyDown(QKeyEvent *event) override;
};
