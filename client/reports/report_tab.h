// The tab of a report screen: Esc closes it, and closing saves its grid layouts to Grid.ini under
// the form's name when the screen keeps them.
#pragma once

#include "shell/U_Public_tabs.h"

namespace reports {

enum class GridLayouts { Kept, NotKept };

class ReportTab : public core::TabScreen
{
    Q_OBJECT

public:
    void FormKeyDown(QKeyEvent *event) override;

protected:
    explicit ReportTab(GridLayouts layouts, QWidget *parent = nullptr);
    void closeEvent(QCloseEvent *event) override;

private:
    GridLayouts m_layouts;
};

} // namespace reports
