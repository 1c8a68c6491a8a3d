// The splash window; its one-shot timer runs the start sequence and then closes it.
#pragma once

#include <QDialog>
#include <functional>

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

    // Runs `work` once: as soon as the splash has been drawn, in its pause before the start
    // sequence, or at the latest when the start sequence begins.
    void runOnceDrawn(std::function<void()> work);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setStatus(const QString &text);
    void runPendingWork();

    std::function<void()> m_onceDrawn;
};
