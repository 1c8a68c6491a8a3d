// "员工提成" of the consumption line dialogs: the staff members who earn a commission on one line,
// each by a fixed amount or a percentage, with the staff picker that floats over the dialog.
#pragma once

#include <QGroupBox>

class ClientDataSet;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace grids {
class DataGrid;
}

namespace member_consumption {

class StaffCommissionEditor : public QGroupBox
{
    Q_OBJECT

public:
    // The picker lies in `dialog` just under the name field; `resetPercent` tells whether "添加" also
    // clears the percentage field.
    StaffCommissionEditor(QWidget *dialog, bool resetPercent);

    // The staff names of the list, each followed by ";".
    QString staffNames() const;

    QLineEdit *AdvEditBtn1 = nullptr;     // 服务员工：
    QToolButton *editButton = nullptr;    // the edit's button
    QPushButton *addButton = nullptr;     // 添加
    QRadioButton *RadioButton1 = nullptr; // 按固定金额提成
    QLineEdit *AdvEdit4 = nullptr;        // the amount
    QRadioButton *RadioButton2 = nullptr; // 按百分比提成
    QLineEdit *AdvEdit5 = nullptr;        // the percentage
    ClientDataSet *CDS_Ygtc1 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    // the staff picker
    QFrame *Panel1 = nullptr;
    ClientDataSet *CDS_Ygxx = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;

    void searchStaff(const QString &text);
    void openPicker();
    void takeStaff();
    void AddClick();
    void DeleteClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicker(const QString &text);

    QWidget *m_dialog;
    bool m_resetPercent;
};

} // namespace member_consumption
