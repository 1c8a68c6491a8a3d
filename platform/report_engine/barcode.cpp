/*
 * Encodes data with zint into vector rectangles and maps these into the caller's box, in the box's
 * own units. Input is checked first, then the symbol is configured, encoded and scaled. The symbol
 * owns the vector, so the rectangles are copied out before it is freed.
 */
#include "barcode.h"

#include <memory>
#include <zint.h>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

int symbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128:
        return BARCODE_CODE128;
    case BarcodeType::Ean13:
        return BARCODE_EANX;
    case BarcodeType::QrCode:
        return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

} // namespace

std::optional<std::vector<QRectF>> barcodeBars(BarcodeType type, const QString &data, const QRectF &box, QString *error)
{
    if (data.isEmpty() || box.width() <= 0 || box.height() <= 0) {
        if (error)
            *error = u"条码内容为空"_s;
        return std::nullopt;
    }
    // Twelve digits leave the check digit to zint, thirteen include it. The range test admits only
    // ASCII digits, where QChar::isDigit would also accept those of other scripts.
    if (type == BarcodeType::Ean13 &&
        (data.size() < 12 || data.size() > 13 ||
         !std::all_of(data.begin(), data.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))) {
        if (error)
            *error = u"EAN-13 条码须为12或13位数字：%1"_s.arg(data);
        return std::nullopt;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    symbol->symbology = symbology(type);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    // No quiet zone is added, so any margin around the code has to come from the layout.
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    // Whatever height a linear code gets here, sy rescales it to the box.
    symbol->height = type == BarcodeType::QrCode ? 0.0f : 50.0f;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = u"条码无法生成：%1（%2）"_s.arg(data, QString::fromUtf8(symbol->errtxt));
        return std::nullopt;
    }
    const zint_vector *vector = symbol->vector;
    if (vector->width <= 0 || vector->height <= 0)
        return std::nullopt;
    double sx = box.width() / vector->width;
    double sy = box.height() / vector->height;
    double ox = box.x();
    double oy = box.y();
    if (type == BarcodeType::QrCode) {
        // A 30 by 20 box and a 40 by 40 vector give scales 0.75 and 0.5; 0.5 wins, the code is 20
        // wide and ox moves by 5.
        const double s = std::min(sx, sy);
        ox += (box.width() - vector->width * s) / 2;
        oy += (box.height() - vector->height * s) / 2;
        sx = sy = s;
    }
    std::vector<QRectF> bars;
    for (const zint_vector_rect *r = vector->rectangles; r; r = r->next)
        bars.emplace_back(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy);
    return bars;
}

} // namespace platform::report_engine
