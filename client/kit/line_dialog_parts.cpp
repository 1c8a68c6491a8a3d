/*
 * Supplies the building blocks of dialogs that edit one part line: number fields, value labels,
 * the part's details, a price with a menu of other prices, the purchase records and the buttons.
 * Each function creates its widgets under the given parent and returns them, mostly in a small
 * struct, for the dialog to place and fill. The labels, the price menu and the records' dataset
 * start empty.
 */
#include "kit/line_dialog_parts.h"

#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "routines/U_Public_image.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace kit {

QLineEdit *numberEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel *valueLabel(QWidget *parent, const QString &name, int minimumWidth)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    // With 0 or less the label keeps its natural minimum width.
    if (minimumWidth > 0) {
        l->setMinimumWidth(minimumWidth);
    }
    return l;
}

QLabel *emphasisedValueLabel(QWidget *parent, const QString &name, int minimumWidth)
{
    QLabel *l = valueLabel(parent, name, minimumWidth);
    l->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    return l;
}

// The array references accept exactly four captions and four figures, checked at compile time.
// `figures` is an output: the caller's pointers are overwritten with the new labels.
QGroupBox *figureRowBox(QWidget *parent, const QString &title, const QString (&captions)[4], QLabel *(&figures)[4],
                        int figureWidth)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    for (int i = 0; i < 4; ++i) {
        // Only the value labels are named, with even numbers: i = 0 to 3 gives Label2, Label4,
        // Label6 and Label8. The captions beside them stay unnamed.
        figures[i] = emphasisedValueLabel(box, u"Label%1"_s.arg(2 * i + 2), figureWidth);
        row->addWidget(new QLabel(captions[i], box));
        row->addWidget(figures[i], 1);
    }
    return box;
}

PartInfoBox partInfoBox(QWidget &dialog, const QString (&names)[4])
{
    PartInfoBox part;
    part.box = new QGroupBox(u"配件信息"_s, &dialog);
    auto *rows = new QGridLayout(part.box);
    // `names` is read by position: code, name, size, brand. A different order would put the object
    // names on the wrong labels.
    part.code = valueLabel(part.box, names[0]);
    part.name = valueLabel(part.box, names[1]);
    part.size = valueLabel(part.box, names[2]);
    part.brand = valueLabel(part.box, names[3]);
    rows->addWidget(new QLabel(u"配件编码："_s, part.box), 0, 0);
    rows->addWidget(part.code, 0, 1);
    rows->addWidget(new QLabel(u"配件名称："_s, part.box), 0, 2);
    rows->addWidget(part.name, 0, 3);
    rows->addWidget(new QLabel(u"规    格："_s, part.box), 1, 0);
    rows->addWidget(part.size, 1, 1);
    rows->addWidget(new QLabel(u"品    牌："_s, part.box), 1, 2);
    rows->addWidget(part.brand, 1, 3);
    // Only the value columns 1 and 3 stretch, so the captions stay narrow and both values share
    // the spare width.
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);
    return part;
}

PriceField priceField(QWidget &dialog, const QString &priceName, const QString &buttonName)
{
    PriceField field;
    field.price = numberEdit(&dialog, priceName);
    field.others = new QToolButton(&dialog);
    field.others->setObjectName(buttonName);
    field.others->setText(u"…"_s);
    field.others->setToolTip(u"选择其它价格"_s);
    field.menu = new QMenu(&dialog);
    field.menu->setObjectName(u"PopupMenu1"_s);
    field.menu->setToolTipsVisible(true);
    // The two pointers are copied into the lambda because `field` is a local that is gone by the
    // time of a click. The point (0, height) is the button's lower left corner, so the menu opens
    // right beneath it.
    QObject::connect(field.others, &QToolButton::clicked, field.menu, [button = field.others, menu = field.menu] {
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    // The row has no parent yet. The caller has to add it to a layout of the dialog, while the
    // widgets in it already belong to the dialog.
    field.row = new QHBoxLayout;
    field.row->addWidget(field.price);
    field.row->addWidget(field.others);
    return field;
}

PartRecords partRecords(QWidget &dialog, const QString &titleName, const QString &gridName)
{
    PartRecords records;
    records.title = new QLabel(u"该商品的进货记录"_s, &dialog);
    records.title->setObjectName(titleName);
    // Created before the grid, which is bound to it below.
    records.rows = new ClientDataSet(&dialog);
    records.rows->setObjectName(u"CDS_LS"_s);
    // The footers read across the first columns: for three bills with quantities 2, 5 and 1 they
    // show "记录数：", 3 and, under the quantity, 8.
    grids::GridColumn bill = textColumn(u"id"_s, u"单据号"_s, 110);
    bill.footer = grids::FooterKind::Text;
    bill.footerText = u"记录数："_s;
    grids::GridColumn date = textColumn(u"Date_Time"_s, u"单据日期"_s, 150);
    date.footer = grids::FooterKind::Count;
    // Built as a text column and not with moneyColumn, which would add up unit prices in the
    // footer; 12.5 still shows as 12.50.
    grids::GridColumn price = textColumn(u"Dj"_s, u"单价"_s, 70);
    price.displayFormat = u"0.00"_s;
    grids::GridColumn quantity = textColumn(u"sl"_s, u"数量"_s, 70);
    quantity.footer = grids::FooterKind::Sum;
    records.list = grid(&dialog, gridName, records.rows,
                        {bill, date, textColumn(u"T_P_Unit"_s, u"单位"_s, 50), price, quantity,
                         moneyColumn(u"zje"_s, u"总金额"_s, 80)});
    return records;
}

LineTools lineTools(QDialog &dialog, const std::function<void()> &save, const std::function<QString()> &partCode)
{
    LineTools line;
    line.tools = toolButtons(dialog, {
                                         {u"Button1", u"保存(F5)", Qt::Key_F5, save},
                                         {u"Button2", u"退出(Esc)", {}, [&dialog] { dialog.reject(); }},
                                     });
    for (QPushButton *button : line.tools.buttons) {
        // Keeps Enter in a field from pressing a button, and with it from saving a half-entered
        // line.
        button->setAutoDefault(false);
    }
    // The "#" target leads nowhere; it only makes the text a link, so that a click emits
    // linkActivated.
    line.pictureLink = new QLabel(u"<a href=\"#\">查看配件图片</a>"_s, &dialog);
    line.pictureLink->setObjectName(u"Label12"_s);
    QObject::connect(line.pictureLink, &QLabel::linkActivated, &dialog,
                     [partCode] { U_Public::Open_Image(partCode()); });
    // Index 0 puts the link ahead of everything toolButtons has already laid out.
    line.tools.layout->insertWidget(0, line.pictureLink);
    return line;
}

} // namespace kit
