/*
 * Imports service items from a spreadsheet in a dialog with two pages. On the first page loadFile
 * reads the sheet and offers its column titles in one combo box per item field; Button1Click then
 * goes down the rows, saves each through the server and shows the log on the second page. The
 * combo boxes hold the mapping themselves, so columnOf reads the choice that is current at the
 * time of the import. m_sheet is empty until a file was read and again after a failed one.
 */
#include "master_data/TF_InputItems.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "master_data/import_pages.h"
#include "master_data/service_items.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <spreadsheet_reader.h>

using namespace Qt::Literals::StringLiterals;
using master_data::importFields;
using master_data::unmapped;

namespace {

constexpr int maxHeaders = 50;
// The values are row numbers of the mapping grid, since columnOf() takes them as such. Their order
// must therefore match importFields: Price is 2 and reads the combo box in the third row.
enum Field { Code, Name, Price, Commission, Remark };

} // namespace

TF_InputItems::TF_InputItems(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_InputItems"_s);
    setWindowTitle(u"导入维修项目"_s);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *first = new QWidget(PageControl1);
    auto *fileGroup = new QGroupBox(u"第一步：选择要导入的Excel文件"_s, first);
    const master_data::SpreadsheetFileRow file =
        master_data::spreadsheetFileRow(*this, fileGroup, [this](const QString &path) { loadFile(path); });
    Edit1 = file.path;
    SpeedButton1 = file.browse;
    fileGroup->setLayout(file.layout);

    auto *mapGroup = new QGroupBox(u"第二步：选择Excel文件中的字段与数据库中对应的字段"_s, first);
    StringGrid1 = new QTableWidget(int(importFields.size()), 2, mapGroup);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setHorizontalHeaderLabels({u"数据库字段"_s, u"Excel字段"_s});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 140);
    for (int r = 0; r < importFields.size(); ++r) {
        auto *label = new QTableWidgetItem(importFields[r]);
        // Enabled alone, without the editable or selectable flag, keeps the field names fixed.
        label->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(r, 0, label);
        auto *choice = new QComboBox(StringGrid1);
        // Entry 0 has to be the unmapped choice, because columnOf() takes index 0 as no column.
        choice->addItem(unmapped);
        StringGrid1->setCellWidget(r, 1, choice);
    }
    auto *mapLayout = new QVBoxLayout(mapGroup);
    mapLayout->addWidget(StringGrid1);

    const kit::ToolRow tools = kit::toolButtons(*first, {
                                                            {u"Button1", u"导入", {}, [this] { Button1Click(); }},
                                                            {u"Button2", u"退出", {}, [this] { reject(); }},
                                                        });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // Stays off until loadFile has a sheet to import.
    Button1->setEnabled(false);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(fileGroup);
    firstLayout->addWidget(mapGroup, 1);
    firstLayout->addLayout(tools.layout);

    auto *second = new QWidget(PageControl1);
    auto *logGroup = new QGroupBox(u"第三步：导入完成"_s, second);
    Memo1 = master_data::importLog(logGroup);
    auto *logLayout = new QVBoxLayout(logGroup);
    logLayout->addWidget(new QLabel(u"导入信息"_s, logGroup));
    logLayout->addWidget(Memo1);
    const kit::ToolRow done = kit::toolButtons(*second, {{u"Button3", u"完成", {}, [this] { accept(); }}});
    Button3 = done.buttons[0];
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(logGroup, 1);
    secondLayout->addLayout(done.layout);

    // The order of adding gives the page numbers: 0 is shown first, and Button1Click switches to
    // 1.
    PageControl1->addWidget(first);
    PageControl1->addWidget(second);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(520, 420);
}

// The cast relies on the constructor having put a QComboBox in column 1 of every row. The row must
// lie within importFields, as cellWidget gives null outside the grid.
QComboBox *TF_InputItems::mapping(int row) const
{
    return static_cast<QComboBox *>(StringGrid1->cellWidget(row, 1));
}

void TF_InputItems::loadFile(const QString &path)
{
    Edit1->setText(path);
    QString error;
    m_sheet = spreadsheet::readFirstSheet(path, &error);
    // A failed read has already replaced the previous sheet, so importing is switched off too. The
    // combo boxes keep their old titles until the next file is read.
    if (!m_sheet) {
        Button1->setEnabled(false);
        core::dialogs().error(u"打开EXCEL失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    m_headers = m_sheet->headers(maxHeaders);
    // Every load rebuilds the choices, so a mapping made by hand for an earlier file is lost.
    for (int r = 0; r < importFields.size(); ++r) {
        QComboBox *choice = mapping(r);
        choice->clear();
        choice->addItem(unmapped);
        choice->addItems(m_headers);
        // Preselects a column titled exactly like the field, upper and lower case included. A
        // title in the third entry after the unmapped one gives index 3, which is also its sheet
        // column; no match gives -1 and falls back to 0. Of two equal titles the first is taken.
        const int same = choice->findText(importFields[r]);
        choice->setCurrentIndex(same < 0 ? 0 : same);
    }
    Button1->setEnabled(true);
}

int TF_InputItems::columnOf(int row) const
{
    return mapping(row)->currentIndex(); // 0 is "无"; column n is entry n
}

void TF_InputItems::Button1Click()
{
    if (!m_sheet) {
        return;
    }
    // Only the code needs a column, as an empty code ends the import. Other fields may stay
    // unmapped.
    if (columnOf(Code) == 0) {
        core::dialogs().inform(u"请选服务编码对应字段！"_s);
        return;
    }
    const core::WaitCursor wait;
    Memo1->clear();
    Memo1->appendPlainText(u"开始导入数据"_s);
    // An unmapped field reads as an empty string, so the loop needs no special case for it.
    auto cell = [this](int row, int field) {
        const int column = columnOf(field);
        return column == 0 ? QString() : m_sheet->cell(row, column);
    };
    int imported = 0;
    int failed = 0;
    for (int row = 2; row <= spreadsheet::LoadedSheet::maxRows; ++row) {
        master_data::ServiceItem item;
        item.code = cell(row, Code).trimmed();
        // The first blank code is taken as the end of the table. With codes in rows 2, 3 and 5,
        // the loop stops at row 4 and never reads row 5.
        if (item.code.isEmpty()) {
            break;
        }
        item.name = cell(row, Name).trimmed();
        item.price = master_data::importedAmount(cell(row, Price));
        item.commission = master_data::importedAmount(cell(row, Commission));
        item.remark = cell(row, Remark).trimmed();
        const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
            return server.Update_Wxxm(U_Public::Client_Database, U_Public::Result_Str, master_data::itemPacket(item),
                                      int(master_data::ItemSave::ImportRow));
        });
        // status is an optional, and an empty one never equals 0. A call that brought no status is
        // thus counted as failed, like one with another status. A failure does not stop the loop,
        // so the rows after it are still tried.
        if (status == 0) {
            ++imported;
            Memo1->appendPlainText(u"导入服务项目：%1成功"_s.arg(item.name));
        } else {
            ++failed;
            // Both texts go into one arg() call, which replaces the markers in a single pass. With
            // chained calls, a "%2" inside an item name would be taken for a marker.
            Memo1->appendPlainText(u"导入服务项目：%1失败，失败原因：%2"_s.arg(item.name, U_Public::Result_Str));
        }
    }
    Memo1->appendPlainText(u"导入完成，成功导入%1条，导入失败%2条"_s.arg(imported).arg(failed));
    // The log page is shown whatever the counts are, and its button accepts the dialog even if
    // rows failed.
    PageControl1->setCurrentIndex(1);
}
