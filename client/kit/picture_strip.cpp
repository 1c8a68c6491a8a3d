/*
 * Keeps the pictures at their own size in one list and a scaled label for each in a second list;
 * the same index means the same picture in both. Adding and removing change the two together and
 * then call layOut, which places the labels anew and sizes the strip. Mouse events on a label
 * leave as signals that carry its index.
 */
#include "kit/picture_strip.h"

#include <QEvent>
#include <QLabel>

namespace kit {

namespace {

constexpr int pictureWidth = 105;
constexpr int pictureHeight = 108;
constexpr int pictureStep = 113;
constexpr int margin = 4;

} // namespace

PictureStrip::PictureStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageStrip"));
    setMinimumHeight(pictureHeight + margin);
    layOut();
}

void PictureStrip::addPicture(const QImage &picture)
{
    m_pictures << picture;
    auto *label = new QLabel(this);
    label->setPixmap(QPixmap::fromImage(
        picture.scaled(pictureWidth, pictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    label->setFixedSize(pictureWidth, pictureHeight);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    // The index is looked up when the menu is asked for, because removing an earlier picture
    // shifts the later ones.
    connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint &at) {
        emit menuRequested(int(m_labels.indexOf(label)), label->mapToGlobal(at));
    });
    label->installEventFilter(this);
    m_labels << label;
    // A child added to a parent already on screen stays hidden until shown.
    label->show();
    layOut();
}

void PictureStrip::removePicture(int index)
{
    if (index < 0 || index >= m_pictures.size()) {
        return;
    }
    m_pictures.removeAt(index);
    // Takes the label out of the list before deleting it, so no dangling pointer is left for
    // layOut.
    delete m_labels.takeAt(index);
    layOut();
}

void PictureStrip::setPictures(const QList<QImage> &pictures)
{
    clear();
    for (const QImage &picture : pictures) {
        addPicture(picture);
    }
}

void PictureStrip::clear()
{
    while (!m_pictures.isEmpty()) {
        removePicture(0);
    }
}

bool PictureStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast serves just to compare pointers; an object that is not one of the labels gives
        // -1.
        const int index = int(m_labels.indexOf(static_cast<QLabel *>(watched)));
        if (index >= 0) {
            emit doubleClicked(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PictureStrip::layOut()
{
    for (int i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->move(pictureStep * i + margin, 2);
    }
    // Three pictures give 3 * 113 + 8 = 347 pixels; an empty strip keeps the two margins, 8
    // pixels.
    resize(std::max(1, pictureStep * int(m_labels.size()) + 2 * margin), pictureHeight + margin);
}

} // namespace kit
