/*
 * Shows one part and stores a new label count for it. The opener fills the labels and AdvEdit1
 * before running the dialog. Button1Click then updates PartBasic.TM_SL itself, for the code in
 * Label6, and keeps the number in m_count, where the opener reads it through count() after
 * Accepted. Esc and Button2 leave without storing anything.
 */
#include "printing/TF_TM_SL.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

TF_TM_SL::TF_TM_SL(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_TM_SL"_s);
    setWindowTitle(u"设置条码打印数量"_s);
    auto label = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    Label2 = label(u"Label2"_s);
    Label4 = label(u"Label4"_s);
    Label6 = label(u"Label6"_s);
    Label8 = label(u"Label8"_s);
    Label10 = label(u"Label10"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    // Enter in an empty field does nothing, because returnPressed needs a complete number from 0
    // to 99999; F5 and the button still save it as 0.
    AdvEdit1->setValidator(new QIntValidator(0, 99999, AdvEdit1));
    Button1 = new QPushButton(u"保存(F5)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    // Enter in AdvEdit1 already saves through returnPressed. With an auto-default button the same
    // key press could also click the button and act a second time.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *group = new QGroupBox(u"商品信息"_s, this);
    auto *info = new QFormLayout(group);
    info->addRow(u"商品名称："_s, Label2);
    info->addRow(u"单    位："_s, Label4);
    info->addRow(u"商品编码："_s, Label6);
    info->addRow(u"规    格："_s, Label8);
    info->addRow(u"型    号："_s, Label10);
    auto *form = new QFormLayout(this);
    form->addRow(group);
    form->addRow(u"打印数量："_s, AdvEdit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addRow(buttons);

    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_TM_SL::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_TM_SL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_TM_SL::Button1Click()
{
    const core::WaitCursor wait;
    // An empty field means no labels: "" gives 0 and "12" gives 12.
    const int count = AdvEdit1->text().trimmed().isEmpty() ? 0 : AdvEdit1->text().toInt();
    // Closes with OK only when the count is stored; a refused update has been shown and the dialog
    // stays open.
    if (!U_Public::Exec_SQL(u"UPDATE PartBasic SET TM_SL = "_s + QString::number(count) + u" WHERE P_ID = "_s +
                            sql::quoted(Label6->text()))) {
        return;
    }
    // Set after the update has succeeded, so count() does not report a number the database
    // refused.
    m_count = count;
    accept();
}

void TF_TM_SL::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // Clicks the button instead of calling the handler, so F5 has no effect while the button
        // is disabled.
        Button1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
