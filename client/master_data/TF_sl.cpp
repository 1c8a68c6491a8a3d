/*
 * Turns price, discount rate and quantity of one part line into a total, and a typed total back
 * into a price. setRequest() fills the fields, the menu of other prices and the unit list, then
 * has showHistory() query earlier lines. Typing reaches totalFromLine() or priceFromTotal()
 * through textEdited, which setText() does not emit, so code that sets a field has to ask for the
 * new total itself. Button1Click() checks the rate before accepting, and entry() reads the result
 * back from the fields.
 */
#include "master_data/TF_sl.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_image.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LineHistory;

namespace {

constexpr int quantityDecimals = 3;
constexpr int rateDecimals = 3;
constexpr int totalDecimals = 2;
// showHistory() switches the dialog between these two heights; the width stays as it is.
constexpr int heightWithHistory = 505;
constexpr int heightWithoutHistory = 282;

// Text that is no number, an empty field included, counts as 0.
double valueOf(const QLineEdit *e)
{
    return e->text().trimmed().toDouble();
}

} // namespace

TF_sl::TF_sl(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_sl"_s);
    setWindowTitle(u"输入配件数量"_s);

    const kit::PartInfoBox part = kit::partInfoBox(*this, {u"Label5"_s, u"Label6"_s, u"Label7"_s, u"Label8"_s});
    Label5 = part.code;
    Label6 = part.name;
    Label7 = part.size;
    Label8 = part.brand;

    const kit::PriceField price = kit::priceField(*this, u"Edit1"_s, u"SpeedButton1"_s);
    Edit1 = price.price;
    SpeedButton1 = price.others;
    PopupMenu1 = price.menu;
    Edit2 = kit::numberEdit(this, u"Edit2"_s);
    Edit2->setText(u"1.000"_s);
    Edit3 = kit::numberEdit(this, u"Edit3"_s);
    Edit4 = kit::numberEdit(this, u"Edit4"_s);
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName(u"Edit5"_s);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    // The columns hold the kind of unit, its name and the conversion note. The popup shows all
    // three, while model column 1 makes the closed box and currentText() give the unit's name.
    auto *unitRows = new QStandardItemModel(0, 3, AdvComboBox1);
    AdvComboBox1->setModel(unitRows);
    auto *unitView = new QTreeView(AdvComboBox1);
    unitView->setRootIsDecorated(false);
    unitView->header()->hide();
    AdvComboBox1->setView(unitView);
    AdvComboBox1->setModelColumn(1);

    auto *line = new QGridLayout;
    Label9 = new QLabel(u"单价："_s, this);
    Label9->setObjectName(u"Label9"_s);
    line->addWidget(Label9, 0, 0, Qt::AlignRight);
    line->addLayout(price.row, 0, 1);
    line->addWidget(new QLabel(u"折扣率："_s, this), 0, 2, Qt::AlignRight);
    line->addWidget(Edit2, 0, 3);
    line->addWidget(new QLabel(u"数量："_s, this), 1, 0, Qt::AlignRight);
    line->addWidget(Edit3, 1, 1);
    line->addWidget(new QLabel(u"总金额："_s, this), 1, 2, Qt::AlignRight);
    line->addWidget(Edit4, 1, 3);
    Label11 = new QLabel(u"单位："_s, this);
    Label11->setObjectName(u"Label11"_s);
    line->addWidget(Label11, 2, 0, Qt::AlignRight);
    line->addWidget(AdvComboBox1, 2, 1);
    line->addWidget(new QLabel(u"备注："_s, this), 3, 0, Qt::AlignRight);
    line->addWidget(Edit5, 3, 1, 1, 3);
    Label11->hide();
    AdvComboBox1->hide();

    const kit::PartRecords records = kit::partRecords(*this, u"Label10"_s, u"DBGridEh1"_s);
    Label10 = records.title;
    CDS_LS = records.rows;
    DBGridEh1 = records.list;

    // The part code is passed as a function because Label5 is still empty here; setRequest() fills
    // it later.
    const kit::LineTools lineTools = kit::lineTools(
        *this, [this] { Button1Click(); }, [this] { return Label5->text(); });
    const kit::ToolRow &tools = lineTools.tools;
    Label12 = lineTools.pictureLink;
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];

    for (QLineEdit *e : {Edit1, Edit3}) {
        e->installEventFilter(this);
    }
    connect(Edit1, &QLineEdit::textEdited, this, &TF_sl::totalFromLine);
    connect(Edit2, &QLineEdit::textEdited, this, &TF_sl::totalFromLine);
    connect(Edit3, &QLineEdit::textEdited, this, &TF_sl::totalFromLine);
    connect(Edit4, &QLineEdit::textEdited, this, &TF_sl::priceFromTotal);
    // Enter walks from price to rate, quantity and remark and then confirms. The total is left out
    // of this walk.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    connect(Edit3, &QLineEdit::returnPressed, Edit5, qOverload<>(&QWidget::setFocus));
    connect(Edit5, &QLineEdit::returnPressed, this, &TF_sl::Button1Click);
    // activated comes only from a choice by the user, so the row selected in setUnits() or
    // setRequest() does not replace the price of the request. With the price locked, the focus
    // goes on to the quantity.
    connect(AdvComboBox1, &QComboBox::activated, this, [this](int row) {
        showAmount(Edit1, (row == 1 ? A_PurchasePrice : PurchasePrice).toDouble(), U_Public::htxsw);
        totalFromLine();
        (Edit1->isEnabled() ? Edit1 : Edit3)->setFocus();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(part.box);
    layout->addLayout(line);
    layout->addLayout(tools.layout);
    layout->addWidget(Label10);
    layout->addWidget(DBGridEh1, 1);
    resize(620, heightWithoutHistory);
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);
}

void TF_sl::showAmount(QLineEdit *field, double value, int decimals)
{
    // The decimals are fixed, so a rate of 1 shown with rateDecimals reads "1.000", like the text
    // set in the constructor.
    field->setText(QString::number(value, 'f', decimals));
}

void TF_sl::setRequest(const master_data::LineRequest &request)
{
    Label5->setText(request.partId);
    Label6->setText(request.partName);
    Label7->setText(request.partSize);
    Label8->setText(request.brand);
    Label9->setText(request.priceCaption);
    m_chaining = true;
    showAmount(Edit1, request.price.toDouble(), U_Public::htxsw);
    showAmount(Edit2, request.discountRate, rateDecimals);
    showAmount(Edit3, request.quantity, quantityDecimals);
    m_chaining = false;
    Edit5->setText(request.remark);
    // Has to come after m_chaining is cleared, since totalFromLine() returns at once while it is
    // set.
    totalFromLine();
    // Clearing first keeps a second request from adding its prices to those of the one before.
    PopupMenu1->clear();
    for (const master_data::PriceOption &option : request.otherPrices) {
        // The action keeps its own copy of this text, so it stays valid after the request is gone.
        const QString price = option.price.toString(2);
        QAction *item = PopupMenu1->addAction(option.kind + price);
        item->setToolTip(price);
        connect(item, &QAction::triggered, this, [this, price] {
            Edit1->setText(price);
            totalFromLine();
        });
    }
    SpeedButton1->setVisible(!request.otherPrices.isEmpty());
    Edit1->setEnabled(request.priceEditable);
    // showHistory() reads Tag, Dw_id and Dw_Name, and also the part code in Label5, so all of them
    // are set before it is called at the end.
    Tag = request.history;
    Dw_id = request.counterpartyId;
    Dw_Name = request.counterpartyName;
    PurchasePrice = request.mainUnitPrice;
    A_PurchasePrice = request.auxiliaryUnitPrice;
    if (request.units) {
        setUnits(*request.units);
        // findText() searches the model column, that is the unit names. A unit the part does not
        // have gives -1 and falls back to row 0, the main unit.
        const int row = AdvComboBox1->findText(request.lineUnit);
        AdvComboBox1->setCurrentIndex(row < 0 ? 0 : row);
    }
    showHistory();
}

void TF_sl::setUnits(const master_data::PartUnits &units)
{
    auto *rows = static_cast<QStandardItemModel *>(AdvComboBox1->model());
    // Removing the rows leaves the three columns in place, which model column 1 depends on.
    rows->removeRows(0, rows->rowCount());
    rows->appendRow({new QStandardItem(u"主单位"_s), new QStandardItem(units.mainUnit), new QStandardItem()});
    if (!units.auxiliaryUnit.isEmpty()) {
        rows->appendRow({new QStandardItem(u"辅助单位"_s), new QStandardItem(units.auxiliaryUnit),
                         new QStandardItem(units.conversionNote)});
    }
    AdvComboBox1->setCurrentIndex(0);
    Label11->show();
    AdvComboBox1->show();
}

master_data::LineEntry TF_sl::entry() const
{
    master_data::LineEntry e;
    // A price that cannot be parsed is returned as a zero amount.
    e.price = Currency::parse(Edit1->text().trimmed()).value_or(Currency());
    e.quantity = valueOf(Edit3);
    e.discountRate = valueOf(Edit2);
    e.remark = Edit5->text();
    // isHidden() is true only while the list itself was hidden, as in the constructor. isVisible()
    // would also be false once the dialog has closed, which is when the opener calls this, and the
    // unit would be lost.
    if (!AdvComboBox1->isHidden()) {
        e.unit = AdvComboBox1->currentText();
        e.auxiliaryUnit = AdvComboBox1->currentIndex() == 1;
    }
    return e;
}

void TF_sl::totalFromLine()
{
    if (m_chaining) {
        return;
    }
    m_chaining = true;
    showAmount(Edit4, master_data::lineTotal(valueOf(Edit1), valueOf(Edit3), valueOf(Edit2)), totalDecimals);
    m_chaining = false;
}

// Solves for the price with quantity and rate unchanged. The typed total stays as it is, while the
// price is rounded to U_Public::htxsw decimals.
void TF_sl::priceFromTotal()
{
    if (m_chaining) {
        return;
    }
    m_chaining = true;
    showAmount(Edit1, master_data::priceFromTotal(valueOf(Edit4), valueOf(Edit3), valueOf(Edit2)), U_Public::htxsw);
    m_chaining = false;
}

// Checks each key typed into price or quantity before the field gets it. The cast to QLineEdit
// holds because the constructor installs this filter on Edit1 and Edit3 only.
bool TF_sl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *field = static_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Backspace, Enter and the like carry no printable character and pass unchecked.
        if (text.size() == 1 && text[0].isPrint()) {
            const int decimals = field == Edit1 ? U_Public::htxsw : quantityDecimals;
            QString kept = field->text();
            int cursor = field->cursorPosition();
            // A key replaces the selection, so the check needs the text without it. With "2.5"
            // selected in "12.50", kept becomes "10" and cursor 1.
            if (field->hasSelectedText()) {
                cursor = field->selectionStart();
                kept.remove(cursor, field->selectedText().size());
            }
            if (!master_data::acceptsKey(kept, cursor, text[0], decimals)) {
                // Returning true swallows the key, so the field never sees it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_sl::showHistory()
{
    // Without a counterparty there is nothing to look up, so the area is hidden whatever the Tag.
    const bool shown = Tag != LineHistory::None && !Dw_id.isEmpty();
    Label10->setVisible(shown);
    DBGridEh1->setVisible(shown);
    resize(width(), shown ? heightWithHistory : heightWithoutHistory);
    if (!shown) {
        return;
    }
    if (Tag != LineHistory::Purchases && Tag != LineHistory::Sales) {
        return; // another kind shows the area empty
    }
    // The caption needs the record count, so it is set after the query, and only if that
    // succeeded.
    if (U_Public::Select_SQL(master_data::historySql(Tag, Dw_id, Label5->text()), *CDS_LS)) {
        Label10->setText(master_data::historyCaption(Tag, Dw_Name, CDS_LS->RecordCount()));
    }
}

void TF_sl::showEvent(QShowEvent *event)
{
    // With no other prices to offer, the price field is widened to match the total field.
    if (SpeedButton1->isHidden()) {
        Edit1->setMinimumWidth(Edit4->width());
    }
    QDialog::showEvent(event);
}

void TF_sl::Button1Click()
{
    // An empty answer means the rate is accepted; otherwise the dialog stays open with the focus
    // on the rate.
    if (const QString why = master_data::rateRefusal(valueOf(Edit2)); !why.isEmpty()) {
        core::dialogs().inform(why);
        Edit2->setFocus();
        return;
    }
    accept();
}

// accept() and reject() both end here, so the grid layout is saved however the dialog is left.
void TF_sl::done(int result)
{
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}

namespace U_Public {

void Set_P_A_Unit(ClientDataSet &cds, TF_sl &F_sl)
{
    // The values are positional: main unit, auxiliary unit, conversion note. An empty P_A_Unit
    // leaves the list with the main unit alone.
    F_sl.setUnits({cds.FieldByName(u"P_Unit").asString(), cds.FieldByName(u"P_A_Unit").asString(),
                   cds.FieldByName(u"Unit_Connec_BZ").asString()});
}

} // namespace U_Public
