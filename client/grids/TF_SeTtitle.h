// The column chooser "设置显示列": one check box per column title, ticked when the column is shown.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TF_SeTtitle : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SeTtitle(QWidget *parent = nullptr);

    QGroupBox *RzGroupBox1 = nullptr;     // "设置下列要显示的列"
    QListWidget *CheckListBox1 = nullptr; // one checkable item per column, in column order
    QPushButton *SpeedButton1 = nullptr;  // "保存": closes with OK
    QPushButton *SpeedButton2 = nullptr;  // "退出": closes with cancel
    QLabel *Label1 = nullptr;             // the note on how the choice persists

    void addColumn(const QString &title, bool shown);
    bool isChecked(int index) const;
};
