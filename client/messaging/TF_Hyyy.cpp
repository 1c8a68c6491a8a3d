/*
 * Reads one row of booking rules into two groups of fields and writes each group back through its
 * own server call. The constructor builds the widgets, connects them and then runs FormShow, which
 * fills them from the database. Button1Click sends only the contents and Button2Click only the
 * times and the two numbers, so saving one group leaves unsaved edits in the other unsent. Nothing
 * is read again after a save; the fields keep what the user typed.
 */
#include "messaging/TF_Hyyy.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "messaging/booking_contents_field.h"
#include "messaging/booking_queries.h"
#include "transport/TServerMethods1Client.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The refusal text in Button2Click spells out the same 10, so the two have to change together.
constexpr int shortestSlotMinutes = 10;
constexpr int numberFieldWidth = 60;

QTimeEdit *timeField(QWidget *parent, const QString &name)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(name);
    t->setDisplayFormat(u"HH:mm"_s);
    return t;
}

QLineEdit *numberField(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(u"0"_s, parent);
    e->setObjectName(name);
    // The validator keeps typed values within 0 to 9999 but lets the field be left empty.
    // Button2Click reads an empty field as 0, which it refuses for the slot length and sends as 0
    // for the bookings.
    e->setValidator(new QIntValidator(0, 9999, e));
    e->setFixedWidth(numberFieldWidth);
    return e;
}

QPushButton *saveButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(u"保存"_s, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in one of the
    // number fields could then trigger a save.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *line(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets) {
        row->addWidget(w);
    }
    // The stretch takes the spare width, so the widgets stay together at the left.
    row->addStretch(1);
    return row;
}

} // namespace

TF_Hyyy::TF_Hyyy(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Hyyy"_s);
    setWindowTitle(u"微信公众号会员预约"_s);

    auto *contents = new QGroupBox(u"预约内容"_s, this);
    const messaging::BookingContentsField field = messaging::bookingContentsField(contents);
    Memo1 = field.Memo1;
    Button1 = saveButton(contents, u"Button1"_s);
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->addLayout(field.layout, 1);
    contentsLayout->addLayout(line({Button1}));

    auto *times = new QGroupBox(u"预约时间设置"_s, this);
    DateTimePicker1 = timeField(times, u"DateTimePicker1"_s);
    DateTimePicker2 = timeField(times, u"DateTimePicker2"_s);
    DateTimePicker3 = timeField(times, u"DateTimePicker3"_s);
    DateTimePicker4 = timeField(times, u"DateTimePicker4"_s);
    AdvEdit_sjd = numberField(times, u"AdvEdit_sjd"_s);
    AdvEdit_xzrs = numberField(times, u"AdvEdit_xzrs"_s);
    Button2 = saveButton(times, u"Button2"_s);
    const auto label = [times](const QString &text) { return new QLabel(text, times); };
    auto *timesLayout = new QVBoxLayout(times);
    timesLayout->addLayout(
        line({label(u"每天上午从"_s), DateTimePicker1, label(u"至"_s), DateTimePicker2, label(u"开始预约"_s)}));
    timesLayout->addLayout(
        line({label(u"每天下午从"_s), DateTimePicker3, label(u"至"_s), DateTimePicker4, label(u"开始预约"_s)}));
    timesLayout->addLayout(line({label(u"每隔"_s), AdvEdit_sjd, label(u"分钟为一个时间段"_s)}));
    timesLayout->addLayout(line({label(u"每个时间段预约够"_s), AdvEdit_xzrs, label(u"人不能再预约"_s)}));
    timesLayout->addWidget(label(u"0人为不限制人数"_s));
    timesLayout->addLayout(line({Button2}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(contents, 1);
    layout->addWidget(times);
    setMinimumSize(460, 520);

    connect(Button1, &QPushButton::clicked, this, &TF_Hyyy::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_Hyyy::Button2Click);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
    // This comes last because FormShow writes into the fields created above.
    FormShow();
}

void TF_Hyyy::FormShow()
{
    ClientDataSet rules;
    // A failed read leaves the fields as they were built. A read that returns no row carries on
    // with empty texts instead, so both numbers show 0 and bookingWindows gets four empty strings.
    if (!U_Public::Select_SQL(u"SELECT Hyyy_Yynr, Hyyy_swrq1, Hyyy_swrq2, Hyyy_xwrq1, Hyyy_xwrq2, Hyyy_sjd, Hyyy_xzrs "
                              "FROM Hyyy"_s,
                              rules)) {
        return;
    }
    const auto text = [&](const char16_t *field) {
        return rules.IsEmpty() ? QString() : rules.FieldByName(field).asString();
    };
    messaging::showBookingContents(Memo1, text(u"Hyyy_Yynr"));
    const std::array<QTime, 4> windows =
        messaging::bookingWindows({text(u"Hyyy_swrq1"), text(u"Hyyy_swrq2"), text(u"Hyyy_xwrq1"), text(u"Hyyy_xwrq2")});
    DateTimePicker1->setTime(windows[0]);
    DateTimePicker2->setTime(windows[1]);
    DateTimePicker3->setTime(windows[2]);
    DateTimePicker4->setTime(windows[3]);
    // Going through toInt turns an empty or non-numeric value into 0, so the field shows a number
    // in any case.
    AdvEdit_sjd->setText(QString::number(text(u"Hyyy_sjd").toInt()));
    AdvEdit_xzrs->setText(QString::number(text(u"Hyyy_xzrs").toInt()));
}

void TF_Hyyy::Button1Click()
{
    const QString contents = Memo1->toPlainText().trimmed();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_HyyyYynr(U_Public::Client_Database, U_Public::Result_Str, contents);
        })) {
        // When the call fails the success message is skipped, and the text stays in the memo for
        // another try.
        return;
    }
    core::dialogs().inform(u"保存完成！"_s);
}

void TF_Hyyy::Button2Click()
{
    const int minutes = AdvEdit_sjd->text().toInt();
    // The validator admits values from 0, so the lower limit is enforced here: 9 is refused and 10
    // passes. The check comes before the server call, so a refused length leaves the stored times
    // untouched as well.
    if (minutes < shortestSlotMinutes) {
        core::dialogs().inform(u"间隔时间段不能小于10分钟！"_s);
        AdvEdit_sjd->setFocus();
        return;
    }
    const int perSlot = AdvEdit_xzrs->text().toInt();
    const auto hhmm = [](const QTimeEdit *t) { return t->time().toString(u"HH:mm"_s); };
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_HyyySjd(U_Public::Client_Database, U_Public::Result_Str, hhmm(DateTimePicker1),
                                       hhmm(DateTimePicker2), hhmm(DateTimePicker3), hhmm(DateTimePicker4), minutes,
                                       perSlot);
        })) {
        return;
    }
    core::dialogs().inform(u"保存完成！"_s);
}
