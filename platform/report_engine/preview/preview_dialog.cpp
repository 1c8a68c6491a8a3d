/*
 * A modal window that shows one page of its own page list at a time and prints or exports the
 * whole list. Buttons, keys and the zoom box change the current page or the zoom, then
 * updateView() works out the scale and hands the page to the widget that paints it. Output runs
 * only once passesGate() agrees. File questions and messages go through hooks shared by all
 * dialogs, which can be replaced.
 */
#include "preview_dialog.h"

#include "../page_painter.h"
#include "../report_output.h"
#include "../xlsx_export.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// Built on first use, so it is ready even for callers that run during static initialisation. The
// hook takes the filter before the suggested name and QFileDialog the other way round, hence the
// swap in the call.
PreviewHooks &hooks()
{
    static PreviewHooks h{
        [](QWidget *parent, const QString &caption, const QString &filter, const QString &suggested) {
            return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
        },
        [](QWidget *parent, const QString &text) { QMessageBox::warning(parent, u"系统信息"_s, text); },
    };
    return h;
}

// Taken off the view's width and height before fitting. Without it a fitted page, with the extra
// pixel of its widget, would be larger than the view and bring up scroll bars.
constexpr double screenMarginPx = 16;

} // namespace

// An empty function leaves the present hook in place, so one hook can be replaced without the
// other.
void setPreviewHooks(PreviewHooks h)
{
    PreviewHooks &current = hooks();
    if (h.saveFileName)
        current.saveFileName = std::move(h.saveFileName);
    if (h.showMessage)
        current.showMessage = std::move(h.showMessage);
}

const PreviewHooks &previewHooks()
{
    return hooks();
}

// Keeps only a pointer to the page, so the dialog's page list must not be changed or moved while a
// page is shown.
class PageWidget : public QWidget
{
public:
    explicit PageWidget(QWidget *parent) : QWidget(parent) { setObjectName(u"pageWidget"_s); }

    void setPage(const Page *page, double pixelsPerMm)
    {
        m_page = page;
        m_scale = pixelsPerMm;
        const QSizeF size = page ? page->size * pixelsPerMm : QSizeF(100, 100);
        // The cast drops the fraction and the added pixel makes up for it: 793.7 becomes 794. The
        // minimum height keeps a page of height 0 visible.
        setFixedSize(int(size.width()) + 1, int(std::max(size.height(), 10.0)) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_page)
            paintPage(painter, *m_page, m_scale);
    }

private:
    const Page *m_page = nullptr;
    double m_scale = 1;
};

PreviewDialog::PreviewDialog(PageList pages, QWidget *parent) : QDialog(parent), m_pages(std::move(pages))
{
    setObjectName(u"PreviewDialog"_s);
    setWindowTitle(m_pages.title.isEmpty() ? u"打印预览"_s : u"打印预览 - "_s + m_pages.title);
    setModal(true);
    // The window is still hidden, so its resize event comes only when it is shown, after the
    // widgets that updateView() needs have been created.
    resize(1000, 760);

    auto *bar = new QHBoxLayout;
    auto button = [this, bar](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, and the Enter key would otherwise press one
        // of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(u"zoomBox"_s);
    m_zoomBox->addItems({u"整页"_s, u"页宽"_s, u"50%"_s, u"75%"_s, u"100%"_s, u"150%"_s, u"200%"_s});
    // Selects the page width. The signal is connected further down, so setZoomText() does not run
    // before the scroll area and page widget exist.
    m_zoomBox->setCurrentIndex(1);
    bar->addWidget(m_zoomBox);
    QPushButton *first = button(u"firstButton"_s, u"首页"_s);
    QPushButton *prior = button(u"priorButton"_s, u"上一页"_s);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"pageLabel"_s);
    bar->addWidget(m_pageLabel);
    QPushButton *next = button(u"nextButton"_s, u"下一页"_s);
    QPushButton *last = button(u"lastButton"_s, u"末页"_s);
    bar->addStretch();
    QPushButton *print = button(u"printButton"_s, u"打印"_s);
    QPushButton *pdf = button(u"pdfButton"_s, u"保存PDF"_s);
    QPushButton *xlsx = button(u"xlsxButton"_s, u"导出Excel"_s);
    QPushButton *close = button(u"closeButton"_s, u"关闭"_s);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"pageScroll"_s);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageWidget = new PageWidget(m_scroll);
    m_scroll->setWidget(m_pageWidget);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_zoomBox, &QComboBox::currentTextChanged, this, &PreviewDialog::setZoomText);
    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(prior, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(print, &QPushButton::clicked, this, &PreviewDialog::printWithDialog);
    connect(pdf, &QPushButton::clicked, this, &PreviewDialog::saveAsPdf);
    connect(xlsx, &QPushButton::clicked, this, &PreviewDialog::exportSpreadsheet);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    updateView();
}

PreviewDialog::~PreviewDialog() = default;

// Callers may ask for a page beyond either end: on the last of five pages, index 5 is brought back
// to 4. An empty list returns early because std::clamp needs an upper bound not below the lower
// one.
void PreviewDialog::showPage(int index)
{
    if (pageCount() == 0)
        return;
    m_current = std::clamp(index, 0, pageCount() - 1);
    updateView();
}

// Accepts the two fitted modes or a percentage from 10 to 800, with or without the sign. Other
// text, such as "5%", leaves the zoom as it was.
void PreviewDialog::setZoomText(const QString &zoomText)
{
    if (zoomText == u"整页") {
        m_zoom = Zoom::FitPage;
    } else if (zoomText == u"页宽") {
        m_zoom = Zoom::FitWidth;
    } else {
        bool ok = false;
        const double percent = QString(zoomText).remove(u'%').trimmed().toDouble(&ok);
        if (!ok || percent < 10 || percent > 800)
            return;
        m_zoom = Zoom::Percent;
        m_percent = percent;
    }
    // The texts differ only when the call did not come from the box. Its signals are blocked so
    // that the change does not call this method again.
    if (m_zoomBox->currentText() != zoomText) {
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentText(zoomText);
    }
    updateView();
}

// Pixels per millimetre for the current page. In a view 1000 wide and 700 high, a 210 x 297 page
// gets 984 / 210 = 4.69 by width and 684 / 297 = 2.30 as a whole page. The lower limit of 10 keeps
// the scale positive in a very small view.
double PreviewDialog::scale() const
{
    const QSizeF page = pageCount() ? m_pages.pages[size_t(m_current)].size : QSizeF(210, 297);
    const QSize view = m_scroll->viewport()->size();
    const double width = std::max(10.0, view.width() - screenMarginPx);
    const double height = std::max(10.0, view.height() - screenMarginPx);
    switch (m_zoom) {
    case Zoom::FitPage:
        // The smaller ratio lets both sides fit. A page of height 0 is fitted by width alone,
        // which avoids a division by zero.
        return std::min(width / page.width(), page.height() > 0 ? height / page.height() : width / page.width());
    case Zoom::FitWidth:
        return width / page.width();
    case Zoom::Percent:
        // At 96 dots per inch, 100% is 3.78 pixels per mm and 200% is 7.56.
        return logicalDpiX() / 25.4 * m_percent / 100.0;
    }
    return 1;
}

// Must run after every change of page, zoom or view size, as the page widget keeps the scale it
// was last given. Pages are counted from 1 on the label, and an empty list shows 0 / 0.
void PreviewDialog::updateView()
{
    const Page *page = pageCount() ? &m_pages.pages[size_t(m_current)] : nullptr;
    m_pageWidget->setPage(page, scale());
    m_pageLabel->setText(u"第 %1 / %2 页"_s.arg(pageCount() ? m_current + 1 : 0).arg(pageCount()));
}

void PreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    updateView();
}

void PreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A hidden scroll area gets its size only as it is shown, after the window's own resize; the
    // fitted zoom is measured again on the view the operator actually gets.
    updateView();
}

// Keys not handled here go on to QDialog, which closes the window on Escape.
void PreviewDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_current + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_current - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool PreviewDialog::printWithDialog()
{
    if (!passesGate())
        return false;
    PrintOptions options;
    options.showDialog = true;
    QString error;
    if (!printPages(m_pages, options, this, &error)) {
        // A failure without an error text shows no message but still returns false.
        if (!error.isEmpty())
            hooks().showMessage(this, error);
        return false;
    }
    return true;
}

bool PreviewDialog::saveAsPdf()
{
    const QString path = hooks().saveFileName(this, u"保存为PDF"_s, u"PDF 文件 (*.pdf)"_s, m_pages.title + u".pdf"_s);
    // A cancelled file dialog gives an empty path, and the gate is then not asked at all. Printing
    // differs: there the gate comes before the printer dialog.
    if (path.isEmpty() || !passesGate())
        return false;
    QString error;
    if (!writePdf(m_pages, path, &error)) {
        hooks().showMessage(this, error);
        return false;
    }
    return true;
}

bool PreviewDialog::exportSpreadsheet()
{
    const QString path =
        hooks().saveFileName(this, u"导出为Excel"_s, u"Excel 文件 (*.xlsx)"_s, m_pages.title + u".xlsx"_s);
    // The path is checked first here too, so passesGate() runs only once there is a file to write.
    if (path.isEmpty() || !passesGate())
        return false;
    QString error;
    if (!exportXlsx(m_pages, path, &error)) {
        hooks().showMessage(this, error);
        return false;
    }
    return true;
}

} // namespace platform::report_engine
