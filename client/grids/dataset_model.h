// DataSetModel: a ClientDataSet as a Qt table model for DataGrid. Rows are the dataset's visible rows
// (filter and index applied), read through visibleRows() so that a cell costs O(1); columns are the
// grid's column definitions, each bound to a field by name.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <client_dataset.h>

namespace grids {

enum class FooterKind { None, Sum, Count, Text };

struct GridColumn
{
    QString fieldName;
    QString title;
    int width = 80; // pixels
    bool visible = true;
    // Default: numbers to the right, everything else to the left.
    std::optional<Qt::Alignment> alignment;
    // Numbers: "0.00", "#,##0.00", "0.0%"; dates: "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss". Empty: the
    // field's own text.
    QString displayFormat;
    FooterKind footer = FooterKind::None;
    QString footerText; // FooterKind::Text; for FooterKind::Count the caption before the count
    // Shown as a check box whatever the field's type: a flag that arrives as a number (0 or not).
    // Boolean fields are shown so without it.
    bool tick = false;
};

// How a ticked flag reads where no check box can be drawn (exports, printed grids, the filter row);
// an unticked one reads as an empty text.
inline constexpr char16_t tickedText[] = u"√";
// True for a flag's stored text that means "set": "True" in any case, or a number other than 0.
bool isTickedValue(const QString &text);

// Formats a number by a display format as above; an empty format gives the shortest form.
QString formatNumber(double value, QStringView format);

// A number display format taken apart: literal prefix and suffix around one digit pattern such as
// "#,##0.00".
struct NumberFormat
{
    QString prefix;
    QString suffix;
    int minIntegerDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool percent = false;
};

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(QObject *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const { return m_dataSet; }
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    // The field a column shows, or -1 when the dataset has no such field.
    int fieldIndex(int column) const;
    bool isNumeric(int column) const;
    // The column shows its field as a check box (GridColumn::tick or a Boolean field).
    bool isTick(int column) const;
    Qt::Alignment alignment(int column) const;
    // Editable cells write through the dataset (Edit, set, Post).
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }

    // The stored row behind a model row.
    int storedRow(int row) const;
    // The cell as the grid shows it (display format applied; a check box column as tickedText or
    // empty).
    QString displayText(int row, int column) const;
    // The same for a stored row, visible or not (the grid's filter row tests rows by it).
    QString storedDisplayText(int storedRow, int column) const;
    // A value of the column's field formatted as the column shows it (for footers).
    QString formatValue(int column, const QVariant &value) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A cell value changed (a post); footers recompute.
    void valuesChanged();

private:
    void rebind();
    void onLayoutChanged();
    void onRowChanged(int storedRow);

    // A column's display format, taken apart once when the columns are set rather than per cell.
    struct ColumnFormat
    {
        std::optional<NumberFormat> number; // nullopt: no digit pattern
        QString dateTime;                   // in Qt's letters
    };

    QPointer<ClientDataSet> m_dataSet;
    QList<GridColumn> m_columns;
    std::vector<ColumnFormat> m_formats; // per column
    std::vector<int> m_fields;           // field index per column
    bool m_editable = false;
};

} // namespace grids
