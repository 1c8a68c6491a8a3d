// A row of vehicle pictures, each shown stretched to 105 × 108 at 113-pixel steps from the left.
// The screen decides what a right-click or a double-click on a picture does.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;

namespace kit {

class PictureStrip : public QWidget
{
    Q_OBJECT

public:
    explicit PictureStrip(QWidget *parent = nullptr);

    void addPicture(const QImage &picture);
    void removePicture(int index);
    void setPictures(const QList<QImage> &pictures);
    void clear();
    const QList<QImage> &pictures() const { return m_pictures; }
    int count() const { return int(m_pictures.size()); }

signals:
    void menuRequested(int index, const QPoint &globalPos);
    void doubleClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();

    QList<QImage> m_pictures;
    QList<QLabel *> m_labels;
};

} // namespace kit
