/*
 * Edits a list of texts, one to a line, that is stored one to a row. The constructor builds the
 * dialog and ends with FormShow, which joins the rows into the memo; Button1Click sends the whole
 * memo back as a single string. The dialog stays open after a save, and Button2 or Escape closes
 * it without saving.
 */
#include "messaging/TF_Hyyy_Yynr.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "messaging/booking_contents_field.h"
#include "transport/TServerMethods1Client.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_Hyyy_Yynr::TF_Hyyy_Yynr(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Hyyy_Yynr"_s);
    setWindowTitle(u"预约内容"_s);
    const messaging::BookingContentsField field = messaging::bookingContentsField(this);
    Memo1 = field.Memo1;
    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field.layout, 1);
    layout->addLayout(buttons);
    setMinimumSize(420, 320);

    connect(Button1, &QPushButton::clicked, this, &TF_Hyyy_Yynr::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
    FormShow();
}

void TF_Hyyy_Yynr::FormShow()
{
    ClientDataSet contents;
    if (!U_Public::Select_SQL(u"SELECT Yynr FROM Hyyy_Yynr"_s, contents)) {
        // After a failed read the memo is not filled at all, which is different from showing an
        // empty list.
        return;
    }
    QStringList lines;
    for (contents.First(); !contents.Eof(); contents.Next()) {
        lines << contents.FieldByName(u"Yynr").asString();
    }
    // The line feed goes between rows only, so three rows give three lines and no trailing blank
    // one.
    messaging::showBookingContents(Memo1, lines.join(u'\n'));
}

void TF_Hyyy_Yynr::Button1Click()
{
    // Trimming drops blank lines and spaces at both ends of the whole text; blank lines between
    // entries are still sent.
    const QString contents = Memo1->toPlainText().trimmed();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_Yynr(U_Public::Client_Database, U_Public::Result_Str, contents);
        })) {
        return;
    }
    core::dialogs().inform(u"保存完成！"_s);
}
