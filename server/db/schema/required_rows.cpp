/*
 * Writes the starting rows of a new set: single settings rows and the root of each category tree.
 * The values are fixed and none is read back from another row, but the category tables must still
 * be empty, since the roots count on being first.
 */
#include "required_rows.h"

#include "insert_row.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void insertCoreRequiredRows(SqlRunner &tx)
{
    insertRow(tx, u"Sys_Setup"_s,
              {{u"CarID"_s, QString()},
               {u"Tm_lx"_s, 0},
               {u"jfje"_s, 1},
               {u"jfjf"_s, 0},
               {u"Setup_Xyed"_s, 0},
               {u"Setup_lc"_s, 0},
               {u"Setup_byrq"_s, 0}});
    // SelectTJ is passed as a string while xsw is a number, so its seven characters are kept as
    // text.
    insertRow(tx, u"Sys_Parameter"_s, {{u"xsw"_s, 2}, {u"SelectTJ"_s, u"1000000"_s}});
    // The name starts empty; the row itself is what gets created here.
    insertRow(tx, u"Company"_s, {{u"C_Name"_s, QString()}});
    insertRow(tx, u"Qcdzda"_s, {{u"Qy"_s, 0}});
}

void insertBusinessRequiredRows(SqlRunner &tx)
{
    // Each root is the first row of its tree, so its identity is 1 and the next category gets 2
    // and the code "00000002".
    const std::pair<QString, QString> roots[] = {
        {u"Part_Class"_s, u"所有配件"_s},
        {u"Customer_Type"_s, u"所有客户"_s},
        {u"Provide_Type"_s, u"所有供货商"_s},
    };
    for (const auto &[table, caption] : roots) {
        // Father_Num "0" is the Child_Num of none of these rows, so each stands at the top of its
        // own tree. The three roots can share the code "00000001" because each is in a different
        // table.
        insertRow(tx, table,
                  {{u"Father_Num"_s, u"0"_s},
                   {u"Child_Num"_s, u"00000001"_s},
                   {u"NoteName"_s, caption},
                   {u"Folder"_s, 0},
                   {u"FileType"_s, 0}});
    }
    insertRow(tx, u"SMS_SYS"_s, {{u"net"_s, 0}, {u"Auto_dl"_s, 0}});
    insertRow(tx, u"WeChat"_s, {{u"WeChat_Zt"_s, 0}});
    insertRow(tx, u"Hyyy"_s, {{u"Hyyy_sjd"_s, 30}, {u"Hyyy_xzrs"_s, 0}});
    insertRow(tx, u"Member_JF"_s,
              {{u"jf_zt"_s, 0},
               {u"jf_je"_s, 1},
               {u"jf_jf"_s, 1},
               {u"jf_Double_zt"_s, 0},
               {u"jf_Double_sl"_s, 2},
               {u"jfxf"_s, 0}});
}

} // namespace db::schema
