/*
 * Edits the line dataset of a package and builds the SQL that lists packages, their lines and the
 * items that can be put into them. Lines come in by two ways: copyPackageLines loads the stored
 * ones, and Add_Package and Modify_Package take what the operator entered in the TFtcfwAdd dialog.
 * Either way a line carries its kind as a number in Package_LX and as a caption in Lx, and both
 * are written together. The SQL builders only return text, while the U_Public functions run it or
 * connect the dialog to the lines.
 */
#include "member_money/package_lines.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "master_data/list_search.h"
#include "member_money/TFtcfwAdd.h"

#include <QComboBox>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

namespace {

constexpr int codeDigits = 5;

QString kindCaption(qint64 kind)
{
    return kind == qint64(PackageLineKind::Service) ? u"服务"_s : u"产品"_s;
}

// Writes the fields both kinds share. The dataset must already be in Append or Edit, and the
// caller posts, so it can add the kind or category to the same record first. Package_ZQ is reset
// to 0 on each write, even if a copied line held another value.
void writeValues(ClientDataSet &lines, const PackageLineValues &v)
{
    lines.FieldByName(u"S_ID").setString(v.id);
    lines.FieldByName(u"S_Name").setString(v.name);
    lines.FieldByName(u"S_Price").setFloat(v.listPrice);
    lines.FieldByName(u"Package_CS").setInteger(v.count);
    lines.FieldByName(u"Package_DJ").setFloat(v.unitPrice);
    lines.FieldByName(u"ZJE").setFloat(v.total);
    lines.FieldByName(u"Package_ZQ").setInteger(0);
    lines.FieldByName(u"BZ").setString(v.remark);
}

} // namespace

QList<FieldDef> packageLineFields()
{
    return {{u"S_ID"_s, FieldType::String, 20},       {u"S_Name"_s, FieldType::String, 100},
            {u"S_Price"_s, FieldType::Float, 0},      {u"Package_CS"_s, FieldType::Integer, 0},
            {u"Package_DJ"_s, FieldType::Float, 0},   {u"ZJE"_s, FieldType::Float, 0},
            {u"BZ"_s, FieldType::String, 100},        {u"Package_LX"_s, FieldType::Integer, 0},
            {u"Package_ZQ"_s, FieldType::Integer, 0}, {u"Lx"_s, FieldType::String, 20},
            {u"Services_lb"_s, FieldType::String, 50}};
}

bool appendPackageLine(int page, const PackageLineValues &values, ClientDataSet &lines)
{
    // The page number is stored as the line's kind, so any other page is turned away before Append
    // and leaves no half-made record behind.
    if (page != int(PackageLineKind::Service) && page != int(PackageLineKind::Product)) {
        return false;
    }
    lines.Append();
    writeValues(lines, values);
    // Only products carry a category; a service line gets an empty one whatever the values
    // contain.
    lines.FieldByName(u"Services_lb").setString(page == int(PackageLineKind::Product) ? values.category : QString());
    lines.FieldByName(u"Package_LX").setInteger(page);
    lines.FieldByName(u"Lx").setString(kindCaption(page));
    lines.Post();
    return true;
}

// The caller passes the values of both pages, and the stored Package_LX of the current line
// decides which set is used. A line therefore never changes its kind here, and Package_LX and Lx
// need no rewriting. An empty dataset or an unknown kind returns false before Edit.
bool changePackageLine(const PackageLineValues &service, const PackageLineValues &product, ClientDataSet &lines)
{
    if (lines.IsEmpty()) {
        return false;
    }
    const qint64 kind = lines.FieldByName(u"Package_LX").asInteger();
    if (kind != qint64(PackageLineKind::Service) && kind != qint64(PackageLineKind::Product)) {
        return false;
    }
    lines.Edit();
    if (kind == qint64(PackageLineKind::Service)) {
        writeValues(lines, service);
    } else {
        writeValues(lines, product);
        lines.FieldByName(u"Services_lb").setString(product.category);
    }
    lines.Post();
    return true;
}

// Reads the line under the cursor and changes nothing, neither the position nor the record.
PackageLineValues currentLineValues(ClientDataSet &lines)
{
    PackageLineValues v;
    v.id = lines.FieldByName(u"S_ID").asString();
    v.name = lines.FieldByName(u"S_Name").asString();
    v.category = lines.FieldByName(u"Services_lb").asString();
    v.listPrice = lines.FieldByName(u"S_Price").asFloat();
    v.count = lines.FieldByName(u"Package_CS").asInteger();
    v.unitPrice = lines.FieldByName(u"Package_DJ").asFloat();
    v.total = lines.FieldByName(u"ZJE").asFloat();
    v.remark = lines.FieldByName(u"BZ").asString();
    return v;
}

// Replaces whatever the target held. Its columns must already exist, since emptyDataSet removes
// only rows, unlike the createDataSet used for refund lines. The cursor of the source ends past
// its last row.
void copyPackageLines(ClientDataSet &selected, ClientDataSet &lines)
{
    lines.emptyDataSet();
    for (selected.First(); !selected.Eof(); selected.Next()) {
        const qint64 kind = selected.FieldByName(u"Package_lx").asInteger();
        lines.Append();
        lines.FieldByName(u"S_ID").setString(selected.FieldByName(u"s_id").asString());
        lines.FieldByName(u"S_Name").setString(selected.FieldByName(u"s_name").asString());
        lines.FieldByName(u"S_Price").setFloat(selected.FieldByName(u"s_price").asFloat());
        lines.FieldByName(u"Package_CS").setInteger(selected.FieldByName(u"Package_cs").asInteger());
        lines.FieldByName(u"Package_DJ").setFloat(selected.FieldByName(u"Package_dj").asFloat());
        lines.FieldByName(u"ZJE").setFloat(selected.FieldByName(u"zje").asFloat());
        lines.FieldByName(u"BZ").setString(selected.FieldByName(u"bz").asString());
        lines.FieldByName(u"Package_LX").setInteger(kind);
        lines.FieldByName(u"Package_ZQ").setInteger(selected.FieldByName(u"Package_zq").asInteger());
        // The caption is derived from the kind number rather than copied, so Lx can't disagree
        // with Package_LX.
        lines.FieldByName(u"Lx").setString(kindCaption(kind));
        lines.FieldByName(u"Services_lb").setString(QString());
        lines.Post();
    }
    lines.First();
}

// Always shows two decimals: 12.5 becomes 12.50.
QString priceText(double value)
{
    return QString::number(value, 'f', 2);
}

// Takes the largest purely numeric code and adds one; gaps are not refilled. From 00007, 00012 and
// A99 the result is 00013, because A99 is ignored. Without any numeric code it is 00001.
QString nextPackageCode(const QStringList &storedCodes)
{
    qint64 largest = 0;
    for (const QString &stored : storedCodes) {
        const QString code = stored.trimmed();
        // Eighteen digits always fit in a qint64, so neither toLongLong nor the later + 1 can
        // overflow. Longer codes are left out of the search for the largest.
        bool whole = !code.isEmpty() && code.size() <= 18;
        for (const QChar c : code) {
            // The range test accepts only ASCII digits, so signs, inner spaces and digits of other
            // scripts disqualify a code.
            whole = whole && c >= u'0' && c <= u'9';
        }
        if (whole) {
            largest = std::max(largest, code.toLongLong());
        }
    }
    // Five digits is a minimum width, not a limit: after 99999 comes 100000.
    return u"%1"_s.arg(largest + 1, codeDigits, 10, QChar(u'0'));
}

QString packageCodesSql()
{
    return u"SELECT Package_id FROM Package"_s;
}

QString packageListSql(const QString &search, bool showDisabled)
{
    // The first condition drops rows with an empty code and also guarantees a WHERE, so each
    // optional filter can simply be appended with AND.
    QString sql = u"SELECT * FROM Package WHERE Package_id <> ''"_s;
    if (!showDisabled) {
        sql += u" AND Package_zt = 0"_s;
    }
    // The search is trimmed first, so a text of nothing but spaces lists everything instead of
    // matching blanks.
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        sql +=
            u" AND "_s + master_data::anyColumnContains({u"Package_id", u"Package_Name", u"Package_Name_Code"}, text);
    }
    return sql;
}

// Services and products live in different tables, so each half joins its own and the union lines
// them up by position; the column names come from the first half. Both joins are inner, so a line
// whose item no longer exists in its table is not returned. The outer SELECT lets the ORDER BY
// work on the combined rows: services (0) first, then products (1), each by id.
QString packageLinesSql(const QString &packageId)
{
    const QString code = sql::quoted(packageId);
    // %1 occurs in both halves, and a single arg() call replaces every occurrence with the quoted
    // code.
    return u"SELECT * FROM ("
           "SELECT m.id, m.s_id, r.r_name AS s_name, r.R_Expense AS s_price, m.Package_cs, m.Package_dj, "
           "m.Package_cs * m.Package_dj AS zje, m.Package_zq, m.bz, '' AS Services_lb, m.Package_lx "
           "FROM Package_mx m JOIN RepairBasic r ON r.r_id = m.s_id WHERE m.Package_id = %1 AND m.Package_lx = 0 "
           "UNION ALL "
           "SELECT m.id, m.s_id, p.p_name, p.P_RetailPrice, m.Package_cs, m.Package_dj, "
           "m.Package_cs * m.Package_dj, m.Package_zq, m.bz, '', m.Package_lx "
           "FROM Package_mx m JOIN PartBasic p ON p.p_id = m.s_id WHERE m.Package_id = %1 AND m.Package_lx = 1"
           ") lines ORDER BY Package_lx, id"_s.arg(code);
}

QString activePackagesSql()
{
    return u"SELECT Package_Name, Package_id FROM Package WHERE Package_zt = 0 ORDER BY Package_id"_s;
}

QString packageValueSql(const QString &packageId)
{
    return u"SELECT Package_Value, Package_Price FROM Package WHERE Package_id = %1"_s.arg(sql::quoted(packageId));
}

// The search tests number, name and short name, and only narrows the fixed conditions on r_zt and
// MrORWx.
QString packageServicesSql(const QString &search)
{
    QString sql = u"SELECT r_ID, r_Name, R_Expense, R_NameShort FROM RepairBasic WHERE r_zt = 0 AND MrORWx IN (0, 2)"_s;
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        sql += u" AND "_s + master_data::anyColumnContains({u"r_id", u"r_name", u"R_NameShort"}, text);
    }
    return sql + u" ORDER BY r_ID"_s;
}

QString packageProductsSql(const QString &search)
{
    // The LEFT JOIN keeps products whose specification has no matching class; their NoteName is
    // null.
    QString sql = u"SELECT p.P_ID, p.P_Name, p.P_NameShort, p.P_Unit, c.NoteName, p.P_RetailPrice FROM PartBasic p "
                  "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE p.P_StopUse = 0"_s;
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        sql += u" AND "_s + master_data::anyColumnContains({u"p.p_id", u"p.p_name", u"p.P_NameShort"}, text);
    }
    return sql + u" ORDER BY p.P_ID"_s;
}

} // namespace member_money

namespace U_Public {

bool Select_Package(const QString &Package_ID, ClientDataSet &CDS)
{
    return Select_SQL(member_money::packageLinesSql(Package_ID), CDS);
}

// Fills the combo box and the code list in step, so the entry at index i has its code at
// Package_Str[i]. Sorting or filtering one of them alone would break that pairing.
void Load_Package(QComboBox *AdvComboBox, QStringList &Package_Str)
{
    const core::WaitCursor wait;
    ClientDataSet rows;
    // Both targets are cleared only after the query has succeeded, so a failure leaves the earlier
    // choice of packages in place.
    if (!Select_SQL(member_money::activePackagesSql(), rows)) {
        return;
    }
    Package_Str.clear();
    AdvComboBox->clear();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        AdvComboBox->addItem(rows.FieldByName(u"Package_Name").asString());
        Package_Str << rows.FieldByName(u"Package_id").asString();
    }
}

// The active page supplies both the kind and the values, so they always belong together. The
// result is dropped: on an unsupported page nothing is added and the caller isn't told.
void Add_Package(const TFtcfwAdd &FtcfwAdd, ClientDataSet &CDS)
{
    member_money::appendPackageLine(FtcfwAdd.activePage(), FtcfwAdd.lineValues(FtcfwAdd.activePage()), CDS);
}

// Hands over both pages because the kind of the current line, not the page showing in the dialog,
// selects the values.
void Modify_Package(const TFtcfwAdd &FtcfwAdd, ClientDataSet &CDS)
{
    member_money::changePackageLine(FtcfwAdd.lineValues(int(member_money::PackageLineKind::Service)),
                                    FtcfwAdd.lineValues(int(member_money::PackageLineKind::Product)), CDS);
}

} // namespace U_Public
