/*
 * Edits one limit of one part. setLimit has to run before the dialog is shown: it remembers the
 * part and which limit is meant, and fills the labels and the input field. Button1Click later
 * builds the update from those remembered values and the typed text, so nothing is read back from
 * the alarm list.
 */
#include "inventory/TF_KC_BJSL.h"

#include "base/U_Public.h"
#include "grids/dataset_model.h"
#include "inventory/stock_alarm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_KC_BJSL::TF_KC_BJSL(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_KC_BJSL"_s);
    const auto label = [this](const QString &name, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    Label2 = label(u"Label2"_s);
    Label4 = label(u"Label4"_s);
    Label5 = label(u"Label5"_s);
    Label6 = label(u"Label6"_s);
    Label7 = label(u"Label7"_s);
    Edit1 = new QLineEdit(u"0"_s, this);
    Edit1->setObjectName(u"Edit1"_s);
    // The upper bound of 999999999 still fits the 32-bit int that QIntValidator works with.
    // setValidator takes no ownership, so Edit1 is made the parent and frees it.
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_KC_BJSL::Button1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_KC_BJSL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"商品名称："_s, this), 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(new QLabel(u"库存数量："_s, this), 1, 0);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Label6, 2, 1);
    grid->addWidget(Label7, 3, 0);
    grid->addWidget(Edit1, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

// The flag upper chooses the wording and is kept for the update, so the text on screen and the
// limit written cannot differ. The input starts at the current limit.
void TF_KC_BJSL::setLimit(const QString &partId, const QString &partName, double stock, bool upper, qint64 limit)
{
    m_partId = partId;
    m_upper = upper;
    setWindowTitle(upper ? u"修改库存上限"_s : u"修改库存下限"_s);
    Label2->setText(partName);
    Label4->setText(grids::formatNumber(stock, {}));
    Label5->setText(upper ? u"库存上限："_s : u"库存下限："_s);
    Label6->setText(QString::number(limit));
    Label7->setText(upper ? u"输入库存上限："_s : u"输入库存下限："_s);
    Edit1->setText(QString::number(limit));
}

// A refused update has shown its message; the dialog closes all the same and the list shows the
// limit as it stands.
void TF_KC_BJSL::Button1Click()
{
    // The validator treats an empty field as unfinished input and does not stop the user from
    // clearing it, so empty text is read here as 0. An empty statement means there is nothing to
    // write.
    const QString sql = inventory::limitUpdateSql(m_partId, m_upper, Edit1->text().isEmpty() ? u"0"_s : Edit1->text());
    if (!sql.isEmpty()) {
        U_Public::Exec_SQL(sql);
    }
    accept();
}
