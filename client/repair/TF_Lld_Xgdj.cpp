/*
 * Shows one requisition line with its quantity fixed and lets the price and discount rate be
 * edited while the total follows. The opener calls showLine before running the dialog and reads
 * price() and rate() once it was accepted. The edit fields themselves are the only store for the
 * numbers: the total, the check on saving and the two getters all parse their text.
 */
#include "repair/TF_Lld_Xgdj.h"

#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/line_dialog_parts.h"
#include "repair/requisition_queries.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int quantityDecimals = 3;
constexpr int moneyDecimals = 2;
constexpr int rateDecimals = 3;

double numberIn(const QLineEdit *edit)
{
    return edit->text().trimmed().toDouble();
}

} // namespace

TF_Lld_Xgdj::TF_Lld_Xgdj(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Lld_Xgdj"_s);
    setWindowTitle(u"修改配件价格"_s);
    const kit::PartInfoBox part = kit::partInfoBox(*this, {u"Label_id"_s, u"Label_mc"_s, u"Label_gg"_s, u"Label_pp"_s});
    Label_id = part.code;
    Label_mc = part.name;
    Label_gg = part.size;
    Label_pp = part.brand;

    auto *prices = new QGroupBox(u"价格信息"_s, this);
    auto *rows = new kit::FormRows;
    prices->setLayout(rows);
    AdvEdit_sl = kit::numberEdit(prices, u"AdvEdit_sl"_s);
    AdvEdit_sl->setEnabled(false);
    AdvEdit_dj = kit::numberEdit(prices, u"AdvEdit_dj"_s);
    AdvEdit_dzl = kit::numberEdit(prices, u"AdvEdit_dzl"_s);
    // A rate of 1 means no discount, which keeps the total sensible until showLine supplies the
    // real rate.
    AdvEdit_dzl->setText(QString::number(1.0, 'f', rateDecimals));
    AdvEdit_zje = kit::numberEdit(prices, u"AdvEdit_zje"_s);
    AdvEdit_zje->setEnabled(false);
    rows->add(u"数量："_s, AdvEdit_sl);
    rows->add(u"单价："_s, AdvEdit_dj);
    rows->add(u"折扣率："_s, AdvEdit_dzl);
    rows->add(u"总金额："_s, AdvEdit_zje);
    // textEdited fires for typing but not for setText, so showLine has to call showTotal itself.
    connect(AdvEdit_dj, &QLineEdit::textEdited, this, &TF_Lld_Xgdj::showTotal);
    connect(AdvEdit_dzl, &QLineEdit::textEdited, this, &TF_Lld_Xgdj::showTotal);
    connect(AdvEdit_dj, &QLineEdit::returnPressed, AdvEdit_dzl, [this] { AdvEdit_dzl->setFocus(); });

    Button_Save = new QPushButton(u"保存"_s, this);
    Button_Save->setObjectName(u"Button_Save"_s);
    // Otherwise Enter in an edit field could press this button, while in the price field it is
    // meant to move on to the rate.
    Button_Save->setAutoDefault(false);
    Button_Close = new QPushButton(u"退出(Esc)"_s, this);
    Button_Close->setObjectName(u"Button_Close"_s);
    Button_Close->setAutoDefault(false);
    connect(Button_Save, &QPushButton::clicked, this, &TF_Lld_Xgdj::SaveClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Save);
    buttons->addWidget(Button_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(part.box);
    layout->addWidget(prices);
    layout->addLayout(buttons);
    resize(420, 300);
}

void TF_Lld_Xgdj::showLine(const Line &line)
{
    Label_id->setText(line.code);
    Label_mc->setText(line.name);
    Label_gg->setText(line.size);
    Label_pp->setText(line.brand);
    AdvEdit_sl->setText(QString::number(line.quantity, 'f', quantityDecimals));
    AdvEdit_dj->setText(QString::number(line.price, 'f', moneyDecimals));
    AdvEdit_dzl->setText(QString::number(line.rate, 'f', rateDecimals));
    showTotal();
}

double TF_Lld_Xgdj::price() const
{
    return numberIn(AdvEdit_dj);
}

double TF_Lld_Xgdj::rate() const
{
    return numberIn(AdvEdit_dzl);
}

void TF_Lld_Xgdj::showTotal()
{
    // For example, price 50.00, quantity 2.000 and rate 0.900 give 90.00. The result is for
    // display; no getter hands it to the opener.
    AdvEdit_zje->setText(QString::number(price() * numberIn(AdvEdit_sl) * rate(), 'f', moneyDecimals));
}

// An empty refusal text means the values are acceptable. Otherwise the message is shown and the
// dialog stays open with the input kept for correction.
void TF_Lld_Xgdj::SaveClick()
{
    const QString refusal = repair::linePriceRefusal(price(), rate());
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal, u"系统信息"_s);
        return;
    }
    accept();
}
