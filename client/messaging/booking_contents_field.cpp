/*
 * Builds the booking-contents editor as a bare layout for a window to place, and fills its field
 * from stored text.
 */
#include "messaging/booking_contents_field.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

BookingContentsField bookingContentsField(QWidget *parent)
{
    BookingContentsField f;
    // The layout has no owner yet, so the caller must install it; the widgets already belong to
    // `parent`.
    auto *layout = new QVBoxLayout;
    layout->addWidget(new QLabel(u"在公众号会员预约中由会员选择的预约内容，如保养、洗车、维修等"_s, parent));
    layout->addWidget(new QLabel(u"一个项目一行"_s, parent));
    f.Memo1 = new QPlainTextEdit(parent);
    f.Memo1->setObjectName(u"Memo1"_s);
    f.Memo1->setMinimumHeight(120);
    layout->addWidget(f.Memo1, 1);
    f.layout = layout;
    return f;
}

void showBookingContents(QPlainTextEdit *field, const QString &stored)
{
    QString text = stored;
    // Stored CR LF pairs become single LFs; text already using LF passes unchanged.
    text.replace(u"\r\n"_s, u"\n"_s);
    field->setPlainText(text);
}

} // namespace messaging
