/*
 * Imports opening quantities and costs from a spreadsheet into one warehouse, on two pages: a form
 * for the choices and a log of the results. loadFile reads the sheet into m_sheet and offers its
 * headers in the three column lists, which are disabled until then. Button1Click checks the
 * choices, switches to the log and walks the rows, looking up each part and sending it to the
 * server in a call of its own. A failed row is logged and counted but does not stop the rows after
 * it.
 */
#include "master_data/TF_Qcjz_in.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "master_data/import_pages.h"
#include "master_data/opening_stock.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <spreadsheet_reader.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to headers() as the limit on the columns offered, so a needed column has to lie within
// the first 30.
constexpr int maxHeaders = 30;

// Starts disabled because there is nothing to choose before a file is loaded; loadFile enables it.
QComboBox *columnList(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEnabled(false);
    c->setMinimumWidth(160);
    return c;
}

// The number of a cell, "0" for an empty one; nothing for text that is not a number.
std::optional<double> numberOf(const QString &cell)
{
    // A blank cell is a valid 0, while text such as "abc" gives no value and makes the row fail.
    // Callers must therefore test the optional itself and not compare the number with 0.
    const QString text = cell.trimmed();
    if (text.isEmpty()) {
        return 0.0;
    }
    return sql::numberFromInput(text);
}

} // namespace

TF_Qcjz_in::TF_Qcjz_in(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Qcjz_in"_s);
    setWindowTitle(u"导入期初商品数量"_s);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *first = new QWidget(PageControl1);
    ComboBox1 = new QComboBox(first);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems(U_Public::Ware_Name);
    auto *fileHolder = new QWidget(first);
    const master_data::SpreadsheetFileRow file =
        master_data::spreadsheetFileRow(*this, fileHolder, [this](const QString &path) { loadFile(path); });
    Edit1 = file.path;
    SpeedButton1 = file.browse;
    file.layout->setContentsMargins(0, 0, 0, 0);
    fileHolder->setLayout(file.layout);
    ComboBox2 = columnList(first, u"ComboBox2"_s);
    ComboBox3 = columnList(first, u"ComboBox3"_s);
    ComboBox4 = columnList(first, u"ComboBox4"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"选择导入仓库："_s, ComboBox1);
    rows->add(u"选择导入文件："_s, fileHolder);
    rows->add(u"商品编码或条码："_s, ComboBox2);
    rows->add(u"期初数量对应字段："_s, ComboBox3);
    rows->add(u"期初成本对应字段："_s, ComboBox4);
    auto *note = new QLabel(u"请选择Excel文件中商品编码(或条码)、期初数量和期初成本价对应的字段。"_s, first);
    note->setWordWrap(true);
    const kit::ToolRow tools = kit::toolButtons(*first, {
                                                            {u"Button1", u"开始导入", {}, [this] { Button1Click(); }},
                                                            {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                                        });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addLayout(rows);
    firstLayout->addWidget(note);
    firstLayout->addStretch();
    firstLayout->addLayout(tools.layout);

    auto *second = new QWidget(PageControl1);
    Memo1 = master_data::importLog(second);
    // Leaving the log page accepts the dialog, whereas leaving the form page rejects it. No code
    // leads back from the log, so another import needs a new dialog.
    const kit::ToolRow close = kit::toolButtons(*second, {{u"Button3", u"退出(Esc)", {}, [this] { accept(); }}});
    Button3 = close.buttons[0];
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(Memo1, 1);
    secondLayout->addLayout(close.layout);

    PageControl1->addWidget(first);
    PageControl1->addWidget(second);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(460, 320);
}

// findText gives -1 for a name that is not in the list. That leaves no warehouse selected, and
// Button1Click then asks for one instead of importing into the first entry.
void TF_Qcjz_in::setWarehouse(const QString &warehouse)
{
    ComboBox1->setCurrentIndex(ComboBox1->findText(warehouse));
}

// Replaces the sheet of any earlier file. If reading fails, m_sheet is empty and Button1Click
// refuses to start, even though the lists may still show the headers of the previous file.
void TF_Qcjz_in::loadFile(const QString &path)
{
    Edit1->setText(path);
    QString error;
    m_sheet = spreadsheet::readFirstSheet(path, &error);
    if (!m_sheet) {
        core::dialogs().error(u"打开EXCEL文件失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    const QStringList headers = m_sheet->headers(maxHeaders);
    for (QComboBox *list : {ComboBox2, ComboBox3, ComboBox4}) {
        list->clear();
        list->addItems(headers);
        // addItems selects the first header in an empty list. Resetting to -1 forces a deliberate
        // choice of the code and quantity columns and lets the cost column stay unset.
        list->setCurrentIndex(-1);
        list->setEnabled(true);
    }
}

void TF_Qcjz_in::Button1Click()
{
    if (ComboBox1->currentIndex() < 0) {
        core::dialogs().inform(u"请选择导入仓库！"_s);
        ComboBox1->setFocus();
        return;
    }
    // Covers both a sheet that was not loaded and a code column not chosen; m_sheet is
    // dereferenced below without another test. The cost column has no such check because it is
    // optional.
    if (!m_sheet || ComboBox2->currentIndex() < 0) {
        core::dialogs().inform(u"请选商品编码对应字段！"_s);
        return;
    }
    if (ComboBox3->currentIndex() < 0) {
        core::dialogs().inform(u"请选期初数量对应字段！"_s);
        return;
    }
    const core::WaitCursor wait;
    PageControl1->setCurrentIndex(1);
    // List indexes count from 0 and sheet columns from 1, so the first header, index 0, stands for
    // column 1.
    const int codeColumn = ComboBox2->currentIndex() + 1;
    const int quantityColumn = ComboBox3->currentIndex() + 1;
    const int costColumn = ComboBox4->currentIndex() + 1; // 0: no cost column
    int imported = 0;
    int failed = 0;
    // Row 1 holds the headers, so the data starts at row 2.
    for (int row = 2; row <= spreadsheet::LoadedSheet::maxRows; ++row) {
        const QString code = m_sheet->cell(row, codeColumn).trimmed();
        // The first blank code ends the import, not just that row. With codes in rows 2 to 4, row
        // 5 blank and row 6 filled, row 6 is not read.
        if (code.isEmpty()) {
            break;
        }
        QString reason;
        // The cell may hold a part code or a barcode, and the single argument fills both places in
        // the condition. If several parts match, the first row returned is used. Parts that are
        // stopped or fail the Kc_SP condition are reported as not found.
        const std::unique_ptr<ClientDataSet> part = query::firstRow(
            u"SELECT P_ID, P_Unit, P_Tm FROM PartBasic WHERE (P_ID = %1 OR P_Tm = %1) AND P_StopUse = 0 AND "
            "Kc_SP = 0"_s.arg(sql::quoted(code)));
        const std::optional<double> quantity = numberOf(m_sheet->cell(row, quantityColumn));
        // Without a cost column the row gets a cost of 0. With one, a blank cell also gives 0, but
        // text that is not a number fails the row.
        const std::optional<double> cost = costColumn == 0 ? 0.0 : numberOf(m_sheet->cell(row, costColumn));
        if (!part) {
            reason = u"未找到该商品信息！"_s;
        } else if (!quantity || !cost) {
            reason = u"期初数量或期初成本不是有效的数字"_s;
        } else {
            master_data::OpeningEntry entry;
            entry.warehouse = ComboBox1->currentText();
            // Taken from the database row and not from the sheet, so a row identified by barcode
            // is still saved under its P_ID.
            entry.partId = part->FieldByName(u"P_ID").asString();
            entry.unit = part->FieldByName(u"P_Unit").asString();
            entry.barcode = part->FieldByName(u"P_Tm").asString();
            entry.quantity = *quantity;
            entry.unitCost = *cost;
            entry.operatorName = U_Public::U_Name;
            entry.branchId = U_Public::Chain_ID;
            const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
                return server.Spxx_Qcjz(U_Public::Client_Database, U_Public::Result_Str,
                                        master_data::openingPacket(entry));
            });
            // status is an optional, and an empty optional also compares unequal to 0. A call that
            // gave no status is thus counted as a failure along with any non-zero status.
            if (status != 0) {
                reason = u"服务器返回提示！"_s + U_Public::Result_Str;
            }
        }
        // An empty reason is the only mark of success. The fixed text put before Result_Str keeps
        // the reason non-empty even when the server left no message.
        if (reason.isEmpty()) {
            ++imported;
            Memo1->appendPlainText(u"导入商品：%1成功"_s.arg(code));
        } else {
            ++failed;
            // Both values go into one arg call on purpose. With chained calls a code containing
            // "%2" would itself be taken as a placeholder and replaced by the reason.
            Memo1->appendPlainText(u"导入商品：%1失败，失败原因：%2"_s.arg(code, reason));
        }
    }
    Memo1->appendPlainText(u"导入商品完成；导入成功%1个，导入失败%2个"_s.arg(imported).arg(failed));
}
