// The field tables of the print records: a column read by the type of its field, leniently and with
// or without its sign, and a field given to its variable as it is or as the number text it names.
#include "printing/print_record_fields.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace U_Print::detail;

namespace {

struct Record
{
    QString name;
    Currency amount;
    int points = 0;
    QString absent = u"left"_s;
};

// Keeps what setVariables gives, as TemplatePrint would hand it to the report.
struct Recorder
{
    void set(const QString &name, const QVariant &value) { values.insert(name, value); }
    void set(const QString &name, Currency value) { values.insert(name, QVariant::fromValue(value)); }
    QHash<QString, QVariant> values;
};

void fillOneRow(ClientDataSet &row, const QString &name, Currency amount, double points)
{
    row.createDataSet(
        {{u"C_NAME"_s, FieldType::String, 20}, {u"je"_s, FieldType::Currency}, {u"jf"_s, FieldType::Float}});
    row.Append();
    row.FieldByName(u"C_NAME").setString(name);
    row.FieldByName(u"je").setCurrency(amount);
    row.FieldByName(u"jf").setFloat(points);
    row.Post();
    row.First();
}

constexpr ColumnField<Record> columns[] = {
    {u"C_Name", &Record::name},
    {u"je", &Record::amount},
    {u"jf", &Record::points},
    {u"missing", &Record::absent},
};

} // namespace

TEST(RecordFields, columnsReadByFieldTypeAnyCaseAndMissingOnesEmpty)
{
    const Currency owed = Currency::fromUnits(-125000); // -12.5
    for (const Signs signs : {Signs::Kept, Signs::Dropped}) {
        ClientDataSet row;
        fillOneRow(row, u"甲公司"_s, owed, 7.6);
        Record r;
        readColumns(row, r, columns, signs);
        EXPECT_EQ(r.name, u"甲公司"_s);
        EXPECT_EQ(r.amount, signs == Signs::Dropped ? -owed : owed);
        EXPECT_EQ(r.points, 8); // a real number rounded to whole points
        EXPECT_EQ(r.absent, QString());
    }
}

TEST(RecordFields, variablesTakeTheFieldAsItIsOrAsTheNamedNumberText)
{
    const Record r{u"甲公司"_s, Currency::fromUnits(1205000), 12, QString()}; // 120.5
    static constexpr VariableField<Record> variables[] = {
        {u"客户", &Record::name},
        {u"金额", &Record::amount},
        {u"常规", &Record::amount, Shown::General},
        {u"两位", &Record::amount, Shown::Fixed2},
        {u"大写", &Record::amount, Shown::Words},
        {u"积分", &Record::points},
        {u"积分文字", &Record::points, Shown::Number},
    };
    Recorder p;
    setVariables(p, r, variables);
    EXPECT_EQ(p.values.value(u"客户"_s), QVariant(u"甲公司"_s));
    EXPECT_EQ(p.values.value(u"金额"_s).value<Currency>(), r.amount);
    EXPECT_EQ(p.values.value(u"常规"_s), QVariant(general(r.amount)));
    EXPECT_EQ(p.values.value(u"两位"_s), QVariant(u"120.50"_s));
    EXPECT_EQ(p.values.value(u"大写"_s), QVariant(words(r.amount)));
    EXPECT_EQ(p.values.value(u"积分"_s), QVariant(12));
    EXPECT_EQ(p.values.value(u"积分文字"_s), QVariant(u"12"_s));
    EXPECT_EQ(p.values.size(), 7);
}
