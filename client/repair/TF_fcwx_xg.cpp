/*
 * Edits one stored factory return in a modal dialog. The caller must run showRecord() before
 * exec(), since that fills the fields and sets the ID the save is addressed to. Saving sends the
 * day, duration, note and state to the server and accepts the dialog only on success, which tells
 * the caller to refresh its list.
 */
#include "repair/TF_fcwx_xg.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "repair/factory_returns.h"
#include "routines/U_Public_dates.h"
#include "transport/TServerMethods1Client.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_fcwx_xg::TF_fcwx_xg(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_fcwx_xg"_s);
    setWindowTitle(u"修改信息"_s);
    groups = std::make_unique<repair::FactoryReturnGroups>(this, false);
    // These four fields are for display: SaveClick() does not send them, so an edit here would be
    // lost.
    for (QLineEdit *e : {groups->AdvEdit_khmc, groups->AdvEdit_lxr, groups->AdvEdit_lxdh, groups->AdvEdit_pjbh}) {
        e->setReadOnly(true);
    }

    // Both radio buttons have the dialog as parent, which makes them exclusive: checking one
    // clears the other.
    RadioButton_wx = new QRadioButton(QString::fromUtf16(repair::atFactory), this);
    RadioButton_wx->setObjectName(u"RadioButton_wx"_s);
    RadioButton_wx->setChecked(true);
    RadioButton_wc = new QRadioButton(QString::fromUtf16(repair::repairedAtFactory), this);
    RadioButton_wc->setObjectName(u"RadioButton_wc"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_Save", u"保存(F5)", Qt::Key_F5, [this] { SaveClick(); }},
                                    {u"Button_Close", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    Button_Save = tools.buttons[0];
    Button_Close = tools.buttons[1];
    tools.layout->insertWidget(0, RadioButton_wx);
    tools.layout->insertWidget(1, RadioButton_wc);
    // The stretch after the two radio buttons keeps them at the left; with the trailing one
    // removed below, the save and close buttons move to the right edge.
    tools.layout->insertStretch(2);
    tools.layout->removeItem(tools.layout->itemAt(tools.layout->count() - 1)); // the kit's trailing stretch

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(groups->customerBox);
    layout->addWidget(groups->partBox, 1);
    layout->addLayout(tools.layout);
    resize(640, 480);
}

TF_fcwx_xg::~TF_fcwx_xg() = default;

void TF_fcwx_xg::showRecord(ClientDataSet &record)
{
    repair::FactoryReturnGroups &g = *groups;
    ID = record.FieldByName(u"id").asInteger();
    g.AdvEdit_khmc->setText(rows::text(record, u"DW_Name"));
    g.AdvEdit_lxr->setText(rows::text(record, u"Linkman"));
    g.AdvEdit_lxdh->setText(rows::text(record, u"Tel"));
    g.showPart(repair::returnedPartOf(record));
    g.DateTimePicker_fc->setDate(U_Public::ChangeDateTime(rows::text(record, u"Date_Time")).date());
    g.AdvEdit_wxsj->setText(QString::number(rows::integer(record, u"WX_Date")));
    g.showNote(rows::text(record, u"WX_BZ"));
    // Only the exact at-factory text selects the first button. Other text, an empty state
    // included, selects the repaired one.
    const bool atFactory = rows::text(record, u"WX_ZT") == QString::fromUtf16(repair::atFactory);
    (atFactory ? RadioButton_wx : RadioButton_wc)->setChecked(true);
}

void TF_fcwx_xg::SaveClick()
{
    repair::FactoryReturnGroups &g = *groups;
    // Without a usable duration nothing is sent and the dialog stays open.
    const std::optional<int> days = g.enteredDays();
    if (!days) {
        return;
    }
    const bool repaired = RadioButton_wc->isChecked();
    // Today's date goes into the note through completedNote() only when the repaired state is
    // selected; otherwise the note is sent as entered.
    const QString note = repaired ? repair::completedNote(g.note(), QDate::currentDate()) : g.note();
    const QString state = QString::fromUtf16(repaired ? repair::repairedAtFactory : repair::atFactory);
    const QString day = g.DateTimePicker_fc->date().toString(u"yyyy-MM-dd"_s);
    const core::WaitCursor wait;
    // A failed call leaves the dialog open with its entries, so the user can try again or cancel.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Fcwx(U_Public::Client_Database, U_Public::Result_Str, qint32(ID), day, qint32(*days),
                                      note, state);
        })) {
        return;
    }
    accept();
}

void TF_fcwx_xg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set on showing, after the base class has handled the event, so that typing starts in the
    // note and not in a read-only field.
    groups->Memo_wxsm->setFocus();
}
