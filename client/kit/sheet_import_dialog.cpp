/*
 * Runs a spreadsheet import in two pages, with the derived class supplying the field labels, the
 * suggested mapping and the entry of each row. openFile loads the sheet and fills the column
 * lists; index_t then holds the chosen column of each field, whether from the preset or from the
 * user. BitBtn1Click walks the rows, has rowEntry build an entry under that mapping, stores it,
 * and logs the outcome before turning to the second page.
 */
#include "kit/sheet_import_dialog.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/tool_buttons.h"

#include <QComboBox>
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
#include <data_packet.h>
#include <spreadsheet_reader.h>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

constexpr int maxHeaders = 50;

} // namespace

SheetImportDialog::SheetImportDialog(QWidget *parent, Kind kind) : QDialog(parent), m_kind(std::move(kind))
{
    // One entry per label, set before the lists below exist, since their handlers write into it by
    // field number.
    index_t = QList<int>(m_kind.labels.size(), 0);
    // "无" takes entry 0, so that entry n of a list is column n of the sheet and needs no
    // conversion.
    m_columns = {u"无"_s};

    m_pages = new QStackedWidget(this);
    auto *first = new QWidget(m_pages);
    AdvEdit1 = new QLineEdit(first);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setReadOnly(true);
    AdvEdit1Button = new QToolButton(first);
    AdvEdit1Button->setText(u"..."_s);
    connect(AdvEdit1Button, &QToolButton::clicked, this, [this] {
        const QString path = core::dialogs().openFileName(u"请选择文件"_s, QString(), u"*.xls;*.xlsx"_s);
        if (!path.isEmpty()) {
            openFile(path);
        }
    });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(u"请选择文件："_s, first));
    fileRow->addWidget(AdvEdit1, 1);
    fileRow->addWidget(AdvEdit1Button);

    StringGrid1 = new QTableWidget(int(m_kind.labels.size()), 2, first);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setHorizontalHeaderLabels({u"数据库中的字段"_s, u"Excel中的字段"_s});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 160);
    for (int f = 0; f < m_kind.labels.size(); ++f) {
        auto *label = new QTableWidgetItem(m_kind.labels[f]);
        // Enabled alone, so the field names can be neither edited nor selected.
        label->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(f, 0, label);
        auto *choice = new QComboBox(StringGrid1);
        choice->addItems(m_columns);
        // Fires on a user's choice only; setMapping therefore has to write index_t itself.
        connect(choice, qOverload<int>(&QComboBox::activated), this, [this, f](int entry) { index_t[f] = entry; });
        StringGrid1->setCellWidget(f, 1, choice);
    }

    const kit::ToolRow tools = kit::toolButtons(*first, {
                                                            {u"BitBtn1", u"导入", {}, [this] { BitBtn1Click(); }},
                                                            {u"BitBtn2", u"退出", {}, [this] { reject(); }},
                                                        });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(new QLabel(u"第一步：选择要导入的Excel文件"_s, first));
    firstLayout->addLayout(fileRow);
    firstLayout->addWidget(new QLabel(u"第二步：选择Excel文件中的字段与数据库中对应的字段"_s, first));
    firstLayout->addWidget(StringGrid1, 1);
    firstLayout->addLayout(tools.layout);

    auto *second = new QWidget(m_pages);
    Memo1 = new QPlainTextEdit(second);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    const kit::ToolRow done = kit::toolButtons(*second, {{u"BitBtn3", u"完成", {}, [this] { accept(); }}});
    BitBtn3 = done.buttons[0];
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(new QLabel(u"第三步：导入完成"_s, second));
    secondLayout->addWidget(new QLabel(u"导入信息"_s, second));
    secondLayout->addWidget(Memo1, 1);
    secondLayout->addLayout(done.layout);

    m_pages->addWidget(first);
    m_pages->addWidget(second);
    for (QPushButton *b : tools.buttons + done.buttons) {
        b->setAutoDefault(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(560, 720);
}

// Defined here, where LoadedSheet is a complete type, as the unique_ptr needs for deleting it; the
// header just declares the class.
SheetImportDialog::~SheetImportDialog() = default;

// Keeps the number and the visible list in step. `field` must be a row of the mapping.
void SheetImportDialog::setMapping(int field, int column)
{
    index_t[field] = column;
    static_cast<QComboBox *>(StringGrid1->cellWidget(field, 1))->setCurrentIndex(column);
}

void SheetImportDialog::openFile(const QString &path)
{
    AdvEdit1->setText(path);
    QString error;
    std::optional<spreadsheet::LoadedSheet> sheet = spreadsheet::readFirstSheet(path, &error);
    if (!sheet) {
        // Import stays off for the rest of the dialog, whatever file is opened next.
        BitBtn1->setEnabled(false);
        core::dialogs().error(u"打开EXCEL失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    m_sheet = std::make_unique<spreadsheet::LoadedSheet>(std::move(*sheet));
    const QStringList headers = m_sheet->headers(maxHeaders);
    m_columns = QStringList{u"无"_s} + headers;
    for (int f = 0; f < StringGrid1->rowCount(); ++f) {
        auto *choice = static_cast<QComboBox *>(StringGrid1->cellWidget(f, 1));
        // Refilling a list does not touch index_t. The preset's one number per field, applied
        // below, is what brings the two together again.
        choice->clear();
        choice->addItems(m_columns);
    }
    const QList<int> preset = presetMapping(headers);
    for (int f = 0; f < preset.size(); ++f) {
        setMapping(f, preset[f]);
    }
}

void SheetImportDialog::BitBtn1Click()
{
    // The first field is the key that marks where the table ends, so without a column for it the
    // import does not start.
    if (index_t.value(0) == 0) {
        core::dialogs().inform(u"请选%1编号对应字段！"_s.arg(m_kind.noun));
        return;
    }
    // Both prefixes stay empty unless the kind asks for them: `local` goes before reasons found on
    // this side, `fromServer` before those the server gave.
    const QString local = m_kind.prefixedReasons ? core::localHint : QString();
    const QString fromServer = m_kind.prefixedReasons ? core::prefix::standard : QString();
    Memo1->clear();
    Memo1->appendPlainText(u"开始导入数据"_s);
    int succeeded = 0;
    int failed = 0;
    const CellReader cell = [this](int row, int column) { return m_sheet ? m_sheet->cell(row, column) : QString(); };
    // Row 1 is skipped and maxRows is still read. If rows 2 to 6 have a key, row 4 throws and the
    // server refuses row 5, the loop stops at row 7 with 3 succeeded and 2 failed.
    for (int row = 2; row <= spreadsheet::LoadedSheet::maxRows; ++row) {
        std::optional<Entry> entry;
        try {
            entry = rowEntry(cell, row);
        } catch (const PacketError &e) {
            // A cell too long for its field fails its row only.
            const QString name = index_t.value(1) > 0 ? cell(row, index_t[1]).trimmed() : QString();
            // Passing the strings to one arg call fills the places in a single pass, so a "%3"
            // inside a cell's text is not taken for a placeholder.
            Memo1->appendPlainText(u"导入%1：%2失败，失败原因：%3"_s.arg(m_kind.noun, name, local + e.text()));
            ++failed;
            continue;
        }
        if (!entry) {
            break; // the table ends at the first row without its key
        }
        // A row's failure is logged, not shown: the import goes on with the next row.
        const std::optional<int> status = entry->store();
        // An optional without a value does not equal 0, so an unreachable server falls through to
        // the failure below.
        if (status == 0) {
            Memo1->appendPlainText(u"导入%1：%2成功"_s.arg(m_kind.noun, entry->name));
            ++succeeded;
            continue;
        }
        // A status other than 0 is a refusal, explained by Result_Str; no status means the call
        // did not get through. Result_Str is shared, so it is read before the next row is stored.
        const QString reason = status ? fromServer + U_Public::Result_Str : local + core::connectionFailed;
        Memo1->appendPlainText(u"导入%1：%2失败，失败原因：%3"_s.arg(m_kind.noun, entry->name, reason));
        ++failed;
    }
    Memo1->appendPlainText(u"导入%1完成；导入成功%2个，导入失败%3个"_s.arg(m_kind.noun).arg(succeeded).arg(failed));
    // The log page comes up however many rows failed.
    m_pages->setCurrentIndex(1);
}

} // namespace kit
