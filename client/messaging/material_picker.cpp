/*
 * Runs a dialog that collects materials in a local dataset, one page per press of Button1, and
 * lets the user pick the current row. A derived picker supplies the captions, the columns and
 * loadPage, which fetches from the server. Cds_Material and total_count together decide whether
 * another page is asked for. Accepting needs at least one row, after which chosen() hands the
 * current row to the opener.
 */
#include "messaging/material_picker.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

// No page is loaded here: loadPage is pure virtual and can only be called once the derived picker
// is constructed. Until Button1Click runs, the grid is empty and the count reads 0.
MaterialPicker::MaterialPicker(const Layout &layout, QWidget *parent) : QDialog(parent), m_firstField(layout.firstField)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    Cds_Material.setObjectName(u"Cds_Material"_s);
    // The first column takes its name from the layout, and chosen() reads it back through
    // m_firstField, so both must stay the same name.
    Cds_Material.createDataSet({{layout.firstField, FieldType::String, 200},
                                {u"media_id"_s, FieldType::String, 50},
                                {u"author"_s, FieldType::String, 50},
                                {u"url"_s, FieldType::String, 500},
                                {u"update_time"_s, FieldType::String, 50}});

    auto *note = new QLabel(u"显示所有永久素材，用户可以到公众号后台编辑素材。"_s, this);
    Label_total_count = new QLabel(u"共0个素材"_s, this);
    Label_total_count->setObjectName(u"Label_total_count"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"显示下20条", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"选中", {}, [this] { Button2Click(); }},
                                                           {u"Button3", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    for (QPushButton *button : tools.buttons) {
        // QDialog makes its push buttons auto-default, so without this Enter could press one of
        // them while the user works in the grid.
        button->setAutoDefault(false);
    }
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &Cds_Material, layout.columns);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { Button2Click(); });

    auto *top = new QHBoxLayout;
    top->addWidget(note);
    top->addStretch();
    top->addWidget(Label_total_count);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    // Without preview no menu is created and PopupMenu1 stays null.
    if (layout.preview) {
        main->addWidget(new QLabel(u"右击鼠标可以选择在浏览器中打开。"_s, this));
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(u"PopupMenu1"_s);
        PopupMenu1->addAction(u"选中"_s, this, [this] { Button2Click(); });
        PopupMenu1->addAction(u"预览"_s, this, [this] { PreviewClick(); });
        kit::popupMenuOn(DBGridEh1, PopupMenu1);
    }
    main->addWidget(DBGridEh1, 1);
    main->addLayout(tools.layout);
    U_Public::SetDBGrid(this);
    constexpr int width = 640;
    constexpr int height = 460;
    resize(width, height);
}

void MaterialPicker::Button1Click()
{
    // The empty test lets the first load through while total_count is still 0. With 45 materials
    // in pages of 20, the offsets are 0, 20 and 40; the next press finds 45 >= 45 and only
    // informs.
    if (!Cds_Material.IsEmpty() && Cds_Material.RecordCount() >= total_count) {
        core::dialogs().inform(u"素材已经显示完！"_s);
        return;
    }
    // The load works on local copies, so a failed call leaves the rows, the count and the label as
    // they were.
    VariantValue material = Cds_Material.packet();
    qint32 totalCount = total_count;
    if (!loadPage(qint32(Cds_Material.RecordCount()), material, totalCount)) {
        return;
    }
    // loadPage returns the held rows plus the new page, so the packet replaces the dataset's
    // content instead of being appended. If the value comes back as something other than a packet,
    // the rows stay and only the count is updated.
    if (auto *rows = std::get_if<DataPacket>(&material)) {
        Cds_Material.loadPacket(std::move(*rows));
    }
    total_count = totalCount;
    Label_total_count->setText(u"共%1个素材"_s.arg(total_count));
}

void MaterialPicker::Button2Click()
{
    if (!Cds_Material.IsEmpty()) {
        accept();
    }
}

void MaterialPicker::PreviewClick()
{
    if (Cds_Material.IsEmpty()) {
        return;
    }
    const QString url = Cds_Material.FieldByName(u"url").asString().trimmed();
    if (!url.isEmpty()) {
        // fromUserInput also accepts an address without a scheme and completes it.
        QDesktopServices::openUrl(QUrl::fromUserInput(url));
    }
}

ChosenMaterial MaterialPicker::chosen()
{
    // An empty dataset yields three empty strings, so the opener can call this without checking
    // for rows.
    if (Cds_Material.IsEmpty()) {
        return {};
    }
    return {Cds_Material.FieldByName(m_firstField).asString(), Cds_Material.FieldByName(u"url").asString(),
            Cds_Material.FieldByName(u"media_id").asString()};
}

} // namespace messaging
