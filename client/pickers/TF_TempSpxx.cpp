/*
 * Edits one sale line for a part typed in by hand, and in a fold-out panel the list of names
 * offered for it. The constructor builds the widgets, restores the last warehouse from
 * SysSetup.ini and fills the name list from the server; an opener may then call setPart() to load
 * an existing line. Every change of price or quantity recomputes the total through showTotal().
 * Saving collects the fields with part(), lets temporaryPartRefusal() judge them and accepts the
 * dialog only when it has no objection. The name panel saves on its own, whether or not the line
 * is accepted.
 */
#include "pickers/TF_TempSpxx.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section and key under which the chosen warehouse is both read and written; changing either one
// loses the warehouse remembered on existing installations.
constexpr char16_t iniSection[] = u"F_TempSpxx";
constexpr char16_t iniKey[] = u"AdvComboBox_ck";
constexpr int amountDecimals = 2;

// The validator admits an optional minus sign and at most two decimals: "-12.50" passes, "12.505"
// does not. An empty field or a lone "-" passes too, so readers of the text must cope with
// something that is no number.
QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d*\\.?\\d{0,2}"_s), e));
    return e;
}

QComboBox *combo(QWidget *parent, const QString &name, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert); // a typed name stays out of the list
    }
    return c;
}

// Fixed notation keeps exponents out of the fields; 1 becomes "1.00", a form the validator of
// amountEdit() also accepts.
QString amount(double value)
{
    return QString::number(value, 'f', amountDecimals);
}

} // namespace

TF_TempSpxx::TF_TempSpxx(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_TempSpxx"_s);
    setWindowTitle(u"销售临时配件"_s);

    AdvComboBox_Spmc = combo(this, u"AdvComboBox_Spmc"_s, true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"…"_s);
    SpeedButton1->setToolTip(u"编辑单位"_s);
    auto *nameRow = new QWidget(this);
    auto *nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(AdvComboBox_Spmc, 1);
    nameLayout->addWidget(SpeedButton1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(u"Memo1"_s);
    Button1 = new QPushButton(u"保存"_s, Panel1);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"关闭"_s, Panel1);
    Button2->setObjectName(u"Button2"_s);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one of them as well as moving the focus.
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
    }
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(Button1);
    panelButtons->addWidget(Button2);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Memo1);
    panelLayout->addLayout(panelButtons);
    Panel1->hide();
    connect(Button1, &QPushButton::clicked, this, &TF_TempSpxx::Button1Click);
    // Closing only hides the panel. Unsaved edits are dropped, because the next opening fills the
    // memo again from the combo box.
    connect(Button2, &QPushButton::clicked, Panel1, &QWidget::hide);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (Panel1->isVisible()) {
            Panel1->hide();
            return;
        }
        QStringList names;
        // The editor starts from the names now in the combo box, one a line, without asking the
        // server again. A name merely typed into the combo box is not among its items and so does
        // not appear here.
        for (int i = 0; i < AdvComboBox_Spmc->count(); ++i) {
            names << AdvComboBox_Spmc->itemText(i);
        }
        Memo1->setPlainText(names.join(u'\n'));
        Panel1->show();
        Memo1->setFocus();
    });

    AdvEdit_Jj = amountEdit(this, u"AdvEdit_Jj"_s);
    AdvEdit_Dj = amountEdit(this, u"AdvEdit_Dj"_s);
    AdvEdit_Sl = amountEdit(this, u"AdvEdit_Sl"_s);
    AdvEdit_Sl->setText(amount(1));
    AdvEdit_Zje = amountEdit(this, u"AdvEdit_Zje"_s);
    // Disabled because showTotal() owns the value; part() does not read it either.
    AdvEdit_Zje->setEnabled(false);
    AdvComboBox_dw = combo(this, u"AdvComboBox_dw"_s, true);
    AdvComboBox_dw->addItems(U_Public::Unit_List);
    // addItems() on an empty combo box selects the first entry, so the selection is cleared to
    // start without a unit.
    AdvComboBox_dw->setCurrentIndex(-1);
    AdvEdit_Bz = new QLineEdit(this);
    AdvEdit_Bz->setObjectName(u"AdvEdit_Bz"_s);
    AdvComboBox_ck = combo(this, u"AdvComboBox_ck"_s, false);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    // findText() gives -1 for a warehouse that is no longer in the list, which leaves none
    // selected, and Button3Click() then asks for one. The selection is restored before the signal
    // is connected, so opening the dialog does not write the setting back.
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(
        core::IniFile(u"SysSetup.ini"_s).readString(QString::fromUtf16(iniSection), QString::fromUtf16(iniKey))));
    // The warehouse is remembered as soon as it changes, even if the dialog is cancelled later.
    // The selection made by setPart() comes through here as well.
    connect(AdvComboBox_ck, &QComboBox::currentTextChanged, this, [](const QString &warehouse) {
        core::IniFile(u"SysSetup.ini"_s)
            .writeString(QString::fromUtf16(iniSection), QString::fromUtf16(iniKey), warehouse);
    });

    auto *note = new QLabel(u"临时配件是指只销售一次，以后可能不再销售的配件，如从别的公司调的配件。"_s, this);
    note->setWordWrap(true);
    auto *rows = new kit::FormRows;
    rows->add(u"配件名称："_s, nameRow);
    rows->addWidget(Panel1, rows->rowCount(), 1);
    rows->add(u"进货单价："_s, AdvEdit_Jj);
    rows->add(u"销售单价："_s, AdvEdit_Dj);
    rows->add(u"销售数量："_s, AdvEdit_Sl);
    rows->add(u"销售总额："_s, AdvEdit_Zje);
    rows->add(u"单    位："_s, AdvComboBox_dw);
    rows->add(u"备注信息："_s, AdvEdit_Bz);
    rows->add(u"出货仓库："_s, AdvComboBox_ck);
    auto *warehouseNote = new QLabel(u"请选择出货仓库，方便报表查询。"_s, this);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button3", u"保存(F5)", Qt::Key_F5, [this] { Button3Click(); }},
                                    {u"Button4", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    // The buttons come back in the order of the list above, so these indexes must follow any
    // change to it.
    Button3 = tools.buttons[0];
    Button4 = tools.buttons[1];
    Button3->setAutoDefault(false);
    Button4->setAutoDefault(false);

    connect(AdvEdit_Dj, &QLineEdit::textChanged, this, &TF_TempSpxx::showTotal);
    connect(AdvEdit_Sl, &QLineEdit::textChanged, this, &TF_TempSpxx::showTotal);
    // Enter walks from name to cost, price, quantity and remark, and in the remark it saves. Unit
    // and warehouse are not on this path.
    connect(AdvComboBox_Spmc->lineEdit(), &QLineEdit::returnPressed, AdvEdit_Jj, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit_Jj, &QLineEdit::returnPressed, AdvEdit_Dj, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit_Dj, &QLineEdit::returnPressed, AdvEdit_Sl, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit_Sl, &QLineEdit::returnPressed, AdvEdit_Bz, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit_Bz, &QLineEdit::returnPressed, this, &TF_TempSpxx::Button3Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(rows);
    layout->addWidget(warehouseNote);
    layout->addStretch();
    layout->addLayout(tools.layout);
    resize(480, 400);
    // Filling the list selects its first name, so the selection is cleared afterwards; the other
    // way round, a new line would open with a name nobody chose.
    loadNames();
    AdvComboBox_Spmc->setCurrentIndex(-1);
    showTotal();
}

void TF_TempSpxx::loadNames()
{
    ClientDataSet stored;
    // A failed query and an empty result both leave the combo box as it was, and the name can
    // still be typed by hand.
    if (!U_Public::Select_SQL(QString::fromUtf16(pickers::temporaryNamesSql), stored) || stored.IsEmpty()) {
        return;
    }
    AdvComboBox_Spmc->clear();
    AdvComboBox_Spmc->addItems(pickers::temporaryNames(stored.fieldAt(0).asString()));
}

// A field that does not parse counts as 0, so the total stays defined while the operator types. A
// price of 12.50 and a quantity of 3 show "37.50"; clearing the quantity shows "0.00".
void TF_TempSpxx::showTotal()
{
    AdvEdit_Zje->setText(amount(AdvEdit_Dj->text().toDouble() * AdvEdit_Sl->text().toDouble()));
}

void TF_TempSpxx::setPart(const pickers::TemporaryPart &part)
{
    // Name and unit are set as text because they need not be in their lists. The warehouse below
    // has to be found in its list; an unknown one leaves the box empty.
    AdvComboBox_Spmc->setEditText(part.name);
    AdvEdit_Jj->setText(part.cost.toString(amountDecimals));
    AdvEdit_Dj->setText(part.price.toString(amountDecimals));
    AdvEdit_Sl->setText(amount(part.quantity));
    AdvComboBox_dw->setEditText(part.unit);
    AdvEdit_Bz->setText(part.remark);
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(part.warehouse));
}

pickers::TemporaryPart TF_TempSpxx::part() const
{
    pickers::TemporaryPart p;
    p.name = AdvComboBox_Spmc->currentText();
    // Text that does not parse as an amount yields a default Currency rather than an error, and
    // temporaryPartRefusal() looks at neither cost nor price.
    p.cost = Currency::parse(AdvEdit_Jj->text()).value_or(Currency());
    p.price = Currency::parse(AdvEdit_Dj->text()).value_or(Currency());
    p.quantity = AdvEdit_Sl->text().toDouble();
    p.unit = AdvComboBox_dw->currentText();
    p.remark = AdvEdit_Bz->text();
    p.warehouse = AdvComboBox_ck->currentText();
    return p;
}

void TF_TempSpxx::Button1Click()
{
    const QString text = Memo1->toPlainText();
    if (!U_Public::Exec_SQL(pickers::saveTemporaryNamesSql(text))) {
        return; // the list stays as the server has it
    }
    // clear() and addItems() both change the edit text, so the name typed for the current line is
    // put aside first and restored after the refill.
    const QString typed = AdvComboBox_Spmc->currentText();
    AdvComboBox_Spmc->clear();
    AdvComboBox_Spmc->addItems(pickers::temporaryNames(text));
    AdvComboBox_Spmc->setEditText(typed);
    Panel1->hide();
}

void TF_TempSpxx::Button3Click()
{
    const pickers::TemporaryPart p = part();
    if (const QString why = pickers::temporaryPartRefusal(p); !why.isEmpty()) {
        // Focus goes to the field the message is about. The name is tested first here, as in
        // temporaryPartRefusal(), so the two orders must stay alike.
        core::dialogs().inform(why);
        (p.name.trimmed().isEmpty() ? static_cast<QWidget *>(AdvComboBox_Spmc) : AdvComboBox_ck)->setFocus();
        return;
    }
    accept();
}
