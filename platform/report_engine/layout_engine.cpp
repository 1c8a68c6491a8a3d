/*
 * Lays a report template out over its data sources and produces pages of positioned primitives.
 * Layout compiles the texts and group conditions, sorts the bands into sections, then run() walks
 * those sections with a vertical cursor, starting a new page when a band does not fit. Layout is
 * also the ExpressionScope its own texts are evaluated against, so the current row, aggregate
 * scope and group start must be set before a band is rendered. A band is first rendered relative
 * to its own top, which gives its height, and only then moved to its place on the page. When a
 * text prints the page count, layoutReport runs the whole layout twice.
 */
#include "layout_engine.h"

#include "barcode.h"
#include "expression.h"
#include "text_metrics.h"
#include "value_format.h"

#include <QSet>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// Tolerance for rounding, so that a band or text which fits exactly does not break the page or
// stretch its band.
constexpr double epsilonMm = 0.05;

// Which rows SUM and COUNT cover while a band is being laid out.
enum class AggregateScope { All, Running, Group, Page };

// Either one data band with the headers and footers around it, or a single band printed once.
// Exactly one of dataBand and freeBand is set.
struct Section
{
    std::vector<int> dataHeaders;
    std::vector<int> groupHeaders; // outermost first
    int dataBand = -1;             // -1: a band outside any section, in `freeBand`
    int freeBand = -1;
    std::vector<int> groupFooters; // innermost first, as they follow the data band
    std::vector<int> dataFooters;
};

// Both ends are inclusive; first is -1 when there are no rows at all.
struct RowRange
{
    int first = -1;
    int last = -1;
};

// Kept apart from the page so that place() can measure a band and throw the result away if it has
// to go onto the next page.
struct RenderedBand
{
    double height = 0;
    std::vector<Primitive> items; // x absolute, y relative to the band's top
};

class Layout final : public ExpressionScope
{
public:
    // The input and its report are kept by reference and must outlive the layout. The compiled
    // texts and measures are stored by band index and object index, parallel to the template, and
    // render() relies on that.
    Layout(const LayoutInput &input, int knownTotalPages)
        : m_in(input), m_report(*input.report), m_total(knownTotalPages)
    {
        for (const Band &band : m_report.bands) {
            std::vector<CompiledText> texts;
            std::vector<FontMeasure> measures;
            texts.reserve(size_t(band.objects.size()));
            measures.reserve(size_t(band.objects.size()));
            for (const ReportObject &o : band.objects) {
                texts.emplace_back(o.text);
                measures.emplace_back(o.font);
                m_usesTotalPages = m_usesTotalPages || texts.back().usesTotalPages();
            }
            m_texts.push_back(std::move(texts));
            m_measures.push_back(std::move(measures));
            // A condition written without brackets is taken as one expression.
            m_conditions.emplace_back(band.condition.contains(u'[') ? band.condition : u'[' + band.condition + u']');
        }
        buildSections();
    }

    bool usesTotalPages() const { return m_usesTotalPages; }

    // The first startPage and the last finishPage run unconditionally, so even a template without
    // bands gives one page.
    LayoutResult run()
    {
        startPage();
        for (const Section &s : m_sections) {
            if (s.dataBand < 0)
                place(s.freeBand);
            else
                runSection(s);
        }
        finishPage();
        LayoutResult result;
        result.pages = std::move(m_pages);
        result.pages.title = m_report.title;
        result.warnings = m_warnings;
        return result;
    }

    // --- ExpressionScope
    QVariant variable(const QString &name) const override
    {
        // Names are looked up exactly as the template writes them, unlike source names, which are
        // compared in lower case. A missing variable prints as an invalid value and leaves a
        // warning.
        const auto it = m_in.variables.constFind(name);
        if (it != m_in.variables.constEnd())
            return *it;
        warn(u"报表变量未提供：%1"_s.arg(name));
        return {};
    }

    // A source that no section is walking is read at row 0, the default of currentRow, so a title
    // band can show fields of the first row.
    QVariant field(const Expression &e) const override
    {
        const ReportDataSource *src = sourceOf(e.sourceKey, e.name);
        const int column = fieldOf(src, e);
        if (column < 0)
            return {};
        return src->value(currentRow(e.sourceKey), column);
    }

    // A missing source or field gives no value, while an empty range gives 0; callers print
    // nothing for the first and a formatted zero for the second.
    std::optional<qint64> sum(const Expression &e) const override
    {
        const ReportDataSource *src = sourceOf(e.sourceKey, e.name);
        const int column = fieldOf(src, e);
        if (column < 0)
            return std::nullopt;
        const RowRange range = aggregateRange(e.sourceKey, src);
        if (range.first < 0 || range.last < range.first)
            return 0;
        // Sums grow row by row (running totals, groups, pages), so each is extended from where it
        // was last asked for instead of walked again from its first row.
        SumCache &cache = m_sums[e.fieldKey + u'\x1f' + QString::number(range.first)];
        // A running total asked for at row 2 and then at row 3 adds only row 3. The walk restarts
        // when the range ends before the cached row, or when the entry is new: for a group
        // starting at row 5 last is -1, below 4, so it is set to 4 and counting begins at row 5.
        if (cache.last > range.last || cache.last < range.first - 1) {
            cache.last = range.first - 1;
            cache.units = 0;
        }
        for (int row = cache.last + 1; row <= range.last; ++row) {
            // Values that are not numbers are left out of the sum.
            if (const std::optional<qint64> units = exactUnits(src->value(row, column)))
                cache.units += *units;
        }
        cache.last = range.last;
        return cache.units;
    }

    // Counts rows of the source and ignores a field name; rows 3 to 5 give 3.
    int count(const Expression &e) const override
    {
        const RowRange range = aggregateRange(e.sourceKey, sourceOf(e.sourceKey, e.name));
        return range.first < 0 ? 0 : std::max(0, range.last - range.first + 1);
    }

    // Finished pages plus the one in progress, so it is right only before finishPage() has stored
    // the page.
    int pageNumber() const override { return int(m_pages.pages.size()) + 1; }
    // In the first pass m_total is 0 and this is simply the current page number; that pass is then
    // repeated with the real count.
    int totalPages() const override { return std::max(m_total, pageNumber()); }
    int lineNumber() const override { return m_lineNumber; }
    QVariant now() const override { return m_in.now; }

private:
    // The sum of the rows from the range start, which is part of the cache key, up to and
    // including last.
    struct SumCache
    {
        int last = -1;
        qint64 units = 0;
    };

    // Each distinct message is kept once and in order of appearance, since the same expression is
    // evaluated again for every row.
    void warn(const QString &text) const
    {
        if (!m_warningSet.contains(text)) {
            m_warningSet.insert(text);
            m_warnings << text;
        }
    }

    // key: the source name in lower case, as the sources are bound.
    const ReportDataSource *sourceOf(const QString &key, const QString &name) const
    {
        const ReportDataSource *src = m_in.sources.value(key);
        if (!src)
            warn(u"数据源未提供：%1"_s.arg(name));
        return src;
    }

    int fieldOf(const ReportDataSource *src, const Expression &e) const
    {
        if (!src)
            return -1;
        // A failed lookup is cached too, as a negative index, so an unknown field is searched for
        // and reported once.
        auto it = m_fieldIndex.constFind(e.fieldKey);
        if (it == m_fieldIndex.constEnd()) {
            it = m_fieldIndex.insert(e.fieldKey, src->fieldIndex(e.field));
            if (*it < 0)
                warn(u"数据源 %1 没有字段：%2"_s.arg(e.name, e.field));
        }
        return *it;
    }

    int currentRow(const QString &key) const { return m_currentRow.value(key, 0); }

    // Group and Running apply only to the source the section is walking; another source is covered
    // whole. Page returns the rows already printed on this page, or an empty range. An empty
    // source gives 0 to -1, which sum and count both treat as no rows.
    RowRange aggregateRange(const QString &key, const ReportDataSource *src) const
    {
        if (!src)
            return {};
        const bool ownSource = key == m_sectionSource;
        switch (m_scope) {
        case AggregateScope::Page:
            return m_pageRows.value(key);
        case AggregateScope::Group:
            if (ownSource)
                return {m_groupFirst, currentRow(key)};
            break;
        case AggregateScope::Running:
            if (ownSource)
                return {0, currentRow(key)};
            break;
        case AggregateScope::All:
            break;
        }
        return {0, src->rowCount() - 1};
    }

    // Headers wait in `pending` until a data band claims them, and footers join the section before
    // them. Bands that find no data band this way become sections of their own, printed once in
    // template order.
    void buildSections()
    {
        Section pending;
        // Called when a band arrives that cannot belong to the waiting headers, and once at the
        // end. Data headers are released before group headers.
        auto flushPending = [&] {
            for (int b : pending.dataHeaders)
                m_sections.push_back(Section{{}, {}, -1, b, {}, {}});
            for (int b : pending.groupHeaders)
                m_sections.push_back(Section{{}, {}, -1, b, {}, {}});
            pending = Section();
        };
        for (int i = 0; i < m_report.bands.size(); ++i) {
            const Band &band = m_report.bands[i];
            switch (band.kind) {
            case BandKind::PageHeader:
                // The first page header and the first page footer count; further ones are ignored.
                if (m_pageHeader < 0)
                    m_pageHeader = i;
                break;
            case BandKind::PageFooter:
                if (m_pageFooter < 0)
                    m_pageFooter = i;
                break;
            case BandKind::DataHeader:
                pending.dataHeaders.push_back(i);
                break;
            case BandKind::GroupHeader:
                pending.groupHeaders.push_back(i);
                break;
            case BandKind::MasterData:
            case BandKind::DetailData:
                pending.dataBand = i;
                m_sections.push_back(pending);
                pending = Section();
                break;
            case BandKind::GroupFooter:
            case BandKind::DataFooter: {
                Section *last = m_sections.empty() ? nullptr : &m_sections.back();
                // A footer joins the previous section only if that has a data band and no new
                // headers have begun. A group footer must also come before the data footers, as it
                // is printed inside the row loop and they are printed after it.
                const bool attaches = last && last->dataBand >= 0 && pending.dataHeaders.empty() &&
                                      pending.groupHeaders.empty() &&
                                      (band.kind == BandKind::GroupFooter ? last->dataFooters.empty() : true);
                if (attaches) {
                    (band.kind == BandKind::GroupFooter ? last->groupFooters : last->dataFooters).push_back(i);
                } else {
                    // This may reallocate m_sections, so `last` must not be used from here on.
                    flushPending();
                    m_sections.push_back(Section{{}, {}, -1, i, {}, {}});
                }
                break;
            }
            case BandKind::ReportTitle:
            case BandKind::Summary:
                flushPending();
                m_sections.push_back(Section{{}, {}, -1, i, {}, {}});
                break;
            }
        }
        flushPending();
    }

    // The lowest point a band may reach. A page 297 high with a bottom margin of 10 and a footer
    // of 15 ends at 272; a roll has no end and so never breaks.
    double limitY() const
    {
        const PageSetup &page = m_report.page;
        if (page.isRoll())
            return std::numeric_limits<double>::max();
        const double footer = m_pageFooter >= 0 ? m_report.bands[m_pageFooter].height : 0;
        return page.height - page.marginBottom - footer;
    }

    // Resets the cursor and the rows of the page, then prints the page header. Inside a section it
    // goes on with the headers marked for repeating, group headers only down to the level that is
    // open.
    void startPage()
    {
        m_page = Page();
        m_page.size = QSizeF(m_report.page.width, m_report.page.height);
        m_y = m_report.page.marginTop;
        m_pageRows.clear();
        if (m_pageHeader >= 0)
            placeFixed(m_pageHeader, AggregateScope::All);
        if (m_section) {
            const AggregateScope saved = m_scope;
            for (int b : m_section->dataHeaders) {
                if (m_report.bands[b].repeatOnNewPage)
                    placeFixed(b, AggregateScope::All);
            }
            for (size_t level = 0; level < m_section->groupHeaders.size() && level <= m_openGroupLevel; ++level) {
                const int b = m_section->groupHeaders[level];
                if (m_report.bands[b].repeatOnNewPage)
                    placeFixed(b, AggregateScope::Running);
            }
            m_scope = saved;
        }
        // Set after the headers, so that they do not count as content. A band taller than the page
        // is then printed on the fresh page instead of causing one break after another.
        m_pageFresh = true;
    }

    // The footer is rendered before the page is stored, while pageNumber() and the rows in
    // m_pageRows still belong to it.
    void finishPage()
    {
        if (m_pageFooter >= 0) {
            const AggregateScope saved = m_scope;
            m_scope = AggregateScope::Page;
            RenderedBand r = render(m_pageFooter);
            // On a roll the footer follows the last band and the page is cut to the length used;
            // on a sheet it stands on the bottom margin.
            const double y =
                m_report.page.isRoll() ? m_y : m_report.page.height - m_report.page.marginBottom - r.height;
            emitBand(r, y);
            m_y = y + r.height;
            m_scope = saved;
        }
        if (m_report.page.isRoll())
            m_page.size.setHeight(m_y + m_report.page.marginBottom);
        m_pages.pages.push_back(std::move(m_page));
        m_page = Page();
    }

    // A band that is placed where the cursor is, without a page break (page header, repeated headers).
    void placeFixed(int band, AggregateScope scope)
    {
        m_scope = scope;
        RenderedBand r = render(band);
        emitBand(r, m_y);
        m_y += r.height;
    }

    // Returns true when the band went onto a new page.
    bool place(int band, AggregateScope scope = AggregateScope::All)
    {
        m_scope = scope;
        RenderedBand r = render(band);
        bool broke = false;
        // With a limit of 272 and the cursor at 265, a band of 7 still fits and one of 8 starts a
        // new page.
        if (m_y + r.height > limitY() + epsilonMm && !m_pageFresh) {
            finishPage();
            startPage();
            // startPage() leaves the scope used by its headers, so the band's own has to be set
            // again before it is rendered.
            m_scope = scope;
            r = render(band); // page numbers and page sums differ on the new page
            broke = true;
        }
        emitBand(r, m_y);
        m_y += r.height;
        m_pageFresh = false;
        return broke;
    }

    // Prints the data headers, then each row with the group headers and footers its values call
    // for, then the data footers. An empty or missing source still prints the data headers and
    // footers, but no groups.
    void runSection(const Section &s)
    {
        const Band &data = m_report.bands[s.dataBand];
        const QString key = data.dataSource.toLower();
        const ReportDataSource *src = sourceOf(key, data.dataSource);
        const int rows = src ? src->rowCount() : 0;
        // Set before the first band is placed, because a page break inside the section reads it to
        // repeat the headers.
        m_section = &s;
        m_sectionSource = key;
        m_openGroupLevel = 0;
        m_currentRow[key] = 0;
        for (int b : s.dataHeaders)
            place(b, AggregateScope::All);

        const size_t levels = s.groupHeaders.size();
        std::vector<QString> groupValues(levels);
        std::vector<int> groupFirst(levels, 0);
        for (int row = 0; row < rows; ++row) {
            m_currentRow[key] = row;
            // The outermost level whose value changed; equal to `levels` when none did.
            size_t changed = levels;
            for (size_t level = 0; level < levels; ++level) {
                m_scope = AggregateScope::Running;
                const QString value = m_conditions[size_t(s.groupHeaders[level])].evaluate(*this, QString());
                if (row == 0 || value != groupValues[level]) {
                    changed = std::min(changed, level);
                }
                // Once an outer group changes, the inner ones start anew even if their value is
                // the same. With levels region and customer, a new region reopens the customer
                // group for the same customer.
                if (changed <= level)
                    groupValues[level] = value;
            }
            if (changed < levels) {
                if (row > 0) {
                    // The closing footers belong to the previous row: their fields must read it
                    // and their sums must end with it. The new row is put back before its headers
                    // are printed.
                    m_currentRow[key] = row - 1;
                    closeGroups(s, changed, groupFirst);
                    m_currentRow[key] = row;
                }
                for (size_t level = changed; level < levels; ++level) {
                    groupFirst[level] = row;
                    m_groupFirst = row;
                    m_openGroupLevel = level;
                    place(s.groupHeaders[level], AggregateScope::Running);
                }
            }
            // Counts through the whole data band and does not restart with a group or page.
            m_lineNumber = row + 1;
            place(s.dataBand, AggregateScope::Running);
            // Recorded after place(), so a row pushed to the next page counts there and not in the
            // footer sums of the page it left.
            RowRange &onPage = m_pageRows[key];
            if (onPage.first < 0)
                onPage.first = row;
            onPage.last = row;
        }
        // The last groups have no following row to close them.
        if (rows > 0 && levels > 0) {
            m_currentRow[key] = rows - 1;
            closeGroups(s, 0, groupFirst);
        }
        // Cleared before the data footers, so a page they open does not repeat the headers of a
        // finished table.
        m_section = nullptr;
        // Data footers read the fields of the last row; afterwards the source goes back to row 0
        // for the bands that follow.
        m_currentRow[key] = std::max(0, rows - 1);
        for (int b : s.dataFooters)
            place(b, AggregateScope::All);
        m_sectionSource.clear();
        m_currentRow[key] = 0;
    }

    // Prints the footers of the groups from the innermost down to `downTo`.
    void closeGroups(const Section &s, size_t downTo, const std::vector<int> &groupFirst)
    {
        const size_t levels = s.groupHeaders.size();
        // Footers are stored innermost first and headers outermost first. With two levels, level 1
        // uses footer 0 and level 0 uses footer 1; a level without a footer is skipped. The test
        // compares before it decrements, so the unsigned counter can stop at level 0.
        for (size_t level = levels; level-- > downTo;) {
            const size_t footer = levels - 1 - level;
            if (footer < s.groupFooters.size()) {
                m_groupFirst = groupFirst[level];
                place(s.groupFooters[footer], AggregateScope::Group);
            }
        }
    }

    // Evaluates a band against the current row and scope without touching the page or the cursor,
    // so it can be called again after a page break. The texts come first because one stretched
    // text moves or grows the other objects.
    RenderedBand render(int bandIndex)
    {
        const Band &band = m_report.bands[bandIndex];
        const std::vector<CompiledText> &texts = m_texts[size_t(bandIndex)];
        const std::vector<FontMeasure> &measures = m_measures[size_t(bandIndex)];
        const double left = m_report.page.marginLeft;

        // First the texts, to know how far the band stretches.
        std::vector<QString> values(size_t(band.objects.size()));
        std::vector<QStringList> wrapped(size_t(band.objects.size()));
        double delta = 0;
        // The bottom edge of the highest placed text that overflows; objects are moved or grown by
        // comparing them with it.
        double stretchedBottom = std::numeric_limits<double>::max();
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &o = band.objects[i];
            if (o.kind != ObjectKind::Text && o.kind != ObjectKind::MoneyText)
                continue;
            QString text;
            if (o.kind == ObjectKind::MoneyText)
                text = moneyText(texts[size_t(i)], o);
            else
                text = texts[size_t(i)].evaluate(*this, o.format);
            if (o.wordWrap) {
                wrapped[size_t(i)] = measures[size_t(i)].wrap(text, o.rect.width() - 2 * textPaddingMm);
                if (band.stretch && o.stretch) {
                    // Three lines of 4 mm need 12 mm plus the padding above and below. The band
                    // grows by the largest shortfall of its texts.
                    const double needed =
                        wrapped[size_t(i)].size() * measures[size_t(i)].lineHeightMm() + 2 * textPaddingMm;
                    if (needed > o.rect.height() + epsilonMm) {
                        delta = std::max(delta, needed - o.rect.height());
                        stretchedBottom = std::min(stretchedBottom, o.rect.bottom());
                    }
                }
                // The wrapped lines are passed on with explicit breaks, so the printed text has
                // the lines that were measured.
                text = wrapped[size_t(i)].join(u'\n');
            }
            values[size_t(i)] = text;
        }

        RenderedBand r;
        r.height = band.height + delta;
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &o = band.objects[i];
            QRectF rect = o.rect.translated(left, 0);
            if (delta > 0) {
                // A line drawn upwards has a negative height, so the edges are sorted before they
                // are compared.
                const double top = std::min(o.rect.top(), o.rect.bottom());
                const double bottom = std::max(o.rect.top(), o.rect.bottom());
                // With a stretched text ending at 6 and a delta of 4, an object starting at 6
                // moves to 10, a cell from 0 to 6 grows to 10, and one from 0 to 3 stays as it is.
                if (top >= stretchedBottom - epsilonMm)
                    rect.translate(0, delta); // below the stretched text
                else if (bottom >= stretchedBottom - epsilonMm)
                    rect.setHeight(rect.height() + delta); // the cells of its row grow together
            }
            Primitive p;
            p.rect = rect;
            p.frame = o.frame;
            p.lineWidth = o.lineWidth;
            p.font = o.font;
            p.hAlign = o.hAlign;
            p.vAlign = o.vAlign;
            switch (o.kind) {
            case ObjectKind::Text:
            case ObjectKind::MoneyText:
                p.kind = Primitive::Kind::Text;
                p.text = values[size_t(i)];
                break;
            case ObjectKind::Line:
                p.kind = Primitive::Kind::Line;
                p.frame = FrameNone;
                break;
            case ObjectKind::Rect:
                p.kind = Primitive::Kind::Rect;
                p.frame = FrameNone;
                break;
            case ObjectKind::Picture: {
                p.kind = Primitive::Kind::Picture;
                p.keepAspect = o.keepAspect;
                p.picture = o.pictureData;
                // The picture stored in the template is the default; an expression replaces it
                // only when its value is a byte array.
                if (!o.text.trimmed().isEmpty()) {
                    const QVariant v = texts[size_t(i)].evaluateValue(*this, QString());
                    if (v.metaType().id() == QMetaType::QByteArray)
                        p.picture = v.toByteArray();
                }
                break;
            }
            case ObjectKind::Barcode:
                if (!barcode(texts[size_t(i)], measures[size_t(i)], o, rect, r.items))
                    continue;
                p.kind = Primitive::Kind::Barcode;
                break;
            }
            if (p.kind != Primitive::Kind::Barcode)
                r.items.push_back(std::move(p));
        }
        return r;
    }

    // Takes the raw value, not the formatted text, so the format cannot disturb the amount. An
    // empty value prints nothing, and one that is not a number is printed as it stands with a
    // warning. Without a moneyWords function the amount appears in digits, by default with two
    // decimals.
    QString moneyText(const CompiledText &text, const ReportObject &o)
    {
        const QVariant value = text.evaluateValue(*this, QString());
        if (!value.isValid() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty()))
            return {};
        const std::optional<qint64> units = exactUnits(value);
        if (!units) {
            warn(u"大写金额的值不是数字：%1"_s.arg(value.toString()));
            return value.toString();
        }
        if (!m_in.moneyWords) {
            warn(u"没有提供大写金额的写法，金额以数字打印"_s);
            return formatUnits(*units, o.format.isEmpty() ? u"0.00"_s : o.format);
        }
        return m_in.moneyWords(*units);
    }

    // Adds the bars and the readable text of a barcode; false when there is nothing to draw.
    bool barcode(const CompiledText &text, const FontMeasure &measure, const ReportObject &o, const QRectF &rect,
                 std::vector<Primitive> &out)
    {
        const QString data = text.evaluate(*this, o.format).trimmed();
        if (data.isEmpty())
            return false;
        QRectF barsBox = rect;
        const bool linear = o.barcodeType != BarcodeType::QrCode;
        // Linear codes give up one text line at the bottom of their box, a QR code does not. In a
        // box of 15 mm with a 4 mm line, the bars get 11 mm and the text the last 4; the bars keep
        // at least 1 mm.
        const double textHeight = linear && o.barcodeShowText ? measure.lineHeightMm() : 0;
        barsBox.setHeight(std::max(1.0, rect.height() - textHeight));
        QString why;
        const std::optional<std::vector<QRectF>> bars = barcodeBars(o.barcodeType, data, barsBox, &why);
        // Data the barcode type cannot encode is printed as plain text, so the value is not lost
        // from the page.
        if (!bars) {
            warn(why);
            Primitive p;
            p.kind = Primitive::Kind::Text;
            p.rect = rect;
            p.text = data;
            p.font = o.font;
            out.push_back(std::move(p));
            return false;
        }
        Primitive p;
        p.kind = Primitive::Kind::Barcode;
        p.rect = rect;
        p.text = data;
        p.bars = *bars;
        out.push_back(std::move(p));
        if (textHeight > 0) {
            Primitive t;
            t.kind = Primitive::Kind::Text;
            t.rect = QRectF(rect.x(), rect.bottom() - textHeight, rect.width(), textHeight);
            t.text = data;
            t.font = o.font;
            t.hAlign = HAlign::Center;
            out.push_back(std::move(t));
        }
        return false; // the primitives are already in `out`
    }

    // Consumes the rendered band: its primitives are moved into the page. The bars carry
    // rectangles of their own and have to be shifted along with the primitive.
    void emitBand(RenderedBand &r, double y)
    {
        for (Primitive &p : r.items) {
            p.rect.translate(0, y);
            for (QRectF &bar : p.bars)
                bar.translate(0, y);
            m_page.items.push_back(std::move(p));
        }
    }

    const LayoutInput &m_in;
    const ReportTemplate &m_report;
    int m_total = 0;
    bool m_usesTotalPages = false;
    std::vector<std::vector<CompiledText>> m_texts;
    // The fonts of the objects, measured once for all rows.
    std::vector<std::vector<FontMeasure>> m_measures;
    // One per band, by band index. An empty condition becomes "[]", which compiles to constant
    // text, so such a group header opens a single group over all rows.
    std::vector<CompiledText> m_conditions;
    std::vector<Section> m_sections;
    int m_pageHeader = -1;
    int m_pageFooter = -1;

    PageList m_pages;
    Page m_page;
    // The cursor: where the next band's top goes, measured from the top of the page.
    double m_y = 0;
    bool m_pageFresh = true;
    // Points into m_sections, which must not change while run() is working; null outside the rows
    // and headers of a section.
    const Section *m_section = nullptr;
    QString m_sectionSource;
    size_t m_openGroupLevel = 0;
    int m_groupFirst = 0;
    int m_lineNumber = 0;
    AggregateScope m_scope = AggregateScope::All;
    // Both maps are keyed by the source name in lower case, the same key the expressions carry.
    QHash<QString, int> m_currentRow;
    QHash<QString, RowRange> m_pageRows;

    // Mutable because the ExpressionScope methods are const yet fill these caches and collect
    // warnings.
    mutable QHash<QString, int> m_fieldIndex;
    mutable QHash<QString, SumCache> m_sums;
    mutable QStringList m_warnings;
    mutable QSet<QString> m_warningSet;
};

} // namespace

// Without a report the result is empty. The second pass needs a fresh Layout, as the first has
// already used up its pages, sums and row state; its result replaces the first one, so warnings do
// not appear twice.
LayoutResult layoutReport(const LayoutInput &input)
{
    if (!input.report)
        return {};
    Layout first(input, 0);
    LayoutResult result = first.run();
    if (first.usesTotalPages()) {
        // The page count is known only after a first pass; lay out again with it.
        Layout second(input, int(result.pages.pages.size()));
        result = second.run();
    }
    return result;
}

} // namespace platform::report_engine
