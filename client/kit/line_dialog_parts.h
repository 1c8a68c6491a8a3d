// The controls the line dialogs of the bill screens share: the "配件信息" box, the price field with
// its menu of other prices, the part's earlier records below, and "保存(F5)" / "退出(Esc)" with the
// link to the part's picture.
#pragma once

#include "kit/tool_buttons.h"

#include <QString>
#include <functional>

class ClientDataSet;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

namespace grids {
class DataGrid;
}

namespace kit {

// A right-aligned number field.
QLineEdit *numberEdit(QWidget *parent, const QString &name);
// A label that shows a value; empty until set, at least `minimumWidth` wide.
QLabel *valueLabel(QWidget *parent, const QString &name, int minimumWidth = 0);
// The same in the blue bold of the member money windows' figures.
QLabel *emphasisedValueLabel(QWidget *parent, const QString &name, int minimumWidth = 0);
// A titled box of four captioned figures in one row, the figures emphasised value labels named
// Label2, Label4, Label6 and Label8 (the member line of the member money windows).
QGroupBox *figureRowBox(QWidget *parent, const QString &title, const QString (&captions)[4], QLabel *(&figures)[4],
                        int figureWidth = 0);

struct PartInfoBox
{
    QGroupBox *box = nullptr;
    QLabel *code = nullptr;
    QLabel *name = nullptr;
    QLabel *size = nullptr;
    QLabel *brand = nullptr;
};
// Code, name, part size and brand of the part; `names` are the four value labels' object names.
PartInfoBox partInfoBox(QWidget &dialog, const QString (&names)[4]);

struct PriceField
{
    QLineEdit *price = nullptr;
    QToolButton *others = nullptr; // "选择其它价格", pops `menu` up under itself
    QMenu *menu = nullptr;         // PopupMenu1; its items carry their price as the tip
    QHBoxLayout *row = nullptr;
};
PriceField priceField(QWidget &dialog, const QString &priceName, const QString &buttonName);

struct PartRecords
{
    QLabel *title = nullptr; // "该商品的进货记录" until the records are read
    ClientDataSet *rows = nullptr;
    grids::DataGrid *list = nullptr;
};
// Bill number, date, unit, price, quantity and total of each record, counted and summed.
PartRecords partRecords(QWidget &dialog, const QString &titleName, const QString &gridName);

struct LineTools
{
    ToolRow tools;
    QLabel *pictureLink = nullptr; // Label12, "查看配件图片"
};
// `partCode` gives the part whose picture the link opens.
LineTools lineTools(QDialog &dialog, const std::function<void()> &save, const std::function<QString()> &partCode);

} // namespace kit
