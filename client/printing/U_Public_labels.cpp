/*
 * Turns part rows into barcode labels and shows them through a report template. partQuery selects
 * the columns that fillLabels reads, and fillLabels expands each accepted row into one record per
 * copy. previewLabels then checks the count, loads the template, has toSource copy the records
 * into a report source and opens the preview. The folder override and the preview replacement sit
 * in function-local statics, so a setter call affects later calls throughout the program.
 */
#include "printing/U_Public_labels.h"

#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <client_dataset.h>
#include <labels/label_report.h>
#include <report_engine/report.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

QList<U_Record::TM_Record> TM_String;

} // namespace U_Public

namespace labels {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

LabelPreview &previewSlot()
{
    static LabelPreview preview;
    return preview;
}

QString price(ClientDataSet &row, QStringView column)
{
    return rows::money(row, column).toString(2);
}

} // namespace

int fillLabels(ClientDataSet &parts, int tmLx, QList<U_Record::TM_Record> &labels)
{
    labels.clear();
    // A mode outside 0 to 2 leaves the list empty, because the old labels are already cleared.
    if (tmLx < 0 || tmLx > 2) {
        return 0;
    }
    for (parts.First(); !parts.Eof(); parts.Next()) {
        const qint64 count = parts.FieldByName(u"TM_SL").asInteger();
        const QString barcode = rows::text(parts, u"P_Tm");
        const QString code = rows::text(parts, u"P_ID");
        // Mode 0 prints the barcode, 1 the part code, 2 the barcode with the code as fallback.
        // With an empty P_Tm and P_ID "A01", mode 0 skips the row, while 1 and 2 print "A01".
        const QString printed = tmLx == 0 ? barcode : tmLx == 1 ? code : (barcode.isEmpty() ? code : barcode);
        if (count <= 0 || printed.isEmpty()) {
            continue;
        }
        // Filled by position: the fields are all QString, so a swapped pair would still compile
        // and print wrongly.
        const U_Record::TM_Record label{code,
                                        rows::text(parts, u"P_Name"),
                                        printed,
                                        price(parts, u"P_RetailPrice"),
                                        price(parts, u"P_Member_Price"),
                                        rows::text(parts, u"P_Unit"),
                                        rows::text(parts, u"P_Type"),
                                        rows::text(parts, u"P_Brand"),
                                        rows::text(parts, u"P_Address"),
                                        rows::text(parts, u"NoteName")};
        // Copies are separate adjacent entries: counts of 2 and 3 give five labels, in row order.
        for (qint64 i = 0; i < count; ++i) {
            labels.append(label);
        }
    }
    return int(labels.size());
}

void setLabelPreview(LabelPreview preview)
{
    previewSlot() = std::move(preview);
}

bool previewLabels(QWidget *parent, platform::report_engine::Report &report, const QList<U_Record::TM_Record> &list)
{
    // Strictly above the limit: at 1000, a run of 1000 goes straight on and 1001 asks.
    if (list.size() > labelWarningLimit() &&
        !core::dialogs().ask(u"本次共要打印 "_s + QString::number(list.size()) + u" 张条码，确定要打印吗？"_s)) {
        return false;
    }
    const QString file = chosenTemplate();
    if (file.isEmpty()) {
        core::dialogs().inform(u"请先在“条码设置”中选择条码模板。"_s);
        return false;
    }
    QString error;
    if (!report.loadFromFile(QDir(barcodeFolder()).filePath(file), &error)) {
        core::dialogs().inform(error);
        return false;
    }
    platform::labels::LabelSource source;
    toSource(list, source);
    report.clearDataSources();
    report.setDataSource(QString::fromLatin1(platform::labels::labelSourceName), &source);
    const bool shown = previewSlot() ? previewSlot()(report, &error) : report.showPreview(parent, &error);
    // The report was given the address of the local source, so it must let go of it before this
    // function returns.
    report.clearDataSources();
    // A false result without an error text returns quietly.
    if (!shown && !error.isEmpty()) {
        core::dialogs().inform(error);
    }
    return shown;
}

void toSource(const QList<U_Record::TM_Record> &labels, platform::labels::LabelSource &source)
{
    source.clear();
    source.reserve(labels.size());
    for (const U_Record::TM_Record &l : labels) {
        source.append({l.spid, l.spmc, l.tm, l.xsdj, l.hydj, l.dw, l.gg, l.xh, l.sccs, l.lx});
    }
}

QString partQuery(const QString &categoryCodes, const QString &search, bool onlyCounted)
{
    // The inner join leaves out parts whose P_Specifications matches no Child_Num.
    QString sql = u"SELECT p.P_ID, p.P_Name, p.P_Type, p.P_Tm, p.P_Brand, p.P_Unit, p.P_Address, p.P_RetailPrice, "
                  "p.P_Member_Price, c.NoteName, p.TM_SL, p.hjwz FROM PartBasic p "
                  "JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
                  "WHERE p.P_StopUse = 0 AND p.Kc_SP = 0"_s;
    if (!categoryCodes.isEmpty()) {
        // Inserted as given, so the caller must pass quoted, comma-separated codes.
        sql += u" AND p.P_Specifications IN ("_s + categoryCodes + u')';
    }
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) {
        const QString pattern = sql::likeContains(trimmed) + QString::fromLatin1(sql::likeEscape);
        QStringList any;
        for (const QString &column : {u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Type"_s, u"p.P_Brand"_s,
                                      u"p.P_Tm"_s, u"p.hjwz"_s}) {
            any.append(column + u" LIKE "_s + pattern);
        }
        // The parentheses keep the OR tests together; without them AND would bind tighter, and the
        // in-use and stock conditions would apply to the first column only.
        sql += u" AND ("_s + any.join(u" OR "_s) + u')';
    }
    if (onlyCounted) {
        sql += u" AND p.TM_SL <> 0"_s;
    }
    return sql + u" ORDER BY p.P_ID"_s;
}

QString barcodeFolder()
{
    // An empty override means the default folder, so setBarcodeFolder with an empty string
    // restores it.
    if (!folderOverride().isEmpty()) {
        return folderOverride();
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"BarCode"_s);
}

void setBarcodeFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString chosenTemplate()
{
    return core::IniFile(u"SysSetup.ini"_s).readString(u"TM_Report"_s, u"AdvComboBox1"_s);
}

int labelWarningLimit()
{
    // Without a MaxLabels entry the limit is 1000.
    return core::IniFile(u"SysSetup.ini"_s).readInteger(u"TM_Report"_s, u"MaxLabels"_s, 1000);
}

} // namespace labels
