// Slide-in notices: small frameless windows that slide up in the bottom-right corner of the screen,
// stack above the ones still shown, and close by themselves after a while. A click closes one.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QPropertyAnimation;
class QTimer;

namespace platform::notices {

constexpr int noticeWidth = 200;
constexpr int noticeHeight = 100;
// How long a notice stays once it has slid in.
constexpr int defaultTimeoutMs = 5000;

class Notice : public QWidget
{
    Q_OBJECT

public:
    Notice(const QString &title, const QString &text, int timeoutMs);

    QString title() const;
    // The text as given.
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QTextBrowser *m_text = nullptr;
    QTimer *m_timeout = nullptr;
    QString m_lines; // the text as given, line ends included
};

// Shows a notice above those still open (cascading) and returns it; it deletes itself when it
// times out or is clicked.
Notice *show(const QString &title, const QString &text, int timeoutMs = defaultTimeoutMs);
// The notices still open, oldest first.
QList<Notice *> openNotices();

} // namespace platform::notices
