/*
 * Shows the account sets in a grid and lets the operator confirm one. The choice is not copied:
 * the grid and the caller share one dataset, and after accept the caller reads the row its cursor
 * stands on. Button, F5, Return and double click all end in Button1Click, which holds the check
 * for an empty list.
 */
#include "shell/TF_Account.h"

#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

// The dataset is kept by reference, so it must outlive the dialog.
TF_Account::TF_Account(ClientDataSet &sets, QWidget *parent) : QDialog(parent), ClientDataSet1(sets)
{
    setObjectName(u"F_Account"_s);
    setWindowTitle(u"选择账套"_s);
    Label1 = new QLabel(u"请在账套列表中用光标选择您要管理的账套，如果您没有选择，\n系统默认为选择第一套。"_s, this);
    Label1->setObjectName(u"Label1"_s);
    DBGridEh1 = new grids::DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setColumns({{u"DB_Name"_s, u"账套名称"_s, 140},
                           {u"rq"_s, u"创建日期"_s, 120},
                           {u"S_Name"_s, u"数据库名称"_s, 120},
                           {u"ztbz"_s, u"默认账套"_s, 70},
                           {u"DB_Bz"_s, u"账套备注"_s, 160}});
    // Moved before the grid is attached, so that confirming at once takes the first set, as the
    // label promises.
    ClientDataSet1.First();
    DBGridEh1->setDataSet(&ClientDataSet1);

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
    U_Public::SetDBGrid(this);

    connect(Button1, &QPushButton::clicked, this, &TF_Account::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Account::Button1Click);
    connect(new QShortcut(Qt::Key_F5, this), &QShortcut::activated, this, &TF_Account::Button1Click);
    // A shortcut's default context is the window, so Return confirms from outside the grid too.
    connect(new QShortcut(Qt::Key_Return, DBGridEh1), &QShortcut::activated, this, &TF_Account::Button1Click);
}

void TF_Account::Button1Click()
{
    // With no rows the dialog stays open, and leaving it by reject is the way out.
    if (ClientDataSet1.RecordCount() == 0) {
        core::dialogs().inform(u"没有可供选择的账套！"_s);
        return;
    }
    // The grid keeps the dataset's cursor on its current row, the first one until the operator moves.
    accept();
}
