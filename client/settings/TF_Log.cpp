/*
 * Builds a dialog with two independent log searches, one per tab. The constructor fetches only the
 * operator names; log entries are read when a search button is pressed. CDS_Log ties the first tab
 * together: the grid displays it, BitBtn1Click refills it and Button1Click empties it once the
 * server has deleted the log. The push log needs no dataset, since BitBtn2Click puts the server's
 * text for one day straight into Memo1.
 */
#include "settings/TF_Log.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "settings/settings_lists.h"
#include "settings/status_line.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Must stay the first entry of ComboBox1: BitBtn1Click recognises it by index 0 and does not
// compare the text.
const QString allOperators = u"所有操作员"_s;

// Starts at today's date, so the two range pickers cover just the current day until the user
// changes them.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *e = new QDateEdit(QDate::currentDate(), parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"yyyy-MM-dd"_s);
    return e;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TF_Log::TF_Log(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Log"_s);
    setWindowTitle(u"查看日志"_s);
    // The order of this list fixes the indexes used below: entry 0 becomes Button1, entry 1
    // Button2.
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"删除日志", Qt::Key_F2, [this] { Button1Click(); }},
                                    {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *operations = new QWidget(PageControl1);
    DateTimePicker1 = dateEdit(operations, u"DateTimePicker1"_s);
    DateTimePicker2 = dateEdit(operations, u"DateTimePicker2"_s);
    ComboBox1 = new QComboBox(operations);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setMinimumWidth(140);
    ComboBox1->addItem(allOperators);
    ClientDataSet names;
    // If the names cannot be read, the box keeps its single entry for all operators and searching
    // still works.
    if (U_Public::Select_SQL(settings::operatorNamesSql(), names)) {
        for (names.First(); !names.Eof(); names.Next()) {
            ComboBox1->addItem(names.fieldAt(0).asString());
        }
    }
    BitBtn1 = button(operations, u"BitBtn1"_s, u"查询"_s);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Log::BitBtn1Click);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(u"查询时间："_s, operations));
    filter->addWidget(DateTimePicker1);
    filter->addWidget(new QLabel(u"至"_s, operations));
    filter->addWidget(DateTimePicker2);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(u"操作员："_s, operations));
    filter->addWidget(ComboBox1);
    filter->addWidget(BitBtn1);
    filter->addStretch();
    CDS_Log.setObjectName(u"CDS_Log"_s);
    // The columns are defined before any search so that the grid has a structure to bind to while
    // it is still empty. Content is a memo and is given no length.
    CDS_Log.createDataSet({{u"Date_Time"_s, FieldType::String, 20},
                           {u"U_Name"_s, FieldType::String, 50},
                           {u"Content"_s, FieldType::Memo, 0}});
    // The footers of two neighbouring columns read as one phrase: the label stands under the time
    // column and the row count under the operator column.
    grids::GridColumn time = kit::textColumn(u"Date_Time"_s, u"操作时间"_s, 150);
    time.footer = grids::FooterKind::Text;
    time.footerText = u"记录数："_s;
    grids::GridColumn who = kit::textColumn(u"U_Name"_s, u"操作员"_s, 100);
    who.footer = grids::FooterKind::Count;
    DBGridEh1 =
        kit::grid(operations, u"DBGridEh1"_s, &CDS_Log, {time, who, kit::textColumn(u"Content"_s, u"操作内容"_s, 560)});
    // Log contents can be longer than the 560 wide column, so they wrap instead of being cut off.
    DBGridEh1->setWordWrap(true);
    auto *operationsLayout = new QVBoxLayout(operations);
    operationsLayout->addLayout(filter);
    operationsLayout->addWidget(DBGridEh1, 1);
    PageControl1->addTab(operations, u"操作日志"_s);

    auto *pushes = new QWidget(PageControl1);
    DateTimePicker3 = dateEdit(pushes, u"DateTimePicker3"_s);
    BitBtn2 = button(pushes, u"BitBtn2"_s, u"查询"_s);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_Log::BitBtn2Click);
    Memo1 = new QPlainTextEdit(pushes);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *day = new QHBoxLayout;
    day->addWidget(new QLabel(u"查询时间："_s, pushes));
    day->addWidget(DateTimePicker3);
    day->addWidget(BitBtn2);
    day->addStretch();
    auto *pushesLayout = new QVBoxLayout(pushes);
    pushesLayout->addLayout(day);
    pushesLayout->addWidget(Memo1, 1);
    PageControl1->addTab(pushes, u"公众号推送日志"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(settings::statusLine(this, u"  F2-删除日志 Esc-退出"_s));
    resize(900, 560);
    // Receives the whole dialog, so it runs last, when the grid already exists inside it.
    U_Public::SetDBGrid(this);
}

void TF_Log::BitBtn1Click()
{
    const core::WaitCursor wait;
    // Index 0 gives an empty name, because the caption there is not an operator; index 3 gives the
    // third name read by the constructor. An index of -1, nothing selected, also counts as empty.
    const QString who = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    U_Public::Select_SQL(settings::operationLogSql(DateTimePicker1->date(), DateTimePicker2->date(), who), CDS_Log);
}

void TF_Log::BitBtn2Click()
{
    // Filled by the server call through the captured reference. The memo is written only on
    // success, so a failed call leaves the previous text on screen.
    QString text;
    // Month and day are zero-padded, as in 2024-03-05. The pattern is spelled out here and does
    // not depend on the picker's display format.
    const QString dayText = DateTimePicker3->date().toString(u"yyyy-MM-dd"_s);
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.FindWeChatLog(U_Public::Client_Database, U_Public::Result_Str, dayText, text);
        })) {
        Memo1->setPlainText(text);
    }
}

// The whole operation log goes, whatever the dates and operator chosen; the server leaves one line
// saying who emptied it.
void TF_Log::Button1Click()
{
    // Tested before the question, so a user without the right is never asked to confirm.
    if (!core::checkRight(1, 22)) {
        return;
    }
    if (!core::dialogs().ask(u"是否要删除所有日志吗?"_s, u"系统提示"_s)) {
        return;
    }
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_UseLog(U_Public::Client_Database, U_Public::Result_Str);
        })) {
        return;
    }
    // The local rows go only after the server has succeeded; on failure the grid still shows them.
    // The line left by the server appears with the next search. Memo1 is not touched, as the push
    // log is a separate log.
    CDS_Log.emptyDataSet();
}
