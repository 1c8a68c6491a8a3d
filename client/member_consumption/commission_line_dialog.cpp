/*
 * Edits one service, product or package-service line together with the staff commissions that
 * belong to it. The kind given at construction picks the captions, the fields that exist, the live
 * calculation and the checks made on saving. For services and products a change of discount sets
 * the price, and price or count sets the total; for package services the count sets what remains.
 * No method here assigns dj, cs or W_Name, which these calculations and checks use, so they have
 * to be right before the user edits or saves.
 */
#include "member_consumption/commission_line_dialog.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "grids/U_Public_grid.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "member_consumption/consumption_queries.h"
#include "member_consumption/staff_commission_editor.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace member_consumption {

namespace {

const QString title = u"系统提示"_s;

// Rounding happens at each field: 9.99 at a discount of 0.85 is 8.4915 and is written as 8.49, and
// three of them total 25.47, computed from the rounded price.
QString shortNumber(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

CommissionLineDialog::CommissionLineDialog(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    // Indexed by the kind's number, as are the titles in amountGroup, so the entries must keep the
    // order of the Kind values.
    const QString names[] = {u"F_Consumption_xfhl"_s, u"F_Consumption_xfcp"_s, u"F_Consumption_xftc"_s};
    const QString captions[] = {u"添加服务消费"_s, u"添加消费产品"_s, u"添加套餐消费"_s};
    setObjectName(names[int(kind)]);
    setWindowTitle(captions[int(kind)]);

    // The groups create the edits that the connections below use, so they have to be built first.
    QGroupBox *item = itemGroup();
    QGroupBox *amounts = amountGroup();
    m_staff = new StaffCommissionEditor(this, kind != Kind::PackageService);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"取消(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons.at(0);
    Button2 = tools.buttons.at(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(item);
    layout->addWidget(amounts);
    layout->addWidget(m_staff, 1);
    layout->addLayout(tools.layout);
    resize(470, 500);

    if (kind == Kind::Service || kind == Kind::Product) {
        // Without the right to change prices at the counter, the opener's member discount stands.
        if (!core::hasRight(9, kind == Kind::Service ? 2 : 3)) {
            // Read-only stops typing but not setText, so the opener can still put in a discount
            // and have the price follow.
            AdvEdit10->setReadOnly(true);
            AdvEdit1->setReadOnly(true);
        }
        // With dj 200, a discount of 0.9 sets the price to 180.00, and a count of 3 then makes the
        // total 540.00. A price typed directly updates the total but leaves the discount as it
        // was. Changing dj alone triggers nothing, nor does setting a discount equal to the text
        // already shown.
        connect(AdvEdit10, &QLineEdit::textChanged, this,
                [this] { AdvEdit1->setText(shortNumber(AdvEdit10->text().toDouble() * dj)); });
        const auto total = [this] { AdvEdit3->setText(shortNumber(count() * price())); };
        connect(AdvEdit1, &QLineEdit::textChanged, this, total);
        connect(AdvEdit2, &QLineEdit::textChanged, this, total);
    } else {
        // With cs 10, a count of 3 shows 7. A count of 12 shows -2 here and is refused on saving.
        connect(AdvEdit2, &QLineEdit::textChanged, this,
                [this] { AdvEdit3->setText(QString::number(qint64(cs - count()))); });
    }
    U_Public::SetDBGrid(this);
}

QGroupBox *CommissionLineDialog::itemGroup()
{
    const bool product = m_kind == Kind::Product;
    auto *box = new QGroupBox(product ? u"产品信息"_s : u"服务项目信息"_s, this);
    box->setObjectName(u"GroupBox1"_s);
    // The fourth label has two uses: the times still available for a package service, the
    // promotion for the other kinds.
    const QString captions[] = {product ? u"产品编号："_s : u"项目编号："_s,
                                product ? u"产品名称："_s : u"项目名称："_s,
                                m_kind == Kind::PackageService ? u"优惠价格："_s : u"销售价格："_s,
                                m_kind == Kind::PackageService ? u"可用次数："_s : u"促销方案："_s};
    QLabel **labels[] = {&Label2, &Label4, &Label6, &Label8};
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        *labels[i] = kit::valueLabel(box, u"Label%1"_s.arg(2 + 2 * i));
        (*labels[i])->setStyleSheet(u"color: blue;"_s);
        grid->addWidget(new QLabel(captions[i], box), i / 2, (i % 2) * 2, Qt::AlignRight);
        grid->addWidget(*labels[i], i / 2, (i % 2) * 2 + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QGroupBox *CommissionLineDialog::amountGroup()
{
    const QString titles[] = {u"项目价格及折扣"_s, u"产品价格及折扣"_s, u"消费次数"_s};
    auto *box = new QGroupBox(titles[int(m_kind)], this);
    box->setObjectName(u"GroupBox2"_s);
    auto *grid = new QGridLayout(box);
    AdvEdit2 = kit::numberEdit(box, u"AdvEdit2"_s);
    // Package services keep this whole-number validator; the other kinds replace it further down
    // with one that allows four decimals.
    AdvEdit2->setValidator(new QIntValidator(-999999, 999999, AdvEdit2));
    AdvEdit2->setText(u"1"_s);
    AdvEdit3 = kit::numberEdit(box, u"AdvEdit3"_s);
    // Disabled because it only shows a computed value, the total or the times left.
    AdvEdit3->setEnabled(false);
    // Returns before AdvEdit10 and AdvEdit1 are created, so code shared by all kinds must not use
    // them untested; AdvEdit_Bz exists only on this path.
    if (m_kind == Kind::PackageService) {
        AdvEdit3->setText(u"0"_s);
        AdvEdit_Bz = new QLineEdit(box);
        AdvEdit_Bz->setObjectName(u"AdvEdit_Bz"_s);
        grid->addWidget(new QLabel(u"消费次数："_s, box), 0, 0, Qt::AlignRight);
        grid->addWidget(AdvEdit2, 0, 1);
        grid->addWidget(new QLabel(u"剩余次数："_s, box), 0, 2, Qt::AlignRight);
        grid->addWidget(AdvEdit3, 0, 3);
        grid->addWidget(new QLabel(u"消费备注："_s, box), 1, 0, Qt::AlignRight);
        grid->addWidget(AdvEdit_Bz, 1, 1, 1, 3);
        return box;
    }
    AdvEdit10 = kit::numberEdit(box, u"AdvEdit10"_s);
    AdvEdit10->setValidator(new QDoubleValidator(-1e6, 1e6, 4, AdvEdit10));
    AdvEdit10->setText(u"1.00"_s);
    AdvEdit1 = kit::numberEdit(box, u"AdvEdit1"_s);
    AdvEdit1->setValidator(new QDoubleValidator(-1e12, 1e12, 4, AdvEdit1));
    AdvEdit2->setValidator(new QDoubleValidator(-1e9, 1e9, 4, AdvEdit2));
    grid->addWidget(new QLabel(u"销售折扣："_s, box), 0, 0, Qt::AlignRight);
    grid->addWidget(AdvEdit10, 0, 1);
    grid->addWidget(new QLabel(u"优惠价格："_s, box), 0, 2, Qt::AlignRight);
    grid->addWidget(AdvEdit1, 0, 3);
    grid->addWidget(new QLabel(m_kind == Kind::Product ? u"消费数量："_s : u"消费次数："_s, box), 1, 0, Qt::AlignRight);
    grid->addWidget(AdvEdit2, 1, 1);
    grid->addWidget(new QLabel(u"合计金额："_s, box), 1, 2, Qt::AlignRight);
    grid->addWidget(AdvEdit3, 1, 3);
    return box;
}

// Empty or unfinished text such as "-" counts as 0.
double CommissionLineDialog::count() const
{
    return AdvEdit2->text().trimmed().toDouble();
}

// A package service has no price field and yields 0.
double CommissionLineDialog::price() const
{
    return AdvEdit1 ? AdvEdit1->text().trimmed().toDouble() : 0;
}

// Products may first be checked against the stock, package services against the times left; the
// other kinds then get their blank fields filled before accepting. A refusal leaves the dialog
// open.
void CommissionLineDialog::Button1Click()
{
    // The stock is looked up only while U_Public::Fkc is off.
    if (m_kind == Kind::Product && !U_Public::Fkc) {
        // A part without a stock row in the warehouse has none.
        const std::optional<QStringList> stock = query::firstColumn(stockSql(Label2->text(), W_Name));
        // Without an answer from the query the line is not accepted, as the stock is unknown; this
        // differs from an empty answer, which counts as 0 below.
        if (!stock) {
            return;
        }
        if (count() > stock->value(0).toDouble()) {
            core::dialogs().inform(u"销售数量大于库存数量，请重新输入！"_s, title);
            AdvEdit2->setFocus();
            return;
        }
    }
    if (m_kind == Kind::PackageService) {
        // Using exactly the times left is allowed.
        if (count() > cs) {
            core::dialogs().inform(u"消费次数大于剩余次数，请重新输入！"_s, title);
            AdvEdit2->setFocus();
            return;
        }
        accept();
        return;
    }
    if (AdvEdit10->text().trimmed().isEmpty()) {
        // Blocked so that filling a blank discount does not recompute the price: a price of 50
        // typed after clearing the discount stays 50 instead of becoming dj.
        AdvEdit10->blockSignals(true);
        AdvEdit10->setText(u"1"_s);
        AdvEdit10->blockSignals(false);
    }
    if (AdvEdit1->text().trimmed().isEmpty()) {
        // Signals stay on here and for the count, so the total is recomputed to match the 0.
        AdvEdit1->setText(u"0"_s);
    }
    if (AdvEdit2->text().trimmed().isEmpty()) {
        AdvEdit2->setText(u"0"_s);
    }
    accept();
}

} // namespace member_consumption
