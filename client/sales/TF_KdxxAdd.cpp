/*
 * A dialog collects the data of a new courier and inserts it as one record. Its constructor builds
 * the fields and wires the keys and buttons; saving runs Button1Click, which checks the input,
 * lets courier() gather the fields and passes the resulting SQL to Exec_SQL. The dialog closes as
 * accepted only when that succeeds, so the caller can take the result of exec as the sign of a new
 * record. The report template path is chosen and edited on the side and is stored with the record.
 */
#include "sales/TF_KdxxAdd.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <report_engine/designer/report_designer.h>

using namespace Qt::Literals::StringLiterals;

// The edits are created first, because the Enter chain and the form rows below use their pointers.
TF_KdxxAdd::TF_KdxxAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_KdxxAdd"_s);
    setWindowTitle(u"增加快递或物流"_s);
    auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    AdvEdit_mc = edit(u"AdvEdit_mc"_s);
    AdvEdit_mc->setMaxLength(50);
    AdvEdit_lxdh = edit(u"AdvEdit_lxdh"_s);
    AdvEdit_lxr = edit(u"AdvEdit_lxr"_s);
    AdvEdit_lxdz = edit(u"AdvEdit_lxdz"_s);
    AdvEdit_dj = edit(u"AdvEdit_dj"_s);
    // The preset text already parses as a fee, so a user who leaves the field alone can save.
    AdvEdit_dj->setText(u"0.00"_s);
    AdvEdit_bz = edit(u"AdvEdit_bz"_s);
    AdvEdit_ReportPath = edit(u"AdvEdit_ReportPath"_s);
    // The path is filled in by ChooseTemplate, not typed.
    AdvEdit_ReportPath->setReadOnly(true);
    Button_File = new QPushButton(u"..."_s, this);
    Button_File->setObjectName(u"Button_File"_s);
    // In a QDialog push buttons are auto-default, so Enter in a field would also click one of
    // them. This is switched off for each button here, leaving Enter to the returnPressed
    // connections.
    Button_File->setAutoDefault(false);
    connect(Button_File, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
    Button_Design = new QPushButton(u"设计单据"_s, this);
    Button_Design->setObjectName(u"Button_Design"_s);
    Button_Design->setAutoDefault(false);
    connect(Button_Design, &QPushButton::clicked, this, [this] { DesignTemplate(); });

    // Enter moves through the fields; Enter in the remark saves.
    const QList<QLineEdit *> order{AdvEdit_mc, AdvEdit_lxdh, AdvEdit_lxr, AdvEdit_lxdz, AdvEdit_dj};
    // The last entry has no successor in the list and leads to the remark: at i = 4 the price
    // field passes the focus to AdvEdit_bz. A new field belongs in this list to take part in the
    // Enter order.
    for (int i = 0; i < order.size(); ++i) {
        QLineEdit *next = i + 1 < order.size() ? order[i + 1] : AdvEdit_bz;
        connect(order[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    connect(AdvEdit_bz, &QLineEdit::returnPressed, this, [this] { Button1Click(); });

    auto *rows = new kit::FormRows;
    rows->add(u"快递名称："_s, AdvEdit_mc);
    rows->add(u"联系电话："_s, AdvEdit_lxdh);
    rows->add(u"联系人："_s, AdvEdit_lxr);
    rows->add(u"联系地址："_s, AdvEdit_lxdz);
    rows->add(u"默认价格："_s, AdvEdit_dj);
    rows->add(u"备注信息："_s, AdvEdit_bz);
    // The form takes one widget per row, so the path and its two buttons share a container;
    // stretch 1 gives the path the spare width.
    auto *templateRow = new QWidget(this);
    auto *templateLayout = new QHBoxLayout(templateRow);
    templateLayout->setContentsMargins(0, 0, 0, 0);
    templateLayout->addWidget(AdvEdit_ReportPath, 1);
    templateLayout->addWidget(Button_File);
    templateLayout->addWidget(Button_Design);
    rows->add(u"单据样式："_s, templateRow);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    // The indexes follow the order of the list above, so reordering its entries would swap the two
    // members.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(tools.layout);
    resize(460, 300);
}

// Gathers the fields without checking them: a price that does not parse becomes a zero amount,
// which is why Button1Click tests it before calling this. The branch is the program's current
// Chain_ID, not something the user enters.
sales::NewCourier TF_KdxxAdd::courier() const
{
    sales::NewCourier c;
    c.name = AdvEdit_mc->text();
    c.phone = AdvEdit_lxdh->text();
    c.contact = AdvEdit_lxr->text();
    c.address = AdvEdit_lxdz->text();
    c.remark = AdvEdit_bz->text();
    c.branchId = U_Public::Chain_ID;
    c.reportPath = AdvEdit_ReportPath->text();
    c.defaultFee = Currency::parse(AdvEdit_dj->text()).value_or(Currency());
    return c;
}

// Each failed check tells the user, moves the focus to the field concerned and returns with the
// dialog still open.
void TF_KdxxAdd::Button1Click()
{
    if (AdvEdit_mc->text().trimmed().isEmpty()) {
        core::dialogs().inform(QString::fromUtf16(sales::courierNameMissing));
        AdvEdit_mc->setFocus();
        return;
    }
    // The first test must stay in front, since the second dereferences the parsed value. Zero is
    // allowed: "0.00" passes, "-1" is refused.
    if (!Currency::parse(AdvEdit_dj->text()) || *Currency::parse(AdvEdit_dj->text()) < Currency()) {
        core::dialogs().inform(QString::fromUtf16(sales::courierFeeInvalid));
        AdvEdit_dj->setFocus();
        return;
    }
    // When the insert fails the dialog stays open with its entries intact, so the user can try
    // again.
    if (U_Public::Exec_SQL(sales::insertCourierSql(courier()))) {
        accept();
    }
}

void TF_KdxxAdd::ChooseTemplate()
{
    const QString file =
        core::dialogs().openFileName(u"单据样式"_s, QCoreApplication::applicationDirPath(), u"报表文件 (*.rmf)"_s);
    // A cancelled file dialog gives an empty name and leaves the earlier path in place.
    if (!file.isEmpty()) {
        AdvEdit_ReportPath->setText(file);
    }
}

// Opens the designer on the path now in the field, whether or not the courier has been saved.
// Nothing is copied back afterwards, so the field keeps its path even if the designer stores the
// template under another name.
void TF_KdxxAdd::DesignTemplate()
{
    platform::report_engine::ReportDesigner designer;
    designer.open(AdvEdit_ReportPath->text().trimmed());
    core::dialogs().exec(designer);
}
