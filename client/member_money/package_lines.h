// The package routines the package definitions and the package sale share: the lines of one
// stored package, the list of active packages, the next package code, and the line dataset that
// the line dialog TFtcfwAdd writes into (one service item or product per line).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <field_type.h>

class ClientDataSet;
class QComboBox;
class TFtcfwAdd;

namespace member_money {

// The kinds of a package line (Package_LX), which are also the pages of the line dialog.
enum class PackageLineKind { Service = 0, Product = 1 };

// The fields of a package line dataset: S_ID, S_Name, S_Price, Package_CS, Package_DJ, ZJE, BZ,
// Package_LX, Package_ZQ, Lx, Services_lb.
QList<FieldDef> packageLineFields();

// What the line dialog holds for one line of its kind.
struct PackageLineValues
{
    QString id;
    QString name;
    QString category; // products only
    double listPrice = 0;
    qint64 count = 0;
    double unitPrice = 0;
    double total = 0;
    QString remark;
};

// Appends a line of the dialog's page (0 service, 1 product) to `lines`; any other page adds
// nothing and gives false.
bool appendPackageLine(int page, const PackageLineValues &values, ClientDataSet &lines);
// Overwrites the current line with the values of its own kind; a line of another kind is left as
// it was and gives false. The kind, its caption and (for a service) the category stay.
bool changePackageLine(const PackageLineValues &service, const PackageLineValues &product, ClientDataSet &lines);
// The current line's values, as the line dialog shows them for a change.
PackageLineValues currentLineValues(ClientDataSet &lines);
// Rebuilds `lines` from the rows of U_Public::Select_Package (categories left empty).
void copyPackageLines(ClientDataSet &selected, ClientDataSet &lines);

// A price or total as the package windows show it: two decimals.
QString priceText(double value);

// The code proposed for a new package: the largest stored code that is a whole number, plus 1,
// with at least five digits ("00042"); "00001" when no stored code is a whole number. Codes that are
// not whole numbers take no part, so a text such as "9" never hides "00041".
QString nextPackageCode(const QStringList &storedCodes);

// The SQL texts of the package screens.
QString packageCodesSql();
QString packageListSql(const QString &search, bool showDisabled);
QString packageLinesSql(const QString &packageId);
QString activePackagesSql();
QString packageValueSql(const QString &packageId);

} // namespace member_money

namespace U_Public {

// The lines of one stored package, services first: id, s_id, s_name, s_price, Package_cs,
// Package_dj, zje, Package_zq, bz, Services_lb (blank), Package_lx. False when the read failed.
bool Select_Package(const QString &Package_ID, ClientDataSet &CDS);
// The names of the active packages into the combo box and their codes into the list at the same
// index; when the read fails both keep what they held.
void Load_Package(QComboBox *AdvComboBox, QStringList &Package_Str);
// Appends the line the dialog holds on its active page to CDS.
void Add_Package(const TFtcfwAdd &FtcfwAdd, ClientDataSet &CDS);
// Overwrites the current line of CDS from the dialog, by the line's own kind.
void Modify_Package(const TFtcfwAdd &FtcfwAdd, ClientDataSet &CDS);

} // namespace U_Public

namespace member_money {

// The active service items of car care (kinds 0 and 2) and the active products, each with the
// search text matched anywhere in code, name or short code (every row for a blank text).
QString packageServicesSql(const QString &search);
QString packageProductsSql(const QString &search);

} // namespace member_money
