// The tab of a report screen: Esc closes it, and a screen that keeps its grid layouts saves them
// to Grid.ini under its form name as it closes. A screen either says so when it is made and
// restores them itself, or sets its grids up through finishGrids(), which restores them too.
#pragma once

#include "shell/U_Public_tabs.h"

namespace reports {

enum class GridLayouts { Kept, NotKept };

class ReportTab : public core::TabScreen
{
    Q_OBJECT

public:
    explicit ReportTab(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

protected:
    explicit ReportTab(GridLayouts layouts, QWidget *parent = nullptr);
    // Sets up every grid (U_Public::SetDBGrid) and, when `keepLayouts`, restores their layouts now
    // and saves them on closing. Called once at the end of the constructor.
    void finishGrids(bool keepLayouts);
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_keepLayouts = false;
};

} // namespace reports
