// The splash window; its one-shot timer runs the start sequence and then closes it.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class TF_Welcome : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Welcome(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr; // status text
    QTimer *Timer1 = nullptr;

    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setStatus(const QString &text);
};
