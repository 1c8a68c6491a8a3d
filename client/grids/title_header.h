// The column titles of a DataGrid at a fixed height. A title "group|caption" puts the caption in a
// lower row and the group in an upper row spanning the neighbouring columns of the same group;
// a title without "|" then fills both rows. The header has the second row only while some title
// asks for it.
#pragma once

#include <QHeaderView>

namespace grids {

class TitleHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TitleHeader(QWidget *parent);

    // The height of one row of titles.
    void setFixedTitleHeight(int height);
    // Looks at the titles again; call after the columns change.
    void titlesChanged();
    bool twoRows() const { return m_twoRows; }
    QSize sizeHint() const override;

    // "group|caption" taken apart at the first "|"; no group for a title without one.
    struct Title
    {
        QString group;
        QString caption;
    };
    static Title splitTitle(const QString &title);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QString titleOf(int logicalIndex) const;
    // The viewport rectangle of the group row over the run of visible sections around `visual`
    // that share `group`.
    QRect groupRect(int visual, const QString &group, const QRect &sectionRect) const;

    int m_height = 18;
    bool m_twoRows = false;
};

} // namespace grids
