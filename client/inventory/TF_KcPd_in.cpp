/*
 * Brings counted quantities from a spreadsheet into a counting list that belongs to the caller.
 * The first page picks the warehouse, the file and the two columns; readFile loads the workbook
 * and fills the column boxes, and Button1Click checks the choices, turns to the log page and walks
 * the rows. Each row goes through importRow, which looks the code up in the warehouse's stock and
 * then updates or appends a line. Rows land in the caller's list at once, so leaving the dialog
 * does not take them back.
 */
#include "inventory/TF_KcPd_in.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <loaded_sheet.h>
#include <spreadsheet_reader.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int headerColumns = 30;
const QString info = u"系统信息"_s;

} // namespace

// Keeps a reference to the list, not a copy, so the dataset has to outlive the dialog.
TF_KcPd_in::TF_KcPd_in(ClientDataSet &countingList, QWidget *parent) : QDialog(parent), m_list(countingList)
{
    setObjectName(u"F_KcPd_in"_s);
    setWindowTitle(u"导入商品"_s);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *choose = new QWidget(PageControl1);
    AdvComboBox1 = new QComboBox(choose);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    // Filling an empty box selects its first entry; -1 undoes that, so the user has to pick the
    // warehouse and Button1Click can refuse an empty text.
    AdvComboBox1->setCurrentIndex(-1);
    Edit1 = new QLineEdit(choose);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setReadOnly(true);
    SpeedButton1 = new QPushButton(u"..."_s, choose);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setFixedWidth(32);
    ComboBox1 = new QComboBox(choose);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox2 = new QComboBox(choose);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    // Both boxes stay locked until readFile has titles to offer.
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->setEnabled(false);
    }
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit1);
    fileRow->addWidget(SpeedButton1);
    auto *form = new QFormLayout;
    form->addRow(u"选择盘点仓库："_s, AdvComboBox1);
    form->addRow(u"选择导入文件："_s, fileRow);
    form->addRow(u"商品编码或条码："_s, ComboBox1);
    form->addRow(u"盘点数量对应字段："_s, ComboBox2);
    auto *note = new QLabel(
        u"说明：EXCEL文件的第一行为字段名称，\n请选择商品编码或条码对应的字段\n和盘点数量对应的字段。"_s, choose);
    Button1 = new QPushButton(u"开始导入"_s, choose);
    Button1->setObjectName(u"Button1"_s);
    auto *close1 = new QPushButton(u"退出(Esc)"_s, choose);
    auto *buttons1 = new QHBoxLayout;
    buttons1->addStretch();
    buttons1->addWidget(Button1);
    buttons1->addWidget(close1);
    auto *chooseLayout = new QVBoxLayout(choose);
    chooseLayout->addLayout(form);
    chooseLayout->addWidget(note);
    chooseLayout->addStretch();
    chooseLayout->addLayout(buttons1);
    PageControl1->addWidget(choose);

    auto *logPage = new QWidget(PageControl1);
    Memo1 = new QPlainTextEdit(logPage);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    auto *close2 = new QPushButton(u"退出(Esc)"_s, logPage);
    auto *logLayout = new QVBoxLayout(logPage);
    logLayout->addWidget(Memo1);
    auto *buttons2 = new QHBoxLayout;
    buttons2->addStretch();
    buttons2->addWidget(close2);
    logLayout->addLayout(buttons2);
    PageControl1->addWidget(logPage);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(460, 300);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        const QString path = core::dialogs().openFileName(u"选择导入文件"_s, {}, u"Excel 文件 (*.xls *.xlsx)"_s);
        if (!path.isEmpty()) {
            readFile(path);
        }
    });
    connect(Button1, &QPushButton::clicked, this, &TF_KcPd_in::Button1Click);
    // Both exit buttons reject, even after an import, so the dialog result says nothing about it;
    // the caller has to look at imported and startedSheet().
    connect(close1, &QPushButton::clicked, this, &QDialog::reject);
    connect(close2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares LoadedSheet, and unique_ptr needs the
// complete type to delete it.
TF_KcPd_in::~TF_KcPd_in() = default;

void TF_KcPd_in::keepSheet(const inventory::SheetLabels &sheet)
{
    // findText gives -1 for a warehouse that is not in Ware_Name; its name is then added, so an
    // existing sheet still keeps its own warehouse.
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(sheet.warehouse));
    if (AdvComboBox1->currentIndex() < 0) {
        AdvComboBox1->addItem(sheet.warehouse);
        AdvComboBox1->setCurrentIndex(AdvComboBox1->count() - 1);
    }
    // The disabled box does more than block input: Button1Click reads it as "a sheet is already
    // open" and starts no new one.
    AdvComboBox1->setEnabled(false);
}

void TF_KcPd_in::readFile(const QString &path)
{
    Edit1->setText(path);
    QString error;
    std::optional<spreadsheet::LoadedSheet> read = spreadsheet::readFirstSheet(path, &error);
    if (!read) {
        core::dialogs().error(u"打开EXCEL文件失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    // Held as a member because Button1Click reads the cells later. A failed read returns above, so
    // m_sheet is replaced by a readable workbook or not at all.
    m_sheet = std::make_unique<spreadsheet::LoadedSheet>(std::move(*read));
    const QStringList titles = m_sheet->headers(headerColumns);
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->clear();
        box->addItems(titles);
        box->setEnabled(true);
    }
    // indexOf gives -1 for a missing title, which leaves the box without a selection, and
    // Button1Click then asks for it. With the titles 商品编码, 名称, 数量 the boxes get 0 and 2.
    ComboBox1->setCurrentIndex(titles.indexOf(u"商品编码"_s));
    ComboBox2->setCurrentIndex(titles.indexOf(u"数量"_s));
}

void TF_KcPd_in::Button1Click()
{
    const auto refuse = [this](const QString &text, QWidget *focus) {
        core::dialogs().inform(text, info);
        // A disabled box cannot take the focus, as with the column boxes before a file is read.
        if (focus->isEnabled()) {
            focus->setFocus();
        }
    };
    if (AdvComboBox1->currentText().isEmpty()) {
        refuse(u"请选择盘点仓库！"_s, AdvComboBox1);
        return;
    }
    if (!m_sheet || ComboBox1->currentIndex() < 0) {
        refuse(u"请选商品编码对应字段！"_s, ComboBox1);
        return;
    }
    if (ComboBox2->currentIndex() < 0) {
        refuse(u"请选择盘点数量对应字段！"_s, ComboBox2);
        return;
    }
    PageControl1->setCurrentIndex(1);
    const core::WaitCursor wait;
    m_warehouse = AdvComboBox1->currentText();
    // The clock is read once, so the sheet's date and number come from the same moment even around
    // midnight. The labels are set before the first row is tried, so startedSheet() can hold a
    // value while imported is still 0.
    if (AdvComboBox1->isEnabled()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_started = inventory::SheetLabels{
            m_warehouse, now.date().toString(u"yyyy-MM-dd"_s), inventory::newSheetNumber(now), {}};
    }
    imported = 0;
    failed = 0;
    // Box entries count from 0 and sheet columns from 1: entry 2 is column 3.
    const int codeColumn = ComboBox1->currentIndex() + 1;
    const int quantityColumn = ComboBox2->currentIndex() + 1;
    // Row 1 holds the titles. The first row with a blank code ends the import: with codes in rows
    // 2 to 4 and 6, three rows are handled and row 6 is not reached.
    for (int row = 2; row <= spreadsheet::LoadedSheet::maxRows; ++row) {
        const QString code = m_sheet->cell(row, codeColumn).trimmed();
        if (code.isEmpty()) {
            break;
        }
        importRow(code, m_sheet->cell(row, quantityColumn).trimmed());
    }
    Memo1->appendPlainText(u"导入商品完成；导入成功%1个，导入失败%2个"_s.arg(imported).arg(failed));
}

// Each path through here raises either imported or failed by one, so together they give the number
// of rows handled.
void TF_KcPd_in::importRow(const QString &code, const QString &quantityText)
{
    if (quantityText.isEmpty()) {
        // A blank count is not a count of 0: the part stays as it is.
        Memo1->appendPlainText(u"导入商品："_s + code + u"盘点数量为空，未导入！"_s);
        ++failed;
        return;
    }
    const std::optional<double> quantity = sql::numberFromInput(quantityText);
    if (!quantity) {
        Memo1->appendPlainText(u"导入商品："_s + code + u"失败，失败原因：盘点数量["_s + quantityText + u"]不是数字"_s);
        ++failed;
        return;
    }
    ClientDataSet stock;
    if (!U_Public::Select_SQL(inventory::stockSql(m_warehouse, {}, {}, {}, code), stock)) {
        ++failed;
        return;
    }
    if (stock.IsEmpty()) {
        Memo1->appendPlainText(u"导入商品："_s + code + u"未找到！"_s);
        ++failed;
        return;
    }
    stock.First();
    // A filter left on the list could hide the part from Locate, and it would be appended a second
    // time.
    m_list.setFilter({});
    // The match is on the part's id, not on the text in the file, so a part given once by number
    // and once by barcode ends up on one line. Both rows still count as imported. recordCount is
    // given no key and relies on Locate having moved to the line.
    if (m_list.Locate({u"spid"_s}, {stock.FieldByName(u"P_ID").asString()})) {
        inventory::recordCount(m_list, *quantity);
        Memo1->appendPlainText(u"商品重复："_s + code + u"，修改成功！"_s);
    } else {
        inventory::appendCountingRow(m_list, stock, *quantity, true);
        Memo1->appendPlainText(u"导入商品："_s + code + u"成功"_s);
    }
    ++imported;
}
