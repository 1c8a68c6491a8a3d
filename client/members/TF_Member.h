// "会员信息": the members screen, a tab. Page 0 lists the members with add, edit, delete, card
// change, points, export, import and print; page 1 the top-up records; page 2 the points records;
// page 3 the member types; page 4 the points scheme; page 5 the card settings.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TF_ic;
namespace members {
class PointsSchemePanel;
}

namespace grids {
class DataGrid;
}

class TF_Member : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Member(QWidget *parent = nullptr);
    ~TF_Member() override;

    QTabWidget *PageControl1 = nullptr;
    // page 0
    ClientDataSet CDS_Hyxx;
    grids::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;     // 会员编号或姓名：
    QComboBox *AdvComboBox1 = nullptr; // 会员类型：
    QComboBox *AdvComboBox2 = nullptr; // 所属分店：
    QStringList FD_id;                 // the branch ids beside AdvComboBox2, "" first
    QCheckBox *CheckBox1 = nullptr;    // 显示禁用会员
    QPushButton *BitBtn1 = nullptr;    // 查询
    QLabel *RzStatusBar1 = nullptr;
    // page 1
    ClientDataSet CDS_Czjl;
    grids::DataGrid *DBGridEh2 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    // page 2
    ClientDataSet CDS_Jfjl;
    grids::DataGrid *DBGridEh3 = nullptr;
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    // page 3
    ClientDataSet CDS_hylx;
    grids::DataGrid *DBGridEh4 = nullptr;
    ClientDataSet CDS_hyczyh; // the top-up bonus tiers
    grids::DataGrid *DBGridEh5 = nullptr;
    // page 4
    members::PointsSchemePanel *Panel_jf = nullptr;
    // page 5
    TF_ic *F_ic = nullptr; // the card settings, docked

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void AddMember();
    void EditMember();
    void DeleteMember();
    void ChangeCard();
    void ChangePoints(bool lowering);
    void ExportMembers();
    void ImportMembers();
    void PrintMembers();
    void TopUp();
    // "补打小票": the current top-up record's receipt once more.
    void ReprintTopUp();
    // The bonus tiers: a new one, the current one changed or deleted.
    void AddTier();
    void EditTier();
    void DeleteTier();
    // The cards of the selected rows; the current row when none is selected.
    QStringList selectedCards() const;

    void FormKeyDown(QKeyEvent *event) override;

private:
    void loadTypeFilter();
    // Reads the tiers again and makes the one with `id` current (the last one for 0).
    void loadTiers(qint64 id);
    void relocate(const QString &card);
};
