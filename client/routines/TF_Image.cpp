/*
 * A fixed-size dialog shows one picture, fitted to the window with its proportions kept.
 * setPicture stores the original, and showScaled derives the displayed pixmap from it, both then
 * and on each resize event. A double click ends the dialog through either the label's event filter
 * or the dialog's own handler.
 */
#include "routines/TF_Image.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int clientWidth = 958;
constexpr int clientHeight = 593;
} // namespace

TF_Image::TF_Image(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Image"_s);
    setWindowTitle(u"浏览图片(双击关闭窗口)"_s);
    setFixedSize(clientWidth, clientHeight); // a fixed single border
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip(u"双击关闭窗口"_s);
    // An explicit minimum replaces the one a QLabel derives from its pixmap, so the picture shown
    // does not dictate the label's smallest size.
    Image1->setMinimumSize(1, 1);
    Image1->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    // QDialog closes on Esc by itself.
}

void TF_Image::setPicture(const QImage &picture)
{
    // The unscaled picture is kept so that a later resize scales from full detail and not from an
    // already reduced copy.
    m_picture = picture;
    showScaled();
}

void TF_Image::mouseDoubleClickEvent(QMouseEvent *event)
{
    accept();
    QDialog::mouseDoubleClickEvent(event);
}

bool TF_Image::eventFilter(QObject *watched, QEvent *event)
{
    // The label covers the window, so double clicks arrive there first; returning true stops the
    // event from going on to the dialog and being handled twice.
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Image::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showScaled();
}

void TF_Image::showScaled()
{
    // A null picture, as before the first setPicture, empties the label. Otherwise small pictures
    // are enlarged as well: 100 x 100 becomes 593 x 593 in the 958 x 593 window.
    if (m_picture.isNull()) {
        Image1->clear();
        return;
    }
    // Image1 fills the window; before the window is first shown its own size is not laid out yet.
    Image1->setPixmap(
        QPixmap::fromImage(m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
