// The report template: page set-up and a list of bands, each holding positioned objects. All
// geometry is in millimetres, relative to the band's top-left corner (objects) or to the paper
// (margins). The template is a plain value; report_template_xml reads and writes it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::report_engine {

struct PageSetup
{
    QString paper = QStringLiteral("A4"); // "A4", "A5", "form210x95", "roll76", "roll58", "custom"
    double width = 210;
    double height = 297; // 0: a roll, the single page grows with its content
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    bool isRoll() const { return height <= 0; }
    double contentWidth() const { return width - marginLeft - marginRight; }
    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};

// Sets width, height and margins for a named paper; returns false for an unknown name.
bool applyPaperPreset(PageSetup &page, const QString &paper);
QStringList paperPresetNames();

struct FontStyle
{
    QString family = QStringLiteral("WenQuanYi Micro Hei");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontStyle &, const FontStyle &) = default;
};

enum class ObjectKind { Text, Line, Rect, Picture, Barcode, MoneyText };

enum class BarcodeType { Code128, Ean13, QrCode };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Which sides of an object's box get a frame line.
enum FrameSide : int { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };
// The sides as letters in the order l, t, r, b ("ltrb" for FrameAll, "" for FrameNone): the form of
// the template files and of the page list's text dump.
QString frameSidesText(int frame);

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // a Line runs from rect.topLeft() to rect.bottomRight()
    // Text with [expressions]; for a Picture the expression giving the picture bytes (or empty when
    // the picture is stored in the template); for a Barcode the data; for MoneyText the amount.
    QString text;
    FontStyle font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    int frame = FrameNone;
    double lineWidth = 0.2; // frame and line width in mm
    QString format;         // display format of values: "0.00", "#,##0.00", "0", "yyyy-MM-dd"; empty = general
    bool wordWrap = false;
    bool stretch = false; // a wrapped text may make its band taller
    BarcodeType barcodeType = BarcodeType::Code128;
    bool barcodeShowText = true;
    bool keepAspect = true;
    QByteArray pictureData; // a picture stored in the template itself

    friend bool operator==(const ReportObject &, const ReportObject &) = default;
};

enum class BandKind {
    ReportTitle, // once, at the top of the first page
    PageHeader,  // at the top of every page
    PageFooter,  // at the bottom of every page
    DataHeader,  // before the rows of the data band that follows it; repeated on each new page
    GroupHeader, // when the group condition's value changes, before the rows of the group
    MasterData,  // once per row of its data source
    DetailData,  // as MasterData; a second list of the same report (services below parts)
    GroupFooter, // after the last row of a group; SUM covers the group
    DataFooter,  // after the last row of the data band before it; SUM covers all its rows
    Summary,     // once, after everything else
};

QString bandKindName(BandKind kind);
std::optional<BandKind> bandKindFromName(QStringView name);
// The caption a user sees in the designer ("主数据" ...).
QString bandKindCaption(BandKind kind);

struct Band
{
    BandKind kind = BandKind::MasterData;
    double height = 10;
    QString dataSource;          // data bands: "RMDBDataSet1" ..
    QString condition;           // group header: the expression whose change starts a new group
    bool stretch = false;        // grows with its stretching objects
    bool repeatOnNewPage = true; // data and group headers: printed again at the top of a continued page
    QList<ReportObject> objects;

    bool isData() const { return kind == BandKind::MasterData || kind == BandKind::DetailData; }
    friend bool operator==(const Band &, const Band &) = default;
};

struct ReportTemplate
{
    QString title;
    PageSetup page;
    QList<Band> bands;

    friend bool operator==(const ReportTemplate &, const ReportTemplate &) = default;
};

} // namespace platform::report_engine
