/*
 * Reads the first worksheet of a chosen file, lets the operator match its columns to part fields,
 * and sends the rows to the server one at a time. Opening a file fills m_sheet and m_headers and
 * proposes a mapping from the headers; the combo boxes then change that mapping through
 * mapTarget(). The import reads its cells through the mapping, so a file has to be opened first.
 * The outcome of the rows is gathered in the log on the second page, which is shown when the loop
 * ends.
 */
#include "master_data/TF_M_Input_new.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <spreadsheet_reader.h>

using namespace Qt::Literals::StringLiterals;
using namespace master_data;

TF_M_Input_new::TF_M_Input_new(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_M_Input_new"_s);
    setWindowTitle(u"导入商品信息"_s);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *first = new QWidget(PageControl1);
    Edit1 = new QLineEdit(first);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setReadOnly(true);
    SpeedButton1 = new QPushButton(u"…"_s, first);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setAutoDefault(false);
    StringGrid1 = new QTableWidget(importTargetCount, 2, first);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setHorizontalHeaderLabels({u"数据库中的字段"_s, u"Excel中的字段"_s});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int t = 0; t < importTargetCount; ++t) {
        auto *caption = new QTableWidgetItem(QString::fromUtf16(importCaptions[t]));
        caption->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(t, 0, caption);
        auto *choice = new QComboBox(StringGrid1);
        choice->setObjectName(u"choice%1"_s.arg(t + 1));
        StringGrid1->setCellWidget(t, 1, choice);
        // activated comes from the operator's choice and not from setCurrentIndex(), so openFile()
        // and mapTarget() can set the boxes without being called back. t is captured by value and
        // stays the row of this box.
        connect(choice, &QComboBox::activated, this, [this, t](int k) { mapTarget(t, k); });
    }
    Label4 = new QLabel(u"存放仓库："_s, first);
    Label4->setObjectName(u"Label4"_s);
    AdvComboBox1 = new QComboBox(first);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    // No warehouse is preselected: the empty text lets Button1Click() see that the operator has
    // not chosen one yet.
    AdvComboBox1->setCurrentIndex(-1);
    AdvComboBox1->setMinimumWidth(140);
    Button1 = new QPushButton(u"导入"_s, first);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, first);
    Button2->setObjectName(u"Button2"_s);
    // Without autoDefault, pressing Enter in the dialog does not start an import or close it.
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
    }
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(u"请选择文件："_s, first));
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(SpeedButton1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label4);
    bottom->addWidget(AdvComboBox1);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(new QLabel(u"第一步：选择要导入的Excel文件"_s, first));
    firstLayout->addLayout(fileRow);
    firstLayout->addWidget(new QLabel(u"第二步：选择Excel文件中的字段与数据库中对应的字段"_s, first));
    firstLayout->addWidget(StringGrid1, 1);
    firstLayout->addLayout(bottom);

    auto *second = new QWidget(PageControl1);
    Memo1 = new QPlainTextEdit(second);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Button3 = new QPushButton(u"完成"_s, second);
    Button3->setObjectName(u"Button3"_s);
    Button3->setAutoDefault(false);
    auto *done = new QHBoxLayout;
    done->addStretch();
    done->addWidget(Button3);
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(new QLabel(u"第三步：导入完成"_s, second));
    secondLayout->addWidget(new QLabel(u"导入信息"_s, second));
    secondLayout->addWidget(Memo1, 1);
    secondLayout->addLayout(done);

    PageControl1->addWidget(first);
    PageControl1->addWidget(second);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_M_Input_new::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_M_Input_new::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    // m_mapping is still all zeros here, so the warehouse row starts hidden.
    showWarehouse();
    resize(560, 640);
}

// The cast is unchecked: it relies on the constructor having put a QComboBox in column 1 of the
// row. target must lie between 0 and importTargetCount - 1.
QComboBox *TF_M_Input_new::choiceOf(int target) const
{
    return static_cast<QComboBox *>(StringGrid1->cellWidget(target, 1));
}

// Must run after a change to the stock quantity mapping, because Button1Click() takes the
// visibility of AdvComboBox1 as the sign that a warehouse is required.
void TF_M_Input_new::showWarehouse()
{
    const bool quantity = m_mapping[importStockQuantity] > 0;
    Label4->setVisible(quantity);
    AdvComboBox1->setVisible(quantity);
}

void TF_M_Input_new::SpeedButton1Click()
{
    const QString path = core::dialogs().openFileName(u"选择文件"_s, QString(), u"*.xls;*.xlsx"_s);
    // An empty path means the file dialog was cancelled; the sheet and mapping loaded earlier then
    // stay in use.
    if (!path.isEmpty()) {
        openFile(path);
    }
}

void TF_M_Input_new::openFile(const QString &path)
{
    Edit1->setText(path);
    QString error;
    m_sheet = spreadsheet::readFirstSheet(path, &error);
    // m_sheet is empty after a failed read, while the former headers, mapping and boxes remain.
    // The import button is disabled because that mapping has no sheet behind it any more.
    if (!m_sheet) {
        Button1->setEnabled(false);
        core::dialogs().error(u"打开EXCEL失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    // A file that opens makes the import possible again after one that did not.
    Button1->setEnabled(true);
    m_headers = m_sheet->headers(importHeaderLimit);
    m_mapping = mappingByHeaders(m_headers);
    const QStringList choices = importChoices(m_headers);
    // A mapping value is also the index in the box: a target mapped to the third header holds 3
    // and selects entry 3, since entry 0 is "无". These calls do not emit activated, so the
    // warehouse row is refreshed separately after the loop.
    for (int t = 0; t < importTargetCount; ++t) {
        QComboBox *choice = choiceOf(t);
        choice->clear();
        choice->addItems(choices);
        choice->setCurrentIndex(m_mapping[t]);
    }
    showWarehouse();
}

void TF_M_Input_new::mapTarget(int target, int choice)
{
    m_mapping[target] = choice;
    // Brings the box into step when the mapping is set from code; after an operator's choice it
    // already shows this index.
    if (choiceOf(target)->currentIndex() != choice) {
        choiceOf(target)->setCurrentIndex(choice);
    }
    if (target == importStockQuantity) {
        showWarehouse();
    }
}

void TF_M_Input_new::Button1Click()
{
    // Code 0 means that no column is mapped. The code column is indispensable because its first
    // blank cell ends the import.
    if (m_mapping[importCode] == 0 || !m_sheet) {
        core::dialogs().inform(u"请选配件编码对应字段！"_s, u"系统信息"_s);
        return;
    }
    if (AdvComboBox1->isVisibleTo(this) && AdvComboBox1->currentText().isEmpty()) {
        core::dialogs().inform(u"导入的配件有库存数量，请选择存放仓库！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    const core::WaitCursor wait;
    Memo1->clear();
    Memo1->appendPlainText(u"开始导入数据"_s);
    const ImportLogin login{AdvComboBox1->isVisibleTo(this) ? AdvComboBox1->currentText() : QString(),
                            U_Public::Chain_ID, U_Public::U_Name};
    const auto cell = [this](int row, int column) { return m_sheet->cell(row, column); };
    // Data starts at row 2, below the headers. With codes in rows 2 and 3, a blank in row 4 and a
    // code in row 5, two parts are sent and row 5 is not read.
    for (int row = 2; row <= importLastRow; ++row) {
        if (cell(row, m_mapping[importCode]).trimmed().isEmpty()) {
            break;
        }
        const QString name = m_mapping[importName] > 0 ? cell(row, m_mapping[importName]) : QString();
        QString line;
        try {
            const VariantValue packet = importRowPacket(m_mapping, row, cell, login);
            // An empty status means the call did not get through, 0 means saved, and other values
            // are refusals whose text is read from Result_Str. That text must be used before the
            // next row makes its own call.
            const std::optional<int> status = core::callQuietly([&](TServerMethods1Client &server) {
                return server.Update_Spxx(U_Public::Client_Database, U_Public::Result_Str, packet, 0);
            });
            if (!status) {
                line = importFailed(name, core::connectionFailed);
            } else if (*status == 0) {
                line = importSucceeded(name);
            } else {
                line = importFailed(name, core::prefix::standard + U_Public::Result_Str);
            }
        } catch (const PacketError &e) {
            // Caught inside the loop, so a row that cannot be packed costs one log line and the
            // next row is still tried.
            line = importFailed(name, e.text());
        }
        Memo1->appendPlainText(line);
    }
    PageControl1->setCurrentIndex(1);
}
