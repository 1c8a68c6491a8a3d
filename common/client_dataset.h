// ClientDataSet: the in-memory table that every list, bill and editor of the client holds its rows
// in. It owns a DataPacket and adds what screens do with it: a cursor (First/Next/Eof/RecNo), edit
// states (Edit/Insert/Append/Post/Cancel/Delete), a filter, an index by one or more fields (the
// grid's sort index "px"), Locate and aggregates for grid footers.
//
// The cursor moves over the visible rows: those that pass the filter and the grid filter, in index
// order. Writing a field
// outside Edit or Insert state throws DataSetError("Dataset not in edit or insert mode").
#pragma once

#include "data_packet.h"

#include <QObject>
#include <functional>
#include <vector>

class ClientDataSet;

class DataSetError
{
public:
    explicit DataSetError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A field of the current record; cheap to copy, valid while the dataset's fields stay as they are.
class Field
{
public:
    Field(ClientDataSet *dataSet, int column) : m_dataSet(dataSet), m_column(column) {}

    const FieldDef &def() const;
    QString fieldName() const { return def().name; }
    int index() const { return m_column; }

    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    Currency asCurrency() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    QVariant value() const;

    // Only in Edit or Insert state.
    void clear();
    void setString(const QString &value);
    void setInteger(qint64 value);
    void setFloat(double value);
    void setCurrency(Currency value);
    void setBoolean(bool value);
    void setBytes(const QByteArray &value);
    void setValue(const QVariant &value);

private:
    ClientDataSet *m_dataSet;
    int m_column;
};

struct SortKey
{
    QString field;
    bool descending = false;
    bool caseInsensitive = false;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

class ClientDataSet : public QObject
{
    Q_OBJECT

public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // --- structure and contents
    // Replaces fields and rows with those of the packet; clears index, filter and edit state; the
    // cursor goes to the first row.
    void loadPacket(DataPacket packet);
    // All rows (not only the visible ones) in their stored order; a pending edit is not included.
    const DataPacket &packet() const;
    // Defines the fields of an empty dataset (CreateDataSet): rows are dropped.
    void createDataSet(const QList<FieldDef> &fields);
    void emptyDataSet();
    bool active() const;
    void close();

    int fieldCount() const;
    const QList<FieldDef> &fieldDefs() const;
    // Throws DataSetError("Field 'x' not found") when there is no such field; case-insensitive.
    Field FieldByName(QStringView name);
    // nullopt instead of throwing.
    std::optional<Field> FindField(QStringView name);
    Field fieldAt(int column);

    // --- cursor over the visible rows
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // 1-based like the original; 0 on an empty dataset.
    int RecNo() const;
    void setRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;
    bool Bof() const;
    // The stored row index behind the cursor, or -1.
    int currentRow() const;

    // --- editing
    DataSetState state() const;
    void Edit();
    void Insert(); // a new row before the cursor
    void Append(); // a new row at the end
    void Post();
    void Cancel();
    void Delete();

    // --- filter and index
    using RowPredicate = std::function<bool(const DataPacket &, int row)>;
    void setFilter(RowPredicate predicate); // empty function = no filter
    bool filtered() const;
    // A second filter, owned by the grid's filter row, so that neither the screen's filter nor the
    // grid's replaces the other: a row is visible when it passes both. The current record stays
    // current when it still passes, otherwise the cursor goes to the first row. loadPacket and
    // close drop it with the filter.
    void setGridFilter(RowPredicate predicate); // empty function = none
    bool gridFiltered() const;
    // Sorts the visible rows; an empty list restores the stored order.
    void setIndex(QList<SortKey> keys, const QString &indexName = QString());
    QString indexName() const;
    const QList<SortKey> &indexKeys() const;
    void clearIndex();

    // Moves to the first visible row whose fields equal the values (text compared by the options);
    // returns false and leaves the cursor where it was when none matches.
    struct LocateOptions
    {
        bool caseInsensitive = false;
        bool partialKey = false;
    };
    bool Locate(const QStringList &fieldNames, const QVariantList &values, LocateOptions options);
    // With the default options (exact, case-sensitive). An overload rather than a default argument:
    // a nested struct with member initializers cannot be a default argument inside its own class.
    bool Locate(const QStringList &fieldNames, const QVariantList &values);

    // --- aggregates over the visible rows (grid footers)
    double sum(QStringView field) const;
    Currency sumCurrency(QStringView field) const;
    int count(QStringView field) const; // non-NULL cells

    // The visible rows in cursor order, as stored row indices (for models, export, print).
    const std::vector<int> &visibleRows() const;

signals:
    // The set of visible rows or their order changed (load, filter, index, insert, delete).
    void layoutChanged();
    // A row's values changed (post).
    void rowChanged(int storedRow);
    // The cursor moved.
    void cursorMoved();

private:
    friend class Field;
    struct Private;
    std::unique_ptr<Private> d;
};
