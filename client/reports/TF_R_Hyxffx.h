// "会员消费分析": six pages, each with its own toolbar, filter bar and query: members not seen,
// member ranking, service ranking, product ranking, package balances and top-up ranking.
#pragma once

#include "reports/member_analysis.h"
#include "reports/report_parts.h"
#include "reports/report_tab.h"
#include "reports/screen_parts.h"

#include <array>
#include <client_dataset.h>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_R_Hyxffx : public reports::ReportTab
{
    Q_OBJECT

public:
    explicit TF_R_Hyxffx(QWidget *parent = nullptr);

    enum Page { Absent, Members, Services, Products, Packages, TopUps, PageCount };

    struct AnalysisPage
    {
        reports::DateRangeControls dates; // pages with a date range
        reports::BranchList branches;     // pages with a branch
        QLineEdit *days = nullptr;        // "会员最近消费": N
        QLineEdit *text = nullptr;        // the member, service or product text
        QLineEdit *item = nullptr;        // "会员套餐剩余统计": 项目编号
        QPushButton *query = nullptr;
        ClientDataSet rows;
        grids::DataGrid *grid = nullptr;
    };
    QTabWidget *PageControl1 = nullptr;
    std::array<AnalysisPage, PageCount> pages;

    // The page's query; `kinds` chooses the services of the service ranking.
    void query(Page page, reports::ServiceKinds kinds = reports::ServiceKinds::Both);

private:
    QWidget *buildPage(Page page, const QString &caption, QList<grids::GridColumn> columns);
};
