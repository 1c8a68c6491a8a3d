/*
 * Lets the operator build the list of staff who share in one consumption line. Typing in the name
 * field or pressing its button fills the floating picker from the server, takeStaff copies the
 * chosen name into the field, and AddClick checks that name and appends a row to CDS_Ygtc1. That
 * dataset is the result which the opener of the dialog reads. The event filter carries the
 * keyboard path: Enter picks the name, moves on to the amount, and there adds the row.
 */
#include "member_consumption/staff_commission_editor.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "member_consumption/consumption_packets.h"
#include "member_consumption/consumption_queries.h"

#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace member_consumption {

namespace {

const QString noticeTitle = u"系统提示"_s;

// Empty or unreadable text counts as 0.
double number(const QLineEdit *e)
{
    return e->text().trimmed().toDouble();
}

} // namespace

StaffCommissionEditor::StaffCommissionEditor(QWidget *dialog, bool resetPercent)
    : QGroupBox(u"员工提成"_s, dialog), m_dialog(dialog), m_resetPercent(resetPercent)
{
    setObjectName(u"GroupBox_Ygtc"_s);
    AdvEditBtn1 = new QLineEdit(this);
    AdvEditBtn1->setObjectName(u"AdvEditBtn1"_s);
    AdvEditBtn1->setToolTip(u"可以输入员工编号、姓名、简码查询"_s);
    AdvEditBtn1->installEventFilter(this);
    editButton = new QToolButton(this);
    editButton->setObjectName(u"AdvEditBtn1Button"_s);
    editButton->setText(u"…"_s);
    addButton = new QPushButton(u"添加"_s, this);
    addButton->setObjectName(u"Button3"_s);
    // Push buttons in a dialog are auto-default, so without this Enter could press this one
    // instead of the button meant for it.
    addButton->setAutoDefault(false);
    RadioButton1 = new QRadioButton(u"按固定金额提成"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"按百分比提成"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    AdvEdit4 = kit::numberEdit(this, u"AdvEdit4"_s);
    AdvEdit5 = kit::numberEdit(this, u"AdvEdit5"_s);
    // The validator limits typing to four decimals and admits negative figures.
    for (QLineEdit *e : {AdvEdit4, AdvEdit5}) {
        e->setValidator(new QDoubleValidator(-1e9, 1e9, 4, e));
        e->setText(u"0"_s);
        e->setMaximumWidth(90);
        e->installEventFilter(this);
    }

    CDS_Ygtc1 = new ClientDataSet(this);
    CDS_Ygtc1->setObjectName(u"CDS_Ygtc1"_s);
    // Creating the dataset with its fields opens it empty, so that rows can be appended without a
    // query.
    CDS_Ygtc1->createDataSet(dialogStaffFields());
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, CDS_Ygtc1,
                  {kit::textColumn(u"Staff_Name"_s, u"服务员工"_s, 90), kit::textColumn(u"bz"_s, u"提成说明"_s, 110),
                   kit::unsummed(kit::moneyColumn(u"tcje"_s, u"提成金额"_s, 75)),
                   kit::unsummed(kit::moneyColumn(u"tcbl"_s, u"提成比例%"_s, 75))});
    DBGridEh1->installEventFilter(this);
    auto *menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"删除"_s, this, &StaffCommissionEditor::DeleteClick);
    kit::popupMenuOn(DBGridEh1, menu);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(u"服务员工："_s, this));
    nameRow->addWidget(AdvEditBtn1, 1);
    nameRow->addWidget(editButton);
    nameRow->addWidget(addButton);
    auto *shareRow = new QHBoxLayout;
    shareRow->addWidget(RadioButton1);
    shareRow->addWidget(AdvEdit4);
    shareRow->addWidget(new QLabel(u"元"_s, this));
    shareRow->addSpacing(12);
    shareRow->addWidget(RadioButton2);
    shareRow->addWidget(AdvEdit5);
    shareRow->addWidget(new QLabel(u"%"_s, this));
    shareRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(shareRow);
    layout->addWidget(DBGridEh1, 1);

    // The picker belongs to the dialog, so that it may lie over the other groups.
    Panel1 = new QFrame(dialog);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    CDS_Ygxx = new ClientDataSet(Panel1);
    CDS_Ygxx->setObjectName(u"CDS_Ygxx"_s);
    DBGridEh2 = kit::grid(Panel1, u"DBGridEh2"_s, CDS_Ygxx,
                          {kit::textColumn(u"Staff_ID"_s, u"员工编号"_s, 80),
                           kit::textColumn(u"Staff_name"_s, u"员工姓名"_s, 100),
                           kit::textColumn(u"Staff_LB"_s, u"员工类别"_s, 80)});
    DBGridEh2->installEventFilter(this);
    auto *choose = new QPushButton(u"选中"_s, Panel1);
    choose->setObjectName(u"Button_Xz"_s);
    choose->setAutoDefault(false);
    auto *cancel = new QPushButton(u"取消"_s, Panel1);
    cancel->setObjectName(u"Button_Qx"_s);
    cancel->setAutoDefault(false);
    auto *pickerButtons = new QHBoxLayout;
    pickerButtons->addStretch();
    pickerButtons->addWidget(choose);
    pickerButtons->addWidget(cancel);
    auto *pickerLayout = new QVBoxLayout(Panel1);
    pickerLayout->addWidget(DBGridEh2, 1);
    pickerLayout->addLayout(pickerButtons);
    // The picker is in no layout of the dialog, so its size is fixed here and its position is set
    // at each showing.
    Panel1->resize(330, 200);
    Panel1->hide();

    // textEdited reports typing alone. With textChanged, the setText in takeStaff would start a
    // new search and open the picker again.
    connect(AdvEditBtn1, &QLineEdit::textEdited, this, &StaffCommissionEditor::searchStaff);
    connect(editButton, &QToolButton::clicked, this, &StaffCommissionEditor::openPicker);
    connect(addButton, &QPushButton::clicked, this, &StaffCommissionEditor::AddClick);
    connect(choose, &QPushButton::clicked, this, &StaffCommissionEditor::takeStaff);
    connect(cancel, &QPushButton::clicked, Panel1, &QWidget::hide);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &StaffCommissionEditor::takeStaff);
}

// Reads the packet directly and so leaves the grid's cursor where it is. Two rows A and B give
// "A;B;", an empty list gives an empty text.
QString StaffCommissionEditor::staffNames() const
{
    QString names;
    const DataPacket &rows = CDS_Ygtc1->packet();
    const int name = rows.fieldIndex(u"Staff_Name");
    for (int r = 0; r < rows.rowCount(); ++r) {
        names += rows.text(r, name) + u";"_s;
    }
    return names;
}

// Runs a query at each edit of the name; an emptied field closes the picker instead of listing the
// whole staff.
void StaffCommissionEditor::searchStaff(const QString &text)
{
    if (text.isEmpty()) {
        Panel1->hide();
        return;
    }
    showPicker(text);
}

// Unlike typing, this also opens the picker for an empty field, and it moves the focus into the
// list so that the arrow keys and Enter work there.
void StaffCommissionEditor::openPicker()
{
    showPicker(AdvEditBtn1->text());
    DBGridEh2->setFocus();
}

void StaffCommissionEditor::showPicker(const QString &text)
{
    {
        // The inner block ends the wait cursor before the picker appears.
        const core::WaitCursor wait;
        U_Public::Select_SQL(staffSearchSql(text, U_Public::Chain_Name), *CDS_Ygxx);
    }
    if (QLayout *layout = m_dialog->layout()) {
        layout->activate(); // the field's place is known only once the dialog is laid out
    }
    // The panel is a child of the dialog, so the corner just below the name field has to be
    // translated into the dialog's coordinates.
    Panel1->move(AdvEditBtn1->mapTo(m_dialog, QPoint(0, AdvEditBtn1->height())));
    Panel1->show();
    // Brings the panel above its sibling widgets, which could otherwise cover it.
    Panel1->raise();
}

// Takes over the name alone; AddClick still checks it. The focus then goes to the figure that fits
// the chosen kind of share, set back to 0.
void StaffCommissionEditor::takeStaff()
{
    if (CDS_Ygxx->IsEmpty()) {
        return;
    }
    AdvEditBtn1->setText(CDS_Ygxx->FieldByName(u"Staff_name").asString());
    Panel1->hide();
    QLineEdit *amount = RadioButton1->isChecked() ? AdvEdit4 : AdvEdit5;
    amount->setText(u"0"_s);
    amount->setFocus();
}

// The checks that need no server come first: a name must be present and not yet in the list. The
// server is then asked whether such a staff member exists, because the name may have been typed
// without the picker.
void StaffCommissionEditor::AddClick()
{
    const QString name = AdvEditBtn1->text().trimmed();
    if (name.isEmpty()) {
        core::dialogs().inform(u"服务员工不能为空，请重新输入！"_s, noticeTitle);
        AdvEditBtn1->setFocus();
        return;
    }
    // Rows are told apart by name, so two staff members with the same name cannot both be on one
    // line.
    if (CDS_Ygtc1->Locate({u"Staff_Name"_s}, {name})) {
        core::dialogs().inform(u"该员工已经添加过提成，请重新输入！"_s, noticeTitle);
        return;
    }
    const std::optional<QStringList> found = query::firstColumn(staffNamedSql(name));
    // No answer differs from a count of 0: the name is not called wrong, and the input stays for
    // another attempt.
    if (!found) {
        return;
    }
    if (found->value(0).toInt() == 0) {
        core::dialogs().inform(u"服务员工输入有误，请重新输入！"_s, noticeTitle);
        return;
    }
    // The figure of the other kind is stored as 0. A share of 10 percent gives tcbl 10, tcje 0 and
    // tclx 3; a fixed 20 gives tcbl 0, tcje 20 and tclx 2.
    const bool fixed = RadioButton1->isChecked();
    CDS_Ygtc1->Append();
    CDS_Ygtc1->FieldByName(u"Staff_Name").setString(name);
    CDS_Ygtc1->FieldByName(u"bz").setString(fixed ? u"按固定金额提成"_s : u"按百分比提成"_s);
    CDS_Ygtc1->FieldByName(u"tcbl").setFloat(fixed ? 0 : number(AdvEdit5));
    CDS_Ygtc1->FieldByName(u"tcje").setFloat(fixed ? number(AdvEdit4) : 0);
    CDS_Ygtc1->FieldByName(u"tclx").setInteger(int(fixed ? ShareKind::Fixed : ShareKind::Percent));
    CDS_Ygtc1->Post();
    AdvEditBtn1->clear();
    AdvEdit4->setText(u"0"_s);
    // When the percentage is kept, several people can be added one after another with the same
    // share.
    if (m_resetPercent) {
        AdvEdit5->setText(u"0"_s);
    }
    AdvEditBtn1->setFocus();
}

// The empty list is tested first, so that no question appears when there is nothing to delete.
void StaffCommissionEditor::DeleteClick()
{
    if (CDS_Ygtc1->IsEmpty() || !core::dialogs().ask(u"是否要删除该员工提成?"_s, noticeTitle)) {
        return;
    }
    CDS_Ygtc1->Delete();
}

// Returning true ends the key press here. For Enter this matters, since it would otherwise travel
// on to the dialog and could press its default button.
bool StaffCommissionEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QGroupBox::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == AdvEditBtn1) {
        if (enter) {
            Panel1->isVisible() ? takeStaff() : openPicker();
            return true;
        }
        // The arrows move the picker's dataset while the focus stays in the name field, so typing
        // can go on.
        if (Panel1->isVisible() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            key == Qt::Key_Up ? CDS_Ygxx->Prior() : CDS_Ygxx->Next();
            return true;
        }
    } else if ((watched == AdvEdit4 || watched == AdvEdit5) && enter) {
        AddClick();
        return true;
    } else if (watched == DBGridEh2 && enter) {
        takeStaff();
        return true;
    } else if (watched == DBGridEh1 && key == Qt::Key_Delete) {
        DeleteClick();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace member_consumption
