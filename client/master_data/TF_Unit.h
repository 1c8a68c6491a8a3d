// "编辑信息": the modal editor of the seven pick lists, one page per list. Each change is written
// at once through Exe_SQL; the page's list follows only a change the server took. On closing, the
// global lists filled at login are reloaded, and edits() tells the opener what changed.
#pragma once

#include "master_data/lookup_lists.h"

#include <QDialog>
#include <array>

class ClientDataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace grids {
class DataGrid;
}

class TF_Unit : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Unit(QWidget *parent = nullptr);

    void setPage(master_data::LookupPage page);
    master_data::LookupPage page() const;
    // The changes the server took, in the order they were made.
    const QList<master_data::LookupEdit> &edits() const { return m_edits; }

    QTabWidget *PageControl1 = nullptr;
    std::array<grids::DataGrid *, master_data::lookupPageCount> grid{}; // DBGridEh1 to DBGridEh7
    std::array<ClientDataSet *, master_data::lookupPageCount> data{};   // CDS_Unit to Cds_Clpp
    QPushButton *Button1 = nullptr;                                     // 添加
    QPushButton *Button2 = nullptr;                                     // 修改
    QPushButton *Button3 = nullptr;                                     // 删除
    QPushButton *Button4 = nullptr;                                     // 退出
    QWidget *Panel1 = nullptr;                                          // the entry panel
    QLabel *Label1 = nullptr;                                           // the page's entry label
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button5 = nullptr; // 保存
    QPushButton *Button6 = nullptr; // 取消

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

    void done(int result) override;

private:
    enum class Mode { Add, Change };
    ClientDataSet &current();
    QString currentText();
    void showEntry(const QString &text);

    Mode m_mode = Mode::Add;
    QList<master_data::LookupEdit> m_edits;
};
