/*
 * Holds two hand-written tables of expected names and turns them into lists of ExpectedTable for
 * schema tests to compare with a real database. `catalogue` has one row per table, while `own`
 * collects what later work added, both whole tables and extra columns on catalogue tables. Both go
 * through expand, which splits the blank-separated column text into a list. The data is constant
 * and the lists are built anew on each call, so callers share no state. The full expectation for a
 * table such as PJ_CK is spread over both lists and has to be checked against both.
 */
#include "catalogue_columns.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {

namespace {

// A compact form that keeps a table on one entry and can be constexpr, which QString and
// QStringList members would not allow here. The pointers refer to string literals, which live for
// the whole program, so nothing has to be freed.
struct Row
{
    // Not a unique key: `own` names some tables more than once, so code that loads the rows into a
    // map by name has to merge the columns or it would lose some.
    const char *table;
    // Long lists are written as adjacent literals that the compiler joins with nothing in between,
    // so each piece except the last must end in a blank. In C_CarBasic, dropping the blank after
    // `bz` would give the single name `bzDrivers_Name` and lose two real columns from the
    // expectation. Letter case is kept as written, for example `u_name` in PJ_CK but `U_Name` in
    // PJ_CK_Temp.
    const char *columns; // separated by blanks
};

// One line per table, columns in the catalogue's order.
constexpr Row catalogue[] = {
    // The catalogue proposes a surrogate key for vehicles.
    {"C_CarBasic",
     "id C_CarNO C_ID M_ID CarType Car_Ys EngineNO ShelfNO ProduceDate Mileage InsuranceDate CensorDate bz "
     "Drivers_Name Drivers_Tel c_yl c_lcs"},
    {"Car_Ys", "Car_Ys"},
    {"CB_Change", "id P_ID W_Name y_cb h_cb sl Date_Time U_Name"},
    {"Chain", "Chain_ID Chain_Name Chain_Tel Chain_Address Chain_bz Chain_Stop"},
    {"Company", "C_Name C_Address C_PostalCode C_Fax C_Tel C_Net C_Image"},
    {"Customer_Type", "ID Father_Num Child_Num NoteName Folder FileType"},
    {"CustomerBasic", "C_ID C_Name C_NameShort C_Type C_Linkman C_Tel C_Address C_ZT C_Stop C_Money C_Birthday C_BZ "
                      "CarNO Customer_Qcje xszk C_Personnel_Name mr mrsj U_Name C_Jf PJ_zk WX_zk M_ID Chain_ID C_Xyed "
                      "OpenID NickName"},
    {"fcwx", "id DW_Name Linkman Tel P_ID Date_Time WX_Date WX_BZ WX_ZT U_Name"},
    {"Fy_Sr", "id mc zt bz"},
    {"Fy_Sr_jl", "id mc je rq jrrq Personnel_Name Settlement bz zt U_Name Chain_name dqje"},
    {"GhsFk", "id FkTo_ID Fk_ID Date_Time Fk_je YH_JE Settlement zt"},
    {"gzms", "gzms"},
    {"hjwz", "hjwz"},
    {"hyczyh", "id mc czje yhje bz"},
    {"Hyyy", "Hyyy_Yynr Hyyy_swrq1 Hyyy_swrq2 Hyyy_xwrq1 Hyyy_xwrq2 Hyyy_sjd Hyyy_xzrs"},
    {"Hyyy_Yynr", "Yynr"},
    {"Hyyyjl", "id cphm lxdh zt yynr yyrq1 yyrqbz bz OpenID"},
    {"Items_Hyzk", "R_ID M_T_Name dzl"},
    {"Items_Ygtc", "djid tc_id ygid ygmc tcje tczt tcbl bz"},
    {"jfjl", "id rq C_ID jf_zj jf_js dqjf bz u_name"},
    {"Kdxx", "ID Kdxx_Mc Kdxx_Mcjm Kdxx_Lxdh Kdxx_Lxr Kdxx_Lxdz Kdxx_Bz Chain_ID Kdxx_Dj ReportPath"},
    {"KHFk", "id FkTo_ID Fk_ID Date_Time Fk_je Yh_je Settlement zt"},
    {"lld", "Auto_ID id Zt Ztsm Date_Time lld_jrrq DW_ID DW_Name KhHyZt Car_NO CType Personnel_Name pj_je fdjh cjh "
            "U_name Chain_ID Jszt bz P_ID dj dzl sl cb w_name wx_zt T_P_Unit TempSpxx_Kc_SP TempSpxx_Spmc TempSpxx_Cb "
            "InvoiceNO Quotations_ID"},
    {"M_Integral", "id M_ID Date_Time Integral U_Name Integral_bz"},
    {"M_Money", "id M_ID M_DataTime M_M_Money M_Yh_Money Settlement U_Name M_M_bz Chain_ID dqje djid"},
    {"Member", "M_ID M_U_ID M_Name M_NameShort M_Type M_Integral M_Money M_Consume M_Pass M_State Add_RQ End_Data "
               "End_Rq M_Sex BirState M_Birthday M_Tel M_Credentials M_Address M_Bz zdsj Chain_ID OpenID NickName "
               "M_CarNo Member_YS Member_SS Member_YH SrSMS_ZT C_id"},
    {"Member_Account", "id Member_ID Date_Time DJ_ID Consumption_ZT YS SS YH xj czk xyk djq wx zfb BZ NR U_Name "
                       "Chain_ID Chain_Name Consumption_Integral CpNO Temp_M_Name Temp_M_Tel Temp_M_Add xscb"},
    {"Member_Account_FKJL", "id Member_ID Date_Time Fk_zt SS YH xj czk djq xyk wx zfb DJ_ID BZ NR U_Name Chain_id "
                            "Chain_name Consumption_ZT Member_YS Member_SS Member_YH"},
    {"Member_Consumption", "id Consumption_id Member_ID Date_Time zt T_ID T_Name dj sl cb SYCS tcyg W_Name CpNO "
                           "Chain_ID Chain_Name"},
    {"Member_JF", "jf_zt jf_je jf_jf jf_tjsp jf_Double_zt rq1 rq2 rq3 jf_Double_sr jf_Double_sl jfxf"},
    {"Member_Package", "id Member_ID s_id Package_cs Package_dj Package_SYCS Package_zq bz Package_LX "
                       "Member_Package_Yxts Member_Package_Jrrq Package_id DJ_ID"},
    {"Member_Temp", "id Member_Name Member_Name_Code Member_Tel Member_Add Staff_Name bz Member_JoinDate Chain_ID"},
    {"Member_Type", "id M_T_Name dzl Dzl_Wx Mr_cpDzl Mr_Dzl M_T_Jf sx xx sjbz Usehydj"},
    {"P_Brand", "P_Brand"},
    {"P_Clpp", "P_Clpp"},
    {"P_Sycx", "P_Sycx"},
    {"P_Type", "P_Type"},
    {"P_Unit", "P_Unit"},
    {"Package", "Package_id Package_Name Package_Name_Code Package_Value Package_Price Package_zt Package_mx "
                "Package_bz Package_QX U_Name"},
    {"Package_mx", "id Package_id s_id Package_cs Package_dj Package_zq bz Package_lx S_Name S_Price"},
    {"Part_Class", "ID Father_Num Child_Num NoteName Folder FileType jf"},
    {"Part_Class_Hyzk", "P_ID M_T_Name dzl"},
    {"Part_image", "p_id p_image"},
    {"PartBasic", "P_ID P_Name P_NameShort P_Unit P_A_Unit Unit_Connec Unit_Connec_BZ P_Type P_Specifications P_Brand "
                  "P_Address P_Costing P_Useful_Life P_Tm P_Tm1 P_PurchasePrice1 P_PurchasePrice2 P_PurchasePrice3 "
                  "P_TradePrice1 P_TradePrice2 P_TradePrice3 P_RetailPrice P_MinimumPrice P_Member_Price P_StockUp "
                  "P_StockDown P_BZ P_StopUse Lately_PurchasePrice Tc Tc_Money TM_SL Kc_SP P_jf P_jf_zt hjwz "
                  "P_Useful_Life_zt P_Useful_Life_bz P_A_RetailPrice P_A_Member_Price P_A_Purchase_Price Tclb P_Sycx "
                  "P_zbq"},
    {"Personnel_Tc", "Personnel_id Personnel_Name Tc_SX Tc_XX Tc_zt Tc_JE Tc_bz"},
    {"PersonnelBasic", "Personnel_id Personnel_Name Personnel_NameShort Personnel_Section Personnel_Stop "
                       "Personnel_Repair Personnel_Group Personnel_BZ Personnel_Tc Personnel_Tc_Je Chain_Name"},
    {"pgd", "Auto_ID id Date_Time pgd_jrrq WG_Date_Time C_ID C_Name KhHyZt C_Linkman C_Tel CarNO C_Type "
            "Personnel_Name wxlb WX_je yl lcs fdjh cjh bz U_name Chain_ID Quotations_ID P_ID P_Name dj sl dzl P_bz "
            "Personnel_Name_wx tc_id"},
    {"Pgd_Items_Ygtc", "djid tc_id ygid ygmc tcje bz mcjm R_Expense R_FetchMoney R_BZ"},
    {"PJ_CK", "id Dj_zt sm C_id C_Name KhHyZt Date_Time ck_jrrq W_Name InvoiceNO Personnel_Name Settlement bz u_name "
              "Chain_ID YS_je SS_je YH_je yfk_je ss yh FK_xj FK_czk FK_xyk FK_djq FK_zfb Fk_wx FK_jf XS_CB dqje jf "
              "xf_jf th_zt Kdmc Kdje Kddh HK_Date_Time CarNO CType Car_Ys Linkman Tel JC_Date_Time wxlb "
              "Begin_Date_Time End_Date_Time yl lcs next_by Next_Lc sxr_Tel gzms fdjh cjh Bxgs Bxgs_Dsy Glf Sjje "
              "Other_je pj_je wx_je Wx_Jdy Quotations_ID"},
    {"PJ_CK_Temp", "id Date_Time C_id C_Name CarNO bz Personnel_Name U_Name Settlement Chain_ID YS_je SS_je YH_je "
                   "Qt_je"},
    {"PJ_RK", "id Dj_zt sm Date_Time rk_jrrq Provide_id Provide_Name W_Name InvoiceNO Personnel_Name Settlement bz "
              "u_name Chain_ID YF_je SF_je YH_je yfk_je sf yh TH_Zt dqje DD_ID"},
    {"Provide_Type", "ID Father_Num Child_Num NoteName Folder FileType"},
    {"ProvideBasic", "Provide_id Provide_Name Provide_NameShort Provide_Linkman Provide_Tel Provide_Address "
                     "Provide_Money Provide_Qcje Provide_BZ Provide_Stop mr P_Type u_name"},
    {"Qcdzda", "Qy Dq companyname companycode companypassword"},
    // The three endpoint columns carry the names the client reads.
    {"Qcdzda_Query", "Address lcipproaccountcompany lcipprogetaccesstoken lcipprocarfixrecordadd"},
    {"Qtjc", "id cphm zt jclc yl wxlb gzms Date_Time"},
    {"Quotations", "Auto_ID id WX_ZT p_ID P_Name dj sl dzl P_bz w_name T_P_Tm P_Unit R_Expense R_FetchMoney Date_Time "
                   "C_ID C_Name C_Linkman C_Tel CarNO C_Type Fault gzms Personnel_Name PJ_je WX_je Other_je KhHyZt "
                   "wxlb Begin_Date_Time End_Date_Time yl lcs sxr_Tel fdjh cjh U_name ys Wx_Jdy bz XS_ZT Wxdid"},
    {"RepairBasic", "R_ID R_Name R_NameShort Man_Haur R_Expense R_FetchMoney R_BZ R_Zt R_Jf tID MrORWx"},
    {"Settlement", "Settlement S_Money dqje jhqk xsqk id"},
    {"SMS_Record", "id Date_Time Tel nr M_Name zt U_Name sl bz"},
    {"SMS_SYS", "SMS_Name SMS_Pass net Auto_dl hysr hyjf hyxf dhjf khxf hysr_nr hyjf_nr hyxf_nr dhjf_nr khxf_nr"},
    {"Stock", "id P_ID W_Name Part_SL Part_CB Begin_SL Xssl"},
    {"Stock_Yj", "Yj_Yf Yj_Ksrq Yj_Jzrq Yj_Rq U_Name W_Name P_ID Yj_Qckc Yj_Qcje Yj_Rksl Yj_Rkje Yj_Cksl Yj_Ckje "
                 "Yj_Llsl Yj_Llje Yj_Qmkc Yj_Qmje"},
    {"Stock_Yk", "id Date_Time W_Name1 W_Name2 Kcsl Kcje jbr bz U_Name"},
    {"StockChange", "Auto_ID id zt ztsm wx_zt Date_Time jrrq P_ID sl Unit_SL dj dzl cb KC_sl W_Name w_name_kcdb DW_ID "
                    "DW_Name KhHyZt Personnel_Name Personnel_Name_wx U_Name Settlement bz InvoiceNO Car_NO Chain_ID "
                    "T_P_Unit T_P_Tm Useful_Life TempSpxx_Kc_SP TempSpxx_Spmc LldYjzt Compare_ZW tc_id tcje ys pz"},
    {"StockChange_Temp", "Auto_ID id P_ID Dj Sl dzl W_Name P_Name Temp_Zt TempSpxx_Kc_SP TempSpxx_Spmc wx_zt bz"},
    {"StockPD", "id PD_ID W_Name P_ID P_Name P_Unit P_Type Part_SL Part_CB PD_SL zt PDZT Date_Time U_Name "
                "Personnel_Name Chain_ID PD_Djid"},
    {"Sys_Parameter", "UseID FuzzySelect CreditCard MemberClear MemberBirthday_Remind MemberMaturity_Remind "
                      "MemberReturn_Remind MemberNursing_Remind hf_Remind by_Remind Khqk_Remind SelectTJ xsw "
                      "SavePhoto Stock mrhm ygtc SMS_Tx Telephone"},
    // The plate-recognition key pair keeps the names the mobile client reads.
    {"Sys_Setup", "CarID Tm_lx jfje jfjf Setup_Xyed Setup_ygxx Setup_Mrkh Setup_Kcdb Setup_Kcdb_Cbj Setup_lc "
                  "Setup_byrq Fkc PurchasePrice_TS P_MinimumPrice_TS CK_TS spid set_xscb SMS_TX IC IC_LX IC_DK IC_MM "
                  "Set_Bxgs jfbz_add jfbz_dec Setup_TempSpxx Tel Baidu_APIKey Baidu_SecretKey"},
    {"Temp_Ygtc", "djid Tc_ID ygid ygmc tcje mcjm R_Expense R_FetchMoney R_BZ tczt tcbl bz"},
    {"TempSave_Consumption", "id Member_ID zt T_ID T_Name dj sl zje tcbz W_Name Date_Time U_Name Package_ID"},
    {"TempSheet", "Auto_ID id zt SaveZT Provide_id Provide_Name KhHyZt Date_Time Temp_DateTime W_Name Personnel_Name "
                  "Settlement dj_bz U_Name Chain_ID JhRQ yfje DD_ID CarNO Temp_Lxr Temp_Lxdh Begin_Date_Time "
                  "End_Date_Time yl lcs wxlb gzms fdjh cjh sxr_Tel CarType Other_je Glf Sjje Glf_Bl Sjje_Bl Wx_Jdy "
                  "Car_Ys Bxgs Bxgs_Dsy Next_by Next_Lc HK_Date_Time P_ID wx_zt Tc_ID T_P_Unit T_P_Tm dj sl dzl zje "
                  "bz Kc_SP Useful_Life Cx TempSpxx_Kc_SP TempSpxx_Spmc TempSpxx_Cb"},
    {"U_Ware", "U_Name w_name"},
    {"UseLog", "id Date_Time U_Name Content"},
    {"Users", "id U_Name U_Pass u_ht U_Qt U_Mobile Chain_ID Chain_Name Ht_Myyg Mobile_Myyg U_Setup U_Purchase U_Sale "
              "U_Wx U_Kc U_Money U_Other U_Member U_mr Mobile_Xsgl Mobile_Jhgl Mobile_Kcgl Mobile_Jbxx"},
    {"WareBasic", "id W_Name"},
    {"WeChat", "WeChat_Zt WeChat_AppID WeChat_AppSecret WeChat_CompanyName WeChat_Tel WeChat_Bz WeChat_Message "
               "WeChat_Bytx WeChat_Bytxts WeChat_Bxtx WeChat_Bxtxts WeChat_Nstx WeChat_Nstxts WeChat_Url CustomText"},
    {"WeChatMenu", "ID FatherID ButtonType mType Name Media_id Key Url Appid PagePath MediaType Title"},
    {"WeChatUser", "OpenID nickname nicknamejm usehyxx Hyxx_mc sex address subscribe_time remark subscribe_scene"},
    {"wxlb", "wxlb mr"},
    {"Xj_Yh_jl", "id T_ID mc je rq jrrq Personnel_Name sm bz U_Name Chain_name dqje"},
    {"ygtcjl", "id ygmc Date_Time t_id t_name m_id xfje tcje u_name bz djid tclx tcbl"},
    // Stores the catalogue proposes without a name in the requirements.
    {"WeChatTemplate", "template_id title primary_industry deputy_industry example mr"},
    {"WeChatPushLog", "id Date_Time OpenID Kind Content Result"},
};

// Each row lists only the columns that one step added, not the whole table, so a row must be read
// as "at least these columns". PJ_CK appears twice here, once with `TH_ID` and once with `DD_ID
// Account_Seq`, besides its long row in `catalogue`. SmsSecret is new in this list and also has
// two rows, `id SMS_Name Pass_Sealed` and later `Net_Str`. When a migration adds a column, append
// a row for it here and leave `catalogue` as the record of the design.
constexpr Row own[] = {
    {"UserSecret", "U_Name Pass_Hash"},
    {"MemberSecret", "M_ID Pass_Hash Fail_Count Fail_Since Locked_Until"},
    {"BillCounter", "Prefix Bill_Date Last_Seq"},
    // The bill a return is made against (migration 4).
    {"PJ_CK", "TH_ID"},
    {"PJ_RK", "TH_ID"},
    // The order of the money rows of each account, and the order a sale completes (migration 5).
    {"Settlement", "Last_Seq"},
    {"PJ_CK", "DD_ID Account_Seq"},
    {"PJ_RK", "Account_Seq"},
    {"Xj_Yh_jl", "Account_Seq"},
    {"Fy_Sr_jl", "Account_Seq"},
    // The SMS gateway account, its password sealed (migration 6).
    {"SmsSecret", "id SMS_Name Pass_Sealed"},
    // The official-account AppSecret, sealed (migration 7).
    {"WeChatSecret", "id Secret_Sealed"},
    // A member-card top-up in its account's order of money rows (migration 8).
    {"M_Money", "Account_Seq"},
    // The archive password and the plate-recognition secret key, sealed (migration 9).
    {"SettingsSecret", "Name Value_Sealed"},
    // A member payment record in its account's order of money rows (migration 10).
    {"Member_Account_FKJL", "Settlement Account_Je dqje Account_Seq"},
    // The uses and refunds taken off a package balance (migration 10).
    {"Member_Package", "Package_Used Package_TFCS"},
    // The official-account reminders pushed, once per vehicle and due date (migration 11).
    {"WeChatReminder", "Kind cphm Due_Date OpenID Sent_Time"},
    // The end day of a package balance (migration 12).
    {"Member_Package", "Member_Package_Jzrq"},
    // The prints of edited repair bill copies (migration 13).
    {"Wxd_Temp_PrintLog", "Auto_ID id U_Name Date_Time Print_je YS_je"},
    // The gateway addresses the SMS account was accepted at (migration 14).
    {"SmsSecret", "Net_Str"},
};

// Takes the array by reference so that the compiler deduces its length N. Adding a row to either
// table therefore needs no count to be updated, and the same code serves both arrays although
// their lengths differ. A plain pointer would not carry the length and does not match this
// parameter.
template <std::size_t N> QList<ExpectedTable> expand(const Row (&rows)[N])
{
    QList<ExpectedTable> tables;
    // The result has exactly one entry per row, so the space is known up front and the appends
    // below need not grow the list.
    tables.reserve(N);
    // Rows are copied in order and one by one; repeated table names stay separate entries and are
    // not merged.
    for (const Row &row : rows) {
        // `Prefix Bill_Date Last_Seq` becomes a list of three names, and `Car_Ys` a list of one.
        // SkipEmptyParts drops the empty strings that a doubled or trailing blank would give,
        // which would otherwise be looked up as columns without a name. Only the blank separates,
        // so a tab would stay inside a name. fromLatin1 maps each byte to one character, which
        // suits these names as long as they stay plain ASCII.
        tables.append(
            {QString::fromLatin1(row.table), QString::fromLatin1(row.columns).split(u' ', Qt::SkipEmptyParts)});
    }
    return tables;
}

} // namespace

// Returns a fresh list that the caller may change freely. Each table occurs once in it, but
// without the columns that `own` adds: PJ_RK, for instance, comes without `TH_ID` and
// `Account_Seq`.
QList<ExpectedTable> catalogueTables()
{
    return expand(catalogue);
}

// Covers more than new tables: rows such as Settlement with `Last_Seq` or M_Money with
// `Account_Seq` name columns added to tables that catalogueTables also returns. A test that takes
// every entry here for a table absent from the catalogue would be wrong, and so would one that
// expects a table's columns to match a single entry exactly.
QList<ExpectedTable> ownTables()
{
    return expand(own);
}

} // namespace schema_test
