/*
 * Shows a profit statement for a date range as a tree of lines with amounts, and exports it as a
 * workbook. The tree is built once from profitLines(), and each query only refills the amount
 * column. LoadData_Mx keeps the result in m_amounts, which the export reads, so the sheet holds
 * the amounts of the last query even if the dates were changed since.
 */
#include "finance/TF_Money_Jyqk.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "finance/finance_form_parts.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

TF_Money_Jyqk::TF_Money_Jyqk(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Money_Jyqk"_s);
    setWindowTitle(u"经营情况表(利润表)"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"导出", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a date field could
    // then press one of them.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }

    DateTimePicker1 = kit::dateField(this, u"DateTimePicker1"_s);
    DateTimePicker2 = kit::dateField(this, u"DateTimePicker2"_s);
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setAutoDefault(false);
    BitBtn_More = kit::datePresetButton(this, DateTimePicker1, DateTimePicker2, BitBtn1);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"查询日期："_s, this));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(DateTimePicker2);
    filters->addWidget(BitBtn_More);
    filters->addWidget(BitBtn1);
    filters->addStretch();

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setColumnCount(2);
    TreeView1->setHeaderLabels({u"科目名称"_s, u"累计发生金额"_s});
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    TreeView1->header()->resizeSection(1, 160);
    TreeView1->header()->setStretchLastSection(false);
    QList<QTreeWidgetItem *> items;
    // A line names its parent by index into the items made so far, or with a negative number for a
    // top-level line. A parent must therefore come before its children in the list.
    for (const finance::ProfitLine &line : finance::profitLines()) {
        auto *item = line.parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items[line.parent]);
        item->setText(0, line.name);
        item->setText(1, u"0.00"_s);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    TreeView1->expandAll();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(TreeView1, 1);
    resize(520, 560);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_Money_Jyqk::LoadData_Mx);
    // The first load runs here, after the tree and the date fields exist, since it uses both.
    LoadData_Mx();
}

void TF_Money_Jyqk::LoadData_Mx()
{
    const core::WaitCursor wait;
    ClientDataSet sums;
    // Dropped before the query, so that a failed or empty result leaves no older amounts to show
    // or export.
    m_amounts.reset();
    if (U_Public::Select_SQL(finance::profitSumsSql(DateTimePicker1->date(), DateTimePicker2->date()), sums) &&
        !sums.IsEmpty()) {
        // Starts with every line at zero; only the summed lines are read from the result, and
        // profitAmounts gets the whole array.
        std::array<Currency, finance::profitLineCount> read{};
        for (const int line : finance::summedProfitLines()) {
            read[line] = sums.FieldByName(u"l"_s + QString::number(line)).asCurrency();
        }
        m_amounts = finance::profitAmounts(read);
    }
    // The iterator walks depth first, each parent followed by its whole subtree, while line simply
    // counts up. The two agree only if profitLines() has that same order: with 0 at the top, 1 and
    // 2 under it and 3 at the top, the walk is 0, 1, 2, 3. A child of 0 listed after 3 would shift
    // the amounts. Without a result, the cells are blanked.
    QTreeWidgetItemIterator it(TreeView1);
    for (int line = 0; *it; ++it, ++line) {
        (*it)->setText(1, m_amounts ? (*m_amounts)[line].toString(2) : QString());
    }
}

void TF_Money_Jyqk::Button1Click()
{
    // Without a successful query there is nothing to export, and the button does nothing.
    if (!m_amounts) {
        return;
    }
    QString path = core::dialogs().saveFileName(QString(), QString(), u"Excel 工作簿 (*.xlsx)"_s);
    if (path.isEmpty()) {
        return;
    }
    // "report" becomes "report.xlsx", while "REPORT.XLSX" is kept because case is ignored.
    if (!path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        path += u".xlsx"_s;
    }
    QString error;
    if (!spreadsheet::writeXlsx(finance::profitSheet(*m_amounts), path, &error)) {
        core::dialogs().inform(u"数据导出失败："_s + error, u"系统提示"_s);
        return;
    }
    core::dialogs().inform(u"数据导出完成!"_s, u"提示"_s);
    // Reached only after the workbook was written; the desktop then opens it with its own program
    // for the type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
