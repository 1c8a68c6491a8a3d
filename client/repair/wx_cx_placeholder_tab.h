// A page of the repair query that holds only its date range, "查询", "更多查询" and an empty list,
// standing in for the staff, workshop and booking pages until they are built.
#pragma once

#include "repair/wx_cx_tab.h"

#include <client_dataset.h>

namespace repair {

class WxCxPlaceholderTab : public WxCxTab
{
public:
    WxCxPlaceholderTab(const QString &name, QDate from, QWidget *parent = nullptr);

    ClientDataSet rows;

    grids::DataGrid *mainGrid() const override { return m_grid; }
    QDateEdit *fromDate() const override { return m_from; }
    QDateEdit *toDate() const override { return m_to; }
    QPushButton *queryButton() const override { return m_query; }
    QPushButton *morePresetsButton() const override { return m_presets; }
    QList<grids::DataGrid *> gridsWithServiceLineMenu() const override { return {m_grid}; }
    QList<grids::DataGrid *> rememberedGrids() const override { return {}; }

private:
    grids::DataGrid *m_grid = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_query = nullptr;
    QPushButton *m_presets = nullptr;
};

} // namespace repair
