/*
 * Reads part codes, quantities and optional prices from a spreadsheet and appends matching lines
 * to a dataset that belongs to the caller. setBill supplies the target, loadFile the sheet and the
 * column choices, and Button1Click then walks the rows and writes a log. Column numbers count from
 * 1 in the sheet but list indexes from 0, and the price list has an extra first entry; much of the
 * index arithmetic comes from this. The first page collects the choices and the second shows the
 * outcome.
 */
#include "pickers/TF_Excel_IN.h"

#include "base/dialogs.h"
#include "base/query.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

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
#include <master_data/import_mapping.h>
#include <spreadsheet_reader.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The list starts disabled because it has no columns to offer until loadFile has read a sheet.
QComboBox *columnList(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEnabled(false);
    c->setMinimumWidth(180);
    return c;
}

// Puts the focus on a list the notice is about, when it can take it.
void refuse(const QString &text, QComboBox *list)
{
    core::dialogs().inform(text, u"系统信息"_s);
    if (list->isEnabled()) {
        list->setFocus();
    }
}

} // namespace

TF_Excel_IN::TF_Excel_IN(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Excel_IN"_s);
    setWindowTitle(u"导入Excel文件"_s);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *first = new QWidget(PageControl1);
    AdvEdit1 = new QLineEdit(first);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setReadOnly(true);
    SpeedButton1 = new QToolButton(first);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"…"_s);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        const QString path = core::dialogs().openFileName(windowTitle(), {}, u"*.xls;*.xlsx (*.xls *.xlsx)"_s);
        // An empty path means the file dialog was cancelled; the sheet loaded before then stays in
        // use.
        if (!path.isEmpty()) {
            loadFile(path);
        }
    });
    auto *fileHolder = new QWidget(first);
    auto *file = new QHBoxLayout(fileHolder);
    file->setContentsMargins(0, 0, 0, 0);
    file->addWidget(AdvEdit1);
    file->addWidget(SpeedButton1);
    AdvComboBox1 = columnList(first, u"AdvComboBox1"_s);
    AdvComboBox4 = columnList(first, u"AdvComboBox4"_s);
    AdvComboBox5 = columnList(first, u"AdvComboBox5"_s);
    AdvComboBox_ck = new QComboBox(first);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"选择导入文件："_s, fileHolder);
    rows->add(u"配件编码或条码："_s, AdvComboBox1);
    rows->add(u"配件单价对应字段："_s, AdvComboBox4);
    rows->add(u"配件数量对应字段："_s, AdvComboBox5);
    m_warehouseLabel = rows->add(u"仓库名称："_s, AdvComboBox_ck);
    // The warehouse row stays hidden until setBill finds that the bill kind takes one. Label and
    // list are switched together, or a caption would stand alone.
    AdvComboBox_ck->hide();
    m_warehouseLabel->hide();
    auto *note = new QLabel(
        u"选择配件编码或条码、单价、数量在Excel文件中\n对应的字段。配件编码或条码、数量必选；单价可选。"_s, first);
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
    Memo1 = new QPlainTextEdit(second);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    // This button accepts while the first page's exit rejects, so the opener can tell leaving the
    // log from giving up before the import.
    const kit::ToolRow close = kit::toolButtons(*second, {{u"Button3", u"退出(Esc)", {}, [this] { accept(); }}});
    Button3 = close.buttons[0];
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(Memo1, 1);
    secondLayout->addLayout(close.layout);

    PageControl1->addWidget(first);
    PageControl1->addWidget(second);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(480, 340);
}

// Call this before the import starts. The dataset is kept as a plain pointer and not owned, so it
// must outlive the import.
void TF_Excel_IN::setBill(pickers::ImportBill bill, ClientDataSet *lines, const QStringList &warehouses)
{
    m_bill = bill;
    m_lines = lines;
    const bool withWarehouse = pickers::importTakesWarehouse(bill);
    AdvComboBox_ck->clear();
    AdvComboBox_ck->addItems(warehouses);
    // Adding items to an empty list selects the first one. Clearing the selection makes the
    // operator pick a warehouse and leaves the text empty for bills without one.
    AdvComboBox_ck->setCurrentIndex(-1);
    AdvComboBox_ck->setVisible(withWarehouse);
    m_warehouseLabel->setVisible(withWarehouse);
}

void TF_Excel_IN::loadFile(const QString &path)
{
    QString error;
    std::optional<spreadsheet::LoadedSheet> sheet = spreadsheet::readFirstSheet(path, &error);
    // Returning before any member is touched leaves the earlier path, sheet and column choices in
    // place when a file can't be read.
    if (!sheet) {
        core::dialogs().error(u"打开EXCEL文件失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    AdvEdit1->setText(path);
    m_sheet = std::move(sheet);
    const QStringList headers = m_sheet->headers(pickers::importHeaderColumns);
    const pickers::ImportColumns preset = pickers::presetColumns(headers);
    AdvComboBox1->clear();
    AdvComboBox1->addItems(headers);
    // Preset columns count from 1: column 3 becomes index 2, and 0 becomes -1, which selects
    // nothing.
    AdvComboBox1->setCurrentIndex(preset.code - 1);
    AdvComboBox5->clear();
    AdvComboBox5->addItems(headers);
    AdvComboBox5->setCurrentIndex(preset.quantity - 1);
    AdvComboBox4->clear();
    AdvComboBox4->addItem(master_data::unmapped);
    AdvComboBox4->addItems(headers);
    // The extra entry at index 0 shifts the headers by one, so the preset needs no subtraction
    // here: column 3 is index 3, and 0 selects the "no price" entry.
    AdvComboBox4->setCurrentIndex(preset.price);
    for (QComboBox *list : {AdvComboBox1, AdvComboBox4, AdvComboBox5}) {
        list->setEnabled(true);
    }
}

// Checks the choices in order, one notice at a time, and changes nothing until all pass. After
// that each row succeeds or fails by itself: a failure is logged and counted, and the loop goes on
// without undoing lines already appended.
void TF_Excel_IN::Button1Click()
{
    if (!m_sheet || AdvComboBox1->currentIndex() < 0) {
        refuse(u"请选择配件编码对应字段！"_s, AdvComboBox1);
        return;
    }
    if (AdvComboBox5->currentIndex() < 0) {
        refuse(u"请选择配件数量对应字段！"_s, AdvComboBox5);
        return;
    }
    // isHidden tells whether the list itself was hidden by setBill. isVisible would also depend on
    // the page and the dialog being on screen.
    if (!AdvComboBox_ck->isHidden() && AdvComboBox_ck->currentText().isEmpty()) {
        refuse(u"请选择仓库名称！"_s, AdvComboBox_ck);
        return;
    }
    if (!m_lines) {
        return;
    }
    // The wait cursor lasts as long as this object, that is, until the method returns.
    const core::WaitCursor wait;
    PageControl1->setCurrentIndex(1);
    const int codeColumn = AdvComboBox1->currentIndex() + 1;
    const int quantityColumn = AdvComboBox5->currentIndex() + 1;
    // With no selection the index is -1, which is raised to 0 and so also means no price.
    const int priceColumn = std::max(AdvComboBox4->currentIndex(), 0); // 0: "无"
    int imported = 0;
    int failed = 0;
    // Row 1 holds the headers, so data starts at row 2. The first row with a blank code ends the
    // import, and rows below such a gap aren't read.
    for (int row = 2; row <= pickers::importLastRow; ++row) {
        const QString code = m_sheet->cell(row, codeColumn);
        if (code.trimmed().isEmpty()) {
            break;
        }
        // Runs one query per row. A null result means the query failed, an empty one that no part
        // matches; both count as failed but are logged with different texts.
        const std::unique_ptr<ClientDataSet> part = query::rows(pickers::importPartSql(code));
        if (!part || part->IsEmpty()) {
            ++failed;
            Memo1->appendPlainText(part ? pickers::unknownPartText(code)
                                        : pickers::failedText(code, u"查询配件信息失败"_s));
            continue;
        }
        // nullopt says that no price column was chosen, which differs from a chosen column whose
        // cell is empty.
        const std::optional<QString> price =
            priceColumn == 0 ? std::nullopt : std::optional<QString>(m_sheet->cell(row, priceColumn));
        QString error;
        if (pickers::appendImportedLine(*m_lines, *part, m_bill, AdvComboBox_ck->currentText(), price,
                                        m_sheet->cell(row, quantityColumn), &error)) {
            ++imported;
            Memo1->appendPlainText(pickers::importedText(code));
        } else {
            ++failed;
            Memo1->appendPlainText(pickers::failedText(code, error));
        }
    }
    Memo1->appendPlainText(pickers::importTotalsText(imported, failed));
}
