// The picture window of a part: the picture centred and scaled to fit, closed by a double click
// or Esc.
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

class TF_Image : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Image(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);

    QLabel *Image1 = nullptr; // the picture, filling the window

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showScaled();

    QImage m_picture;
};
