/*
 * Fills a grid with one pricing row per price and turns the rows that name a source into rules for
 * the server. The four controls of a row sit in parallel arrays under the same index, which
 * rules() uses to read them back. Button1Click asks first, then gathers the part codes from the
 * shared parts list and sends codes and rules in one call. The dialog is accepted only on status 0
 * and otherwise stays open with its entries.
 */
#include "master_data/TF_SetPrice.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "master_data/part_record.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_SetPrice::TF_SetPrice(ClientDataSet &parts, QWidget *parent) : QDialog(parent), m_parts(parts)
{
    setObjectName(u"F_SetPrice"_s);
    setWindowTitle(u"批量调价"_s);
    auto *box = new QGroupBox(u"本功能可以把查询出的商品按百分比调整"_s, this);
    auto *rows = new QGridLayout(box);
    // The index ties the controls of a row together, and price numbers start at 1: i = 2 gives
    // ComboBox3, ComboBox12, Edit3 and a rule for price 3.
    for (int i = 0; i < master_data::priceCount; ++i) {
        auto *label = new QLabel(QString::fromUtf16(master_data::priceCaptions[i]) + u"："_s, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        source[i] = new QComboBox(box);
        source[i]->setObjectName(u"ComboBox%1"_s.arg(i + 1));
        source[i]->addItems(master_data::priceSources());
        source[i]->setMinimumWidth(110);
        op[i] = new QComboBox(box);
        op[i]->setObjectName(u"ComboBox%1"_s.arg(i + 10));
        op[i]->addItems({u"*"_s, u"+"_s, u"-"_s});
        value[i] = new QLineEdit(u"100"_s, box);
        value[i]->setObjectName(u"Edit%1"_s.arg(i + 1));
        value[i]->setValidator(new QIntValidator(value[i]));
        value[i]->setAlignment(Qt::AlignRight);
        value[i]->setFixedWidth(80);
        percent[i] = new QLabel(u"%"_s, box);
        // A change of operator replaces the typed value, so a percentage is not taken over as an
        // amount. Connected after addItems, so filling the box does not touch the initial 100.
        connect(op[i], &QComboBox::currentTextChanged, this, [this, i](const QString &text) {
            const QChar chosen = text.isEmpty() ? u'*' : text.at(0);
            value[i]->setText(QString::number(master_data::valueForOperator(chosen)));
            percent[i]->setVisible(chosen == u'*');
        });
        rows->addWidget(label, i, 0);
        rows->addWidget(new QLabel(u"="_s, box), i, 1);
        rows->addWidget(source[i], i, 2);
        rows->addWidget(op[i], i, 3);
        rows->addWidget(value[i], i, 4);
        rows->addWidget(percent[i], i, 5);
    }
    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_SetPrice::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
}

QList<master_data::PriceRule> TF_SetPrice::rules() const
{
    QList<master_data::PriceRule> chosen;
    for (int i = 0; i < master_data::priceCount; ++i) {
        // Index 0 is the blank source and makes no rule. Source index 3 in the second row with "*"
        // and 100 gives {2, 3, '*', 100}.
        if (source[i]->currentIndex() > 0) {
            chosen << master_data::PriceRule{i + 1, source[i]->currentIndex(), op[i]->currentText().at(0),
                                             value[i]->text().toLongLong()};
        }
    }
    return chosen;
}

void TF_SetPrice::Button1Click()
{
    if (!core::dialogs().ask(master_data::batchQuestion(m_parts.RecordCount()), u"系统提示"_s)) {
        return;
    }
    const core::WaitCursor wait;
    QStringList codes;
    const DataPacket &list = m_parts.packet();
    const int column = list.fieldIndex(u"P_ID");
    // visibleRows holds stored row numbers, which is what the packet is indexed by; reading the
    // packet leaves the list's current row where it is.
    for (const int row : m_parts.visibleRows()) {
        codes << list.text(row, column);
    }
    const VariantValue packet = master_data::batchPacket(rules(), codes);
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Update_Pltj(U_Public::Client_Database, U_Public::Result_Str, packet);
    });
    // An empty status means the call gave no answer, while a non-zero one is a refusal whose text
    // is in Result_Str.
    if (!status) {
        return;
    }
    if (*status != 0) {
        core::dialogs().inform(U_Public::Result_Str, u"调价失败"_s);
        return;
    }
    accept();
}
