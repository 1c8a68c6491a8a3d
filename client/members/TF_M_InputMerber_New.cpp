#include "members/TF_M_InputMerber_New.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/tool_buttons.h"
#include "members/member_import.h"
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
#include <QToolButton>
#include <QVBoxLayout>
#include <spreadsheet_reader.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int maxHeaders = 50;

} // namespace

TF_M_InputMerber_New::TF_M_InputMerber_New(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_M_InputMerber_New"_s);
    setWindowTitle(u"导入会员信息"_s);
    index_t = QList<int>(members::memberImportLabels().size(), 0);
    m_columns = {u"无"_s};

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *first = new QWidget(PageControl1);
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

    const QStringList labels = members::memberImportLabels();
    StringGrid1 = new QTableWidget(int(labels.size()), 2, first);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setHorizontalHeaderLabels({u"数据库中的字段"_s, u"Excel中的字段"_s});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 160);
    for (int f = 0; f < labels.size(); ++f) {
        auto *label = new QTableWidgetItem(labels[f]);
        label->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(f, 0, label);
        auto *choice = new QComboBox(StringGrid1);
        choice->addItems(m_columns);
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

    auto *second = new QWidget(PageControl1);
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

    PageControl1->addWidget(first);
    PageControl1->addWidget(second);
    for (QPushButton *b : tools.buttons + done.buttons) {
        b->setAutoDefault(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(560, 720);
}

TF_M_InputMerber_New::~TF_M_InputMerber_New() = default;

void TF_M_InputMerber_New::setMapping(int field, int column)
{
    index_t[field] = column;
    static_cast<QComboBox *>(StringGrid1->cellWidget(field, 1))->setCurrentIndex(column);
}

void TF_M_InputMerber_New::openFile(const QString &path)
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
        choice->clear();
        choice->addItems(m_columns);
    }
    const QList<int> preset = members::presetMemberMapping(headers);
    for (int f = 0; f < preset.size(); ++f) {
        setMapping(f, preset[f]);
    }
}

void TF_M_InputMerber_New::BitBtn1Click()
{
    if (index_t.value(0) == 0) {
        core::dialogs().inform(u"请选会员编号对应字段！"_s);
        return;
    }
    Memo1->clear();
    Memo1->appendPlainText(u"开始导入数据"_s);
    int succeeded = 0;
    int failed = 0;
    const members::CellReader cell = [this](int row, int column) {
        return m_sheet ? m_sheet->cell(row, column) : QString();
    };
    for (int row = 2; row <= spreadsheet::LoadedSheet::maxRows; ++row) {
        QString reason;
        std::optional<members::MemberImportRow> entry;
        try {
            entry = members::memberImportRow(cell, row, index_t, U_Public::U_Name, U_Public::Chain_ID);
        } catch (const PacketError &e) {
            // A cell too long for its field fails its row only.
            const QString name = index_t.value(1) > 0 ? cell(row, index_t[1]) : QString();
            Memo1->appendPlainText(u"导入会员：%1失败，失败原因：%2"_s.arg(name.trimmed(), e.text()));
            ++failed;
            continue;
        }
        if (!entry) {
            break; // the table ends at the first row without a member number
        }
        const VariantValue member = entry->member;
        const VariantValue vehicles = entry->vehicles;
        // A row's failure is logged, not shown: the import goes on with the next row.
        const std::optional<int> status = core::callQuietly([&](TServerMethods1Client &server) {
            return server.Update_hyxx(U_Public::Client_Database, U_Public::Result_Str, member, vehicles, 0);
        });
        if (status == 0) {
            Memo1->appendPlainText(u"导入会员：%1成功"_s.arg(entry->name));
            ++succeeded;
            continue;
        }
        reason = status ? U_Public::Result_Str : core::connectionFailed;
        Memo1->appendPlainText(u"导入会员：%1失败，失败原因：%2"_s.arg(entry->name, reason));
        ++failed;
    }
    Memo1->appendPlainText(u"导入会员完成；导入成功%1个，导入失败%2个"_s.arg(succeeded).arg(failed));
    PageControl1->setCurrentIndex(1);
}
