// Reading and writing report templates as XML files of our own format:
//
//   <report version="1" title="销售单">
//     <page paper="A4" width="210" height="297" left="10" top="10" right="10" bottom="10"/>
//     <band kind="masterData" height="6" dataSource="RMDBDataSet1" stretch="1">
//       <text x="0" y="0" w="40" h="6" size="9" align="left" frame="ltrb" wrap="1">[RMDBDataSet1."P_Name"]</text>
//       <line x="0" y="6" w="190" h="0" width="0.2"/>
//     </band>
//   </report>
//
// Objects: text, money (amount in capitals), line, rect, picture, barcode.
#pragma once

#include "report_template.h"

#include <optional>

namespace platform::report_engine {

// Returns nullopt and sets *error ("报表模板文件不存在：<path>", or what is wrong with the file) when
// the file cannot be read as a template.
std::optional<ReportTemplate> loadTemplateFile(const QString &path, QString *error);
std::optional<ReportTemplate> parseTemplate(const QByteArray &xml, QString *error);

QByteArray serializeTemplate(const ReportTemplate &report);
// Writes through a temporary file, so a failed save leaves the old template intact.
bool saveTemplateFile(const ReportTemplate &report, const QString &path, QString *error);

} // namespace platform::report_engine
