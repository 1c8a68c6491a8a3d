/*
 * Builds the field lists from which the datasets of a consumption bill are created. Small helpers
 * in the anonymous namespace each turn a name into a field definition of one type, and the public
 * functions combine them into one layout per dataset. Nothing is stored here: each call builds a
 * new list. The packets are read and filled by field name, so a renamed or retyped field has to be
 * followed wherever that name is used.
 */
#include "member_consumption/consumption_packets.h"

using namespace Qt::Literals::StringLiterals;

namespace member_consumption {

namespace {

// The size is the width of the text; the helpers for numbers and flags pass 0 in its place.
FieldDef text(const QString &name, int size)
{
    return {name, FieldType::String, size};
}
FieldDef real(const QString &name)
{
    return {name, FieldType::Float, 0};
}
FieldDef whole(const QString &name)
{
    return {name, FieldType::Integer, 0};
}
FieldDef flag(const QString &name)
{
    return {name, FieldType::Boolean, 0};
}
FieldDef money(const QString &name)
{
    return {name, FieldType::Currency, 0};
}

} // namespace

QList<FieldDef> serviceLineFields()
{
    return {text(u"T_ID"_s, 20), text(u"S_Name"_s, 100), real(u"S_Price"_s),   real(u"sl"_s),
            real(u"dj"_s),       real(u"ZJE"_s),         text(u"tcbz"_s, 200), real(u"zjf"_s),
            real(u"tje"_s),      whole(u"ID"_s),         flag(u"S_Jfzt"_s),    real(u"S_Jf"_s)};
}

// The order differs from the service layout: ID stands first here but tenth there, so code that
// handles both has to find its columns by name.
QList<FieldDef> productLineFields()
{
    return {whole(u"ID"_s),    text(u"T_ID"_s, 20), text(u"P_Name"_s, 50), real(u"P_S_Price"_s), real(u"sl"_s),
            real(u"dj"_s),     real(u"ZJE"_s),      text(u"tcbz"_s, 200),  real(u"zjf"_s),       real(u"tje"_s),
            flag(u"P_Jfzt"_s), real(u"p_Jf"_s),     text(u"W_Name"_s, 50), text(u"dw"_s, 50)};
}

// Package_SYCS and Package_XFCS are whole numbers, unlike the quantity sl of the service and
// product lines, which is a Float.
QList<FieldDef> packageUseFields()
{
    return {flag(u"xzzt"_s),          text(u"S_ID"_s, 20),      text(u"S_Name"_s, 100), real(u"S_Price"_s),
            whole(u"Package_SYCS"_s), whole(u"Package_XFCS"_s), real(u"Package_DJ"_s),  text(u"ygtc"_s, 200),
            whole(u"Package_LX"_s),   text(u"Lx"_s, 20),        whole(u"ID"_s),         text(u"W_Name"_s, 50),
            text(u"jzrq"_s, 20)};
}

// A percentage share on a product line, for example, has zt 2 and tclx 3.
QList<FieldDef> commissionFields()
{
    return {whole(u"ID"_s),  text(u"Staff_name"_s, 50), whole(u"tclx"_s),    real(u"tcbl"_s),
            real(u"tcje"_s), text(u"bz"_s, 300),        text(u"T_id"_s, 20), whole(u"zt"_s)};
}

// These rows have no ID, T_id or zt, so whoever copies them into the commission layout must add
// the line they belong to.
QList<FieldDef> dialogStaffFields()
{
    return {text(u"Staff_Name"_s, 50), text(u"bz"_s, 200), real(u"tcbl"_s), real(u"tcje"_s), whole(u"tclx"_s)};
}

QList<FieldDef> headerFields()
{
    return {text(u"Member_ID"_s, 20),
            real(u"ys"_s),
            real(u"ss"_s),
            real(u"yh"_s),
            text(u"U_Name"_s, 20),
            text(u"Chain_ID"_s, 20),
            text(u"Chain_Name"_s, 100),
            real(u"ssxj"_s),
            real(u"CZK"_s),
            real(u"Xyk"_s),
            real(u"DJQ"_s),
            text(u"NR"_s, 100),
            whole(u"Consumption_Integral"_s),
            text(u"Temp_M_Name"_s, 20),
            text(u"Temp_M_Tel"_s, 50),
            text(u"Temp_M_Add"_s, 100),
            text(u"Temp_M_Bz"_s, 100),
            text(u"CpNO"_s, 50),
            text(u"u_id"_s, 20),
            text(u"Provide_Name"_s, 50),
            text(u"fkfs"_s, 50),
            text(u"Provide_ID"_s, 20),
            text(u"Personnel_Name"_s, 50),
            text(u"Date_Time"_s, 20),
            text(u"ckmc"_s, 20),
            text(u"bz"_s, 100),
            money(u"yfje"_s),
            money(u"sfje"_s),
            money(u"yhje"_s),
            money(u"yfk"_s),
            whole(u"KhHyZt"_s),
            money(u"Wx"_s),
            money(u"Zfb"_s)};
}

} // namespace member_consumption
