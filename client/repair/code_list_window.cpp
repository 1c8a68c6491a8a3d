/*
 * Shows one code list in a grid and keeps it in step with the server. The code kind picks the
 * texts, the query and the delete call, while the subclass supplies the dialog for adding and
 * editing. After an add the list is read again with the cursor on the saved text; an edit goes
 * through showEdit, which a subclass may replace. A delete removes just the local row once the
 * server has agreed.
 */
#include "repair/code_list_window.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

CodeListWindow::CodeListWindow(CodeKind kind, const QString &objectName, const QString &dataSetName,
                               const QList<grids::GridColumn> &extraColumns, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    const CodeListTexts &texts = codeList(kind);
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf16(texts.listCaption));
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"添加", {}, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton2", u"修改", {}, [this] { SpeedButton2Click(); }},
                                    {u"SpeedButton3", u"删除", {}, [this] { SpeedButton3Click(); }},
                                    {u"SpeedButton4", u"退出", {}, [this] { reject(); }},
                                });
    SpeedButton1 = tools.buttons[0];
    SpeedButton2 = tools.buttons[1];
    SpeedButton3 = tools.buttons[2];
    SpeedButton4 = tools.buttons[3];
    // Keeps Enter in the window from pressing one of the buttons, which could open a dialog or
    // start a delete.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }

    CDS.setObjectName(dataSetName);
    // Fills the dataset before the grid is attached to it.
    reload();
    QList<grids::GridColumn> columns{
        kit::labelled(kit::textColumn(QString::fromUtf16(texts.column), QString::fromUtf16(texts.columnTitle),
                                      kind == CodeKind::Categories ? 200 : 320))};
    columns << extraColumns;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS, columns);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &CodeListWindow::SpeedButton2Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    resize(kind == CodeKind::Categories ? 380 : 440, 420);
    U_Public::SetDBGrid(this);
}

// Reads the whole list again. With a text given, the cursor moves to the row holding it, so the
// entry just saved stays selected.
void CodeListWindow::reload(const QString &current)
{
    U_Public::Select_SQL(codesSql(m_kind), CDS);
    if (!current.isEmpty()) {
        CDS.Locate({QString::fromUtf16(codeList(m_kind).column)}, {current});
    }
}

void CodeListWindow::SpeedButton1Click()
{
    const std::optional<QString> text = runEditor(true);
    if (!text) {
        return;
    }
    // Recorded only when the dialog returned a text; a cancelled add leaves both the record and
    // the list alone.
    m_added << *text;
    reload(*text);
}

void CodeListWindow::SpeedButton2Click()
{
    // A double-click arrives here too, and the list may be empty or not loaded, so there must be a
    // row to edit.
    if (!CDS.active() || CDS.IsEmpty()) {
        return;
    }
    if (const std::optional<QString> text = runEditor(false)) {
        showEdit(*text);
    }
}

void CodeListWindow::showEdit(const QString &text)
{
    reload(text);
}

void CodeListWindow::SpeedButton3Click()
{
    if (!CDS.active() || CDS.IsEmpty()) {
        return;
    }
    // The entry is identified by its text, taken before the question opens, so the server deletes
    // the row that was current at the click.
    const QString text = CDS.FieldByName(QString::fromUtf16(codeList(m_kind).column)).asString();
    if (!core::dialogs().ask(QString::fromUtf16(deleteQuestion), u"系统提示"_s)) {
        return;
    }
    const bool categories = m_kind == CodeKind::Categories;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return categories ? server.Delete_Wxlb(U_Public::Client_Database, U_Public::Result_Str, text)
                              : server.Delete_Gzms(U_Public::Client_Database, U_Public::Result_Str, text);
        })) {
        return;
    }
    // Reached only after the server call succeeded; a refused delete leaves the row in the grid.
    CDS.Delete();
}

} // namespace repair
