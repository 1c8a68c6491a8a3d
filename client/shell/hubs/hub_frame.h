// What the eight hub pages share: the frame with a panel of picture buttons and an optional panel of
// text links, and the two kinds of control. The main window positions the panels (TForm1::FormResize).
#pragma once

#include <QFrame>
#include <QLabel>
#include <functional>

class QGridLayout;
class QToolButton;
class QVBoxLayout;

namespace hubs {

// A text link of a hub page: a label with the hand cursor that reports a left click.
class HubLink : public QLabel
{
    Q_OBJECT

public:
    HubLink(const QString &caption, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class HubFrame : public QFrame
{
    Q_OBJECT

public:
    // `columns` is the number of picture buttons per row of the button panel.
    HubFrame(const QString &objectName, int columns, QWidget *parent);

protected:
    // The panels, named as the page's design names them; the link panel is optional.
    QFrame *makeButtonPanel(const QString &objectName);
    QFrame *makeLinkPanel(const QString &objectName, const QString &title);
    // A picture button with the label drawn under its picture; a click runs the handler guarded.
    QToolButton *addButton(const QString &objectName, const QString &label, const QString &iconName,
                           std::function<void()> handler);
    HubLink *addLink(const QString &objectName, const QString &caption, std::function<void()> handler);
    // Sizes the panels to their contents once every control is added.
    void finishPanels();

private:
    int m_columns;
    QFrame *m_buttonPanel = nullptr;
    QFrame *m_linkPanel = nullptr;
    QGridLayout *m_buttons = nullptr;
    QVBoxLayout *m_links = nullptr;
    int m_buttonCount = 0;
};

} // namespace hubs
