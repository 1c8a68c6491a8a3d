/*
 * Lets the user edit one ReportTemplate through a graphics scene and a property panel. m_report is
 * the single model: changes to its structure edit it and then rebuild all scene items, while
 * property and mouse edits write to it in place. The selection is kept as the indices m_band and
 * m_object, with -1 for none, so that it survives a rebuild. showProperties copies the model into
 * the panel and applyProperties copies it back; m_loadingPanel stops the first from triggering the
 * second.
 */
#include "report_designer.h"

#include "../report_template_xml.h"
#include "design_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

constexpr double bandGapPx = 6;

ReportTemplate emptyTemplate()
{
    // A page header, one data band and a summary: the starting point for a new dialog and for a
    // file that is absent or cannot be loaded.
    ReportTemplate t;
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 15;
    Band data;
    data.kind = BandKind::MasterData;
    data.dataSource = u"RMDBDataSet1"_s;
    data.height = 6;
    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = 15;
    t.bands << header << data << summary;
    return t;
}

// The place of a new band among the others: headers before the data, footers after it.
int bandOrder(BandKind kind)
{
    // Only the relative order of the ranks counts. Master and detail data share one rank, so they
    // stay in the order in which they were added.
    switch (kind) {
    case BandKind::ReportTitle:
        return 1;
    case BandKind::PageHeader:
        return 0;
    case BandKind::DataHeader:
        return 2;
    case BandKind::GroupHeader:
        return 3;
    case BandKind::MasterData:
    case BandKind::DetailData:
        return 4;
    case BandKind::GroupFooter:
        return 5;
    case BandKind::DataFooter:
        return 6;
    case BandKind::Summary:
        return 7;
    case BandKind::PageFooter:
        return 8;
    }
    return 4;
}

} // namespace

ReportDesigner::ReportDesigner(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"ReportDesigner"_s);
    setWindowTitle(u"报表设计"_s);
    resize(1200, 800);
    // The order matters: buildUi ends by reading the model into the panel, and rebuildScene needs
    // the scene and the paper box that buildUi creates.
    m_report = emptyTemplate();
    buildUi();
    rebuildScene();
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::buildUi()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(u"designerToolbar"_s);
    // The object name is set on each action so that it can be found by name, independent of its
    // caption.
    auto action = [this, toolbar](const QString &name, const QString &caption, auto slot) {
        QAction *a = toolbar->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action(u"saveAction"_s, u"保存"_s, [this] { save(); });
    toolbar->addSeparator();
    action(u"addTextAction"_s, u"文本"_s, [this] { addObject(ObjectKind::Text, u"文本"_s); });
    action(u"addMoneyAction"_s, u"大写金额"_s, [this] { addObject(ObjectKind::MoneyText); });
    action(u"addLineAction"_s, u"直线"_s, [this] { addObject(ObjectKind::Line); });
    action(u"addRectAction"_s, u"矩形框"_s, [this] { addObject(ObjectKind::Rect); });
    action(u"addPictureAction"_s, u"图片"_s, [this] { addObject(ObjectKind::Picture); });
    action(u"addBarcodeAction"_s, u"条码"_s, [this] { addObject(ObjectKind::Barcode, u"[单号]"_s); });
    toolbar->addSeparator();
    auto *bandKinds = new QComboBox(this);
    bandKinds->setObjectName(u"bandKindBox"_s);
    // The kind travels as the item's data, and the add action below casts it back, so captions and
    // the order of this list can change freely.
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::DataHeader, BandKind::GroupHeader,
                          BandKind::MasterData, BandKind::DetailData, BandKind::GroupFooter, BandKind::DataFooter,
                          BandKind::Summary, BandKind::PageFooter})
        bandKinds->addItem(bandKindCaption(kind), int(kind));
    toolbar->addWidget(bandKinds);
    action(u"addBandAction"_s, u"添加区域"_s,
           [this, bandKinds] { addBand(BandKind(bandKinds->currentData().toInt())); });
    action(u"deleteAction"_s, u"删除"_s, [this] { deleteSelection(); });
    toolbar->addSeparator();
    m_paperBox = new QComboBox(this);
    m_paperBox->setObjectName(u"paperBox"_s);
    m_paperBox->addItems(paperPresetNames());
    toolbar->addWidget(new QLabel(u" 纸张："_s, this));
    toolbar->addWidget(m_paperBox);
    connect(m_paperBox, &QComboBox::currentTextChanged, this, [this](const QString &paper) {
        // Skips the change made while rebuildScene shows the model's paper, and a choice that is
        // already in force.
        if (m_loadingPanel || paper == m_report.page.paper)
            return;
        applyPaperPreset(m_report.page, paper);
        markModified();
        // The paper determines the content width, which each BandItem receives only at
        // construction, so the items have to be made anew.
        rebuildScene();
    });

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(u"designView"_s);
    m_view->setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        const QList<QGraphicsItem *> selected = m_scene->selectedItems();
        // An empty selection leaves m_band and m_object alone. The panel keeps its target when the
        // scene is cleared for a rebuild, and new objects still go into the last band used.
        if (selected.isEmpty())
            return;
        // With several items selected only the first one drives the panel.
        if (auto *o = dynamic_cast<ObjectItem *>(selected.first())) {
            m_band = o->bandIndex();
            m_object = o->objectIndex();
        } else if (auto *b = dynamic_cast<BandItem *>(selected.first())) {
            m_band = b->bandIndex();
            m_object = -1;
        }
        showProperties();
    });

    // property panel
    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    m_objectGroup = new QGroupBox(u"对象属性"_s, side);
    auto *form = new QFormLayout(m_objectGroup);
    m_textEdit = new QPlainTextEdit(m_objectGroup);
    m_textEdit->setObjectName(u"textEdit"_s);
    m_textEdit->setMaximumHeight(70);
    form->addRow(u"内容"_s, m_textEdit);
    m_fontBox = new QFontComboBox(m_objectGroup);
    m_fontBox->setObjectName(u"fontBox"_s);
    form->addRow(u"字体"_s, m_fontBox);
    m_sizeBox = new QDoubleSpinBox(m_objectGroup);
    m_sizeBox->setObjectName(u"sizeBox"_s);
    m_sizeBox->setRange(4, 72);
    m_sizeBox->setSingleStep(0.5);
    m_boldBox = new QCheckBox(u"粗体"_s, m_objectGroup);
    m_boldBox->setObjectName(u"boldBox"_s);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_sizeBox);
    sizeRow->addWidget(m_boldBox);
    form->addRow(u"字号"_s, sizeRow);
    m_alignBox = new QComboBox(m_objectGroup);
    m_alignBox->setObjectName(u"alignBox"_s);
    // The index is cast to and from HAlign, so the order here must follow the values of that enum.
    m_alignBox->addItems({u"左对齐"_s, u"居中"_s, u"右对齐"_s});
    form->addRow(u"对齐"_s, m_alignBox);
    auto *frameRow = new QHBoxLayout;
    // Left, top, right, bottom: the same order as the sides arrays in showProperties and
    // applyProperties, which pair boxes and flags by index.
    const QString frameNames[4] = {u"frameLeft"_s, u"frameTop"_s, u"frameRight"_s, u"frameBottom"_s};
    const QString frameCaptions[4] = {u"左"_s, u"上"_s, u"右"_s, u"下"_s};
    for (int i = 0; i < 4; ++i) {
        m_frameBoxes[i] = new QCheckBox(frameCaptions[i], m_objectGroup);
        m_frameBoxes[i]->setObjectName(frameNames[i]);
        frameRow->addWidget(m_frameBoxes[i]);
    }
    form->addRow(u"边框"_s, frameRow);
    m_lineWidthBox = new QDoubleSpinBox(m_objectGroup);
    m_lineWidthBox->setObjectName(u"lineWidthBox"_s);
    m_lineWidthBox->setRange(0.05, 3);
    m_lineWidthBox->setSingleStep(0.1);
    m_lineWidthBox->setSuffix(u" mm"_s);
    form->addRow(u"线宽"_s, m_lineWidthBox);
    m_formatEdit = new QLineEdit(m_objectGroup);
    m_formatEdit->setObjectName(u"formatEdit"_s);
    m_formatEdit->setPlaceholderText(u"0.00 / #,##0.00 / yyyy-MM-dd"_s);
    form->addRow(u"显示格式"_s, m_formatEdit);
    m_wrapBox = new QCheckBox(u"自动换行"_s, m_objectGroup);
    m_wrapBox->setObjectName(u"wrapBox"_s);
    m_stretchBox = new QCheckBox(u"随内容伸展"_s, m_objectGroup);
    m_stretchBox->setObjectName(u"stretchBox"_s);
    auto *wrapRow = new QHBoxLayout;
    wrapRow->addWidget(m_wrapBox);
    wrapRow->addWidget(m_stretchBox);
    form->addRow(QString(), wrapRow);
    m_barcodeBox = new QComboBox(m_objectGroup);
    m_barcodeBox->setObjectName(u"barcodeBox"_s);
    // As with the alignment, the index is cast to BarcodeType and must follow its values.
    m_barcodeBox->addItems({u"Code 128"_s, u"EAN-13"_s, u"QR 码"_s});
    form->addRow(u"条码类型"_s, m_barcodeBox);
    const QString geometryNames[4] = {u"xBox"_s, u"yBox"_s, u"wBox"_s, u"hBox"_s};
    const QString geometryCaptions[4] = {u"左"_s, u"上"_s, u"宽"_s, u"高"_s};
    auto *geometryRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_geometry[i] = new QDoubleSpinBox(m_objectGroup);
        m_geometry[i]->setObjectName(geometryNames[i]);
        // Negative values are allowed for x and y. One decimal lets the panel set positions such
        // as 1.2 mm, finer than the 0.5 mm grid of the mouse.
        m_geometry[i]->setRange(-500, 1000);
        m_geometry[i]->setSingleStep(designSnapMm);
        m_geometry[i]->setDecimals(1);
        m_geometry[i]->setToolTip(geometryCaptions[i] + u"（毫米）"_s);
        geometryRow->addWidget(m_geometry[i]);
    }
    form->addRow(u"位置尺寸"_s, geometryRow);
    sideLayout->addWidget(m_objectGroup);

    m_bandGroup = new QGroupBox(u"区域属性"_s, side);
    auto *bandForm = new QFormLayout(m_bandGroup);
    m_bandHeight = new QDoubleSpinBox(m_bandGroup);
    m_bandHeight->setObjectName(u"bandHeightBox"_s);
    m_bandHeight->setRange(1, 500);
    m_bandHeight->setSingleStep(designSnapMm);
    m_bandHeight->setSuffix(u" mm"_s);
    bandForm->addRow(u"高度"_s, m_bandHeight);
    m_bandSource = new QComboBox(m_bandGroup);
    m_bandSource->setObjectName(u"bandSourceBox"_s);
    m_bandSource->addItems({u"RMDBDataSet1"_s, u"RMDBDataSet2"_s, u"RMDBDataSet3"_s});
    bandForm->addRow(u"数据源"_s, m_bandSource);
    m_bandCondition = new QLineEdit(m_bandGroup);
    m_bandCondition->setObjectName(u"bandConditionEdit"_s);
    bandForm->addRow(u"分组条件"_s, m_bandCondition);
    m_bandStretch = new QCheckBox(u"随内容伸展"_s, m_bandGroup);
    m_bandStretch->setObjectName(u"bandStretchBox"_s);
    bandForm->addRow(QString(), m_bandStretch);
    sideLayout->addWidget(m_bandGroup);

    sideLayout->addWidget(new QLabel(u"报表变量（双击插入）"_s, side));
    m_variableList = new QListWidget(side);
    m_variableList->setObjectName(u"variableList"_s);
    sideLayout->addWidget(m_variableList, 1);
    sideLayout->addWidget(new QLabel(u"数据字段（双击插入）"_s, side));
    m_fieldList = new QListWidget(side);
    m_fieldList->setObjectName(u"fieldList"_s);
    sideLayout->addWidget(m_fieldList, 1);
    // Field entries already carry their source and quotes, so the entry RMDBDataSet1."cx" is
    // inserted as [RMDBDataSet1."cx"].
    connect(m_variableList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertName(u'[' + item->text() + u']'); });
    connect(m_fieldList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertName(u'[' + item->text() + u']'); });

    // One slot serves every editor and writes the whole panel each time. Most of these signals
    // also fire when code sets a value, which is why m_loadingPanel is needed; textEdited fires
    // for user input only.
    auto apply = [this] { applyProperties(); };
    connect(m_textEdit, &QPlainTextEdit::textChanged, this, apply);
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this, apply);
    connect(m_sizeBox, &QDoubleSpinBox::valueChanged, this, apply);
    connect(m_boldBox, &QCheckBox::toggled, this, apply);
    connect(m_alignBox, &QComboBox::currentIndexChanged, this, apply);
    for (QCheckBox *box : m_frameBoxes)
        connect(box, &QCheckBox::toggled, this, apply);
    connect(m_lineWidthBox, &QDoubleSpinBox::valueChanged, this, apply);
    connect(m_formatEdit, &QLineEdit::textEdited, this, apply);
    connect(m_wrapBox, &QCheckBox::toggled, this, apply);
    connect(m_stretchBox, &QCheckBox::toggled, this, apply);
    connect(m_barcodeBox, &QComboBox::currentIndexChanged, this, apply);
    for (QDoubleSpinBox *box : m_geometry)
        connect(box, &QDoubleSpinBox::valueChanged, this, apply);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, apply);
    connect(m_bandSource, &QComboBox::currentTextChanged, this, apply);
    connect(m_bandCondition, &QLineEdit::textEdited, this, apply);
    connect(m_bandStretch, &QCheckBox::toggled, this, apply);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_view);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(u"statusLabel"_s);
    m_status->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    // Has to come last, since it touches all the editors created above.
    showProperties();
}

bool ReportDesigner::open(const QString &path)
{
    m_path = path;
    m_modified = false;
    m_backupBeforeSave = false;
    // The old indices belong to the previous template and must not select anything in the new one.
    m_band = m_object = -1;
    setWindowTitle(u"报表设计 - "_s + path);
    bool ok = true;
    QString error;
    // There are three outcomes. A loaded file returns true; an absent file gives a blank template
    // and also returns true, as saving will create it; a file that exists but cannot be loaded
    // gives a blank template, asks for a backup and returns false.
    if (std::optional<ReportTemplate> loaded = loadTemplateFile(path, &error)) {
        m_report = std::move(*loaded);
        setStatus(u"已打开：%1"_s.arg(path));
    } else if (!QFile::exists(path)) {
        m_report = emptyTemplate();
        setStatus(error + u"。已新建空白模板，保存后写入该文件。"_s);
    } else {
        m_report = emptyTemplate();
        m_backupBeforeSave = true;
        setStatus(error + u"。已新建空白模板；保存时原文件保留为 .bak。"_s);
        ok = false;
    }
    // The old items still look into m_report with the indices of the previous template, so they
    // must be replaced before events are handled again.
    rebuildScene();
    return ok;
}

bool ReportDesigner::save(QString *error)
{
    QString why;
    if (m_path.isEmpty()) {
        why = u"没有指定报表模板文件"_s;
    } else {
        if (m_backupBeforeSave) {
            const QString backup = m_path + u".bak"_s;
            // QFile::copy does not overwrite, so an older backup has to go first.
            QFile::remove(backup);
            if (!QFile::copy(m_path, backup))
                why = u"无法备份原文件：%1"_s.arg(backup);
        }
        // A failed backup has filled why, and the template is then not written, which leaves the
        // original file as it was.
        if (why.isEmpty() && saveTemplateFile(m_report, m_path, &why)) {
            // Cleared after success, so that the next save does not replace the backup of the
            // original with the file just written.
            m_backupBeforeSave = false;
            m_modified = false;
            setStatus(u"已保存：%1"_s.arg(m_path));
            return true;
        }
    }
    // The reason goes to the status line as well, because the toolbar and the keyboard shortcut
    // call save without an error argument.
    setStatus(why);
    if (error)
        *error = why;
    return false;
}

QString ReportDesigner::statusText() const
{
    return m_status->text();
}

void ReportDesigner::setStatus(const QString &text)
{
    m_status->setText(text);
}

void ReportDesigner::markModified()
{
    m_modified = true;
}

void ReportDesigner::setVariables(const QStringList &names)
{
    m_variableList->clear();
    m_variableList->addItems(names);
}

void ReportDesigner::setFields(const QString &source, const QStringList &fields)
{
    // Replaces the fields of this source only; the list is then refilled from all sources known so
    // far. Source RMDBDataSet1 with field cx shows as RMDBDataSet1."cx".
    m_fields.insert(source, fields);
    m_fieldList->clear();
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        for (const QString &f : it.value())
            m_fieldList->addItem(u"%1.\"%2\""_s.arg(it.key(), f));
    }
}

void ReportDesigner::rebuildScene()
{
    // Deletes the items, so the pointers in m_bandItems are dropped right after it. For the same
    // reason this method must not be called from an item's own mouse handling.
    m_scene->clear();
    m_bandItems.clear();
    {
        const QSignalBlocker block(m_paperBox);
        m_loadingPanel = true;
        m_paperBox->setCurrentText(m_report.page.paper);
        m_loadingPanel = false;
    }
    for (int b = 0; b < m_report.bands.size(); ++b) {
        auto *band = new BandItem(&m_report, b, m_report.page.contentWidth());
        m_scene->addItem(band);
        m_bandItems << band;
        // Runs in the middle of a drag, so the bands are only moved; a rebuild would delete the
        // item that is sending the signal.
        connect(band, &BandItem::heightChanged, this, [this] {
            markModified();
            layoutBands();
            showProperties();
        });
        // Emitted before the press changes the selection. When something is selected already, the
        // selectionChanged handler does the work instead.
        connect(band, &BandItem::clicked, this, [this](int index) {
            if (m_scene->selectedItems().isEmpty()) {
                m_band = index;
                m_object = -1;
                showProperties();
            }
        });
        for (int o = 0; o < m_report.bands[b].objects.size(); ++o) {
            auto *item = new ObjectItem(&m_report, b, o, band);
            // Items of a multiple selection move together, but the panel follows only the current
            // object.
            connect(item, &ObjectItem::geometryEdited, this, [this, item] {
                markModified();
                if (item->bandIndex() == m_band && item->objectIndex() == m_object)
                    showProperties();
            });
        }
    }
    layoutBands();
    // Restores the selection from the indices. Callers use this to choose what is selected
    // afterwards: they set m_band and m_object first, then rebuild. An object index that no longer
    // fits falls back to its band.
    if (m_band >= 0 && m_band < m_report.bands.size()) {
        if (m_object >= 0 && m_object < m_report.bands[m_band].objects.size())
            selectObject(m_band, m_object);
        else
            selectBand(m_band);
    } else {
        m_band = m_object = -1;
    }
    showProperties();
}

void ReportDesigner::layoutBands()
{
    double y = m_report.page.marginTop * designPixelsPerMm;
    const double x = m_report.page.marginLeft * designPixelsPerMm;
    for (BandItem *band : std::as_const(m_bandItems)) {
        // A band's origin is the top of its body, hence the extra caption height. From y = 40, a
        // 15 mm band has its body at 56 and takes 16 + 60 px; after the 6 px gap the next band
        // starts at 122 and its body at 138.
        band->setPos(x, y + bandCaptionPx);
        y += band->totalHeight() + bandGapPx;
    }
    // Captions and gaps take room that the printed page does not have, so the bands can run past
    // the page height and the scene grows with them.
    const double pageHeight = std::max(y, m_report.page.height * designPixelsPerMm);
    m_scene->setSceneRect(0, 0, m_report.page.width * designPixelsPerMm, pageHeight + 20);
    m_scene->update();
}

ObjectItem *ReportDesigner::objectItem(int band, int object) const
{
    if (band < 0 || band >= m_bandItems.size())
        return nullptr;
    // Finds the item by the index it carries, not by its place among the children. Gives nullptr
    // when there is no such object.
    for (QGraphicsItem *child : m_bandItems[band]->childItems()) {
        auto *item = dynamic_cast<ObjectItem *>(child);
        if (item && item->objectIndex() == object)
            return item;
    }
    return nullptr;
}

void ReportDesigner::selectObject(int band, int object)
{
    ObjectItem *item = objectItem(band, object);
    if (!item)
        return;
    // Clearing first leaves exactly one item selected. Both steps can run the selectionChanged
    // handler: it ignores the empty selection and then takes the indices from the item.
    m_scene->clearSelection();
    item->setSelected(true);
    m_band = band;
    m_object = object;
    showProperties();
}

void ReportDesigner::selectBand(int band)
{
    if (band < 0 || band >= m_bandItems.size())
        return;
    m_scene->clearSelection();
    m_bandItems[band]->setSelected(true);
    m_band = band;
    // -1 marks the band itself as the target, both for the panel and for deleteSelection.
    m_object = -1;
    showProperties();
}

ReportObject *ReportDesigner::currentObject()
{
    if (m_band < 0 || m_band >= m_report.bands.size() || m_object < 0 ||
        m_object >= m_report.bands[m_band].objects.size())
        return nullptr;
    // Points into the list, so it holds only until objects or bands are added or removed.
    return &m_report.bands[m_band].objects[m_object];
}

void ReportDesigner::showProperties()
{
    // Setting the first editor would otherwise call applyProperties, which would write the values
    // still shown for the previous object into this one.
    m_loadingPanel = true;
    const ReportObject *o = currentObject();
    m_objectGroup->setEnabled(o != nullptr);
    if (o) {
        // Setting equal text again would still move the cursor to the start.
        if (m_textEdit->toPlainText() != o->text)
            m_textEdit->setPlainText(o->text);
        m_fontBox->setCurrentFont(QFont(o->font.family));
        m_sizeBox->setValue(o->font.pointSize);
        m_boldBox->setChecked(o->font.bold);
        m_alignBox->setCurrentIndex(int(o->hAlign));
        const int sides[4] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
        for (int i = 0; i < 4; ++i)
            m_frameBoxes[i]->setChecked(o->frame & sides[i]);
        m_lineWidthBox->setValue(o->lineWidth);
        m_formatEdit->setText(o->format);
        m_wrapBox->setChecked(o->wordWrap);
        m_stretchBox->setChecked(o->stretch);
        m_barcodeBox->setCurrentIndex(int(o->barcodeType));
        m_barcodeBox->setEnabled(o->kind == ObjectKind::Barcode);
        m_geometry[0]->setValue(o->rect.x());
        m_geometry[1]->setValue(o->rect.y());
        m_geometry[2]->setValue(o->rect.width());
        m_geometry[3]->setValue(o->rect.height());
    }
    // The band group is filled for a selected object too, showing the band that holds it.
    const bool hasBand = m_band >= 0 && m_band < m_report.bands.size();
    m_bandGroup->setEnabled(hasBand);
    if (hasBand) {
        const Band &band = m_report.bands[m_band];
        m_bandHeight->setValue(band.height);
        m_bandSource->setEnabled(band.isData());
        // For other bands the box is disabled and keeps its last text, which applyProperties
        // ignores through the same isData test.
        if (band.isData())
            m_bandSource->setCurrentText(band.dataSource);
        m_bandCondition->setEnabled(band.kind == BandKind::GroupHeader);
        m_bandCondition->setText(band.condition);
        m_bandStretch->setChecked(band.stretch);
    }
    m_loadingPanel = false;
}

void ReportDesigner::applyProperties()
{
    if (m_loadingPanel)
        return;
    if (ReportObject *o = currentObject()) {
        o->text = m_textEdit->toPlainText();
        o->font.family = m_fontBox->currentFont().family();
        o->font.pointSize = m_sizeBox->value();
        o->font.bold = m_boldBox->isChecked();
        o->hAlign = HAlign(m_alignBox->currentIndex());
        const int sides[4] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
        // The flags are built up from nothing, so an unticked side is removed.
        o->frame = FrameNone;
        for (int i = 0; i < 4; ++i) {
            if (m_frameBoxes[i]->isChecked())
                o->frame |= sides[i];
        }
        o->lineWidth = m_lineWidthBox->value();
        o->format = m_formatEdit->text().trimmed();
        o->wordWrap = m_wrapBox->isChecked();
        o->stretch = m_stretchBox->isChecked();
        o->barcodeType = BarcodeType(m_barcodeBox->currentIndex());
        o->rect =
            QRectF(m_geometry[0]->value(), m_geometry[1]->value(), m_geometry[2]->value(), m_geometry[3]->value());
        // Moves the item to the new rectangle without a geometryEdited signal, so the panel is not
        // reloaded while the user types in it.
        if (ObjectItem *item = objectItem(m_band, m_object))
            item->syncFromModel();
    }
    if (m_band >= 0 && m_band < m_report.bands.size()) {
        Band &band = m_report.bands[m_band];
        // An object edit also passes through here, and the bands need a new layout only when the
        // height really differs.
        if (band.height != m_bandHeight->value()) {
            m_bandItems[m_band]->setBandHeight(m_bandHeight->value());
            layoutBands();
        }
        // The same conditions as in showProperties: a value is taken only from an editor that is
        // enabled for this kind of band.
        if (band.isData())
            band.dataSource = m_bandSource->currentText();
        if (band.kind == BandKind::GroupHeader)
            band.condition = m_bandCondition->text().trimmed();
        band.stretch = m_bandStretch->isChecked();
        m_bandItems[m_band]->update();
    }
    markModified();
}

void ReportDesigner::addObject(ObjectKind kind, const QString &text)
{
    // An object needs a band to live in. addBand also makes the new band current, so the next line
    // picks it up.
    if (m_report.bands.isEmpty())
        addBand(BandKind::MasterData);
    const int band = (m_band >= 0 && m_band < m_report.bands.size()) ? m_band : 0;
    ReportObject o;
    o.kind = kind;
    o.text = text;
    switch (kind) {
    case ObjectKind::Line:
        // Height 0 makes the line horizontal.
        o.rect = QRectF(0, 0, 50, 0);
        break;
    case ObjectKind::Picture:
        o.rect = QRectF(0, 0, 20, 15);
        // Replaces whatever text the caller passed.
        o.text = u"[单位LOGO]"_s;
        break;
    case ObjectKind::Barcode:
        o.rect = QRectF(0, 0, 50, 12);
        break;
    default:
        // Fitted to the band: 6 mm in a band of 6 mm or more, 4 mm in one of 4 mm.
        o.rect = QRectF(0, 0, 40, std::min(6.0, m_report.bands[band].height));
        break;
    }
    m_report.bands[band].objects << o;
    m_band = band;
    // The object was appended, so it has the last index; rebuildScene then selects it.
    m_object = int(m_report.bands[band].objects.size()) - 1;
    markModified();
    rebuildScene();
}

void ReportDesigner::addBand(BandKind kind)
{
    Band band;
    band.kind = kind;
    // isData looks at the band, so the kind has to be set before this line.
    band.height = band.isData() ? 6 : 10;
    if (band.isData())
        band.dataSource = kind == BandKind::DetailData ? u"RMDBDataSet2"_s : u"RMDBDataSet1"_s;
    if (kind == BandKind::GroupHeader)
        band.condition = u"[RMDBDataSet1.\"cx\"]"_s;
    int at = int(m_report.bands.size());
    for (int i = 0; i < m_report.bands.size(); ++i) {
        // Inserts before the first band of a higher rank, else at the end. Among page header (0),
        // master data (4) and summary (7), a group header (3) goes to index 1 and detail data (4)
        // to index 2, behind the band of equal rank.
        if (bandOrder(m_report.bands[i].kind) > bandOrder(kind)) {
            at = i;
            break;
        }
    }
    m_report.bands.insert(at, band);
    m_band = at;
    m_object = -1;
    markModified();
    rebuildScene();
}

void ReportDesigner::deleteSelection()
{
    if (m_band < 0 || m_band >= m_report.bands.size())
        return;
    // An object goes before its band. m_band is kept, so the rebuild selects the band and a second
    // Delete removes that, with all objects left in it.
    if (m_object >= 0 && m_object < m_report.bands[m_band].objects.size()) {
        m_report.bands[m_band].objects.removeAt(m_object);
        m_object = -1;
    } else {
        m_report.bands.removeAt(m_band);
        // No neighbour takes over the selection; the rebuild leaves nothing selected.
        m_band = -1;
    }
    markModified();
    rebuildScene();
}

void ReportDesigner::insertName(const QString &expression)
{
    if (ReportObject *o = currentObject(); o && (o->kind == ObjectKind::Text || o->kind == ObjectKind::MoneyText ||
                                                 o->kind == ObjectKind::Barcode || o->kind == ObjectKind::Picture)) {
        // Goes in at the cursor, replacing selected text. The editor's textChanged signal then
        // carries it into the object through applyProperties.
        m_textEdit->insertPlainText(expression);
        return;
    }
    // With a line, a frame or no object selected, the name becomes a new text object.
    addObject(ObjectKind::Text, expression);
}

void ReportDesigner::keyPressEvent(QKeyEvent *event)
{
    // Delete removes items only while the view has the focus, so the key cannot delete an object
    // while the user is in one of the panel's editors.
    if (event->key() == Qt::Key_Delete && m_view->hasFocus()) {
        deleteSelection();
        return;
    }
    if (event->matches(QKeySequence::Save)) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform::report_engine
