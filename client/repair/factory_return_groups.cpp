/*
 * Builds the customer box and the part box and moves values in and out of them. The constructor
 * creates and lays out the widgets and ends in clear(), which sets the starting values; showPart
 * and showNote then fill in a record. The note is held twice, as stored and as the editor shows
 * it, and note() compares the two to tell whether the user changed it. The repair time is checked
 * when enteredDays() reads it, not while it is being typed.
 */
#include "repair/factory_return_groups.h"

#include "base/dialogs.h"
#include "base/row_reader.h"
#include "kit/form_rows.h"
#include "kit/line_dialog_parts.h"
#include "kit/query_bar.h"
#include "repair/factory_returns.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// The upper limit of the validator on the repair time field; repairDays itself sets no such limit.
constexpr int maxRepairDays = 99999;

QLineEdit *edit(QWidget *parent, const QString &name, const QString &hint = {})
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(hint);
    return e;
}

QToolButton *searchButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(u"…"_s);
    // A tool button shows its icon alone by default. When the icon theme has no edit-find, the
    // icon is empty and the "…" set above is shown instead.
    b->setIcon(QIcon::fromTheme(u"edit-find"_s));
    b->setToolTip(hint);
    return b;
}

// A field and the button that searches for its value, side by side.
QHBoxLayout *withButton(QLineEdit *field, QToolButton *button)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    // The button is null when the groups are built without searching; the field then takes the
    // whole row.
    if (button) {
        row->addWidget(button);
    }
    return row;
}

} // namespace

// The values fill the struct by position, so their order must follow the members of ReturnedPart:
// code, name, unit, type, brand, origin.
ReturnedPart returnedPartOf(ClientDataSet &row)
{
    return {rows::text(row, u"P_ID"),   rows::text(row, u"P_Name"),  rows::text(row, u"P_Unit"),
            rows::text(row, u"P_Type"), rows::text(row, u"P_Brand"), rows::text(row, u"P_Address")};
}

// The boxes become children of parent, which deletes them with everything inside, so the widget
// pointers must not be used after parent is gone. The boxes are not placed in a layout of the
// parent here; that is left to the caller.
FactoryReturnGroups::FactoryReturnGroups(QWidget *parent, bool searchable)
{
    customerBox = new QGroupBox(u"客户信息"_s, parent);
    customerBox->setObjectName(u"GroupBox_kh"_s);
    AdvEdit_khmc = edit(customerBox, u"AdvEdit_khmc"_s, u"可以输入客户编号、名称或名称简拼查询"_s);
    AdvEdit_lxr = edit(customerBox, u"AdvEdit_lxr"_s);
    AdvEdit_lxdh = edit(customerBox, u"AdvEdit_lxdh"_s);
    // Without searching, SpeedButton_kh stays null, as SpeedButton_pj does below, so code that
    // connects the buttons must test for that.
    if (searchable) {
        SpeedButton_kh = searchButton(customerBox, u"SpeedButton_kh"_s, u"查找客户"_s);
    }
    auto *customer = new QGridLayout(customerBox);
    customer->addWidget(kit::rightCaption(customerBox, u"客户名称："_s), 0, 0);
    customer->addLayout(withButton(AdvEdit_khmc, SpeedButton_kh), 0, 1, 1, 3);
    customer->addWidget(kit::rightCaption(customerBox, u"联系人："_s), 1, 0);
    customer->addWidget(AdvEdit_lxr, 1, 1);
    customer->addWidget(kit::rightCaption(customerBox, u"联系电话："_s), 1, 2);
    customer->addWidget(AdvEdit_lxdh, 1, 3);
    customer->setColumnStretch(1, 1);
    customer->setColumnStretch(3, 1);

    partBox = new QGroupBox(u"选择返厂的配件维修信息"_s, parent);
    partBox->setObjectName(u"GroupBox_pj"_s);
    AdvEdit_pjbh = edit(partBox, u"AdvEdit_pjbh"_s, u"可以输入配件编号、名称或名称简拼查询"_s);
    if (searchable) {
        SpeedButton_pj = searchButton(partBox, u"SpeedButton_pj"_s, u"查找配件"_s);
    }
    Label_pjmc = kit::valueLabel(partBox, u"Label_pjmc"_s, 160);
    Label_dw = kit::valueLabel(partBox, u"Label_dw"_s, 60);
    Label_gg = kit::valueLabel(partBox, u"Label_gg"_s, 120);
    Label_pp = kit::valueLabel(partBox, u"Label_pp"_s, 100);
    Label_cd = kit::valueLabel(partBox, u"Label_cd"_s, 100);
    DateTimePicker_fc = kit::dateField(partBox, u"DateTimePicker_fc"_s);
    AdvEdit_wxsj = edit(partBox, u"AdvEdit_wxsj"_s);
    // The validator blocks letters and signs while typing but lets the field be left empty, which
    // is why enteredDays() still has to check the text.
    AdvEdit_wxsj->setValidator(new QIntValidator(0, maxRepairDays, AdvEdit_wxsj));
    AdvEdit_wxsj->setMaximumWidth(80);
    Memo_wxsm = new QPlainTextEdit(partBox);
    Memo_wxsm->setObjectName(u"Memo_wxsm"_s);
    // Tab moves on to the next field instead of putting a tab character into the note.
    Memo_wxsm->setTabChangesFocus(true);

    auto *days = new QHBoxLayout;
    days->addWidget(AdvEdit_wxsj);
    days->addWidget(new QLabel(u"天"_s, partBox));
    days->addStretch();
    auto *part = new QGridLayout(partBox);
    part->addWidget(kit::rightCaption(partBox, u"配件编号："_s), 0, 0);
    part->addLayout(withButton(AdvEdit_pjbh, SpeedButton_pj), 0, 1, 1, 3);
    part->addWidget(kit::rightCaption(partBox, u"配件名称："_s), 1, 0);
    part->addWidget(Label_pjmc, 1, 1);
    part->addWidget(kit::rightCaption(partBox, u"单位："_s), 1, 2);
    part->addWidget(Label_dw, 1, 3);
    part->addWidget(kit::rightCaption(partBox, u"配件规格："_s), 2, 0);
    part->addWidget(Label_gg, 2, 1);
    part->addWidget(kit::rightCaption(partBox, u"品牌："_s), 2, 2);
    part->addWidget(Label_pp, 2, 3);
    part->addWidget(kit::rightCaption(partBox, u"产地："_s), 3, 0);
    part->addWidget(Label_cd, 3, 1);
    part->addWidget(kit::rightCaption(partBox, u"返厂日期："_s), 4, 0);
    part->addWidget(DateTimePicker_fc, 4, 1);
    part->addWidget(kit::rightCaption(partBox, u"维修时间："_s), 4, 2);
    part->addLayout(days, 4, 3);
    auto *noteCaption = kit::rightCaption(partBox, u"维修说明："_s);
    // The note's row takes the spare height of the box, so its caption is held at the top, beside
    // the first line of text.
    noteCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    part->addWidget(noteCaption, 5, 0);
    part->addWidget(Memo_wxsm, 5, 1, 1, 3);
    part->setColumnStretch(1, 1);
    part->setColumnStretch(3, 1);
    part->setRowStretch(5, 1);
    // Must come last, since it writes to widgets of both boxes.
    clear();
}

// Replaces the code and the five labels together, so no label of an earlier part stays beside a
// new code. An empty ReturnedPart blanks them.
void FactoryReturnGroups::showPart(const ReturnedPart &part)
{
    AdvEdit_pjbh->setText(part.code);
    Label_pjmc->setText(part.name);
    Label_dw->setText(part.unit);
    Label_gg->setText(part.type);
    Label_pp->setText(part.brand);
    Label_cd->setText(part.origin);
}

void FactoryReturnGroups::clear()
{
    AdvEdit_khmc->clear();
    AdvEdit_lxr->clear();
    AdvEdit_lxdh->clear();
    showPart({});
    DateTimePicker_fc->setDate(QDate::currentDate());
    AdvEdit_wxsj->setText(QString::number(defaultRepairDays));
    // Going through showNote also resets the remembered note. Clearing just the editor would leave
    // the last record's text in m_storedNote.
    showNote({});
}

// If the stored note is "a", LF, CR, "b", the editor shows "a", LF, "b". Left alone, the note
// comes back with its CR; once "b" is changed, the editor's text is returned and that CR is gone.
// Typing a change and undoing it counts as unedited.
QString FactoryReturnGroups::note() const
{
    const QString entered = Memo_wxsm->toPlainText();
    return entered == m_shownNote ? m_storedNote : entered;
}

void FactoryReturnGroups::showNote(const QString &stored)
{
    m_storedNote = stored;
    // A completion line begins after LF CR, which an editor would show as an empty line.
    Memo_wxsm->setPlainText(QString(stored).replace(u"\n\r"_s, u"\n"_s));
    // Read back from the editor and not taken from the replaced string, because the editor may
    // change line ends itself. Any such difference would make an untouched note look edited.
    m_shownNote = Memo_wxsm->toPlainText();
}

} // namespace repair

namespace repair {

// Calls repairDays on the typed text, so an empty field is refused as well. A caller has to stop
// saving when it gets nullopt, as the user has already been told why.
std::optional<int> FactoryReturnGroups::enteredDays()
{
    const std::optional<int> days = repairDays(AdvEdit_wxsj->text());
    if (!days) {
        core::dialogs().inform(QString::fromUtf16(repairDaysNotWhole), u"系统信息"_s);
        AdvEdit_wxsj->setFocus();
    }
    return days;
}

} // namespace repair
