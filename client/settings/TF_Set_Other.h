// "其它设置": the less frequent settings functions behind plain buttons. Each button does what the
// main-menu entry or settings-hub button of the same function does, that entry's rights test
// included; the archive and plate-recognition settings open directly.
#pragma once

#include <QDialog>
#include <QList>

class QPushButton;

class TF_Set_Other : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Other(QWidget *parent = nullptr);

    // In the order of the panel.
    QList<QPushButton *> buttons;
    QPushButton *button(const QString &caption) const;
};
