/*
 * Lets the user pick one member from a candidate dataset that belongs to the opener. Each change
 * in the search field runs a new member query into that dataset, and the grid shows it directly,
 * so the current row of the dataset is the selection. A key filter lets the arrows move that row
 * while typing goes on, and Enter hands the focus to the grid, where it takes the row. Accepting
 * is possible only with a row present.
 */
#include "pickers/TF_Select_Member.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "pickers/member_picker.h"
#include "pickers/picker_keys.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the picker stands until its opener places it.
constexpr int defaultLeft = 157;
constexpr int defaultTop = 207;

// Up and Down move the candidates while the focus stays in the field; Enter goes to the list when
// there is a row.
class SearchKeys : public QObject
{
public:
    // The field becomes the parent, so Qt deletes the filter with it; the dataset is held by
    // reference and must outlive the field.
    SearchKeys(QLineEdit *field, ClientDataSet &rows, QWidget *list) : QObject(field), m_rows(rows), m_list(list)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Moving the dataset's current row is enough, since Button3Click and the opener work
            // with that row and not with the focus.
            if (!m_rows.IsEmpty()) {
                key == Qt::Key_Up ? m_rows.Prior() : m_rows.Next();
            }
            // Taken even when the list is empty, so the line edit never handles these two keys
            // itself.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_rows.IsEmpty()) {
                m_list->setFocus();
            }
            // Swallowed with or without rows; otherwise Enter would travel on to the dialog, where
            // QDialog can press its default button.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ClientDataSet &m_rows;
    QWidget *m_list;
};

} // namespace

TF_Select_Member::TF_Select_Member(ClientDataSet &candidates, QWidget *parent)
    : QDialog(parent), m_candidates(candidates)
{
    setObjectName(u"F_Select_Member"_s);
    setWindowTitle(u"选择会员"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button3", u"选中", {}, [this] { Button3Click(); }},
                                    {u"Button4", u"取消", Qt::Key_Escape, [this] { reject(); }},
                                    {u"FocusSearch", u"", Qt::Key_F2, [this] { AdvEdit3->setFocus(); }},
                                });
    Button3 = tools.buttons[0];
    Button4 = tools.buttons[1];
    tools.buttons[2]->hide();

    AdvEdit3 = new QLineEdit(this);
    AdvEdit3->setObjectName(u"AdvEdit3"_s);
    AdvEdit3->setToolTip(u"可以输入会员卡号、姓名、名称简码查询"_s);
    // textChanged also fires for text set by code, so filling the field from outside runs the
    // query too.
    connect(AdvEdit3, &QLineEdit::textChanged, this, [this] { AdvEdit3Change(); });

    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &m_candidates,
        {kit::textColumn(u"M_ID"_s, u"会员卡号"_s, 90), kit::counted(kit::textColumn(u"M_Name"_s, u"车主姓名"_s, 80)),
         kit::textColumn(u"M_Type"_s, u"会员卡类型"_s, 90), kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s, 90),
         kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 110), kit::dateColumn(u"End_Data"_s, u"到期日期"_s),
         kit::textColumn(u"M_bz"_s, u"备注"_s, 120)},
        2);
    pickers::takeOnEnter(DBGridEh1, [this] { Button3Click(); });
    // Not leaked: the filter is a child of AdvEdit3. It needs DBGridEh1 as its focus target, so
    // the grid has to be built first.
    new SearchKeys(AdvEdit3, m_candidates, DBGridEh1);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"会员卡号或姓名(F2)："_s, this));
    search->addWidget(AdvEdit3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(tools.layout);
    U_Public::SetDBGrid(this);
    // Set after SetDBGrid so that whole-row selection has the last word.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    resize(720, 360);
    move(defaultLeft, defaultTop);
}

void TF_Select_Member::AdvEdit3Change()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(pickers::dropDownMembersSql(U_Public::Str_Member, AdvEdit3->text()), m_candidates);
}

void TF_Select_Member::Button3Click()
{
    // With no rows the dialog stays open, so an accepted result always comes with a row to read.
    if (!m_candidates.IsEmpty()) {
        accept();
    }
}
