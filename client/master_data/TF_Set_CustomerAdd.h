// "添加客户": adds or changes one customer with its vehicles in one Update_Khxx call; codes come
// from Get_AutoKhid; the photo strip is stored under the first vehicle's plate. The customer list
// opens it directly (setChange for a change); the pickers and the repair screens open it through
// master_data::addCustomer, without "保存后继续添加".
#pragma once

#include "master_data/customers.h"

#include <QDialog>
#include <QImage>
#include <client_dataset.h>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}
namespace kit {
class PictureStrip;
}
namespace master_data {
class CustomerCategoryTree;
}

class TF_Set_CustomerAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_CustomerAdd(QWidget *parent = nullptr);
    ~TF_Set_CustomerAdd() override;

    // Change mode: the stored customer and its vehicles; code, opening balance and points locked.
    void setChange(const master_data::Customer &customer);
    // Opened from another screen: no "保存后继续添加"; the preset fills name, contact, phone and one vehicle.
    void setPreset(const master_data::CustomerPreset &preset);
    // The customer as the controls hold it.
    master_data::Customer customer() const;
    // The number of the last customer saved while the editor was open; empty when none was. With
    // "保存后继续添加" ticked the editor closes with the cancel result after its saves.
    QString lastSavedCode() const { return m_lastSaved; }

    QLineEdit *AdvEdit1 = nullptr;    // "客户编号："
    QLineEdit *AdvEdit2 = nullptr;    // "客户名称："
    QLineEdit *AdvEditBtn1 = nullptr; // "客户类型：" (chosen with the ">" button)
    QToolButton *AdvEditBtn1Button = nullptr;
    QLineEdit *AdvEdit3 = nullptr;         // "联系人："
    QLineEdit *AdvEdit4 = nullptr;         // "联系电话："
    QLineEdit *AdvEdit5 = nullptr;         // "联系地址："
    QLineEdit *AdvEdit6 = nullptr;         // "期初建账："
    QLineEdit *AdvEdit7 = nullptr;         // "备    注："
    QLineEdit *AdvEdit8 = nullptr;         // birthday month
    QLineEdit *AdvEdit9 = nullptr;         // birthday day
    QCheckBox *CheckBox1 = nullptr;        // "禁用该客户"
    QLineEdit *AdvEdit10 = nullptr;        // "配件折扣："
    QLineEdit *AdvEdit11 = nullptr;        // "维修折扣："
    QComboBox *AdvComboBox1 = nullptr;     // "业务员："
    QToolButton *SpeedButton_yg = nullptr; // adds a staff member
    QLineEdit *AdvEdit12 = nullptr;        // "客户积分："
    QCheckBox *CheckBox2 = nullptr;        // "默认客户"
    QComboBox *AdvComboBox2 = nullptr;     // "默认售价："
    QLineEdit *AdvEdit_hykh = nullptr;     // "会员卡号："
    QLineEdit *AdvEdit13 = nullptr;        // "信用额度："
    QCheckBox *CheckBox_Wx = nullptr;      // "绑定微信号"
    QLineEdit *AdvEdit_NickName = nullptr;
    QLineEdit *AdvEdit_OpenID = nullptr;
    QCheckBox *CheckBox3 = nullptr; // "保存后继续添加"
    QPushButton *BitBtn1 = nullptr; // "保存(F5)"
    QPushButton *BitBtn2 = nullptr; // "退出(Esc)"
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet CDS_Car;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *BitBtn_AddCar = nullptr;    // "插入"
    QPushButton *BitBtn_DeleteCar = nullptr; // "删除"
    QPushButton *BitBtn3 = nullptr;          // "添加照片"
    kit::PictureStrip *ImageStrip = nullptr;
    QMenu *PopupMenu_Image = nullptr;
    QFrame *Panel_lx = nullptr; // the category panel
    QTreeWidget *RzTreeView1 = nullptr;
    QPushButton *BitBtn_lxOk = nullptr;     // "确定"
    QPushButton *BitBtn_lxCancel = nullptr; // "取消"
    QPushButton *BitBtn_lxEdit = nullptr;   // "编辑"
    QMenu *PopupMenu_lx = nullptr;
    QString LbID; // the chosen category's code

    void BitBtn1Click();
    void showCategories();
    void takeCategory();
    void addVehicle();
    void addPicture(const QImage &picture);
    void removePicture(int index);
    int pictureCount() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void proposeCode();
    void loadPictures();
    void clearForNext();
    QString firstPlate() const;

    master_data::CustomerCategoryTree *m_categories = nullptr;
    int m_menuPicture = -1;
    bool m_shown = false;
    QString m_lastSaved;
};
