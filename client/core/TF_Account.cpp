/*
 * Lets the operator pick one account set from a dataset that the caller has filled. The
 * constructor copies the records into a grid in dataset order, and confirming turns the grid row
 * back into a record number. The choice is handed over as the dataset's cursor position together
 * with the dialog's accepted result, so the grid must keep the dataset's order.
 */
#include "TF_Account.h"

#include "dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One grid column: the dataset field it shows and its heading. The order of the table below is the
// order on screen.
struct Column
{
    const char16_t *field;
    const char16_t *title;
};
constexpr Column columns[] = {{u"DB_Name", u"账套名称"},
                              {u"rq", u"创建日期"},
                              {u"S_Name", u"数据库名称"},
                              {u"ztbz", u"默认账套"},
                              {u"DB_Bz", u"账套备注"}};

} // namespace

TF_Account::TF_Account(ClientDataSet &sets, QWidget *parent) : QDialog(parent), ClientDataSet1(sets)
{
    setObjectName(u"F_Account"_s);
    setWindowTitle(u"选择账套"_s);
    Label1 = new QLabel(u"请在账套列表中用光标选择您要管理的账套，如果您没有选择，\n系统默认为选择第一套。"_s, this);
    Label1->setObjectName(u"Label1"_s);
    DBGridEh1 = new QTableWidget(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setColumnCount(int(std::size(columns)));
    for (int c = 0; c < int(std::size(columns)); ++c) {
        DBGridEh1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf16(columns[c].title)));
    }
    // The rows must exist before the loop, because setItem needs a row and column inside the
    // table.
    DBGridEh1->setRowCount(ClientDataSet1.RecordCount());
    int row = 0;
    for (ClientDataSet1.First(); !ClientDataSet1.Eof(); ClientDataSet1.Next(), ++row) {
        for (int c = 0; c < int(std::size(columns)); ++c) {
            // A column that the dataset lacks gives an empty cell, so the other columns still
            // show.
            const std::optional<Field> f = ClientDataSet1.FindField(QStringView(columns[c].field));
            DBGridEh1->setItem(row, c, new QTableWidgetItem(f ? f->asString() : QString()));
        }
    }
    // The loop left the cursor past the last record; it goes back to the first, matching the row
    // selected below.
    ClientDataSet1.First();
    if (row > 0) {
        DBGridEh1->setCurrentCell(0, 0);
    }

    Button1 = new QPushButton(u"确定(F5)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(Button1, &QPushButton::clicked, this, &TF_Account::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The signal's row and column are dropped, since Button1Click takes the row from the grid
    // itself.
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, &TF_Account::Button1Click);
    connect(new QShortcut(Qt::Key_F5, this), &QShortcut::activated, this, &TF_Account::Button1Click);
    connect(new QShortcut(Qt::Key_Return, DBGridEh1), &QShortcut::activated, this, &TF_Account::Button1Click);
}

void TF_Account::Button1Click()
{
    // With no record there is nothing to move the cursor to, so the dialog stays open after the
    // notice.
    if (ClientDataSet1.RecordCount() == 0) {
        core::dialogs().inform(u"没有可供选择的账套！"_s);
        return;
    }
    const int current = DBGridEh1->currentRow();
    // Grid rows count from 0 and records from 1: the third row is 2 here and becomes record 3.
    // With no current row, currentRow() is -1 and the first record is taken, as the label
    // promises.
    ClientDataSet1.setRecNo(current < 0 ? 1 : current + 1);
    accept();
}
