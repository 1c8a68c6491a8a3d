/*
 * Runs a stock count in three steps and lists the count sheets posted earlier. ClientDataSet1
 * holds the lines of the open sheet and three labels hold its warehouse, date and number; the new,
 * open and import dialogs work on that data set and hand back the labels. Typing in Edit1 filters
 * the lines, ConfirmCount records a count on the current one, and ToStep copies the uncounted or
 * counted lines into the lists of steps two and three. SaveOpen and Post send the lines with a
 * header to the server and clear the sheet only when the call succeeds. The history tab has its
 * own data set and shares nothing with the open sheet.
 */
#include "inventory/TF_KcPd.h"

#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "inventory/TF_KcPd_in.h"
#include "inventory/TF_OpenPD.h"
#include "inventory/TF_PdNew.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed together with postRight to checkRight, which Post consults before anything else.
constexpr int inventoryGroup = 5;
constexpr int postRight = 5; // 盘点时修正库存
const QString info = u"系统信息"_s;
const QString question = u"系统提示"_s;

// The values double as tab indexes of PageControl2, and stepGrid and PrintStep index their arrays
// in the same order. The tabs must therefore be added in this order.
enum Step { Counting, Uncounted, ProfitAndLoss };

// Draws a row's text in the colour `colourOf` gives for its stored row; the cells in `editable`
// are typed into, a count through `count`.
class CountCell : public QStyledItemDelegate
{
public:
    // Without `count`, an editable cell is stored by the standard delegate; with it, the typed
    // number goes to the callback and the model is not written from here.
    CountCell(QObject *parent, std::function<QColor(int storedRow, int column)> colourOf, bool editable,
              std::function<void(double)> count = {})
        : QStyledItemDelegate(parent), m_colourOf(std::move(colourOf)), m_editable(editable), m_count(std::move(count))
    {
    }
    // Returning no editor keeps a cell read-only, whatever the model says about the column.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_editable ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Plain text columns such as gg or tm take this path.
        if (!m_count) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Qt marks the property that holds an editor's value as its user property, so this reads
        // the typed value without knowing which widget class the editor is.
        const QVariant typed = editor->property(editor->metaObject()->userProperty().name());
        // Text that is no number is dropped and the old count stays. The callback receives only
        // the number, not the index, so it has to find the row itself; the one used here writes to
        // the current row of ClientDataSet1.
        if (const std::optional<double> n = sql::numberFromInput(typed.toString())) {
            m_count(*n);
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call has to come first because it fills the option, palette included, and would
        // overwrite colours set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        // Any model other than the grid's own gives null here, and the cell then keeps its normal
        // colours.
        const auto *model = qobject_cast<const grids::DataSetModel *>(index.model());
        if (model && m_colourOf) {
            // The shown row is translated to the stored row because the colour functions index the
            // data set's packet, and a filter can make the two differ.
            const QColor c = m_colourOf(model->storedRow(index.row()), index.column());
            if (c.isValid()) {
                option->palette.setColor(QPalette::Text, c);
                // Set as well as Text, so that the colour also shows while the row is selected. An
                // invalid QColor means "no colour of its own" and leaves both alone.
                option->palette.setColor(QPalette::HighlightedText, c);
            }
        }
    }

private:
    std::function<QColor(int, int)> m_colourOf;
    bool m_editable;
    std::function<void(double)> m_count;
};

// A right-aligned column whose footer shows the total, used for quantities.
grids::GridColumn summed(const QString &field, const QString &title)
{
    grids::GridColumn c = kit::textColumn(field, title, 70);
    c.alignment = Qt::AlignRight;
    c.footer = grids::FooterKind::Sum;
    return c;
}
grids::GridColumn price(const QString &field, const QString &title)
{
    grids::GridColumn c = kit::moneyColumn(field, title, 70);
    // Unit prices get no footer, since a total of prices per unit says nothing; amounts use
    // moneyColumn directly.
    c.footer = grids::FooterKind::None;
    return c;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

void onKey(QWidget *page, QKeySequence key, std::function<void()> run)
{
    auto *shortcut = new QShortcut(key, page);
    // The key works only while the focus is inside `page`. That is what lets F2 start a new sheet
    // on the counting tab and export on the history tab; a window-wide context would make such
    // keys ambiguous.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, std::move(run));
}

// The panel right of a step's grid: its instruction and its buttons.
QWidget *stepPanel(QWidget *parent, const QString &instruction, const QList<QWidget *> &controls)
{
    auto *panel = new QWidget(parent);
    panel->setFixedWidth(220);
    auto *layout = new QVBoxLayout(panel);
    auto *text = new QLabel(instruction, panel);
    text->setWordWrap(true);
    layout->addWidget(text);
    for (QWidget *c : controls) {
        // Adding a control to the layout also makes the panel its parent, so callers may create it
        // under any other widget first.
        layout->addWidget(c);
    }
    layout->addStretch();
    return panel;
}

QWidget *withPanel(QWidget *parent, QWidget *grid, QWidget *panel)
{
    auto *page = new QWidget(parent);
    auto *layout = new QHBoxLayout(page);
    // The stretch of 1 gives the grid all the spare width; the panel keeps its fixed 220 pixels.
    layout->addWidget(grid, 1);
    layout->addWidget(panel);
    return page;
}

} // namespace

// Builds both tabs, then connects the search and step controls, and restores the grid layouts
// last, when all four grids exist and carry their object names.
TF_KcPd::TF_KcPd(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_KcPd"_s);
    setWindowTitle(u"库存盘点"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // --- 商品盘点
    auto *countingTab = new QWidget(PageControl1);
    countingTab->setObjectName(u"TabSheet1"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*countingTab, {
                                           {u"SpeedButton1", u"新建", {}, [this] { NewSheet(); }},
                                           {u"SpeedButton2", u"打开", {}, [this] { OpenSheet(); }},
                                           {u"SpeedButton3", u"导入商品", {}, [this] { ImportSheet(); }},
                                           {u"SpeedButton4", u"保存", {}, [this] { SaveOpen(); }},
                                           {u"SpeedButton5", u"作废", {}, [this] { Void(); }},
                                           {u"SpeedButton6", u"导出", {}, [this] { ExportStep(); }},
                                           {u"SpeedButton7", u"打印", {}, [this] { PrintStep(); }},
                                           {u"SpeedButton8", u"退出", {}, [this] { close(); }},
                                       });
    tools.buttons[0]->setToolTip(u"新建盘点单。快捷键是：F2"_s);
    tools.buttons[1]->setToolTip(u"打开保存过的盘点单。快捷键是：F3"_s);
    onKey(countingTab, Qt::Key_F2, [this] { NewSheet(); });
    onKey(countingTab, Qt::Key_F3, [this] { OpenSheet(); });
    onKey(countingTab, Qt::Key_F4, [this] { ImportSheet(); });
    onKey(countingTab, Qt::Key_F6, [this] { SaveOpen(); });
    onKey(countingTab, Qt::Key_F7, [this] { Post(); });
    onKey(countingTab, Qt::Key_F8, [this] { Void(); });
    onKey(countingTab, Qt::Key_F9, [this] { PrintStep(); });

    Label2 = new QLabel(countingTab);
    Label2->setObjectName(u"Label2"_s);
    Label4 = new QLabel(countingTab);
    Label4->setObjectName(u"Label4"_s);
    Label6 = new QLabel(countingTab);
    Label6->setObjectName(u"Label6"_s);
    AdvComboBox2 = new QComboBox(countingTab);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    AdvComboBox2->setMinimumWidth(120);
    U_Public::Load_Ygxx(AdvComboBox2, 1, false);
    // If the name is not in the list, findText gives -1 and nothing is selected. The handler is
    // then empty, and ToStep asks for one before it leaves the first step.
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(U_Public::Ht_Myyg));
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(new QLabel(u"盘点仓库："_s, countingTab));
    headerRow->addWidget(Label2);
    headerRow->addSpacing(20);
    headerRow->addWidget(new QLabel(u"盘点日期："_s, countingTab));
    headerRow->addWidget(Label4);
    headerRow->addSpacing(20);
    headerRow->addWidget(new QLabel(u"盘点单号："_s, countingTab));
    headerRow->addWidget(Label6);
    headerRow->addSpacing(20);
    headerRow->addWidget(new QLabel(u"经办人："_s, countingTab));
    headerRow->addWidget(AdvComboBox2);
    headerRow->addStretch();
    for (QLabel *l : {Label2, Label4, Label6}) {
        l->setMinimumWidth(110);
    }

    ClientDataSet1 = new ClientDataSet(this);
    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    ClientDataSet2 = new ClientDataSet(this);
    ClientDataSet2->setObjectName(u"ClientDataSet2"_s);
    ClientDataSet3 = new ClientDataSet(this);
    ClientDataSet3->setObjectName(u"ClientDataSet3"_s);
    // All three lists share one structure, so fillStep can copy whole rows between them, and they
    // can be searched, emptied and tested before any sheet is open.
    for (ClientDataSet *list : {ClientDataSet1, ClientDataSet2, ClientDataSet3}) {
        list->createDataSet(inventory::countingFields());
    }

    PageControl2 = new QTabWidget(countingTab);
    PageControl2->setObjectName(u"PageControl2"_s);
    PageControl2->tabBar()->setEnabled(false); // the steps move by their buttons

    // step 1
    DBGridEh1 = kit::grid(
        PageControl2, u"DBGridEh1"_s, ClientDataSet1,
        {kit::labelled(kit::textColumn(u"spid"_s, u"商品编码"_s)),
         kit::counted(kit::textColumn(u"spmc"_s, u"商品名称"_s, 150)), kit::textColumn(u"dw"_s, u"单位"_s, 40),
         kit::textColumn(u"gg"_s, u"规格"_s), kit::textColumn(u"xh"_s, u"品牌"_s), kit::textColumn(u"lx"_s, u"类型"_s),
         kit::textColumn(u"tm"_s, u"条码"_s), kit::textColumn(u"hjwz"_s, u"货架位置"_s),
         summed(u"kcsl"_s, u"库存数量"_s), price(u"dj"_s, u"单价"_s), summed(u"pdsl"_s, u"盘点数量"_s),
         summed(u"yksl"_s, u"盈亏数量"_s), kit::moneyColumn(u"ykje"_s, u"盈亏金额"_s)},
        1);
    // A line whose zt is false has not been counted yet and is drawn blue. The range test turns
    // away a stored row that is negative or past the end of the packet.
    const auto uncountedBlue = [this](int stored, int) {
        const DataPacket &rows = ClientDataSet1->packet();
        return stored >= 0 && stored < rows.rowCount() && !rows.boolean(stored, rows.fieldIndex(u"zt"))
                   ? QColor(Qt::blue)
                   : QColor();
    };
    // Three delegates for one grid: read-only, free text, and the count. The view does not take
    // ownership of a delegate, so the grid is given as their parent to free them.
    auto *shown = new CountCell(DBGridEh1, uncountedBlue, false);
    auto *typed = new CountCell(DBGridEh1, uncountedBlue, true);
    // The count goes through recordCount, as in ConfirmCount, so a number typed in the grid and
    // one typed in Edit2 are recorded the same way.
    auto *count =
        new CountCell(DBGridEh1, uncountedBlue, true, [this](double n) { inventory::recordCount(*ClientDataSet1, n); });
    for (int column = 0; column < DBGridEh1->columns().size(); ++column) {
        const QString field = DBGridEh1->columns()[column].fieldName;
        const bool text = field == u"gg" || field == u"xh" || field == u"tm" || field == u"hjwz";
        // Only the count and the four descriptive fields gg, xh, tm and hjwz can be typed into.
        // Code, name, stock, price and the difference columns fall to the read-only delegate.
        DBGridEh1->setItemDelegateForColumn(column, field == u"pdsl" ? count : text ? typed : shown);
    }
    Edit1 = new QLineEdit(PageControl2);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setToolTip(u"可以输入编号、名称、简码、条码查询"_s);
    Edit2 = new QLineEdit(u"0.000"_s, PageControl2);
    Edit2->setObjectName(u"Edit2"_s);
    // Negative counts and up to three decimals are accepted. With a validator QLineEdit holds back
    // returnPressed until the text is acceptable, but the button has no such guard, so
    // ConfirmCount parses the text again.
    Edit2->setValidator(new QDoubleValidator(-1e12, 1e12, 3, Edit2));
    Button_qd = button(PageControl2, u"Button_qd"_s, u"确定"_s);
    auto *next1 = button(PageControl2, u"Button_next1"_s, u"下一步"_s);
    auto *searchRow = new QWidget(PageControl2);
    auto *searchLayout = new QVBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(new QLabel(u"查询条件："_s, searchRow));
    searchLayout->addWidget(Edit1);
    searchLayout->addWidget(new QLabel(u"数量："_s, searchRow));
    searchLayout->addWidget(Edit2);
    searchLayout->addWidget(Button_qd);
    PageControl2->addTab(withPanel(PageControl2, DBGridEh1,
                                   stepPanel(PageControl2,
                                             u"第一步：开始盘点\n扫描条码或输入编号、名称、简码查找商品，"
                                             "回车后输入盘点数量并确定。"_s,
                                             {searchRow, next1})),
                         u"商品盘点"_s);

    // step 2
    DBGridEh2 = kit::grid(PageControl2, u"DBGridEh2"_s, ClientDataSet2,
                          {kit::labelled(kit::textColumn(u"spid"_s, u"商品编码"_s)),
                           kit::counted(kit::textColumn(u"spmc"_s, u"商品名称"_s, 150)),
                           kit::textColumn(u"dw"_s, u"单位"_s, 40), kit::textColumn(u"lx"_s, u"类型"_s),
                           price(u"dj"_s, u"单价"_s), summed(u"kcsl"_s, u"库存数量"_s)});
    auto *back2 = button(PageControl2, u"Button_back2"_s, u"上一步"_s);
    auto *next2 = button(PageControl2, u"Button_next2"_s, u"下一步"_s);
    PageControl2->addTab(
        withPanel(PageControl2, DBGridEh2,
                  stepPanel(PageControl2, u"第二步：显示未盘商品明细\n以下商品还没有盘点。"_s, {back2, next2})),
        u"未盘商品明细"_s);

    // step 3
    DBGridEh3 =
        kit::grid(PageControl2, u"DBGridEh3"_s, ClientDataSet3,
                  {kit::labelled(kit::textColumn(u"spid"_s, u"商品编码"_s)),
                   kit::counted(kit::textColumn(u"spmc"_s, u"商品名称"_s, 150)),
                   kit::textColumn(u"dw"_s, u"单位"_s, 40), kit::textColumn(u"lx"_s, u"类型"_s),
                   summed(u"kcsl"_s, u"库存数量"_s), price(u"dj"_s, u"单价"_s), summed(u"pdsl"_s, u"盘点数量"_s),
                   summed(u"yksl"_s, u"盈亏数量"_s), kit::moneyColumn(u"ykje"_s, u"盈亏金额"_s)});
    // Looked up by field name, so the delegate still lands on the right column when columns are
    // added or moved in the list above.
    const int differenceColumn = DBGridEh3->columnIndex(u"yksl");
    DBGridEh3->setItemDelegateForColumn(differenceColumn,
                                        new CountCell(
                                            DBGridEh3,
                                            [this](int stored, int) {
                                                const DataPacket &rows = ClientDataSet3->packet();
                                                if (stored < 0 || stored >= rows.rowCount()) {
                                                    return QColor();
                                                }
                                                const double d = rows.number(stored, rows.fieldIndex(u"yksl"));
                                                // A difference of -2 is drawn red, 3 blue, and 0 in
                                                // the normal colour.
                                                return d < 0 ? QColor(Qt::red) : d > 0 ? QColor(Qt::blue) : QColor();
                                            },
                                            false));
    RadioButton1 = new QRadioButton(u"只修正盘点的商品"_s, PageControl2);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    // Correcting only the counted parts is the default. Post reads RadioButton2 alone, so the two
    // must stay exclusive; they are because both end up in the same panel.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"未盘商品按0库存修正"_s, PageControl2);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    auto *postButton = button(PageControl2, u"Button_xzkc"_s, u"修正库存"_s);
    auto *back3 = button(PageControl2, u"Button_back3"_s, u"上一步"_s);
    PageControl2->addTab(
        withPanel(PageControl2, DBGridEh3,
                  stepPanel(PageControl2, u"第三步：显示盈亏明细并修正库存\n选择修正方式后修正库存。"_s,
                            {RadioButton1, RadioButton2, postButton, back3})),
        u"盈亏明细表"_s);

    auto *countingStatus =
        new QLabel(u"  F2-新建 F3-打开 F4-导入商品  F6-保存 F8-作废 F9-打印 Esc-退出"_s, countingTab);
    auto *countingLayout = new QVBoxLayout(countingTab);
    countingLayout->addLayout(tools.layout);
    countingLayout->addLayout(headerRow);
    countingLayout->addWidget(PageControl2, 1);
    countingLayout->addWidget(countingStatus);
    PageControl1->addTab(countingTab, u"商品盘点"_s);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addSeparator();
    QMenu *newMenu = PopupMenu1->addMenu(u"新建"_s);
    newMenu->addAction(u"空盘点单"_s);
    newMenu->addAction(u"带商品盘点单"_s, this, &TF_KcPd::NewSheet);
    PopupMenu1->addAction(u"打开"_s, this, &TF_KcPd::OpenSheet);
    PopupMenu1->addAction(u"保存"_s, this, &TF_KcPd::SaveOpen);
    PopupMenu1->addAction(u"作废"_s, this, &TF_KcPd::Void);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(u"添加商品"_s);
    PopupMenu1->addAction(u"删除商品"_s, this, &TF_KcPd::DeletePart);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(u"修正库存"_s, this, &TF_KcPd::Post);
    PopupMenu1->addAction(u"打印"_s, this, &TF_KcPd::PrintStep);
    // One menu serves the grids of all three steps.
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh2, DBGridEh3}) {
        kit::popupMenuOn(grid, PopupMenu1);
    }

    // --- 历史盘点单
    auto *historyTab = new QWidget(PageControl1);
    historyTab->setObjectName(u"TabSheet2"_s);
    const kit::ToolRow historyTools = kit::toolButtons(
        *historyTab, {
                         {u"SpeedButton9", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh4); }},
                         {u"SpeedButton10", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh4, u"历史盘点查询"_s); }},
                         {u"SpeedButton11", u"退出", {}, [this] { close(); }},
                     });
    historyTools.buttons[0]->setToolTip(u"快捷键是：F2"_s);
    historyTools.buttons[1]->setToolTip(u"快捷键是：F3"_s);
    onKey(historyTab, Qt::Key_F2, [this] { U_Public::SaveExcel(DBGridEh4); });
    onKey(historyTab, Qt::Key_F3, [this] { U_Public::PrintGrid(DBGridEh4, u"历史盘点查询"_s); });
    BitBtn1 = button(historyTab, u"BitBtn1"_s, u"查询"_s);
    auto *historyFilters = new QHBoxLayout;
    const kit::DateRange range = kit::dateRange(historyTab, historyFilters, BitBtn1, u"盘点日期："_s);
    DateTimePicker1 = range.from;
    DateTimePicker2 = range.to;
    QStringList operators;
    // The operator names come from the shared data module. If it is missing or its list is closed,
    // the filter offers only the entry for all operators.
    if (ClientDataSet *czy = DM ? DM->CDS_Czy : nullptr; czy && czy->active()) {
        for (czy->First(); !czy->Eof(); czy->Next()) {
            operators << czy->FieldByName(u"U_Name").asString();
        }
    }
    const auto rerun = [this] { QueryHistory(); };
    // Both filters start with an entry for "all" at index 0, which QueryHistory relies on, and
    // both get the query as their callback.
    AdvComboBox_ck = kit::filterList(historyTab, u"AdvComboBox_ck"_s, u"所有仓库"_s, U_Public::Ware_Name, rerun);
    AdvComboBox_czy = kit::filterList(historyTab, u"AdvComboBox_czy"_s, u"所有操作员"_s, operators, rerun);
    historyFilters->addWidget(new QLabel(u"仓库名称："_s, historyTab));
    historyFilters->addWidget(AdvComboBox_ck);
    historyFilters->addWidget(new QLabel(u"操作员："_s, historyTab));
    historyFilters->addWidget(AdvComboBox_czy);
    historyFilters->addWidget(BitBtn1);
    historyFilters->addStretch();
    connect(BitBtn1, &QPushButton::clicked, this, &TF_KcPd::QueryHistory);
    CDS_Pdcx = new ClientDataSet(this);
    CDS_Pdcx->setObjectName(u"CDS_Pdcx"_s);
    DBGridEh4 =
        kit::grid(historyTab, u"DBGridEh4"_s, CDS_Pdcx,
                  {kit::labelled(kit::textColumn(u"PD_ID"_s, u"盘点单号"_s, 130)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"盘点日期"_s, 140)),
                   kit::textColumn(u"W_Name"_s, u"盘点仓库"_s), kit::textColumn(u"P_ID"_s, u"商品编码"_s),
                   kit::textColumn(u"P_Name"_s, u"商品名称"_s, 150), kit::textColumn(u"P_Unit"_s, u"单位"_s, 40),
                   kit::textColumn(u"P_Type"_s, u"型号"_s), summed(u"Part_SL"_s, u"库存数量"_s),
                   price(u"Part_CB"_s, u"单价"_s), kit::moneyColumn(u"Part_zje"_s, u"库存总额"_s),
                   summed(u"PD_SL"_s, u"盘点数量"_s), summed(u"yk_sl"_s, u"盈亏数量"_s),
                   kit::moneyColumn(u"yk_je"_s, u"盈亏金额"_s), kit::textColumn(u"U_Name"_s, u"操作员"_s, 70)});
    // Keeps the sheet number and date in view while the other columns scroll sideways.
    DBGridEh4->setFrozenColumns(2);
    DBGridEh4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh4, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(DBGridEh4);
        menu.addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh4); });
        menu.addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh4); });
        menu.addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh4, u"历史盘点查询"_s); });
        // For a scroll area the requested position is relative to the viewport, so it is mapped
        // from there and not from the grid. The menu lives on the stack, and exec returns before
        // it is destroyed.
        menu.exec(DBGridEh4->viewport()->mapToGlobal(at));
    });
    auto *historyLayout = new QVBoxLayout(historyTab);
    historyLayout->addLayout(historyTools.layout);
    historyLayout->addLayout(historyFilters);
    historyLayout->addWidget(DBGridEh4, 1);
    historyLayout->addWidget(new QLabel(u"  F2-导出 F3-打印 Esc-退出"_s, historyTab));
    PageControl1->addTab(historyTab, u"历史盘点单"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    connect(Edit1, &QLineEdit::textChanged, this, &TF_KcPd::search);
    // Enter in the search box proposes the stock quantity as the count: a part with 12 in stock
    // puts "12.000", selected, into Edit2. A second Enter confirms it, and typing replaces it.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (!ClientDataSet1->IsEmpty()) {
            Edit2->setText(QString::number(ClientDataSet1->FieldByName(u"kcsl").asFloat(), 'f', 3));
        }
        Edit2->setFocus();
        Edit2->selectAll();
    });
    // Lets eventFilter see the arrow keys before the line edit does.
    Edit1->installEventFilter(this);
    connect(Edit2, &QLineEdit::returnPressed, this, &TF_KcPd::ConfirmCount);
    connect(Button_qd, &QPushButton::clicked, this, &TF_KcPd::ConfirmCount);
    connect(next1, &QPushButton::clicked, this, [this] { ToStep(Uncounted); });
    connect(back2, &QPushButton::clicked, this, [this] { ToStep(Counting); });
    connect(next2, &QPushButton::clicked, this, [this] { ToStep(ProfitAndLoss); });
    connect(back3, &QPushButton::clicked, this, [this] { ToStep(Uncounted); });
    connect(postButton, &QPushButton::clicked, this, &TF_KcPd::Post);

    U_Public::SetDBGrid(this);
    // The layouts are stored under the object name, which closeEvent uses too; changing the name
    // set at the top loses the layouts users have saved.
    grids::restoreGridLayouts(*this, objectName());
}

// Collects the header fields that SaveOpen and Post both need. The labels are the store for the
// sheet number and warehouse, so their text must stay the bare value. The members are filled by
// position, and the date in Label4 is not among them.
inventory::SheetHeader TF_KcPd::header() const
{
    return {Label6->text(),   Label2->text(),    AdvComboBox2->currentText(),
            U_Public::U_Name, U_Public::Uses_ID, U_Public::Chain_ID};
}

// Takes over only the labels of a sheet; its lines are already in ClientDataSet1, which the
// dialogs received by reference.
void TF_KcPd::takeSheet(const inventory::SheetLabels &sheet)
{
    Label2->setText(sheet.warehouse);
    Label4->setText(sheet.date);
    Label6->setText(sheet.sheetId);
    // Without a handler in the sheet the current choice stays. A name that is not in the list
    // clears the choice.
    if (!sheet.handler.isEmpty()) {
        AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(sheet.handler));
    }
    ClientDataSet1->First();
}

// Empties the lines and labels but keeps the chosen handler, so the next sheet starts with the
// same one. With the lines gone, closing or starting a new sheet no longer asks.
void TF_KcPd::clearSheet()
{
    for (QLabel *l : {Label2, Label4, Label6}) {
        l->clear();
    }
    Edit1->clear();
    for (ClientDataSet *list : {ClientDataSet1, ClientDataSet2, ClientDataSet3}) {
        list->emptyDataSet();
    }
    PageControl2->setCurrentIndex(Counting);
}

// Asks only when lines are present; a refusal leaves the sheet and the step as they are. After a
// yes the first step is shown at once, before the caller's dialog opens, and stays in front even
// if that dialog is cancelled.
bool TF_KcPd::mayReplaceSheet(const QString &text)
{
    if (!ClientDataSet1->IsEmpty() && !core::dialogs().ask(text, question)) {
        return false;
    }
    ToStep(Counting);
    return true;
}

void TF_KcPd::NewSheet()
{
    if (!mayReplaceSheet(u"有商品正在盘点是否要生成新的盘点单吗？"_s)) {
        return;
    }
    TF_PdNew dialog(*ClientDataSet1);
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // Clearing the search drops the filter first, so that First() in takeSheet lands on the
        // first line of the whole sheet.
        Edit1->clear();
        takeSheet(dialog.sheet());
    }
}

void TF_KcPd::OpenSheet()
{
    if (!mayReplaceSheet(u"有商品正在盘点是否要打开旧盘点单吗？"_s)) {
        return;
    }
    TF_OpenPD dialog(*ClientDataSet1);
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        Edit1->clear();
        takeSheet(dialog.sheet());
    }
}

void TF_KcPd::ImportSheet()
{
    if (!mayReplaceSheet(u"有商品正在盘是否要导入数据?"_s)) {
        return;
    }
    Edit1->clear();
    TF_KcPd_in dialog(*ClientDataSet1);
    // An open sheet passes its labels to the dialog, so imported parts can join it under the same
    // number.
    if (!Label6->text().isEmpty()) {
        dialog.keepSheet({Label2->text(), Label4->text(), Label6->text(), {}});
    }
    core::dialogs().exec(dialog);
    // The result of the dialog is not used. Whether the labels change depends only on whether it
    // reports a started sheet.
    if (const std::optional<inventory::SheetLabels> started = dialog.startedSheet()) {
        takeSheet(*started);
    }
}

// Runs on each change of Edit1, including clear(). Moving to the first match makes it the current
// line, the one Enter and ConfirmCount then act on.
void TF_KcPd::search(const QString &text)
{
    ClientDataSet1->setFilter(inventory::countingSearch(text));
    ClientDataSet1->First();
}

// Up and Down in the search box move the current line of the sheet, so a part can be picked from
// several matches without leaving the keyboard focus there.
bool TF_KcPd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            key == Qt::Key_Up ? ClientDataSet1->Prior() : ClientDataSet1->Next();
            // Going down past the end is answered with Last(), which keeps the cursor on a line
            // that can be counted.
            if (ClientDataSet1->Eof() && !ClientDataSet1->IsEmpty()) {
                ClientDataSet1->Last();
            }
            // The key is used up here, so the line edit does not handle it as well.
            return true;
        }
    }
    return core::TabScreen::eventFilter(watched, event);
}

void TF_KcPd::ConfirmCount()
{
    // The focus goes back to the search box before any check, ready for the next scan. Only a bad
    // number moves it to Edit2 again.
    Edit1->selectAll();
    Edit1->setFocus();
    if (ClientDataSet1->IsEmpty()) {
        return;
    }
    const std::optional<double> n = sql::numberFromInput(Edit2->text());
    if (!n) {
        core::dialogs().inform(u"请输入正确的盘点数量！"_s, info);
        Edit2->setFocus();
        return;
    }
    inventory::recordCount(*ClientDataSet1, *n);
    // Must follow recordCount: clearing the box removes the filter and moves to the first line, so
    // done earlier the count would be written to the wrong part.
    Edit1->clear();
}

// Fills a step's list with the lines whose zt equals `countedRows`: of 5 lines with 2 counted,
// step two gets 3 and step three gets 2. The result is a snapshot, so later changes to
// ClientDataSet1 do not show until the list is filled again.
void TF_KcPd::fillStep(ClientDataSet &target, bool countedRows)
{
    target.emptyDataSet();
    const DataPacket &rows = ClientDataSet1->packet();
    const int zt = rows.fieldIndex(u"zt");
    DataPacket copy(inventory::countingFields());
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.boolean(r, zt) == countedRows) {
            copy.appendRowFrom(rows, r);
        }
    }
    target.loadPacket(copy);
}

// Moves to a step and fills its list on the way. Going back to the first step needs no check and
// fills nothing.
void TF_KcPd::ToStep(int step)
{
    // Checks and filling apply only when coming from the first step; returning from step three
    // shows the list of uncounted parts as it was.
    if (step == Uncounted && PageControl2->currentIndex() == Counting) {
        if (ClientDataSet1->packet().rowCount() == 0) {
            core::dialogs().inform(u"没有盘点商品，不能下一步操作！"_s, info);
            return;
        }
        if (AdvComboBox2->currentText().isEmpty()) {
            core::dialogs().inform(u"经办人不能为空，请选择经办人！"_s, info);
            AdvComboBox2->setFocus();
            return;
        }
        Edit1->clear();
        fillStep(*ClientDataSet2, false);
    }
    if (step == ProfitAndLoss) {
        // Rebuilt on each entry, so the differences match the latest counts.
        fillStep(*ClientDataSet3, true);
    }
    PageControl2->setCurrentIndex(step);
}

// Tells whether the sheet can not be sent yet, and shows the reason. An empty text from
// countRefusal means that nothing is missing.
bool TF_KcPd::refused(bool backToFirstStep)
{
    const inventory::CountRefusal r = inventory::countRefusal(
        Label2->text(), Label6->text(), AdvComboBox2->currentText(), ClientDataSet1->packet().rowCount());
    if (r.text.isEmpty()) {
        return false;
    }
    // The first step is shown when the handler is missing or a sheet is open. With no sheet number
    // and another cause, the current step stays in front. SaveOpen passes false and never
    // switches.
    if (backToFirstStep && (r.focus == inventory::CountFocus::Handler || !Label6->text().isEmpty())) {
        PageControl2->setCurrentIndex(Counting);
    }
    core::dialogs().inform(r.text, info);
    if (r.focus == inventory::CountFocus::Handler) {
        AdvComboBox2->setFocus();
    }
    return true;
}

// Stores the unfinished sheet on the server so that OpenSheet can take it up again, without
// correcting the stock.
void TF_KcPd::SaveOpen()
{
    if (refused(false)) {
        return;
    }
    const core::WaitCursor wait;
    const DataPacket lines = ClientDataSet1->packet();
    const DataPacket head = inventory::openSheetHeader(header());
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_Kcpd_Temp(U_Public::Client_Database, U_Public::Result_Str, lines, head);
        })) {
        // Reached only after a successful call; on failure the sheet stays on screen and can be
        // saved again.
        clearSheet();
    }
}

void TF_KcPd::Post()
{
    // The right is tested first, so a user without it gets no messages about the sheet.
    if (!core::checkRight(inventoryGroup, postRight) || refused(true)) {
        return;
    }
    // The radio button decides whether uncounted parts are sent as well, corrected to a stock of
    // 0. If only counted ones are wanted and there are none, nothing is left to send and the
    // method stops before the question.
    const DataPacket lines = inventory::postLines(*ClientDataSet1, RadioButton2->isChecked());
    if (lines.rowCount() == 0) {
        core::dialogs().inform(u"没有盘点过的商品，不能修正库存！"_s, info);
        return;
    }
    if (!core::dialogs().ask(u"是否确认要修正库存?\r建议修正库存前先备份数据库！\r修正库存后系统会自动产生报损报溢单，"
                             "可以到报损报溢查询中查看。"_s,
                             question)) {
        return;
    }
    const core::WaitCursor wait;
    // The correction is dated today, not with the date shown in Label4.
    const DataPacket head = inventory::postHeader(header(), QDate::currentDate());
    QString djid;
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Save_KcPd(U_Public::Client_Database, U_Public::Result_Str, djid, lines, head);
        })) {
        core::dialogs().inform(u"修正库存完成！"_s, info);
        clearSheet();
    }
}

// Clears only what is on screen; no server call is made.
void TF_KcPd::Void()
{
    if (core::dialogs().ask(u"是否在作废本盘点单？"_s, question)) {
        clearSheet();
    }
}

void TF_KcPd::DeletePart()
{
    if (!ClientDataSet1->IsEmpty() && core::dialogs().ask(u"是否要删除该商品信息?"_s, question)) {
        ClientDataSet1->Delete();
    }
}

// The index is bounded to 0 to 2, so a tab widget without a current page, which reports -1, yields
// the first grid.
grids::DataGrid *TF_KcPd::stepGrid() const
{
    grids::DataGrid *grids[] = {DBGridEh1, DBGridEh2, DBGridEh3};
    return grids[qBound(0, PageControl2->currentIndex(), 2)];
}

void TF_KcPd::ExportStep()
{
    U_Public::SaveExcel(stepGrid());
}

void TF_KcPd::PrintStep()
{
    // Same order as the steps: printing from step two uses the second grid with the second title.
    const QString titles[] = {u"库存盘点"_s, u"未盘商品明细"_s, u"盈亏明细表"_s};
    U_Public::PrintGrid(stepGrid(), titles[qBound(0, PageControl2->currentIndex(), 2)]);
}

// Only the date range is always applied. Index 0 is the entry for "all", and for it an empty
// string is passed instead of the caption, which would otherwise be searched for as a name.
void TF_KcPd::QueryHistory()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(
        inventory::postedSheetsSql(DateTimePicker1->date(), DateTimePicker2->date(),
                                   AdvComboBox_ck->currentIndex() > 0 ? AdvComboBox_ck->currentText() : QString(),
                                   AdvComboBox_czy->currentIndex() > 0 ? AdvComboBox_czy->currentText() : QString()),
        *CDS_Pdcx);
}

void TF_KcPd::FormKeyDown(QKeyEvent *event)
{
    // Escape goes through close(), so closeEvent still asks about an open sheet.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_KcPd::closeEvent(QCloseEvent *event)
{
    if (!ClientDataSet1->IsEmpty() && !core::dialogs().ask(u"有商品正在盘点是否确认要退出?"_s, question)) {
        // Ignoring the event keeps the tab open. The layouts are saved below only once closing is
        // settled.
        event->ignore();
        return;
    }
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
