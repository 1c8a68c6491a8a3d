// U_Public's combo loaders, lookup lists and small value routines. Every read goes through
// U_Public::Select_SQL into a dataset of the routine's own; a failed read (already shown by the call
// convention) leaves the target as it was, and an empty result gives the routine's default. Every
// value from the operator or the database enters SQL text as a quoted literal.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <currency.h>

class ClientDataSet;
class QComboBox;
class QListWidget;

namespace U_Public {

// --- combo and list loaders
// The pick list of a grid column (its list of texts).
void Load_Clpp(QStringList &PickList);
void Load_Kdxx(QComboBox *AdvComboBox);
void Load_Bxgs(QComboBox *AdvComboBox);
// zt 0 reasons for adding points, 1 for deducting them.
void Load_jfbz(QComboBox *AdvComboBox, int zt);
void Load_PpCx(QComboBox *AdvComboBox);
// KhOrHy 0: Kh is a customer id; 1: a card number.
void Load_KhCar(const QString &Kh, QComboBox *AdvComboBox, int KhOrHy);
// FD_id receives the branch ids in the order of the names.
void Load_Chain(QComboBox *AdvComboBox, QStringList &FD_id);
// The payment methods; Settlement_qk receives, per payment-method name, whether it is on account on
// the purchase side (xszt 0) or the sales side (xszt 1). A screen reads the flag of the chosen
// name with isOnAccount().
void Load_Settlement(QComboBox *AdvComboBox, QHash<QString, bool> &Settlement_qk, int xszt);
bool isOnAccount(const QHash<QString, bool> &Settlement_qk, const QString &settlement);
void Load_Czy(QComboBox *AdvComboBox);
// zt 0 expense categories, 1 income categories.
void Load_FyZc(QComboBox *AdvComboBox, int zt);
// A check list of the fault descriptions, none checked.
void Load_Gzms(QListWidget *AdvComboBox);
// mrWxlb receives the last category marked default; with none it keeps its value.
void Load_Wxlb(QComboBox *AdvComboBox, QString &mrWxlb);
void Load_Hylx(QComboBox *AdvComboBox);
// The active staff; with zt 0 and `branchOnly` (the shop setting Setup_ygxx) only the current branch's.
void Load_Ygxx(QComboBox *AdvComboBox, int zt, bool branchOnly);
void Load_AllCkxx(QComboBox *AdvComboBox);

// --- the global lookup lists of U_Public.h
void Get_Sycx();
void Get_Car_Ys();
void Get_hjwz();
void Get_type();
void Get_Brand();
// Unit_List through the server method Get_dwxx.
void Get_dwxx();

// --- values
// The permitted warehouses as an SQL in-list ('A','B'); "'无'" when there is none.
QString Get_WareList();
// The same from the combo's items after the first (the entry for all warehouses).
QString Get_Selectck(QComboBox *AdvComboBox);
// Stock quantity of part P_id in warehouse W_Name; Part_Cb receives its stock cost. Both 0 without a
// stock row or when the read fails.
Currency Get_Kcsl(const QString &W_Name, const QString &P_id, Currency &Part_Cb);
// The last price at which part p_id was charged to dw_id, a customer id or a member's card number:
// with zt 1, which every screen passes, for either kind of counterparty; zt 0 only customers. 0
// when there is none, and on any failure, which the call convention has shown.
Currency Get_khxsje(const QString &dw_id, const QString &p_id, int zt);
// Service item names (r_name) from the current row to the last, joined by ";". Leaves the dataset
// after its last row.
QString Get_Wxxmmc(ClientDataSet &CDS);
double GetCDSField_Float(ClientDataSet &CDS, const QString &FieldName);
qint64 GetCDSField_Integer(ClientDataSet &CDS, const QString &FieldName);
QString GetCDSField_String(ClientDataSet &CDS, const QString &FieldName);
bool FindCDSField(ClientDataSet &CDS, const QString &FieldName);
// Removes every row whose ID field equals ID.
void Delete_Temp_Ygtc(ClientDataSet &CDS, int ID);
// The hooks where a goods line would ask for an expiry date: the line is always added.
bool Select_Yxq(ClientDataSet &CDS, QString &yxq);
bool Get_Yxq(ClientDataSet &CDS, QString &yxq);
// The three archive endpoint addresses of region Address; false (and nothing changed) when the
// region has no row or the read fails.
bool Get_method(const QString &Address, QString &method1, QString &method2, QString &method3);

} // namespace U_Public
