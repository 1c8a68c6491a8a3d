/*
 * Modal picker that copies one column of phone numbers from a workbook into an editable text box.
 * Choosing a file loads its first sheet into m_sheet, and readList fills Memo1 from it. A change
 * of column number runs readList again on the sheet held in memory, without reopening the file.
 * numbers() returns the text as it stands, hand edits included.
 */
#include "messaging/TF_SMS_Excel.h"

#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "messaging/sms_numbers.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <spreadsheet_reader.h>

using namespace Qt::Literals::StringLiterals;

TF_SMS_Excel::TF_SMS_Excel(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SMS_Excel"_s);
    setWindowTitle(u"导入手机号"_s);

    Button3 = new QPushButton(u"选择文件"_s, this);
    Button3->setObjectName(u"Button3"_s);
    // QDialog makes its push buttons auto-default, so Enter in the column field would press one;
    // it is switched off here and for the bottom buttons.
    Button3->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, [this] {
        const QString path = core::dialogs().openFileName(windowTitle(), {}, u"*.xls;*.xlsx (*.xls *.xlsx)"_s);
        if (!path.isEmpty()) {
            loadFile(path);
        }
    });
    AdvEdit1 = new QLineEdit(u"1"_s, this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setValidator(new QIntValidator(0, spreadsheet::LoadedSheet::maxColumns, AdvEdit1));
    AdvEdit1->setMaximumWidth(50);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_SMS_Excel::readList);
    auto *column = new QHBoxLayout;
    column->addWidget(Button3);
    column->addSpacing(12);
    column->addWidget(new QLabel(u"选择的EXCEL文件中第"_s, this));
    column->addWidget(AdvEdit1);
    column->addWidget(new QLabel(u"列为要导入的手机号"_s, this));
    column->addStretch(1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setMinimumSize(360, 260);
    Label3 = new QLabel(messaging::numberCountText({}), this);
    Label3->setObjectName(u"Label3"_s);
    // Fires for typing and for readList's setPlainText alike, so the count needs no separate
    // update after a load.
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { Label3->setText(messaging::numberCountText(Memo1->toPlainText())); });

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { accept(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    for (QPushButton *button : tools.buttons) {
        button->setAutoDefault(false);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label3);
    bottom->addLayout(tools.layout, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(column);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);
    resize(440, 420);
}

void TF_SMS_Excel::loadFile(const QString &path)
{
    QString error;
    std::optional<spreadsheet::LoadedSheet> sheet;
    {
        const core::WaitCursor wait;
        sheet = spreadsheet::readFirstSheet(path, &error);
    }
    if (!sheet) {
        // After a failed load the earlier sheet is dropped but Memo1 keeps its text; column
        // changes then do nothing until a load succeeds.
        m_sheet.reset();
        core::dialogs().error(u"打开EXCEL失败,错误信息:"_s + error, u"系统提示"_s);
        return;
    }
    m_sheet = std::move(sheet);
    readList();
}

QString TF_SMS_Excel::numbers() const
{
    return Memo1->toPlainText();
}

void TF_SMS_Excel::readList()
{
    const int column = AdvEdit1->text().toInt();
    if (!m_sheet || column <= 0) {
        return; // no workbook, or column field empty or 0: the list stays as it is
    }
    const core::WaitCursor wait;
    QStringList lines;
    for (int row = 1; row <= spreadsheet::LoadedSheet::maxRows; ++row) {
        const QString value = m_sheet->cell(row, column).trimmed();
        // The first blank cell ends the list: "138", " ", "139" gives just "138", and a blank row
        // 1 gives an empty list. Row 1 is read like the others, so a heading there lands in the
        // list.
        if (value.isEmpty()) {
            break;
        }
        lines << value;
    }
    // Replaces the whole text, so hand edits are lost when the column changes.
    Memo1->setPlainText(lines.join(u'\n'));
}
