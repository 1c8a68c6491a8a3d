/*
 * Turns one sheet row into the customer packet and vehicle packet of an import. The mapping ties
 * the steps together: presetImportMapping builds it in label order, and customerImportRow looks
 * columns up in it by ImportField.
 */
#include "master_data/customer_import.h"

#include "master_data/customers.h"

using namespace Qt::Literals::StringLiterals;

namespace master_data {

namespace {

// The values index the mapping, so their order must be that of customerImportLabels: Plate is 9,
// and "车牌号码" is the label at index 9.
enum ImportField {
    Code,
    Name,
    Category,
    Linkman,
    Tel,
    Address,
    Remark,
    Opening,
    Salesman,
    Plate,
    Brand,
    Colour,
    EngineNo,
    Vin,
    Insurance,
    Inspection
};

} // namespace

QStringList customerImportLabels()
{
    return {u"客户编号"_s, u"客户名称"_s,        u"客户类型"_s, u"联系人"_s,   u"联系电话"_s, u"联系地址"_s,
            u"备注"_s,     u"期初金额"_s,        u"业务员"_s,   u"车牌号码"_s, u"车型品牌"_s, u"车辆颜色"_s,
            u"发动机号"_s, u"车辆识别码(VIN)"_s, u"保险到期"_s, u"年审到期"_s};
}

QList<int> presetImportMapping(const QStringList &headers)
{
    QList<int> mapping;
    for (const QString &label : customerImportLabels()) {
        // A header at index 2 gives column 3; a missing one gives -1 + 1 = 0. Of equal headers the
        // first is taken.
        mapping << int(headers.indexOf(label)) + 1;
    }
    return mapping;
}

std::optional<CustomerImportRow> customerImportRow(const CellReader &cell, int row, const QList<int> &mapping,
                                                   const QString &operatorName, const QString &branch)
{
    auto read = [&](ImportField field) {
        // A mapping shorter than the field list counts as unmapped for the rest, and unmapped
        // fields read as empty.
        const int column = field < mapping.size() ? mapping[field] : 0;
        return column > 0 ? cell(row, column) : QString();
    };
    const QString code = read(Code).trimmed();
    if (code.isEmpty()) {
        return std::nullopt;
    }
    Customer c;
    c.code = code;
    c.name = read(Name);
    // The sheet holds the category's name, not its code, so c.category stays empty and only
    // C_TypeName is filled.
    c.categoryName = read(Category).trimmed();
    c.linkman = read(Linkman);
    c.tel = read(Tel);
    c.address = read(Address);
    c.remark = read(Remark);
    c.opening = Currency::parse(read(Opening).trimmed()).value_or(Currency());
    c.salesman = read(Salesman);
    c.branch = branch;
    // The vehicle packet starts with its fields but no row; a row is added only for a plate that
    // is not blank.
    CustomerImportRow result{c.name, customerPacket(c, operatorName), DataPacket(vehicleFields())};
    const QString plate = read(Plate).trimmed();
    if (!plate.isEmpty()) {
        DataPacket &v = result.vehicles;
        const int r = v.appendRow();
        const auto set = [&](QStringView field, const QString &text) { v.setText(r, v.fieldIndex(field), text); };
        set(u"C_CarNO", plate);
        set(u"CarType", read(Brand));
        set(u"Car_Ys", read(Colour));
        set(u"EngineNO", read(EngineNo));
        set(u"ShelfNO", read(Vin));
        set(u"InsuranceDate", read(Insurance));
        set(u"CensorDate", read(Inspection));
    }
    return result;
}

} // namespace master_data
