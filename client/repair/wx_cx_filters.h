// The pieces the filter bars of the repair query's pages share: the lists loaded once by the window
// (staff, vehicle models, the operator's warehouses, repair categories), the date pair with its
// "查询" and "更多查询" buttons, the counterparty box with its client type, and boxes and lists
// whose Enter does something.
#pragma once

#include "repair/repair_query_sql.h"

#include <QStringList>
#include <functional>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QDate;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace repair {

struct WxCxLists
{
    QStringList staff;       // U_Public::Load_Ygxx
    QStringList models;      // U_Public::Load_PpCx
    QStringList warehouses;  // U_Public::Ware_Name
    QStringList repairKinds; // U_Public::Load_Wxlb
};
WxCxLists loadWxCxLists();

struct DateBar
{
    QDateEdit *from = nullptr;      // DateTimePicker1
    QDateEdit *to = nullptr;        // DateTimePicker2
    QPushButton *query = nullptr;   // BitBtn_cx "查询"; none on the pages with a query button of their own
    QPushButton *presets = nullptr; // BitBtn_More "更多查询", its menu is the window's
};
// The dates from `from` to today under `caption` added to `row`, and "更多查询", made, not placed.
DateBar presetDates(QWidget *page, QBoxLayout *row, const QString &caption, QDate from);
// The same dates at their minimum width, and "查询" made, not placed.
DateBar dateBar(QWidget *page, QBoxLayout *row, const QString &caption, QDate from);

struct PartyFilter
{
    QComboBox *kind = nullptr;   // AdvComboBox_khlx "客户类型："
    QLabel *label = nullptr;     // Label_kh "客户/会员：", "客户信息：", "会员信息："
    QLineEdit *edit = nullptr;   // AdvEdit_kh
    QPushButton *more = nullptr; // SpeedButton_kh ">"
    PartyKind chosenKind() const;
};
// The client type relabels the box and runs `query`.
PartyFilter partyFilter(QWidget *page, const std::function<void()> &query);
// Puts the type's caption and list, then the box's, into `row`.
void addPartyFilter(QBoxLayout *row, const PartyFilter &f);

// A pick-only list whose first entry means no filter; choosing runs `changed`.
QComboBox *choiceList(QWidget *page, const QString &name, const QString &first, const QStringList &items,
                      const std::function<void()> &changed);
// The chosen entry, empty on the first one.
QString chosenFilter(const QComboBox *list);
// A box whose Enter runs `entered`.
QLineEdit *enterBox(QWidget *page, const QString &name, const std::function<void()> &entered, int width = 110);
// Enter on `widget` (a list) runs `entered`.
void onEnter(QWidget *widget, const std::function<void()> &entered);
// `caption` then `widget` into `row`.
void addLabelled(QBoxLayout *row, const QString &caption, QWidget *widget);

} // namespace repair
