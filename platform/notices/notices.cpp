/*
 * Builds small notice windows, stacks them upwards from the bottom-right corner and keeps track of
 * those still open. show() creates a notice, places it by the number already listed and starts its
 * slide; the notice then lives on its own until its timer or a mouse press closes it. Closing also
 * deletes it, which nulls its entry in the shared list. For that reason show() and openNotices()
 * drop null entries before they use the list.
 */
#include "notices.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace platform::notices {

namespace {

constexpr int slideMs = 300;
constexpr int margin = 4;

// Holds guarded pointers because the notices delete themselves: a QPointer turns null when its
// object is destroyed, where a raw pointer would dangle.
QList<QPointer<Notice>> &shown()
{
    static QList<QPointer<Notice>> notices;
    return notices;
}

void forgetClosed()
{
    shown().removeIf([](const QPointer<Notice> &n) { return n.isNull(); });
}

QFont songTi(bool bold)
{
    QFont font(u"SimSun"_s);
    font.setFamilies({u"SimSun"_s, u"宋体"_s, u"WenQuanYi Micro Hei"_s});
    font.setPointSize(9);
    font.setBold(bold);
    return font;
}

} // namespace

Notice::Notice(const QString &title, const QString &text, int timeoutMs)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_lines(text)
{
    setObjectName(u"MSNPopUp1"_s);
    // Deletion is deferred to the event loop, so a notice that has just been closed stays listed
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // Leaves the keyboard focus in the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(noticeWidth, noticeHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(u"title"_s);
    m_title->setFont(songTi(true));
    m_title->setStyleSheet(u"color: black; background: transparent;"_s);
    layout->addWidget(m_title);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(u"text"_s);
    m_text->setFont(songTi(false));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setStyleSheet(u"QTextBrowser { color: blue; background: transparent; }"_s);
    m_text->setPlainText(text);
    // Alignment belongs to a text block, and setPlainText() makes one block per line, so each line
    // has to be centred in turn.
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(format);
    }
    // Lets the gradient drawn by paintEvent() show through behind the text.
    m_text->viewport()->setAutoFillBackground(false);
    m_text->viewport()->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_text, 1);

    // The countdown starts at construction, so the slide takes place within it.
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(timeoutMs);
    connect(m_timeout, &QTimer::timeout, this, &QWidget::close);
    m_timeout->start();
}

QString Notice::title() const
{
    return m_title->text();
}

QString Notice::text() const
{
    return m_lines;
}

void Notice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x99, 0xCC, 0xFF)); // the colour value $FFCC99 holds blue, green, red
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x66, 0x99, 0xCC));
    // A one-pixel outline reaches one pixel past the rectangle's width and height; without the
    // reduction the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Notice::mousePressEvent(QMouseEvent *)
{
    close();
}

Notice *show(const QString &title, const QString &text, int timeoutMs)
{
    forgetClosed();
    auto *notice = new Notice(title, text, timeoutMs);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int stacked = int(shown().size());
    const int x = area.right() - noticeWidth - margin;
    // Each notice takes 104 pixels, its height plus the margin. With the area's bottom at 1039,
    // the first rests at 935 and the second at 831.
    const int y = area.bottom() - (stacked + 1) * (noticeHeight + margin);
    shown().append(notice);
    notice->move(x, area.bottom());
    notice->show();
    // As a child of the notice, the animation goes with it if it is closed during the slide;
    // otherwise it deletes itself when it stops.
    auto *slide = new QPropertyAnimation(notice, "pos", notice);
    slide->setDuration(slideMs);
    slide->setStartValue(QPoint(x, area.bottom()));
    slide->setEndValue(QPoint(x, y));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    return notice;
}

// The returned pointers are plain ones: do not keep them across a return to the event loop, where
// a notice may be deleted.
QList<Notice *> openNotices()
{
    forgetClosed();
    QList<Notice *> notices;
    for (const QPointer<Notice> &n : shown()) {
        notices << n.data();
    }
    return notices;
}

} // namespace platform::notices
