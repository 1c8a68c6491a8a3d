// U_Public: the login-state globals and the shared routines of the core: the server connection and
// the call convention's reference routines (Select_SQL, Exec_SQL, InsertLog), the start-up steps, the
// account-set choice, the login and the rights test. Other U_Public routines live in
// U_Public_<topic>.h files of their own.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class ClientDataSet;
class DataPacket;
class TServerMethods1Client;

namespace U_Public {

// --- login state (replaced together by a successful login)
extern QString U_Name;             // current operator
extern QString Uses_ID;            // operator id; "01" for admin
extern QString Ht_Myyg;            // the operator's default handler
extern QString Chain_ID;           // branch id
extern QString Chain_Name;         // branch name
extern std::array<QString, 11> Qx; // rights strings, groups 1 to 9 (10 for admin)
extern QStringList Ware_Name;      // warehouses the operator may use
extern QString Dl_Date;            // login time, "yyyy-MM-dd HH:mm:ss"

// --- connection and the last server call
extern QString sGUID;                                  // this client's id, "tamrix-" + 32 upper-case hex digits
extern QString Client_Database;                        // the chosen account set's S_Name
extern QString Result_Str;                             // message of the last server call
extern int iRet;                                       // status of the last server call
extern std::unique_ptr<TServerMethods1Client> _Server; // the proxy; null while disconnected

// --- lookup lists, created empty at start-up and filled by later loads
extern QStringList hjwz_List, Sycx_List, Car_Ys_List, Unit_List, Type_List, Brand_List;
extern std::array<QColor, 9> ys; // chart palette

// --- the program's own date and time formats (never the system's)
extern QString ShortDateFormat; // "yyyy-MM-dd"
extern QString LongDateFormat;  // "yyyy-MM-dd"
extern QString TimeFormat;      // "HH:mm:ss"

// --- start-up
void Set_Ys();
void Set_Initialization();
void SetDateFormat();
// Starts the local application server when SoftVer is 1 or 2 and none runs.
void Open_Server(const QString &SoftExeName);
// True when a running process has that executable name (file name part or whole, any case).
bool FindProcess(const QString &AFileName);

// --- connection
void GetGUID();
void LinkData(const QString &sname, const QString &sport);
bool Load_Server(const QString &HostName, const QString &port);
bool Test_Net();

// --- the call convention's reference routines
// `complete`, when given, does to the rows what the screen does before the dataset shows them.
bool Select_SQL(const QString &SQL_Str, ClientDataSet &CDS_Select,
                const std::function<void(DataPacket &)> &complete = {});
// Select_SQL of independent queries sent at once, so that the screen waits for the slowest of them
// alone: the rows of each in the order of `sqls`. The first failure in that order is shown as
// Select_SQL shows it.
bool Select_SQL_AtOnce(const QStringList &sqls, std::vector<DataPacket> &rows);
bool Exec_SQL(const QString &SQL_Str);
void InsertLog(const QString &Content);
int PosEx(const QString &substring, const QString &s, int times);

// --- account sets
bool Select_Account(int zt);

// --- login and rights
// Shows the login dialog with Tag zt (0 start-up and account-set switch, 1 shift hand-over). True on
// a successful login; at zt 0 a cancel ends the program.
bool U_Login(int zt);
// Registers the login of the operator on the server; true when accepted (status 0 or 5).
bool Czy_dl(const QString &operatorName);
// Ends the login on the server as the program closes normally, so that the next start is not told
// the operator is logged in elsewhere. Says nothing when it fails: the program closes anyway, and
// the server then ends the login once it has been idle long enough.
void endLogin();
void Set_Czy_Qx();
void Get_Ware();

} // namespace U_Public

namespace core {

// The rights test used everywhere: "admin" has every right; otherwise position p (1-based) of group
// g must hold "1". A position beyond the end of the stored string denies.
bool hasRight(int group, int position);
// hasRight, and when denied shows TF_Popedom. True when the operation may go on.
bool checkRight(int group, int position);

} // namespace core
