// "微信公众号设置": the official account's settings in table WeChat (the AppSecret goes to the
// server, which keeps it sealed; the field only shows whether one is set), the follower counts,
// the template messages on the platform and the custom menu, edited as a tree of at most 3
// first-level items with at most 5 items under each and published through the server.
#pragma once

#include "messaging/wechat_menu.h"

#include <QDialog>
#include <client_dataset.h>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace grids {
class DataGrid;
}

class TF_WxGzh : public QDialog
{
    Q_OBJECT

public:
    explicit TF_WxGzh(QWidget *parent = nullptr);

    // "公众号账号设置"
    QCheckBox *CheckBox_Zt = nullptr;
    QLineEdit *AdvEdit_AppID = nullptr;
    QLineEdit *AdvEdit_AppSecret = nullptr; // masked; empty keeps the secret the server holds
    QLineEdit *AdvEdit_CompanyName = nullptr;
    QLineEdit *AdvEdit_Tel = nullptr;
    QLineEdit *AdvEdit_Bz = nullptr;
    QPushButton *Button_SaveAccount = nullptr; // "保存"
    // "关注公众号用户信息"
    QLabel *Label_Rs1 = nullptr;                 // followers
    QLabel *Label_Rs2 = nullptr;                 // bound to a member
    QLabel *Label_Rs3 = nullptr;                 // not bound
    QPushButton *Button_RefreshCount = nullptr;  // "刷新人数"
    QPushButton *Button_ShowFollowers = nullptr; // "显示明细"
    // "公众号其它设置"
    QLineEdit *AdvEdit_Message = nullptr;
    QCheckBox *CheckBox_Bytx = nullptr;
    QLineEdit *AdvEdit_Bytx = nullptr;
    QCheckBox *CheckBox_Bxtx = nullptr;
    QLineEdit *AdvEdit_Bxtx = nullptr;
    QCheckBox *CheckBox_Nstx = nullptr;
    QLineEdit *AdvEdit_Nstx = nullptr;
    QLineEdit *AdvEdit_URL = nullptr;
    QPushButton *Button_SaveOther = nullptr; // "保存"
    QPushButton *Button_Hyyy = nullptr;      // "公众号预约设置"
    // "模板消息设置"
    ClientDataSet Cds_Template;
    QPushButton *Button_ImportTemplate = nullptr; // "导入消息模板"
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // "查看明细", "删除模板"
    QFrame *Panel_Detail = nullptr;
    QLabel *Label_DetailTitle = nullptr;
    QPlainTextEdit *Memo_Example = nullptr;
    // "自定义菜单"
    QTreeWidget *TreeView1 = nullptr;
    QPushButton *Button_AddFirstLevel = nullptr;  // "创建一级菜单"
    QPushButton *Button_AddSecondLevel = nullptr; // "创建二级菜单"
    QPushButton *Button_DeleteMenu = nullptr;     // "删除菜单"
    QPushButton *Button_SaveMenu = nullptr;       // "保存菜单"
    QMenu *PopupMenu2 = nullptr;                  // the four and "修改菜单"

    void FormShow();
    void Button_SaveAccountClick();
    void Button_SaveOtherClick();
    void Button_RefreshCountClick();
    void Button_ShowFollowersClick();
    void Button_HyyyClick();
    void Button_ImportTemplateClick();
    void ShowDetailClick();
    void DeleteTemplateClick();
    void AddFirstLevelClick();
    void AddSecondLevelClick();
    void EditMenuClick();
    void DeleteMenuClick();
    void SaveMenuClick();

    // The menu as the tree holds it.
    const messaging::MenuTree &menu() const { return m_menu; }
    // Selects the first-level item `root`, or its child `child`.
    void selectMenuItem(int root, int child = -1);

private:
    QGroupBox *accountGroup();
    QGroupBox *followerGroup();
    QGroupBox *otherGroup();
    QGroupBox *templateGroup();
    QGroupBox *menuGroup();
    void loadSettings();
    void loadMenuTree();
    void showMenuTree();
    // The selected item: its first-level index and its index under it (-1 for the item itself);
    // nullopt with nothing selected.
    std::optional<std::pair<int, int>> selectedItem() const;
    std::optional<U_Record::TCustomMenu> editItem(int tag, const U_Record::TCustomMenu &item);
    void showSecretState();
    void finishSave();

    messaging::MenuTree m_menu;
    bool m_secretStored = false;
};
