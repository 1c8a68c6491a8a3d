/*
 * Edits the quantity, unit cost and total of one opening entry and sends it to the server. The
 * caller first hands over the entry through setEntry, which keeps a copy for the part and
 * warehouse and fills the three fields. Editing the quantity or the cost recalculates the total,
 * while finishing the total recalculates the cost and then the total again. Only quantity and cost
 * are saved; the total is a way of entering the cost. The dialog is accepted only after the server
 * call succeeds.
 */
#include "master_data/TF_PartBeginAdd.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "transport/TServerMethods1Client.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used both for the validator and for formatting, so a text written by the code fits the limit set
// for typing. A quantity of 2.5 appears as 2.500.
constexpr int quantityDecimals = 3;
constexpr int totalDecimals = 2;

// Builds a right-aligned field that takes signed numbers with at most the given decimals. Standard
// notation keeps exponents such as 1e5 from being typed. The validator belongs to the field and is
// deleted with it.
QLineEdit *numberEdit(QWidget *parent, const QString &name, int decimals)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    auto *v = new QDoubleValidator(-1e12, 1e12, decimals, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Text that does not parse counts as 0, which covers an emptied field or a lone minus sign while
// the user is still typing.
double valueOf(const QLineEdit *e)
{
    return e->text().trimmed().toDouble();
}

} // namespace

TF_PartBeginAdd::TF_PartBeginAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_PartBeginAdd"_s);
    setWindowTitle(u"期初库存录入"_s);
    Edit1 = numberEdit(this, u"Edit1"_s, quantityDecimals);
    // The cost has no fixed number of decimals here; it follows U_Public::htxsw, and each place
    // that writes Edit2 formats with the same setting.
    Edit2 = numberEdit(this, u"Edit2"_s, U_Public::htxsw);
    Edit3 = numberEdit(this, u"Edit3"_s, totalDecimals);
    auto *rows = new kit::FormRows;
    rows->add(u"期初数量："_s, Edit1);
    rows->add(u"成本价格："_s, Edit2);
    rows->add(u"库存总值："_s, Edit3);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // A QDialog otherwise lets Enter press an auto-default button. Turning this off for both
    // buttons leaves Enter free to move through the fields as connected below.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    // textEdited reports typing only, not setText, so the total follows each keystroke without the
    // fields answering each other. The total uses editingFinished instead, because recalculating
    // the cost from a half-typed total would also rewrite the total under the cursor.
    connect(Edit1, &QLineEdit::textEdited, this, &TF_PartBeginAdd::totalFromCost);
    connect(Edit2, &QLineEdit::textEdited, this, &TF_PartBeginAdd::totalFromCost);
    connect(Edit3, &QLineEdit::editingFinished, this, &TF_PartBeginAdd::costFromTotal);
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    connect(Edit3, &QLineEdit::returnPressed, Button1, qOverload<>(&QWidget::setFocus));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
    resize(320, 170);
}

// Has to run before the dialog is used, since Button1Click takes the part, unit, barcode and
// warehouse from m_entry. m_chaining is held while the three fields are filled so that neither
// calculation runs on a mix of old and new values.
void TF_PartBeginAdd::setEntry(const master_data::OpeningEntry &entry)
{
    m_entry = entry;
    m_chaining = true;
    Edit1->setText(QString::number(entry.quantity, 'f', quantityDecimals));
    Edit2->setText(QString::number(entry.unitCost, 'f', U_Public::htxsw));
    Edit3->setText(QString::number(master_data::openingTotal(entry.quantity, entry.unitCost), 'f', totalDecimals));
    m_chaining = false;
}

double TF_PartBeginAdd::quantity() const
{
    return valueOf(Edit1);
}

double TF_PartBeginAdd::unitCost() const
{
    return valueOf(Edit2);
}

void TF_PartBeginAdd::totalFromCost()
{
    if (m_chaining) {
        return;
    }
    m_chaining = true;
    Edit3->setText(QString::number(master_data::openingTotal(quantity(), unitCost()), 'f', totalDecimals));
    m_chaining = false;
}

// Derives the cost from the typed total and the quantity, and rounds it to the decimals of the
// cost field.
void TF_PartBeginAdd::costFromTotal()
{
    if (m_chaining) {
        return;
    }
    m_chaining = true;
    Edit2->setText(QString::number(master_data::openingCost(valueOf(Edit3), quantity()), 'f', U_Public::htxsw));
    m_chaining = false;
    // The flag must be cleared first, or this call would return at once. It rewrites the total
    // from the rounded cost, so the total on screen matches the quantity and cost that will be
    // saved and may differ slightly from what was typed.
    totalFromCost();
}

// Works on a copy of m_entry, so a refused save leaves the original entry and the typed values in
// place and the user can correct them and try again.
void TF_PartBeginAdd::Button1Click()
{
    master_data::OpeningEntry entry = m_entry;
    entry.quantity = quantity();
    entry.unitCost = unitCost();
    entry.operatorName = U_Public::U_Name;
    entry.branchId = U_Public::Chain_ID;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Spxx_Qcjz(U_Public::Client_Database, U_Public::Result_Str, master_data::openingPacket(entry));
        })) {
        accept();
    }
}
