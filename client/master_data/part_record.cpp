/*
 * Builds the packet for saving a part, either from the editor or from the import, and holds the
 * checks and text formats that go with it. Both public packet functions end in packetOf, where the
 * presence of a category name selects the import layout. partRefusal checks the record alone,
 * while the two "taken" functions return SQL for the caller to run against existing parts.
 * vehicleListText and modelsOf convert the fitting vehicle models to and from one bracketed,
 * comma-separated text.
 */
#include "master_data/part_record.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

namespace {

const QString weightedAverage = u"加权平均法"_s;

QList<FieldDef> partFields(bool import)
{
    QList<FieldDef> f{
        {u"P_ID"_s, FieldType::String, 50},
        {u"P_Name"_s, FieldType::String, 200},
        {u"P_NameShort"_s, FieldType::String, 200},
        {u"P_Unit"_s, FieldType::String, 50},
        {u"P_A_Unit"_s, FieldType::String, 50},
        {u"Unit_Connec"_s, FieldType::Integer},
        {u"Unit_Connec_BZ"_s, FieldType::String, 50},
        {u"P_Type"_s, FieldType::String, 50},
        {u"P_Specifications"_s, FieldType::String, 50},
        {u"P_Brand"_s, FieldType::String, 100},
        {u"P_Address"_s, FieldType::String, 200},
        {u"P_Costing"_s, FieldType::String, 50},
        {u"P_Useful_Life"_s, FieldType::Integer},
        {u"P_Tm"_s, FieldType::String, 50},
        {u"P_Tm1"_s, FieldType::String, 50},
    };
    for (const char16_t *column : priceColumns) {
        f << FieldDef{QString::fromUtf16(column), FieldType::Currency};
    }
    f << FieldDef{u"P_StockUp"_s, FieldType::Integer} << FieldDef{u"P_StockDown"_s, FieldType::Integer}
      << FieldDef{u"P_BZ"_s, FieldType::String, 250} << FieldDef{u"P_StopUse"_s, FieldType::Boolean}
      << FieldDef{u"Lately_PurchasePrice"_s, FieldType::Currency} << FieldDef{u"Tc"_s, FieldType::Integer}
      << FieldDef{u"Tc_Money"_s, FieldType::Currency} << FieldDef{u"TM_sl"_s, FieldType::Integer}
      << FieldDef{u"Kc_SP"_s, FieldType::Integer} << FieldDef{u"P_jf"_s, FieldType::Integer}
      << FieldDef{u"P_jf_zt"_s, FieldType::Boolean} << FieldDef{u"hjwz"_s, FieldType::String, 50}
      << FieldDef{u"P_Useful_Life_zt"_s, FieldType::Integer} << FieldDef{u"P_Useful_Life_bz"_s, FieldType::String, 50}
      << FieldDef{u"P_A_RetailPrice"_s, FieldType::Currency} << FieldDef{u"P_A_Member_Price"_s, FieldType::Currency}
      << FieldDef{u"P_A_Purchase_Price"_s, FieldType::Currency} << FieldDef{u"Tclb"_s, FieldType::Boolean}
      << FieldDef{u"W_Name"_s, FieldType::String, 50} << FieldDef{u"Part_SL"_s, FieldType::Float}
      << FieldDef{u"Part_Cb"_s, FieldType::Float} << FieldDef{u"Chain_ID"_s, FieldType::String, 50}
      << FieldDef{u"u_name"_s, FieldType::String, 20} << FieldDef{u"Useful_Life"_s, FieldType::String, 20};
    // The extra field sits before P_Sycx and P_zbq, so those two have different positions in the
    // two layouts. Address them by name, as packetOf does.
    if (import) {
        f << FieldDef{u"splx"_s, FieldType::String, 50};
    }
    f << FieldDef{u"P_Sycx"_s, FieldType::String, 200} << FieldDef{u"P_zbq"_s, FieldType::Integer};
    return f;
}

// The optional itself tells the callers apart, not its text: an import row with an empty category
// name still gets the import layout. Some declared fields, such as P_NameShort and P_Tm1, are not
// written here.
DataPacket packetOf(const PartRecord &part, const std::optional<QString> &categoryName)
{
    DataPacket p(partFields(categoryName.has_value()));
    const int r = p.appendRow();
    const auto text = [&](const char16_t *field, const QString &value) { p.setText(r, p.fieldIndex(field), value); };
    const auto integer = [&](const char16_t *field, qint64 value) { p.setInteger(r, p.fieldIndex(field), value); };
    const auto money = [&](const char16_t *field, double value) { p.setNumber(r, p.fieldIndex(field), value); };
    const auto flag = [&](const char16_t *field, bool value) { p.setBoolean(r, p.fieldIndex(field), value); };
    text(u"P_ID", part.code);
    text(u"P_Name", part.name);
    text(u"P_Unit", part.unit);
    if (!categoryName) {
        integer(u"Unit_Connec", 1); // the editor's relation field starts at 1; the import leaves it empty
    }
    text(u"P_Type", part.partSize);
    text(u"P_Brand", part.brand);
    text(u"P_Address", part.address);
    text(u"P_Costing", weightedAverage);
    integer(u"P_Useful_Life", 0);
    text(u"P_Tm", part.barcode);
    for (int i = 0; i < priceCount; ++i) {
        // priceColumns and part.prices run in parallel, so both must keep the same order and
        // length.
        money(priceColumns[i], part.prices[i]);
    }
    integer(u"P_StockUp", part.stockUp);
    integer(u"P_StockDown", part.stockDown);
    text(u"P_BZ", part.remark);
    flag(u"P_StopUse", part.disabled);
    money(u"Lately_PurchasePrice", 0);
    integer(u"Tc", part.commissionMode);
    // Mode 0 forces the amount to 0, so a value left over in the record is not saved with it.
    money(u"Tc_Money", part.commissionMode == 0 ? 0 : part.commissionValue);
    integer(u"Kc_SP", 0);
    text(u"hjwz", part.shelf);
    integer(u"P_Useful_Life_zt", 0);
    text(u"P_Useful_Life_bz", u"无"_s);
    money(u"P_A_RetailPrice", 0);
    money(u"P_A_Member_Price", 0);
    money(u"P_A_Purchase_Price", 0);
    flag(u"Tclb", part.commissionForCategory);
    text(u"W_Name", part.warehouse);
    p.setNumber(r, p.fieldIndex(u"Part_SL"), part.openingQuantity);
    p.setNumber(r, p.fieldIndex(u"Part_Cb"), part.openingCost);
    text(u"Chain_ID", part.branch);
    text(u"u_name", part.operatorName);
    text(u"Useful_Life", QString());
    text(u"P_Sycx", part.vehicleModels);
    integer(u"P_zbq", part.warranty);
    if (categoryName) {
        text(u"splx", *categoryName);
        // For an import the name goes into splx and P_Specifications stays empty, except that a
        // row without a category name is put under rootCategory. The editor already knows its
        // category and writes part.category directly.
        text(u"P_Specifications", categoryName->isEmpty() ? rootCategory : QString());
    } else {
        text(u"P_Specifications", part.category);
    }
    return p;
}

// Leaves the part being edited out of the search for duplicates, so it does not collide with its
// own row. An empty code, as for a new part, adds no condition. The leading " and" means the
// result can only follow an existing WHERE condition.
QString otherThan(const QString &ownCode)
{
    return ownCode.isEmpty() ? QString() : u" and P_ID <> "_s + sql::quoted(ownCode);
}

// The name written inside the list text: quoted when it holds a separator or a quote.
QString listItem(const QString &model)
{
    if (!model.contains(u',') && !model.contains(u'"')) {
        return model;
    }
    QString inner = model;
    // Quotes are doubled before the outer pair is added; in the other order the outer pair would
    // be doubled as well. The model 5"X becomes "5""X".
    inner.replace(u"\""_s, u"\"\""_s);
    return u'"' + inner + u'"';
}

} // namespace

DataPacket partPacket(const PartRecord &part)
{
    return packetOf(part, std::nullopt);
}

DataPacket importPacket(const PartRecord &part, const QString &categoryName)
{
    return packetOf(part, categoryName);
}

// Returns the first problem in the order code, name, category, prices, together with the field it
// concerns. Blanks alone count as empty. Barcode and name duplicates are not covered here, as they
// need the database.
std::optional<PartRefusal> partRefusal(const PartRecord &part)
{
    using Field = PartRefusal::Field;
    if (part.code.trimmed().isEmpty()) {
        return PartRefusal{u"商品编码不能为空，请重新输入！"_s, Field::Code};
    }
    if (part.name.trimmed().isEmpty()) {
        return PartRefusal{u"商品名称不能为空，请重新输入！"_s, Field::Name};
    }
    if (part.category.trimmed().isEmpty()) {
        return PartRefusal{u"商品类别不能为空，请重新输入！"_s, Field::Category};
    }
    for (int i = 0; i < priceCount; ++i) {
        // A price equal to largestPrice still passes. The index goes along with the refusal,
        // because Field::Price alone does not say which of the prices is meant.
        if (part.prices[i] > largestPrice) {
            return PartRefusal{QString::fromUtf16(priceCaptions[i]) + u"金额过大，请重新输入！"_s, Field::Price, i};
        }
    }
    return std::nullopt;
}

// Returns an empty text for a blank barcode, so the caller must test for that before running the
// query. This way any number of parts can go without a barcode.
QString barcodeTakenSql(const QString &barcode, const QString &ownCode)
{
    const QString trimmed = barcode.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    return u"select P_ID from PartBasic where P_Tm = "_s + sql::quoted(trimmed) + u" and P_Tm <> ''"_s +
           otherThan(ownCode);
}

QString nameTakenSql(const QString &name, const QString &ownCode)
{
    // The name is compared after trimming. Unlike the barcode query this one has no empty case;
    // partRefusal already turns down a blank name.
    return u"select P_ID from PartBasic where P_Name = "_s + sql::quoted(name.trimmed()) + otherThan(ownCode);
}

// The models A and B,C become [A,"B,C"]. No models give an empty text, not a pair of brackets.
QString vehicleListText(const QStringList &models)
{
    if (models.isEmpty()) {
        return {};
    }
    QStringList items;
    for (const QString &m : models) {
        items << listItem(m);
    }
    return u'[' + items.join(u',') + u']';
}

// Reads what vehicleListText writes, and also a plain list without brackets: each bracket is
// removed only if present. [A,"B,C"] loses its brackets, A ends at the first comma, and the comma
// inside the quotes is kept, giving A and B,C. Both an empty text and [] give no models.
QStringList modelsOf(const QString &listText)
{
    QString text = listText.trimmed();
    if (text.startsWith(u'[')) {
        text.remove(0, 1);
    }
    if (text.endsWith(u']')) {
        text.chop(1);
    }
    QStringList models;
    if (text.isEmpty()) {
        return models;
    }
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the extra step of
            // i skips its twin. This has to be tested before the closing quote, which would
            // otherwise end the item too early. The bound keeps the look-ahead inside the text.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                current += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            models << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // No comma follows the last model, so it is added after the loop. A text that ends in a comma
    // therefore yields an empty last model.
    models << current;
    return models;
}

} // namespace master_data
