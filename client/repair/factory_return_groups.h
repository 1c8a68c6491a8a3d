// The two boxes that the factory-return registration and its edit dialog share: "客户信息" (the
// customer, contact and phone) and "选择返厂的配件维修信息" (the part with its five labels, the return
// date, the repair time in days and the note).
#pragma once

#include <QDate>
#include <QString>
#include <optional>

class ClientDataSet;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace repair {

// The part as its labels show it.
struct ReturnedPart
{
    QString code, name, unit, type, brand, origin; // P_ID, P_Name, P_Unit, P_Type, P_Brand, P_Address
};
// The part of a picker's or the records' current row.
ReturnedPart returnedPartOf(ClientDataSet &row);

class FactoryReturnGroups
{
public:
    // Builds both boxes as children of `parent`; the search buttons only with `searchable`.
    FactoryReturnGroups(QWidget *parent, bool searchable);

    QGroupBox *customerBox = nullptr;
    QLineEdit *AdvEdit_khmc = nullptr;     // 客户名称：
    QToolButton *SpeedButton_kh = nullptr; // 查找客户
    QLineEdit *AdvEdit_lxr = nullptr;      // 联系人：
    QLineEdit *AdvEdit_lxdh = nullptr;     // 联系电话：

    QGroupBox *partBox = nullptr;
    QLineEdit *AdvEdit_pjbh = nullptr; // 配件编号：
    QToolButton *SpeedButton_pj = nullptr;
    QLabel *Label_pjmc = nullptr;           // 配件名称：
    QLabel *Label_dw = nullptr;             // 单位：
    QLabel *Label_gg = nullptr;             // 配件规格： (P_Type)
    QLabel *Label_pp = nullptr;             // 品牌：
    QLabel *Label_cd = nullptr;             // 产地： (P_Address)
    QDateEdit *DateTimePicker_fc = nullptr; // 返厂日期：
    QLineEdit *AdvEdit_wxsj = nullptr;      // 维修时间：, whole days
    QPlainTextEdit *Memo_wxsm = nullptr;    // 维修说明：

    void showPart(const ReturnedPart &part);
    // Empty customer, part and note, today's date and the default repair time.
    void clear();
    // The note as entered. A note that came from the database and was not edited is given back as
    // stored: a text editor keeps no carriage return after a line feed, and completion lines have one.
    QString note() const;
    void showNote(const QString &stored);
    // The repair time as a whole number of days; otherwise the refusal is shown, the focus goes to
    // the field, and nullopt comes back.
    std::optional<int> enteredDays();

private:
    QString m_storedNote;
    QString m_shownNote;
};

} // namespace repair
