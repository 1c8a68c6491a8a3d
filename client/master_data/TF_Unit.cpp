/*
 * Edits several short text lists, one per tab, such as units and brands. Each tab has its own
 * dataset and grid, and the current tab index selects the list that all buttons work on. Adding
 * and changing share one entry panel, with m_mode telling the save which of the two is meant. A
 * save or deletion runs its SQL first, then repeats the result in the dataset and notes it in
 * m_edits. When the dialog ends, done() refreshes the global lists.
 */
#include "master_data/TF_Unit.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LookupEdit;
using master_data::LookupPage;

TF_Unit::TF_Unit(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Unit"_s);
    setWindowTitle(u"编辑信息"_s);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"添加", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"修改", {}, [this] { Button2Click(); }},
                                                           {u"Button3", u"删除", {}, [this] { Button3Click(); }},
                                                           {u"Button4", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setUsesScrollButtons(false); // all seven pages stay in sight
    // One number serves as LookupPage value, as index into data and grid, and as tab index. The
    // tabs must therefore be added in enum order and must not be moved, or page() would name the
    // wrong table.
    for (int p = 0; p < master_data::lookupPageCount; ++p) {
        const LookupPage page = LookupPage(p);
        const master_data::LookupList &list = master_data::lookupList(page);
        // The dialog owns the datasets as their parent, so they live as long as the grids that
        // show them.
        data[p] = new ClientDataSet(this);
        data[p]->setObjectName(QString::fromUtf16(list.dataSet));
        // A list that could not be read is shown empty, and still takes new entries.
        if (!U_Public::Select_SQL(master_data::selectSql(page), *data[p])) {
            data[p]->createDataSet({{master_data::tableOf(page), FieldType::String, 50}});
        }
        // Grid names count from 1 while pages count from 0, so page 0 gets DBGridEh1. The column
        // is bound to the name that tableOf returns, which is also the field name in the fallback
        // set above.
        grid[p] = kit::grid(this, u"DBGridEh%1"_s.arg(p + 1), data[p],
                            {kit::textColumn(master_data::tableOf(page), QString::fromUtf16(list.gridTitle), 300)});
        connect(grid[p], &QAbstractItemView::doubleClicked, this, &TF_Unit::Button2Click);
        PageControl1->addTab(grid[p], QString::fromUtf16(list.caption));
    }

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(u"Edit1"_s);
    auto *entry = new kit::FormRows;
    Label1 = entry->add(QString(), Edit1);
    Label1->setObjectName(u"Label1"_s);
    const kit::ToolRow entryTools = kit::toolButtons(*Panel1, {
                                                                  {u"Button5", u"保存", {}, [this] { Button5Click(); }},
                                                                  {u"Button6", u"取消", {}, [this] { Panel1->hide(); }},
                                                              });
    Button5 = entryTools.buttons[0];
    Button6 = entryTools.buttons[1];
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(entry);
    panelLayout->addLayout(entryTools.layout);
    // The panel stays hidden until showEntry opens it. Cancelling only hides it again; text and
    // mode are set anew when it next opens.
    Panel1->hide();
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_Unit::Button5Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);
    resize(600, 440);
    U_Public::SetDBGrid(this);
}

void TF_Unit::setPage(LookupPage page)
{
    PageControl1->setCurrentIndex(int(page));
}

LookupPage TF_Unit::page() const
{
    return LookupPage(PageControl1->currentIndex());
}

// The reference follows the tab shown at the time of the call, so the methods below fetch it once
// at their start.
ClientDataSet &TF_Unit::current()
{
    return *data[int(page())];
}

QString TF_Unit::currentText()
{
    return current().fieldAt(0).asString();
}

// The mode must be set before this call, because it only prepares the panel: the label for the
// current list, the given text and the focus.
void TF_Unit::showEntry(const QString &text)
{
    Label1->setText(QString::fromUtf16(master_data::lookupList(page()).entryLabel));
    Edit1->setText(text);
    Panel1->show();
    Edit1->setFocus();
}

void TF_Unit::Button1Click()
{
    m_mode = Mode::Add;
    showEntry(QString());
}

void TF_Unit::Button2Click()
{
    m_mode = Mode::Change;
    Edit1->clear();
    // An empty list has nothing to change, so the panel is not opened. The mode has already been
    // switched by then, which is why Button5Click checks for an empty list again.
    if (current().IsEmpty()) {
        return;
    }
    showEntry(currentText());
}

// Saves the entry panel for both modes. A refused text or a failed statement returns early and
// leaves the panel open with its text, and neither the dataset nor m_edits is touched.
void TF_Unit::Button5Click()
{
    const QString text = Edit1->text().trimmed();
    if (const QString why = master_data::entryRefusal(text); !why.isEmpty()) {
        core::dialogs().inform(why);
        Edit1->setFocus();
        return;
    }
    ClientDataSet &rows = current();
    if (m_mode == Mode::Add) {
        if (!U_Public::Exec_SQL(master_data::insertSql(page(), text))) {
            return;
        }
        rows.Append();
        rows.fieldAt(0).setString(text);
        rows.Post();
        // The last two values are the old and the new text. An addition has no old text and a
        // deletion no new one; a change carries both.
        m_edits << LookupEdit{LookupEdit::Kind::Added, page(), QString(), text};
    } else {
        if (rows.IsEmpty()) {
            return;
        }
        // Must be read before the row is overwritten: the statement finds the entry by its old
        // text, and m_edits needs it as well.
        const QString old = currentText();
        if (!U_Public::Exec_SQL(master_data::updateSql(page(), old, text))) {
            return;
        }
        rows.Edit();
        rows.fieldAt(0).setString(text);
        rows.Post();
        m_edits << LookupEdit{LookupEdit::Kind::Changed, page(), old, text};
    }
    Panel1->hide();
}

void TF_Unit::Button3Click()
{
    ClientDataSet &rows = current();
    if (rows.IsEmpty()) {
        return;
    }
    // Kept in a variable because the row is gone by the time the edit is noted.
    const QString text = currentText();
    if (!core::dialogs().ask(QString::fromUtf16(master_data::lookupList(page()).deleteQuestion), u"系统提示"_s)) {
        return;
    }
    if (!U_Public::Exec_SQL(master_data::deleteSql(page(), text))) {
        return;
    }
    rows.Delete();
    m_edits << LookupEdit{LookupEdit::Kind::Deleted, page(), text, QString()};
}

// QDialog brings accept, reject and closing the window through done(), so the refresh happens
// however the dialog is left, even if nothing was edited. It runs before the base call, so the
// global lists are already renewed when exec() returns to the opener.
void TF_Unit::done(int result)
{
    // Every later screen reads the lists filled at login; vehicle brands have no global list.
    U_Public::Get_dwxx();
    U_Public::Get_hjwz();
    U_Public::Get_Brand();
    U_Public::Get_type();
    U_Public::Get_Sycx();
    U_Public::Get_Car_Ys();
    QDialog::done(result);
}
