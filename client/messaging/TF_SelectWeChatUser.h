// "选择关注公众号用户": the followers of the official account, searched by nickname, its short
// code or remark; "更新会员" has the server refresh them all from the platform. The opener reads
// chosen() after the OK result; the settings window opens it as a plain list ("选中" disabled).
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_SelectWeChatUser : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectWeChatUser(QWidget *parent = nullptr);

    struct Follower
    {
        QString nickname;
        QString openId;
    };
    // The current row; meaningful after the OK result.
    Follower chosen();

    ClientDataSet Cds_WeChat;
    QLineEdit *AdvEdit1 = nullptr;  // "输入查询条件："
    QPushButton *BitBtn1 = nullptr; // "查询"
    QPushButton *BitBtn2 = nullptr; // "选中"
    QPushButton *BitBtn3 = nullptr; // "更新会员"
    QPushButton *BitBtn4 = nullptr; // "退出"
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    void done(int result) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter and a double click in the grid choose the row, even with "选中" disabled.
    void chooseRow();
};
