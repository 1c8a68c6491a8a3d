// The tab of a report screen: Esc closes it, and a screen that keeps its grid layouts saves them
// to Grid.ini under its form name as it closes (they are restored by restoreLayouts()).
#pragma once

#include "shell/U_Public_tabs.h"

namespace reports {

class ReportTab : public core::TabScreen
{
    Q_OBJECT

public:
    explicit ReportTab(QWidget *parent = nullptr);

    void FormKeyDown(QKeyEvent *event) override;

protected:
    // Sets up every grid (U_Public::SetDBGrid) and, when `keepLayouts`, restores their layouts now
    // and saves them on closing. Called once at the end of the constructor.
    void finishGrids(bool keepLayouts);
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_keepLayouts = false;
};

} // namespace reports
