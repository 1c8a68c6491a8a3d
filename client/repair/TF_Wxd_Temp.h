// "打印维修单(虚开配件或维修)": an edited copy of a settled repair bill, kept on the server under the
// bill's number and printed with the copy's mark. Lines added or changed here are marked (Temp_Zt);
// the settled bill, its stock and its money are never changed from this window.
#pragma once

#include "repair/edited_copy.h"
#include "repair/repair_entries.h"

#include <QDialog>
#include <QHash>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}
namespace U_Record {
struct TPrint_Wxd;
}

class TF_Wxd_Temp : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Wxd_Temp(QWidget *parent = nullptr);

    // The opener's presets from the selected bill; then the copy or the bill's lines are read.
    void setBill(const repair::EditedCopySource &bill);

    // Form fields.
    QString C_id;
    int KhHyZt = 0;
    QString wxlb, Begin_Date_Time, End_Date_Time;
    QHash<QString, bool> Settlement_qk;

    QLabel *Label_khmc = nullptr;          // 客户名称： / 会员名称：
    QLineEdit *AdvEdit_khmc = nullptr;     // name, read-only
    QLineEdit *AdvEdit_lxdh = nullptr;     // 联系电话：, read-only
    QLineEdit *AdvEdit_cphm = nullptr;     // 车牌号码：, read-only
    QLineEdit *AdvEdit_wxlb = nullptr;     // 维修类别：, read-only
    QLineEdit *AdvEdit_cjh = nullptr;      // 车辆识别代码
    QLineEdit *AdvEdit_cx = nullptr;       // 品牌车型：
    QLineEdit *AdvEdit_gzms = nullptr;     // 故障描述：, read-only
    QLineEdit *AdvEdit_djhm = nullptr;     // 单据号码：, read-only
    QDateEdit *DateTimePicker1 = nullptr;  // 单据日期：
    QComboBox *AdvComboBox_fkfs = nullptr; // 付款方式：
    QComboBox *AdvComboBox_jbr = nullptr;  // 经办人：
    QLineEdit *AdvEdit_bz = nullptr;       // 备注说明：

    QLineEdit *AdvEdit_pjje = nullptr; // 配件费用：, read-only
    QLineEdit *AdvEdit_wxje = nullptr; // 工时费用：, read-only
    QLineEdit *AdvEdit_zje = nullptr;  // 合计费用：, read-only
    QLineEdit *AdvEdit_qtje = nullptr; // 其它费用：
    QLineEdit *AdvEdit_ssje = nullptr; // 实收金额：
    QLineEdit *AdvEdit_yhje = nullptr; // 优惠金额：
    QLineEdit *AdvEdit_qkje = nullptr; // 欠款金额：
    QLineEdit *AdvEdit_yhzk = nullptr; // 优惠折扣：

    QTabWidget *PageControl1 = nullptr; // 维修项目, 配件项目
    ClientDataSet *CDS_Wx_Items = nullptr;
    ClientDataSet *CDS_Pj = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr; // service lines
    grids::DataGrid *DBGridEh2 = nullptr; // part lines

    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
    QPushButton *Button3 = nullptr; // 打印

    void AddItems();   // 添加维修
    void EditItem();   // 修改维修
    void DeleteItem(); // 删除维修
    void AddParts();   // 添加配件
    void EditPart();   // 修改配件
    void DeletePart(); // 删除配件
    void Button1Click();
    void Button3Click();

    const repair::edited_copy::CopyAmounts &amounts() const { return m_amounts; }

private:
    QWidget *buildHeader();
    QWidget *buildServiceTab();
    QWidget *buildPartTab();
    QWidget *buildFooter();
    void openCopy();
    void linesChanged();
    void showAmounts();
    Currency amountOf(const QLineEdit *edit) const;
    bool saveCopy();
    void fillPrint(U_Record::TPrint_Wxd &print);
    void editTemporaryPart(int line);
    void editStockedPart(int line);

    repair::edited_copy::CopyAmounts m_amounts;
};

namespace repair {

// The edited copy's own repair right.
inline constexpr int editedCopyRight = 26;
// Right 4/26 first (TF_Popedom without it), then the window, modal.
void openEditedCopyWindow(const EditedCopySource &bill);

} // namespace repair
