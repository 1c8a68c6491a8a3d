/*
 * Edits one sales line of a part: price, rate, quantity, total, warehouse and remark. The opener
 * calls setRequest first, which fills the fields, applies the locks and loads stock, cost and the
 * counterparty's earlier sales; after acceptance it reads entry(). Price, rate and quantity drive
 * the total, while a typed total drives the price, and the shared flag m_chaining stops the two
 * directions from setting each other off. Button1Click closes the dialog only when the entry
 * passes the check.
 */
#include "pickers/TF_Sl_Ck.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_image.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using pickers::SalesCounterparty;

namespace {

constexpr char16_t iniSection[] = u"F_Sl_Ck";
constexpr char16_t iniKey[] = u"AdvComboBox_ck";
constexpr int rateDecimals = 3;
constexpr int quantityDecimals = 3;
// A point typed into the quantity may leave at most two digits after it; typing may then reach three.
constexpr int quantityPointDecimals = 2;
constexpr int heightWithRecords = 560;
constexpr int heightWithoutRecords = 326;
// Group and number of the right that decides whether the cost labels are visible.
constexpr int costRightGroup = 3;
constexpr int costRight = 35; // 添加配件时显示成本价

double valueOf(const QLineEdit *e)
{
    return e->text().trimmed().toDouble();
}

// Keeps trailing zeros: fixed(1, 3) gives "1.000".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

TF_Sl_Ck::TF_Sl_Ck(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Sl_Ck"_s);
    setWindowTitle(u"输入金额或配件数量"_s);

    const kit::PartInfoBox part = kit::partInfoBox(*this, {u"Label2"_s, u"Label4"_s, u"Label6"_s, u"Label8"_s});
    Label2 = part.code;
    Label4 = part.name;
    Label6 = part.size;
    Label8 = part.brand;

    const kit::PriceField price = kit::priceField(*this, u"AdvEdit2"_s, u"SpeedButton10"_s);
    AdvEdit2 = price.price;
    SpeedButton10 = price.others;
    PopupMenu1 = price.menu;
    AdvEdit1 = kit::numberEdit(this, u"AdvEdit1"_s);
    AdvEdit1->setText(fixed(1, rateDecimals));
    AdvEdit3 = kit::numberEdit(this, u"AdvEdit3"_s);
    AdvEdit4 = kit::numberEdit(this, u"AdvEdit4"_s);
    AdvEdit5 = new QLineEdit(this);
    AdvEdit5->setObjectName(u"AdvEdit5"_s);
    AdvComboBox_ck = new QComboBox(this);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    // A saved name that is no longer in Ware_Name gives -1, which leaves no warehouse chosen. This
    // choice holds only until setRequest selects the warehouse of the request.
    AdvComboBox_ck->setCurrentIndex(AdvComboBox_ck->findText(
        core::IniFile(u"SysSetup.ini"_s).readString(QString::fromUtf16(iniSection), QString::fromUtf16(iniKey))));

    Label1 = new QLabel(u"单价："_s, this);
    Label1->setObjectName(u"Label1"_s);
    auto *line = new QGridLayout;
    line->addWidget(Label1, 0, 0, Qt::AlignRight);
    line->addLayout(price.row, 0, 1);
    line->addWidget(new QLabel(u"折扣率："_s, this), 0, 2, Qt::AlignRight);
    line->addWidget(AdvEdit1, 0, 3);
    line->addWidget(new QLabel(u"数量："_s, this), 1, 0, Qt::AlignRight);
    line->addWidget(AdvEdit3, 1, 1);
    line->addWidget(new QLabel(u"总金额："_s, this), 1, 2, Qt::AlignRight);
    line->addWidget(AdvEdit4, 1, 3);
    line->addWidget(new QLabel(u"仓库："_s, this), 2, 0, Qt::AlignRight);
    line->addWidget(AdvComboBox_ck, 2, 1);
    auto *stockRow = new QHBoxLayout;
    Label10 = new QLabel(u"库存数量："_s, this);
    Label10->setObjectName(u"Label10"_s);
    Label11 = kit::valueLabel(this, u"Label11"_s);
    Label14 = new QLabel(u"成本单价："_s, this);
    Label14->setObjectName(u"Label14"_s);
    Label_Cbj = kit::valueLabel(this, u"Label_Cbj"_s);
    stockRow->addWidget(Label10);
    stockRow->addWidget(Label11);
    stockRow->addSpacing(16);
    stockRow->addWidget(Label14);
    stockRow->addWidget(Label_Cbj);
    stockRow->addStretch();
    line->addLayout(stockRow, 2, 2, 1, 2);
    line->addWidget(new QLabel(u"备注："_s, this), 3, 0, Qt::AlignRight);
    line->addWidget(AdvEdit5, 3, 1, 1, 3);
    line->setColumnStretch(1, 1);
    line->setColumnStretch(3, 1);
    // Only the display depends on the right; AdvComboBox_ckChange fills the cost label either way.
    const bool showCost = core::hasRight(costRightGroup, costRight);
    Label14->setVisible(showCost);
    Label_Cbj->setVisible(showCost);

    const kit::PartRecords records = kit::partRecords(*this, u"Label13"_s, u"DBGridEh3"_s);
    Label13 = records.title;
    CDS_LS = records.rows;
    DBGridEh3 = records.list;

    // The part code is handed over as a function, so it is read from Label2 when needed; at this
    // point no request has filled the label yet.
    const kit::LineTools lineTools = kit::lineTools(
        *this, [this] { Button1Click(); }, [this] { return Label2->text(); });
    const kit::ToolRow &tools = lineTools.tools;
    Label12 = lineTools.pictureLink;
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];

    // eventFilter casts whatever it watches to QLineEdit, so only line edits may be added here.
    for (QLineEdit *e : {AdvEdit2, AdvEdit3}) {
        e->installEventFilter(this);
    }
    connect(AdvEdit2, &QLineEdit::textChanged, this, &TF_Sl_Ck::totalFromLine);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_Sl_Ck::totalFromLine);
    connect(AdvEdit3, &QLineEdit::textChanged, this, &TF_Sl_Ck::totalFromLine);
    // textEdited fires for typing only, unlike textChanged above, so the setText in totalFromLine
    // does not lead back into priceFromTotal.
    connect(AdvEdit4, &QLineEdit::textEdited, this, &TF_Sl_Ck::priceFromTotal);
    // Enter walks from price to rate, quantity and remark, and in the remark it confirms the line.
    connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit1, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvEdit3, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit3, &QLineEdit::returnPressed, AdvEdit5, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit5, &QLineEdit::returnPressed, this, &TF_Sl_Ck::Button1Click);
    // activated reports only a choice made by the user, which is why setRequest calls the handler
    // itself after setCurrentIndex.
    connect(AdvComboBox_ck, &QComboBox::activated, this, &TF_Sl_Ck::AdvComboBox_ckChange);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(part.box);
    layout->addLayout(line);
    layout->addLayout(tools.layout);
    layout->addWidget(Label13);
    layout->addWidget(DBGridEh3, 1);
    resize(620, heightWithoutRecords);
    U_Public::SetDBGrid(this);
    // Comes after SetDBGrid so that the layout saved by done() is applied on top of the general
    // grid setup.
    grids::restoreGridLayouts(*this);
    ShowRecord(false);
}

// The order matters: the part code must be in Label2 before the stock and history queries read it
// from there, and Tag, Dw_id and Dw_Name must be set before loadRecords uses them.
void TF_Sl_Ck::setRequest(const pickers::SalesLineRequest &request)
{
    Label2->setText(request.partId);
    Label4->setText(request.partName);
    Label6->setText(request.partSize);
    Label8->setText(request.brand);
    Label1->setText(request.priceCaption);
    // Each setText below would otherwise compute a total from a half-filled line, such as the new
    // price with the previous quantity. The total is computed once, after the flag is cleared.
    m_chaining = true;
    AdvEdit2->setText(request.price.toString(U_Public::htxsw));
    AdvEdit1->setText(fixed(request.rate, rateDecimals));
    AdvEdit3->setText(fixed(request.quantity, quantityDecimals));
    m_chaining = false;
    AdvEdit5->setText(request.remark);
    totalFromLine();
    // Without this, a second request would add its prices below those of the first.
    PopupMenu1->clear();
    for (const master_data::PriceOption &option : request.otherPrices) {
        const QString price = option.price.toString(2);
        QAction *item = PopupMenu1->addAction(option.kind + price);
        // The caption joins kind and price, so the bare number is kept in the tooltip for the
        // click to read. Setting it in AdvEdit2 fires textChanged, and the total follows.
        item->setToolTip(price);
        connect(item, &QAction::triggered, this, [this, item] { AdvEdit2->setText(item->toolTip()); });
    }
    SpeedButton10->setVisible(request.showPriceMenu);
    // The price menu would set a locked price as well.
    AdvEdit2->setEnabled(request.priceEditable);
    SpeedButton10->setEnabled(request.priceEditable);
    AdvEdit1->setEnabled(request.rateEditable);
    AdvEdit4->setEnabled(request.totalEditable);
    Tag = request.counterparty;
    Dw_id = request.counterpartyId;
    Dw_Name = request.counterpartyName;

    const int warehouse = AdvComboBox_ck->findText(request.warehouse);
    AdvComboBox_ck->setCurrentIndex(warehouse);
    // AdvComboBox_ckChange returns at once when nothing is selected, so the figures of an earlier
    // request have to be reset here.
    if (warehouse < 0) {
        Label11->setText(u"0"_s);
        Label_Cbj->clear();
    } else {
        AdvComboBox_ckChange();
    }
    loadRecords();
}

// Reads the fields as they stand, without checking them. An unreadable price becomes a default
// Currency, an unreadable quantity or rate becomes 0, and a missing warehouse an empty string;
// Button1Click is where the result is judged.
pickers::SalesLineEntry TF_Sl_Ck::entry() const
{
    pickers::SalesLineEntry e;
    e.price = Currency::parse(AdvEdit2->text().trimmed()).value_or(Currency());
    e.quantity = valueOf(AdvEdit3);
    e.rate = valueOf(AdvEdit1);
    e.remark = AdvEdit5->text();
    e.warehouse = AdvComboBox_ck->currentIndex() < 0 ? QString() : AdvComboBox_ck->currentText();
    return e;
}

// Title and list appear together, and the dialog's height switches between 560 and 326 while its
// width stays as it is.
void TF_Sl_Ck::ShowRecord(bool Zt)
{
    Label13->setVisible(Zt);
    DBGridEh3->setVisible(Zt);
    resize(width(), Zt ? heightWithRecords : heightWithoutRecords);
}

void TF_Sl_Ck::AdvComboBox_ckChange()
{
    const QString warehouse = AdvComboBox_ck->currentText();
    if (AdvComboBox_ck->currentIndex() < 0) {
        return;
    }
    Currency cost;
    // Returns the stock and hands back the cost price through the last argument.
    const Currency stock = U_Public::Get_Kcsl(warehouse, Label2->text(), cost);
    Label11->setText(QString::number(stock.toDouble()));
    Label_Cbj->setText(cost.toString(2));
    // Runs for the warehouse preset by setRequest too, so that one is remembered as well, not just
    // a choice made by hand.
    core::IniFile(u"SysSetup.ini"_s).writeString(QString::fromUtf16(iniSection), QString::fromUtf16(iniKey), warehouse);
}

void TF_Sl_Ck::loadRecords()
{
    // A history needs both a kind of counterparty and an id; otherwise the dialog stays in its low
    // form and nothing is queried.
    const bool shown = Tag != SalesCounterparty::None && !Dw_id.isEmpty();
    ShowRecord(shown);
    if (!shown) {
        return;
    }
    // The caption carries the row count, so it is set only after the query has succeeded.
    if (U_Public::Select_SQL(pickers::salesHistorySql(Tag, Dw_id, Label2->text()), *CDS_LS)) {
        Label13->setText(master_data::historyCaption(master_data::LineHistory::Sales, Dw_Name, CDS_LS->RecordCount()));
    }
}

// Runs on each change of price, rate or quantity, but does nothing while setRequest or
// priceFromTotal is writing those fields.
void TF_Sl_Ck::totalFromLine()
{
    if (m_chaining) {
        return;
    }
    m_chaining = true;
    AdvEdit4->setText(
        fixed(master_data::lineTotal(valueOf(AdvEdit2), valueOf(AdvEdit3), valueOf(AdvEdit1)), U_Public::htxsw));
    m_chaining = false;
}

void TF_Sl_Ck::priceFromTotal()
{
    if (m_chaining) {
        return;
    }
    // Setting the price fires textChanged and so totalFromLine. Without the flag, the total would
    // be rewritten under the user's cursor: with htxsw at 2, a typed "5" would at once turn into a
    // number with two decimals.
    m_chaining = true;
    AdvEdit2->setText(
        fixed(master_data::priceFromTotal(valueOf(AdvEdit4), valueOf(AdvEdit3), valueOf(AdvEdit1)), U_Public::htxsw));
    m_chaining = false;
}

// Checks each typed character in price and quantity before the field sees it; returning true drops
// the character.
bool TF_Sl_Ck::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *field = static_cast<QLineEdit *>(watched);
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Backspace, Enter and other control keys carry no printable text and pass through
        // untouched.
        if (text.size() == 1 && text[0].isPrint()) {
            int decimals = U_Public::htxsw;
            if (field == AdvEdit3) {
                decimals = text[0] == u'.' ? quantityPointDecimals : quantityDecimals;
            }
            // The check needs the text as it will be when the key lands, and typing replaces a
            // selection. With "2.5" selected in "12.50", kept becomes "10" and the cursor 1.
            QString kept = field->text();
            int cursor = field->cursorPosition();
            if (field->hasSelectedText()) {
                cursor = field->selectionStart();
                kept.remove(cursor, field->selectedText().size());
            }
            if (!master_data::acceptsKey(kept, cursor, text[0], decimals)) {
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Sl_Ck::showEvent(QShowEvent *event)
{
    // With the price chooser hidden, the price field is widened to match the total. This waits for
    // the show event because the width of AdvEdit4 is settled by the layout, not in the
    // constructor.
    if (SpeedButton10->isHidden()) {
        AdvEdit2->setMinimumWidth(AdvEdit4->width());
    }
    QDialog::showEvent(event);
}

void TF_Sl_Ck::Button1Click()
{
    const pickers::SalesLineEntry line = entry();
    // A refused line keeps the dialog open with its values. The focus goes to the rate if the rate
    // itself is refused, and to the warehouse for any other reason.
    if (const QString why = pickers::salesLineRefusal(line); !why.isEmpty()) {
        core::dialogs().inform(why);
        (master_data::rateRefusal(line.rate).isEmpty() ? static_cast<QWidget *>(AdvComboBox_ck) : AdvEdit1)->setFocus();
        return;
    }
    accept();
}

// QDialog sends both accept and reject through done, so the column layout is saved after a cancel
// too. Saving comes first, before the base class hides the dialog and reports the result.
void TF_Sl_Ck::done(int result)
{
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}
