// The barcode labels of a run: the shared label list U_Public::TM_String that the label screen and
// the purchase receipt fill, and the routines that turn a part
// list into labels and labels into the label report's source.
#pragma once

#include "lookups/U_Public_settings.h"
#include "printing/U_Record_member.h"

#include <QList>
#include <QString>
#include <functional>

class ClientDataSet;
class QWidget;

namespace platform::labels {
class LabelSource;
}
namespace platform::report_engine {
class Report;
}

namespace U_Public {

// Labels in print order: label n is TM_String[n - 1]. The list grows with the run. The barcode
// content U_Public::Tm_lx comes with the shop settings.
extern QList<U_Record::TM_Record> TM_String;

} // namespace U_Public

namespace labels {

// Replaces `labels` by the labels of every row of `parts` (P_ID, P_Name, P_Tm, P_RetailPrice,
// P_Member_Price, P_Unit, P_Type, P_Brand, P_Address, NoteName, TM_SL), TM_SL labels a row, the
// barcode chosen by tmLx. Returns the number of labels.
int fillLabels(ClientDataSet &parts, int tmLx, QList<U_Record::TM_Record> &labels);
void toSource(const QList<U_Record::TM_Record> &labels, platform::labels::LabelSource &source);

// The label screen's part query: parts in use and kept in stock, of the categories in
// categoryCodes ("'c1','c2'", empty for all), matching search (empty for all) and, when
// onlyCounted, with a count.
QString partQuery(const QString &categoryCodes, const QString &search, bool onlyCounted);

// The folder of the label templates: "BarCode" beside the program unless set.
QString barcodeFolder();
void setBarcodeFolder(const QString &folder);
// The chosen template, SysSetup.ini [TM_Report] AdvComboBox1.
QString chosenTemplate();

// Above this many labels a run asks before printing (SysSetup.ini [TM_Report] MaxLabels).
int labelWarningLimit();

// Shows `list` through the chosen template in `report`'s preview, from which the operator prints:
// asks first above labelWarningLimit(), and says so when no template is chosen or it does not load.
// False when nothing was shown.
bool previewLabels(QWidget *parent, platform::report_engine::Report &report, const QList<U_Record::TM_Record> &list);
// Tests replace the preview; an empty function restores it.
using LabelPreview = std::function<bool(const platform::report_engine::Report &, QString *error)>;
void setLabelPreview(LabelPreview preview);

} // namespace labels
