/*
 * Supplies the shared layout and click wiring of the hub pages. A derived constructor first makes
 * a panel, then adds controls to it, and calls finishPanels last. The add methods write to the
 * layout that the matching make method stored, so calling them earlier would use a layout that
 * does not exist yet.
 */
#include "shell/hubs/hub_frame.h"

#include "style/app_style.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace hubs {

namespace {
// Sizes in pixels. Three columns ask for 3 x 116, two gaps of 14 and two margins of 18, 412 in
// all; six columns ask for 802.
constexpr int buttonWidth = 116;
constexpr int buttonHeight = 100;
constexpr int iconSize = 56;
} // namespace

HubLink::HubLink(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    setProperty("wxRole", u"hubLink"_s);
}

// Gives a label the click behaviour of a button.
void HubLink::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A release reaches the label even when the pointer was dragged off it after the press, so the
    // position is tested; letting go outside cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

// The column count must be above zero, since addButton divides by it.
HubFrame::HubFrame(const QString &objectName, int columns, QWidget *parent) : QFrame(parent), m_columns(columns)
{
    setObjectName(objectName);
    setProperty("wxRole", u"hub"_s);
}

QFrame *HubFrame::makeButtonPanel(const QString &objectName)
{
    m_buttonPanel = new QFrame(this);
    m_buttonPanel->setObjectName(objectName);
    m_buttonPanel->setProperty("wxRole", u"hubButtons"_s);
    m_buttons = new QGridLayout(m_buttonPanel);
    m_buttons->setContentsMargins(18, 18, 18, 18);
    m_buttons->setHorizontalSpacing(14);
    m_buttons->setVerticalSpacing(14);
    return m_buttonPanel;
}

QFrame *HubFrame::makeLinkPanel(const QString &objectName, const QString &title)
{
    m_linkPanel = new QFrame(this);
    m_linkPanel->setObjectName(objectName);
    m_linkPanel->setProperty("wxRole", u"hubLinks"_s);
    m_links = new QVBoxLayout(m_linkPanel);
    m_links->setContentsMargins(16, 12, 16, 14);
    m_links->setSpacing(7);
    auto *heading = new QLabel(title, m_linkPanel);
    heading->setProperty("wxRole", u"hubLinksTitle"_s);
    // Added first so that the title stays above the links appended later.
    m_links->addWidget(heading);
    return m_linkPanel;
}

QToolButton *HubFrame::addButton(const QString &objectName, const QString &label, const QString &iconName,
                                 std::function<void()> handler)
{
    auto *button = new QToolButton(m_buttonPanel);
    button->setObjectName(objectName);
    button->setText(label);
    button->setIcon(style::icon(iconName));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(buttonWidth, buttonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("wxRole", u"hubButton"_s);
    // Using the hub as context ends the connection when the hub is destroyed, so a handler that
    // captured the hub is not called afterwards.
    connect(button, &QToolButton::clicked, this, [handler = std::move(handler)] { handler(); });
    // The count before the increment is the new button's index: with 3 columns, index 7 gives row
    // 2, column 1.
    m_buttons->addWidget(button, m_buttonCount / m_columns, m_buttonCount % m_columns);
    ++m_buttonCount;
    return button;
}

HubLink *HubFrame::addLink(const QString &objectName, const QString &caption, std::function<void()> handler)
{
    auto *link = new HubLink(caption, m_linkPanel);
    link->setObjectName(objectName);
    connect(link, &HubLink::clicked, this, [handler = std::move(handler)] { handler(); });
    m_links->addWidget(link);
    return link;
}

// Tests each panel because a hub may have buttons without links.
void HubFrame::finishPanels()
{
    if (m_buttonPanel) {
        m_buttonPanel->adjustSize();
    }
    if (m_links) {
        // The stretch takes up spare height below the last link; a link added afterwards would
        // land beneath it.
        m_links->addStretch(1);
    }
    if (m_linkPanel) {
        m_linkPanel->adjustSize();
    }
}

} // namespace hubs
