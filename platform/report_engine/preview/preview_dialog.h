// The modal preview window: one page at a time, zoom, page navigation, print, save as PDF and
// export to a spreadsheet.
#pragma once

#include "../page_list.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace platform::report_engine {

class PageWidget;

// What the preview asks of its surroundings; the defaults use the platform's file dialog and
// message box. Tests and the client's modal seam replace them.
struct PreviewHooks
{
    // The file to save into, or empty when the operator cancels.
    std::function<QString(QWidget *parent, const QString &caption, const QString &filter, const QString &suggested)>
        saveFileName;
    std::function<void(QWidget *parent, const QString &text)> showMessage;
};
void setPreviewHooks(PreviewHooks hooks);
const PreviewHooks &previewHooks();

class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Zoom { FitPage, FitWidth, Percent };

    explicit PreviewDialog(PageList pages, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    int currentPage() const { return m_current; } // 0-based
    int pageCount() const { return int(m_pages.pages.size()); }
    void showPage(int index);
    // zoomText: "整页", "页宽" or a percentage such as "100%".
    void setZoomText(const QString &zoomText);
    double scale() const; // device pixels per mm as drawn now

    // Asked before each print, PDF or spreadsheet of the previewed pages; false stops that output.
    void setOutputGate(std::function<bool()> gate) { m_gate = std::move(gate); }

    // The toolbar's actions, callable by tests.
    bool printWithDialog();
    bool saveAsPdf();
    bool exportSpreadsheet();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateView();
    bool passesGate() const { return !m_gate || m_gate(); }

    PageList m_pages;
    int m_current = 0;
    Zoom m_zoom = Zoom::FitWidth;
    double m_percent = 100;
    PageWidget *m_pageWidget = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    std::function<bool()> m_gate;
};

} // namespace platform::report_engine
