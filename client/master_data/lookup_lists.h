// The seven pick lists of the lookup-list editor: units, part types, part brands, shelf
// locations, vehicle models, body colours and vehicle brands. Each is a table of one text column
// named like the table; parts and vehicles keep copies of the texts, not references, so a change
// here never touches them. No widgets: the SQL text and the entry check are tested without a window.
#pragma once

#include <QList>
#include <QString>

namespace master_data {

// In the order of the editor's pages.
enum class LookupPage { Units, PartTypes, Brands, Shelves, VehicleModels, BodyColours, VehicleBrands };
inline constexpr int lookupPageCount = 7;

struct LookupList
{
    const char16_t *caption;        // the page, "单位信息"
    const char16_t *table;          // table and its one column, "P_Unit"
    const char16_t *dataSet;        // "CDS_Unit"
    const char16_t *gridTitle;      // "单位"
    const char16_t *entryLabel;     // "单位信息："
    const char16_t *deleteQuestion; // "是否要删除该单位信息?"
};

const LookupList &lookupList(LookupPage page);
QString tableOf(LookupPage page);

QString selectSql(LookupPage page);
QString insertSql(LookupPage page, const QString &text);
// Every row holding the old text gets the new one.
QString updateSql(LookupPage page, const QString &oldText, const QString &newText);
QString deleteSql(LookupPage page, const QString &text);

// Why the entry cannot be saved ("请输入要保存的内容！"), or empty when it can. Blanks alone count
// as empty.
QString entryRefusal(const QString &entry);

// One change the editor wrote, for the opener to mirror in the lists it shows.
struct LookupEdit
{
    enum class Kind { Added, Changed, Deleted };
    Kind kind;
    LookupPage page;
    QString oldText; // Changed and Deleted
    QString newText; // Added and Changed

    bool operator==(const LookupEdit &) const = default;
};

// Applies an edit of that list's page to a list of texts as the part editor's lists follow the
// editor: an added text is appended, a changed text replaces the old one where present and is
// appended where not, a deleted text is removed. A text already in the list is not added twice.
void applyEdit(QStringList &list, const LookupEdit &edit);

} // namespace master_data
