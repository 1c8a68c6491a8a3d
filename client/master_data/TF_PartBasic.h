// "添加配件信息" / "修改配件信息": the part editor. It checks what the operator typed, asks about a
// barcode or a name another part has, and saves the part with one Update_Spxx; a picture chosen or
// cleared on its picture page is stored after the part (Update_Image, Clear_Image). A new part may
// carry its opening stock; "保存后继续添加" keeps the dialog open for the next part.
#pragma once

#include "master_data/part_record.h"

#include <QDialog>
#include <array>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
namespace kit {
class CategoryTreeEditing;
}

class TF_PartBasic : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PartBasic(QWidget *parent = nullptr);

    // Edit mode: the controls from a row of the parts list, the stored picture, the code locked.
    void editPart(ClientDataSet &row);
    void hideContinue();
    bool editing() const;
    // What the controls hold, as the packet carries it.
    master_data::PartRecord record() const;
    // The code of the part saved last; empty before a save.
    const QString &savedCode() const { return m_savedCode; }

    int Tag = 0;  // 0 opened by the parts list, 1 by any other screen
    QString LbID; // the chosen category's code

    QLineEdit *AdvEdit1 = nullptr;       // 配件编码
    QLineEdit *AdvEdit2 = nullptr;       // 配件名称
    QComboBox *AdvComboBox4 = nullptr;   // 规格
    QLineEdit *AdvEditBtn1 = nullptr;    // 配件类型, chosen from the tree only
    QLineEdit *AdvEdit21 = nullptr;      // 名称简码
    QComboBox *AdvComboBox3 = nullptr;   // 品牌
    QComboBox *AdvComboBox1 = nullptr;   // 单位
    QLineEdit *AdvEdit22 = nullptr;      // 配件条码
    QComboBox *AdvComboBox7 = nullptr;   // 货架位置
    QLineEdit *AdvEdit17 = nullptr;      // 库存上限
    QLineEdit *AdvEdit18 = nullptr;      // 库存下限
    QLineEdit *CheckListEdit1 = nullptr; // 适用车型
    QMenu *vehicleMenu = nullptr;        // the ticks of CheckListEdit1
    QLineEdit *AdvEdit29 = nullptr;      // 质保期
    QLineEdit *AdvEdit3 = nullptr;       // 生产地址
    QLineEdit *AdvEdit25 = nullptr;      // 备注信息
    QCheckBox *CheckBox2 = nullptr;      // 是否禁用
    QTabWidget *PageControl1 = nullptr;
    std::array<QLineEdit *, master_data::priceCount> prices{}; // AdvEdit4 to AdvEdit12
    std::array<QRadioButton *, 4> RadioButton{};               // commission modes 0 to 3
    std::array<QLineEdit *, 3> commissionValue{};              // AdvEdit13 to AdvEdit15, modes 1 to 3
    QCheckBox *CheckBox1 = nullptr;                            // the category takes this commission
    QLabel *Image1 = nullptr;
    QWidget *stockPage = nullptr;
    QLineEdit *AdvEdit19 = nullptr;      // 期初库存
    QLineEdit *AdvEdit20 = nullptr;      // 成本单价
    QComboBox *AdvComboBox2 = nullptr;   // 存放仓库
    QPushButton *Button1 = nullptr;      // 保存(F5)
    QPushButton *Button2 = nullptr;      // 退出(Esc)
    QCheckBox *CheckBox3 = nullptr;      // 保存后继续添加
    QWidget *Panel2 = nullptr;           // the category panel
    QPushButton *SpeedButton8 = nullptr; // 编辑: 增加子类型, 修改类型, 删除类型
    QTreeWidget *RzTreeView1 = nullptr;

    void Button1Click();
    void AdvEditBtn1Click(); // opens the category panel
    void takeCategory();     // "确定" of the panel
    void choosePicture(const QByteArray &jpeg);
    void clearPicture();
    void setVehicleModels(const QString &listText);

private:
    void buildUi();
    QString AutoID();
    void ClearData();
    bool confirmUnique(const QString &sql, const QString &question, QWidget *field);
    bool storePicture(const QString &code);
    void editLookup(int page);

    enum class Picture { Unchanged, Chosen, Cleared };
    Picture m_picture = Picture::Unchanged;
    QByteArray m_jpeg;
    QString m_savedCode;
    kit::CategoryTreeEditing *m_categories = nullptr;
};
