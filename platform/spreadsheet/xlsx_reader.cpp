/*
 * Loads the first worksheet of an .xlsx file by reading the parts of its zip archive in the order
 * they depend on each other. The workbook part gives the first sheet's relation id and the date
 * system, and the relations turn ids and types into part names. Shared strings and styles are
 * collected next, because the worksheet's cells refer to both by index, and the sheet is parsed
 * last. Workbook, relations and sheet must be present, while missing strings or styles just leave
 * their lists empty. Each parser streams its XML and returns false with *error set when the XML is
 * malformed.
 */
#include "xlsx_reader.h"

#include "cell_text.h"
#include "zip_archive.h"

#include <QHash>
#include <QXmlStreamReader>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

struct Workbook
{
    // A key into Relations::byId, not a part name; empty as long as no sheet has been found.
    QString firstSheetRelation;
    bool dateSystem1904 = false;
};

struct Styles
{
    // Per cell format (the s attribute of a cell): does it show a date?
    std::vector<bool> showsDate;
};

// Call it while the reader still stands where it failed, as the line number comes from its current
// position.
QString xmlError(const QString &part, const QXmlStreamReader &xml)
{
    return u"文件已损坏：%1 第 %2 行 %3"_s.arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

// Resolves a relation target against the folder of the part that names it.
QString resolveTarget(const QString &baseFolder, QString target)
{
    // An absolute target counts from the archive's root, whose entry names have no leading slash:
    // "/xl/styles.xml" becomes "xl/styles.xml".
    if (target.startsWith(u'/'))
        return target.mid(1);
    // With base "xl", the target "../xl/./worksheets/sheet1.xml" first empties the list, then adds
    // "xl", skips ".", and ends as "xl/worksheets/sheet1.xml". A ".." at the root has nothing to
    // remove and is ignored.
    QStringList parts = baseFolder.split(u'/', Qt::SkipEmptyParts);
    for (const QString &piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == ".."_L1) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != "."_L1) {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

bool parseWorkbook(const QByteArray &bytes, Workbook *workbook, QString *error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "workbookPr"_L1) {
            const auto flag = xml.attributes().value("date1904"_L1);
            // Only the first sheet element with a relation id counts; one without it leaves the
            // field empty, so the next is tried.
            workbook->dateSystem1904 = flag == "1"_L1 || flag == "true"_L1;
        } else if (xml.name() == "sheet"_L1 && workbook->firstSheetRelation.isEmpty()) {
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                // name() leaves out the prefix, so the relation id is found whatever prefix the
                // file uses; the namespace test keeps a plain "id" attribute from being taken for
                // it.
                if (attribute.name() == "id"_L1 && !attribute.namespaceUri().isEmpty())
                    workbook->firstSheetRelation = attribute.value().toString();
            }
        }
    }
    // atEnd() also turns true on an error, so the loop ends the same way for damaged and complete
    // XML and only this check tells them apart.
    if (xml.hasError()) {
        *error = xmlError(u"workbook"_s, xml);
        return false;
    }
    if (workbook->firstSheetRelation.isEmpty()) {
        *error = u"文件中没有工作表"_s;
        return false;
    }
    return true;
}

// Relation targets by id and, for the parts found by their type, by the type's last word.
struct Relations
{
    QHash<QString, QString> byId;
    // A later relation of the same type replaces the earlier one, so this suits parts that occur
    // once; worksheets are looked up by id.
    QHash<QString, QString> byType;
};

bool parseRelations(const QByteArray &bytes, const QString &baseFolder, Relations *relations, QString *error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != "Relationship"_L1)
            continue;
        const auto attributes = xml.attributes();
        const QString target = resolveTarget(baseFolder, attributes.value("Target"_L1).toString());
        relations->byId.insert(attributes.value("Id"_L1).toString(), target);
        const QString type = attributes.value("Type"_L1).toString();
        // The type is a path-like name, and its last section is the key: one ending in
        // "/relationships/styles" is stored under "styles".
        relations->byType.insert(type.section(u'/', -1), target);
    }
    if (xml.hasError()) {
        *error = xmlError(u"workbook.xml.rels"_s, xml);
        return false;
    }
    return true;
}

// The text of the element the reader stands on, leaving out phonetic runs (rPh).
QString richText(QXmlStreamReader &xml)
{
    // The reader must stand on the element's start tag and is left on its end tag, so the caller's
    // loop can go straight on. Formatted text is split into several t elements, which are joined
    // here. On broken XML the text so far is returned, and the caller finds the error in the
    // reader.
    QString text;
    const QString outer = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == "rPh"_L1)
                ++phonetic;
            else if (xml.name() == "t"_L1 && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == "rPh"_L1)
                --phonetic;
            else if (xml.name() == outer)
                break;
        }
    }
    return text;
}

bool parseSharedStrings(const QByteArray &bytes, QStringList *strings, QString *error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // An item without text is appended too, as an empty string; skipping it would shift the
        // index of each string after it.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == "si"_L1)
            strings->append(richText(xml));
    }
    if (xml.hasError()) {
        *error = xmlError(u"sharedStrings"_s, xml);
        return false;
    }
    return true;
}

bool parseStyles(const QByteArray &bytes, Styles *styles, QString *error)
{
    // Filled from the numFmt elements, which precede the cell formats in a styles part, so it is
    // complete by the time the xf elements look ids up.
    QHash<int, bool> customShowsDate;
    QXmlStreamReader xml(bytes);
    // The part also has xf elements under cellStyleXfs. Counting those would shift the list, as a
    // cell's s attribute indexes cellXfs alone.
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == "cellXfs"_L1)
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == "numFmt"_L1) {
            customShowsDate.insert(attributes.value("numFmtId"_L1).toInt(),
                                   isDateFormatCode(attributes.value("formatCode"_L1).toString()));
        } else if (xml.name() == "cellXfs"_L1) {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == "xf"_L1) {
            const int id = attributes.value("numFmtId"_L1).toInt();
            // A format code defined in the file takes precedence over the built-in meaning of the
            // same id.
            styles->showsDate.push_back(customShowsDate.contains(id) ? customShowsDate.value(id)
                                                                     : isBuiltInDateFormat(id));
        }
    }
    if (xml.hasError()) {
        *error = xmlError(u"styles"_s, xml);
        return false;
    }
    return true;
}

// "B12" to row 12, column 2; false when the reference is not of that form.
bool parseReference(QStringView reference, int *row, int *column)
{
    qsizetype i = 0;
    qint64 col = 0;
    // Letters are digits of base 26 running from 1 to 26: "AB12" gives A = 1, then 1 * 26 + 2 =
    // 28, so column 28, row 12. Stopping once the limit is passed keeps a long run of letters from
    // overflowing.
    while (i < reference.size() && reference[i].isLetter() && col <= LoadedSheet::maxColumns)
        col = col * 26 + (reference[i++].toUpper().unicode() - u'A' + 1);
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    // Rejects "12" (no letters) and "B" (no number). The outputs are written only on success, and
    // parseSheet relies on its row and column staying unchanged after a failure.
    if (i == 0 || !ok || r < 1 || col < 1 || col > LoadedSheet::maxColumns)
        return false;
    *row = r;
    *column = int(col);
    return true;
}

// A date cell (t="d") holds an ISO 8601 text; the time goes only when it is not midnight.
QString isoDateText(const QString &stored)
{
    // "2024-03-05T00:00:00.000Z" becomes "2024-03-05 00:00:00.000" and then "2024-03-05 00:00:00",
    // and ends as "2024-03-05". The fraction has to go before the midnight test, which looks at
    // the end of the text; it is cut off, not rounded.
    QString text = stored;
    text.replace(u'T', u' ');
    if (text.endsWith(u'Z'))
        text.chop(1);
    const qsizetype dot = text.indexOf(u'.');
    if (dot > 0)
        text.truncate(dot);
    if (text.endsWith(" 00:00:00"_L1))
        text.chop(9);
    return text;
}

struct SheetContext
{
    // Held by reference, so the lists must outlive the context; readXlsxFirstSheet builds it just
    // for the call to parseSheet.
    const QStringList &sharedStrings;
    const Styles &styles;
    bool dateSystem1904;
};

QString cellText(const QString &type, int style, const QString &value, const QString &inlineText,
                 const SheetContext &context)
{
    // The value is an index into the shared strings. One that is not a number or lies outside the
    // list gives an empty cell instead of failing the whole sheet.
    if (type == "s"_L1) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        return ok && index >= 0 && index < context.sharedStrings.size() ? context.sharedStrings[index] : QString();
    }
    if (type == "inlineStr"_L1)
        return inlineText;
    if (type == "str"_L1 || type == "e"_L1)
        return value;
    if (type == "b"_L1)
        return value.trimmed() == "1"_L1 ? u"TRUE"_s : u"FALSE"_s;
    if (type == "d"_L1)
        return isoDateText(value.trimmed());
    // What remains is treated as a number. A value that does not parse is returned as it stands,
    // which also makes a cell without a value an empty text.
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        return value;
    // A style index beyond the list counts as no date, so without a styles part date serials come
    // out as plain numbers.
    const bool showsDate =
        style >= 0 && size_t(style) < context.styles.showsDate.size() && context.styles.showsDate[size_t(style)];
    return showsDate ? serialDateText(number, context.dateSystem1904) : numberText(number);
}

bool parseSheet(const QByteArray &bytes, const SheetContext &context, LoadedSheet *sheet, QString *error)
{
    QXmlStreamReader xml(bytes);
    // Both keep the last position, because the r attributes of rows and cells are optional: a row
    // without one after row 4 is row 5, and a cell without one after column B is column 3.
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "row"_L1) {
            const auto r = xml.attributes().value("r"_L1);
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = 0;
            // Rows come in order, so nothing the imports read follows.
            if (row > LoadedSheet::maxRows)
                break;
            continue;
        }
        if (xml.name() != "c"_L1)
            continue;
        const auto attributes = xml.attributes();
        const auto reference = attributes.value("r"_L1);
        // A valid reference sets the row as well as the column; without one the cell goes right
        // after the previous cell.
        if (reference.isEmpty() || !parseReference(reference, &row, &column))
            ++column;
        const QString type = attributes.value("t"_L1).toString();
        const int style = attributes.hasAttribute("s"_L1) ? attributes.value("s"_L1).toInt() : 0;
        QString value;
        QString inlineText;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == "c"_L1)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            // Only the stored value and inline text are taken; other children, such as the formula
            // in f, are skipped whole, so a formula cell shows its saved result.
            if (xml.name() == "v"_L1)
                value = xml.readElementText();
            else if (xml.name() == "is"_L1)
                inlineText = richText(xml);
            else
                xml.skipCurrentElement();
        }
        sheet->setCell(row, column, cellText(type, style, value, inlineText, context));
    }
    if (xml.hasError()) {
        *error = xmlError(u"worksheet"_s, xml);
        return false;
    }
    return true;
}

} // namespace

bool readXlsxFirstSheet(const QString &path, LoadedSheet *sheet, QString *error)
{
    ZipArchive zip;
    if (!zip.open(path, error))
        return false;
    QByteArray bytes;
    if (!zip.read(u"xl/workbook.xml"_s, xlsxMaxOtherPartBytes, &bytes, error)) {
        // A failed read that leaves *error empty is taken to mean that the part is absent, and
        // gets its own message here; otherwise the message already set is kept.
        if (error->isEmpty())
            *error = u"文件中没有工作簿"_s;
        return false;
    }
    Workbook workbook;
    if (!parseWorkbook(bytes, &workbook, error))
        return false;

    Relations relations;
    if (!zip.read(u"xl/_rels/workbook.xml.rels"_s, xlsxMaxOtherPartBytes, &bytes, error)) {
        if (error->isEmpty())
            *error = u"文件已损坏：没有工作簿的关系表"_s;
        return false;
    }
    if (!parseRelations(bytes, u"xl"_s, &relations, error))
        return false;

    QStringList sharedStrings;
    // The relation decides the part's name; the usual name is used only when no relation of this
    // type exists.
    const QString stringsPart = relations.byType.value(u"sharedStrings"_s, u"xl/sharedStrings.xml"_s);
    if (zip.read(stringsPart, xlsxMaxSharedStringsBytes, &bytes, error)) {
        if (!parseSharedStrings(bytes, &sharedStrings, error))
            return false;
    } else if (!error->isEmpty()) {
        // With *error empty the part is just absent, which is fine for a workbook without shared
        // strings; the styles below are handled the same way.
        return false;
    }

    Styles styles;
    const QString stylesPart = relations.byType.value(u"styles"_s, u"xl/styles.xml"_s);
    if (zip.read(stylesPart, xlsxMaxOtherPartBytes, &bytes, error)) {
        if (!parseStyles(bytes, &styles, error))
            return false;
    } else if (!error->isEmpty()) {
        return false;
    }

    const QString sheetPart = relations.byId.value(workbook.firstSheetRelation);
    // An id without a relation gives an empty name, and the read is then not attempted.
    if (sheetPart.isEmpty() || !zip.read(sheetPart, xlsxMaxSheetBytes, &bytes, error)) {
        if (error->isEmpty())
            *error = u"文件已损坏：找不到第一个工作表"_s;
        return false;
    }
    return parseSheet(bytes, {sharedStrings, styles, workbook.dateSystem1904}, sheet, error);
}

} // namespace spreadsheet
