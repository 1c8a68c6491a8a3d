// The two pages of a spreadsheet import: the file and the mapping of its columns to the fields,
// then the log of the rows sent to the server, one line per row and the counts at the end. Each
// import names what it imports and makes each row's entry and server call.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace spreadsheet {
class LoadedSheet;
}

namespace kit {

class SheetImportDialog : public QDialog
{
    Q_OBJECT

public:
    ~SheetImportDialog() override;

    // Opens the file as the file button does after the file dialog.
    void openFile(const QString &path);
    // The chosen column per field: 0 "无", n the sheet's column n.
    QList<int> index_t;
    void setMapping(int field, int column);
    // "导入": every row from the second on, until a row without the first field.
    void BitBtn1Click();

    QLineEdit *AdvEdit1 = nullptr; // "请选择文件："
    QToolButton *AdvEdit1Button = nullptr;
    QTableWidget *StringGrid1 = nullptr; // the mapping
    QPushButton *BitBtn1 = nullptr;      // "导入"
    QPushButton *BitBtn2 = nullptr;      // "退出"
    QPlainTextEdit *Memo1 = nullptr;     // the log
    QPushButton *BitBtn3 = nullptr;      // "完成"

protected:
    struct Kind
    {
        QString noun;         // "客户": "导入客户：…", "请选客户编号对应字段！"
        QStringList labels;   // the fields, in mapping order; the first is the key
        bool prefixedReasons; // a failure's reason carries the local or server prefix
    };
    using CellReader = std::function<QString(int row, int column)>;
    // A row ready to send: the name the log gives it and the call that stores it (its status, or
    // nothing when the server could not be reached).
    struct Entry
    {
        QString name;
        std::function<std::optional<int>()> store;
    };

    SheetImportDialog(QWidget *parent, Kind kind);
    // The pages, for the derived window to name.
    QStackedWidget *pages() const { return m_pages; }

    // The mapping the headers suggest, one column per field.
    virtual QList<int> presetMapping(const QStringList &headers) const = 0;
    // Sheet row `row` under index_t; nullopt ends the table. Throws PacketError for a cell too long
    // for its field, which fails that row only.
    virtual std::optional<Entry> rowEntry(const CellReader &cell, int row) const = 0;

private:
    Kind m_kind;
    QStackedWidget *m_pages = nullptr;
    std::unique_ptr<spreadsheet::LoadedSheet> m_sheet;
    QStringList m_columns; // "无", then the header texts
};

} // namespace kit
