/*
 * Builds the dialog in which the operator ticks the columns to show. The caller adds one entry per
 * column with addColumn, runs the dialog, and after an accepted close reads the ticks back with
 * isChecked, using the position in which each column was added. The dialog changes no grid and
 * stores nothing itself.
 */
#include "grids/TF_SeTtitle.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_SeTtitle::TF_SeTtitle(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SeTtitle"_s);
    setWindowTitle(u"设置显示列"_s);
    // Removes the question mark button that dialogs can carry in their title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    RzGroupBox1 = new QGroupBox(u"设置下列要显示的列"_s, this);
    RzGroupBox1->setObjectName(u"RzGroupBox1"_s);
    CheckListBox1 = new QListWidget(RzGroupBox1);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    // Item height 16 as designed, more when the font needs it.
    CheckListBox1->setStyleSheet(
        u"QListWidget::item { min-height: %1px; }"_s.arg(std::max(16, fontMetrics().height() + 2)));
    auto *groupLayout = new QVBoxLayout(RzGroupBox1);
    groupLayout->addWidget(CheckListBox1);

    Label1 = new QLabel(u"把要显示的列选\n中，系统每次进\n入的时候会自动\n隐藏掉未选中的\n列。"_s, this);
    Label1->setObjectName(u"Label1"_s);
    // The palette is changed as a copy and set again, which leaves the label's other colours as
    // they were.
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);

    SpeedButton1 = new QPushButton(u"保存"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton2 = new QPushButton(u"退出"_s, this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in the list would
    // press one of them and close the dialog.
    SpeedButton1->setAutoDefault(false);
    SpeedButton2->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(Label1);
    side->addStretch();
    side->addWidget(SpeedButton1);
    side->addWidget(SpeedButton2);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(RzGroupBox1, 1);
    layout->addLayout(side);

    resize(360, 380);
    // A fixed single border: the size does not change.
    setFixedSize(size());
}

void TF_SeTtitle::addColumn(const QString &title, bool shown)
{
    // Passing the list as parent appends the entry and gives the list ownership of it.
    auto *item = new QListWidgetItem(title, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

bool TF_SeTtitle::isChecked(int index) const
{
    // item() returns null for an index outside the list, which then reads as not ticked.
    const QListWidgetItem *item = CheckListBox1->item(index);
    return item && item->checkState() == Qt::Checked;
}
