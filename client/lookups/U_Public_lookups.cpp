// The combo loaders and value routines of U_Public_lookups.h.
#include "lookups/U_Public_lookups.h"

#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QListWidget>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

// Replaces the combo's items with `items`.
void fill(QComboBox *combo, const QStringList &items)
{
    // Clearing also drops the old selection, so a caller that needs a particular one sets it after
    // fill, as Load_Kdxx and Load_KhCar do.
    combo->clear();
    combo->addItems(items);
}

void loadCombo(QComboBox *combo, const QString &sql)
{
    const core::WaitCursor wait;
    // A failed read gives no value and skips fill, while a successful read without rows still runs
    // it and empties the combo.
    if (const auto items = query::firstColumn(sql)) {
        fill(combo, *items);
    }
}

// One multi-line text of the first row, one entry per line; empty without a row.
std::optional<QStringList> linesOf(const QString &sql)
{
    // Only the first row's text is used. Returning nullopt for a failed read, apart from an empty
    // list for an empty text, lets the callers keep the old entries in the first case and clear
    // the combo in the second.
    const auto values = query::firstColumn(sql);
    if (!values) {
        return std::nullopt;
    }
    if (values->isEmpty() || values->first().isEmpty()) {
        return QStringList();
    }
    QString text = values->first();
    // The pairs must go first: if the lone carriage returns were replaced before them, "A\r\nB"
    // would become "A\n\nB" and gain a blank entry between A and B.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // split gives at least one element, so last() is valid here. Just one empty entry is dropped:
    // "A\nB\n" gives A and B, but a blank line inside the text stays as an entry.
    if (lines.last().isEmpty()) {
        lines.removeLast(); // the text's closing line break starts no entry
    }
    return lines;
}

void loadGlobalList(QStringList &list, const QString &sql)
{
    const core::WaitCursor wait;
    // The list is replaced as a whole, so loading again after an account-set switch does not
    // append to the previous values.
    if (const auto items = query::firstColumn(sql)) {
        list = *items;
    }
}

QString inList(const QStringList &names)
{
    // An IN clause without elements is not valid standard SQL, so an empty list becomes one
    // literal. The result carries no parentheses of its own; the query that uses it has to supply
    // them.
    if (names.isEmpty()) {
        return u"'无'"_s;
    }
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &name : names) {
        // Each name is quoted before joining, so a comma or quote inside a name cannot split it
        // into two elements.
        quoted << sql::quoted(name);
    }
    return quoted.join(u',');
}

} // namespace

void Load_Clpp(QStringList &PickList)
{
    if (const auto items = query::firstColumn(u"SELECT P_Clpp FROM P_Clpp"_s)) {
        PickList = *items;
    }
}

void Load_Kdxx(QComboBox *AdvComboBox)
{
    const core::WaitCursor wait;
    const auto items = query::firstColumn(u"SELECT Kdxx_Mc FROM Kdxx WHERE Chain_ID = "_s + sql::quoted(Chain_ID));
    if (!items) {
        return;
    }
    // The fixed "no courier" entry comes first, so index 0 exists even when the branch has no
    // couriers, and the rows of Kdxx start at index 1.
    fill(AdvComboBox, QStringList{u"不用快递"_s} + *items);
    AdvComboBox->setCurrentIndex(0);
}

void Load_Bxgs(QComboBox *AdvComboBox)
{
    if (const auto lines = linesOf(u"SELECT Set_Bxgs FROM Sys_Setup"_s)) {
        fill(AdvComboBox, *lines);
    }
}

void Load_jfbz(QComboBox *AdvComboBox, int zt)
{
    // Any other zt returns before the read, and the combo keeps its items. The column name put
    // into the SQL is thus one of two fixed words.
    if (zt != 0 && zt != 1) {
        return;
    }
    const core::WaitCursor wait;
    const QString column = zt == 0 ? u"jfbz_add"_s : u"jfbz_dec"_s;
    if (const auto lines = linesOf(u"SELECT %1 FROM Sys_Setup"_s.arg(column))) {
        fill(AdvComboBox, *lines);
    }
}

void Load_PpCx(QComboBox *AdvComboBox)
{
    const core::WaitCursor wait;
    auto items = query::firstColumn(u"SELECT DISTINCT CType FROM PJ_CK"_s);
    if (!items) {
        return;
    }
    // Empty models are renamed in place, so the choice shows readable text instead of a blank
    // line. A screen that searches by the chosen text gets this word, not the empty value stored
    // in PJ_CK.
    for (QString &model : *items) {
        if (model.isEmpty()) {
            model = u"无"_s;
        }
    }
    fill(AdvComboBox, *items);
}

void Load_KhCar(const QString &Kh, QComboBox *AdvComboBox, int KhOrHy)
{
    const core::WaitCursor wait;
    // Every KhOrHy other than 0 is taken as a card number.
    const QString column = KhOrHy == 0 ? u"C_ID"_s : u"M_ID"_s;
    const auto items =
        query::firstColumn(u"SELECT C_CarNO FROM C_CarBasic WHERE %1 = %2"_s.arg(column, sql::quoted(Kh)));
    if (!items) {
        return;
    }
    fill(AdvComboBox, *items);
    // This has to follow fill, because adding items to an empty editable combo puts the first
    // plate into its edit field. Only the text is emptied; the current index is not reset.
    AdvComboBox->setEditText(QString());
}

void Load_Chain(QComboBox *AdvComboBox, QStringList &FD_id)
{
    const core::WaitCursor wait;
    const auto cds = query::rows(u"SELECT Chain_Name, Chain_ID FROM Chain WHERE Chain_Stop = 0"_s);
    if (!cds) {
        return;
    }
    ClientDataSet &rows = *cds;
    QStringList names;
    // Cleared only after the read succeeded, so on failure the old names and old ids stay paired.
    // Both lists grow in the same pass: the third name in the combo has its id in FD_id[2], and
    // the query sets no order, so ids must not be kept across a reload.
    FD_id.clear();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        names << rows.FieldByName(u"Chain_Name").asString();
        FD_id << rows.FieldByName(u"Chain_ID").asString();
    }
    fill(AdvComboBox, names);
}

void Load_Settlement(QComboBox *AdvComboBox, QHash<QString, bool> &Settlement_qk, int xszt)
{
    const core::WaitCursor wait;
    const auto cds = query::rows(u"SELECT Settlement, jhqk, xsqk FROM Settlement"_s);
    if (!cds) {
        return;
    }
    ClientDataSet &rows = *cds;
    QStringList names;
    // Any xszt besides 0 and 1 fills the combo only and leaves the caller's flags untouched.
    if (xszt == 0 || xszt == 1) {
        Settlement_qk.clear();
    }
    const QStringView flagColumn = xszt == 0 ? u"jhqk" : u"xsqk";
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString name = rows.FieldByName(u"Settlement").asString();
        names << name;
        if (xszt == 0 || xszt == 1) {
            // The map is keyed by name, so if a name occurs twice, the combo shows both entries
            // and the flag of the later row counts.
            Settlement_qk.insert(name, rows.FieldByName(flagColumn).asInteger() != 0);
        }
    }
    fill(AdvComboBox, names);
}

bool isOnAccount(const QHash<QString, bool> &Settlement_qk, const QString &settlement)
{
    // A name that is not in the map, such as an empty or freely typed one, counts as not on
    // account.
    return Settlement_qk.value(settlement, false);
}

void Load_Czy(QComboBox *AdvComboBox)
{
    // Unlike the loaders that query the server, this one clears first, so the combo ends up empty
    // when the operator dataset is not available. The checks below run in order: the later ones
    // dereference DM.
    AdvComboBox->clear();
    if (!DM || !DM->CDS_Czy->active() || !DM->CDS_Czy->FindField(u"U_Name")) {
        return;
    }
    ClientDataSet &operators = *DM->CDS_Czy;
    // This moves the cursor of the shared dataset DM->CDS_Czy and leaves it at the end; code that
    // relies on its current row must position it again.
    for (operators.First(); !operators.Eof(); operators.Next()) {
        AdvComboBox->addItem(operators.FieldByName(u"U_Name").asString());
    }
}

void Load_FyZc(QComboBox *AdvComboBox, int zt)
{
    // Every zt other than 0 selects the income categories.
    const QString kind = zt == 0 ? u"费用"_s : u"收入"_s;
    loadCombo(AdvComboBox, u"SELECT mc FROM Fy_Sr WHERE zt = "_s + sql::quoted(kind));
}

void Load_Gzms(QListWidget *AdvComboBox)
{
    const core::WaitCursor wait;
    const auto items = query::firstColumn(u"SELECT gzms FROM gzms"_s);
    if (!items) {
        return;
    }
    AdvComboBox->clear();
    for (const QString &text : *items) {
        // Constructing the item with the list as parent appends it and gives the list ownership,
        // so no separate add is needed and clear() above deletes the earlier items.
        auto *item = new QListWidgetItem(text, AdvComboBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The view draws a check box only once a check state is set, so the unchecked state has to
        // be given explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

void Load_Wxlb(QComboBox *AdvComboBox, QString &mrWxlb)
{
    const core::WaitCursor wait;
    const auto cds = query::rows(u"SELECT wxlb, mr FROM wxlb"_s);
    if (!cds) {
        return;
    }
    ClientDataSet &rows = *cds;
    QStringList names;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString name = rows.FieldByName(u"wxlb").asString();
        names << name;
        if (rows.FieldByName(u"mr").asInteger() != 0) {
            mrWxlb = name;
        }
    }
    fill(AdvComboBox, names);
}

void Load_Hylx(QComboBox *AdvComboBox)
{
    loadCombo(AdvComboBox, u"SELECT M_T_Name FROM Member_Type ORDER BY id"_s);
}

void Load_Ygxx(QComboBox *AdvComboBox, int zt, bool branchOnly)
{
    QString sql = u"SELECT Personnel_Name FROM PersonnelBasic WHERE Personnel_Stop = 0"_s;
    // Both conditions are needed: with any other zt the staff of all branches are listed, even if
    // branchOnly is set.
    if (branchOnly && zt == 0) {
        sql += u" AND Chain_Name = "_s + sql::quoted(Chain_Name);
    }
    loadCombo(AdvComboBox, sql);
}

void Load_AllCkxx(QComboBox *AdvComboBox)
{
    loadCombo(AdvComboBox, u"SELECT W_Name FROM WareBasic"_s);
}

void Get_Sycx()
{
    loadGlobalList(Sycx_List, u"SELECT P_Sycx FROM P_Sycx"_s);
}

void Get_Car_Ys()
{
    loadGlobalList(Car_Ys_List, u"SELECT Car_Ys FROM Car_Ys"_s);
}

void Get_hjwz()
{
    loadGlobalList(hjwz_List, u"SELECT hjwz FROM hjwz"_s);
}

void Get_type()
{
    loadGlobalList(Type_List, u"SELECT P_type FROM P_type"_s);
}

void Get_Brand()
{
    loadGlobalList(Brand_List, u"SELECT P_Brand FROM P_Brand"_s);
}

void Get_dwxx()
{
    VariantValue v1;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_dwxx(Client_Database, Result_Str, v1, 0);
        })) {
        return;
    }
    // get_if gives null when the variant holds something other than a data packet; Unit_List then
    // keeps its old units.
    const DataPacket *rows = std::get_if<DataPacket>(&v1);
    if (!rows) {
        return;
    }
    ClientDataSet units;
    units.loadPacket(*rows);
    QStringList list;
    // The units are collected in a local list and assigned at the end. A packet without the P_Unit
    // column therefore empties Unit_List rather than keeping it.
    if (units.FindField(u"P_Unit")) {
        for (units.First(); !units.Eof(); units.Next()) {
            list << units.FieldByName(u"P_Unit").asString();
        }
    }
    Unit_List = list;
}

QString Get_WareList()
{
    return inList(Ware_Name);
}

QString Get_Selectck(QComboBox *AdvComboBox)
{
    QStringList names;
    // Starts at 1 to skip the entry for all warehouses. A combo holding that entry, A and B gives
    // 'A','B'; one with no more than the first entry gives the literal for none.
    for (int i = 1; i < AdvComboBox->count(); ++i) {
        names << AdvComboBox->itemText(i);
    }
    return inList(names);
}

Currency Get_Kcsl(const QString &W_Name, const QString &P_id, Currency &Part_Cb)
{
    // Reset before the read, so that an early return cannot leave the cost of a previously queried
    // part in the caller's variable.
    Part_Cb = Currency();
    const auto cds = query::firstRow(u"SELECT Part_SL, Part_CB FROM Stock WHERE W_Name = %1 AND P_ID = %2"_s.arg(
        sql::quoted(W_Name), sql::quoted(P_id)));
    if (!cds) {
        return Currency();
    }
    ClientDataSet &row = *cds;
    Part_Cb = row.FieldByName(u"Part_CB").asCurrency();
    // A quantity that cannot be converted to Currency counts as 0.
    return Currency::fromDouble(row.FieldByName(u"Part_SL").asFloat()).value_or(Currency());
}

Currency Get_khxsje(const QString &dw_id, const QString &p_id, int zt)
{
    Currency zjsj;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_Zjsj(Client_Database, Result_Str, zjsj, p_id, dw_id, zt);
        })) {
        // Returns a fresh zero instead of zjsj, which the failed call may already have written to.
        return Currency();
    }
    return zjsj;
}

QString Get_Wxxmmc(ClientDataSet &CDS)
{
    QStringList names;
    const auto name = CDS.FindField(u"r_name");
    if (!name || CDS.IsEmpty() || CDS.RecNo() < 1) {
        return QString();
    }
    // From the current row even when the cursor already stands at the end (Last() sets Eof).
    for (;;) {
        names << name->asString();
        // The end is found by record number because Eof may already be set while the cursor is on
        // the last row. With three rows and the cursor on the second, it takes row 2, moves, takes
        // row 3, then stops at 3 >= 3.
        if (CDS.RecNo() >= CDS.RecordCount()) {
            break;
        }
        CDS.Next();
    }
    CDS.Next(); // after the last row
    return names.join(u';');
}

double GetCDSField_Float(ClientDataSet &CDS, const QString &FieldName)
{
    return rows::number(CDS, FieldName);
}

qint64 GetCDSField_Integer(ClientDataSet &CDS, const QString &FieldName)
{
    return rows::integer(CDS, FieldName);
}

QString GetCDSField_String(ClientDataSet &CDS, const QString &FieldName)
{
    return rows::text(CDS, FieldName);
}

bool FindCDSField(ClientDataSet &CDS, const QString &FieldName)
{
    return CDS.FindField(FieldName).has_value();
}

void Delete_Temp_Ygtc(ClientDataSet &CDS, int ID)
{
    if (!CDS.FindField(u"ID")) {
        return;
    }
    // Each pass searches again, since Delete changes the rows and the cursor. With IDs 4, 7, 4 and
    // ID 4, two rows go and the third Locate ends the loop.
    while (CDS.Locate({u"ID"_s}, {ID})) {
        CDS.Delete();
    }
}

bool Select_Yxq(ClientDataSet &, QString &)
{
    // Neither argument is touched, so yxq keeps whatever the caller had in it.
    return true;
}

bool Get_Yxq(ClientDataSet &, QString &)
{
    return true;
}

bool Get_method(const QString &Address, QString &method1, QString &method2, QString &method3)
{
    const auto cds = query::firstRow(u"SELECT lcipproaccountcompany, lcipprogetaccesstoken, lcipprocarfixrecordadd "
                                     "FROM Qcdzda_Query WHERE Address = "_s +
                                     sql::quoted(Address));
    if (!cds) {
        return false;
    }
    ClientDataSet &row = *cds;
    // The fields are read by position, so the order of the columns in the SELECT decides which
    // address lands in which parameter; change both together.
    method1 = row.fieldAt(0).asString();
    method2 = row.fieldAt(1).asString();
    method3 = row.fieldAt(2).asString();
    return true;
}

} // namespace U_Public
