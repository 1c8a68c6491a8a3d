// The pictures of a vehicle, numbered from 0 per plate, kept beside the registry because these
// methods carry no account set. A picture travels as text: its type up to the first comma, then
// the bytes in Base64.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"

#include <QSqlQuery>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int plateWidth = 50;
// Bounds that keep one vehicle's pictures within what a strip shows and a reply carries.
constexpr int maxPictures = 50;
constexpr qsizetype maxPictureText = 8 * 1024 * 1024;

QString requiredPlate(const QString &plate)
{
    const QString trimmed = plate.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"车牌号码不能为空"_s);
    }
    if (trimmed.size() > plateWidth) {
        throw Refusal(u"车牌号码不能超过%1个字符"_s.arg(plateWidth));
    }
    return trimmed;
}

int pictureCount(db::Transaction &tx, const QString &plate)
{
    return tx.scalar(u"SELECT COUNT(*) FROM CarImage WHERE CarNo = ?"_s, {plate}).toInt();
}

// Pictures are kept by the customer editor (add 1/13, change 1/28) and the member editor (add 8/3,
// change 8/4): any of those rights lets an operator store or clear them.
void requirePictureRight(MethodContext &ctx)
{
    constexpr std::pair<int, int> editorRights[] = {{1, 13}, {1, 28}, {8, 3}, {8, 4}};
    for (const auto &[group, position] : editorRights) {
        if (ctx.hasRight(group, position)) {
            return;
        }
    }
    throw Refusal(u"您没有权限操作该功能！"_s);
}

// Stores picture `Index`: the next number appends a picture, a lower one replaces it. Numbers
// stay without gaps, so that loading 0 up to the count finds every picture.
int SaveCarIamge(MethodContext &ctx, const QString &Image, const QString &CarNo, qint32 Index)
{
    requirePictureRight(ctx);
    const QString plate = requiredPlate(CarNo);
    if (Image.size() > maxPictureText) {
        throw Refusal(u"图片太大"_s);
    }
    const qsizetype comma = Image.indexOf(u',');
    const QByteArray base64 = (comma < 0 ? Image : Image.mid(comma + 1)).toLatin1();
    const auto bytes = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.isEmpty()) {
        throw Refusal(u"图片数据不正确"_s);
    }
    db::Transaction tx(ctx.registry().target(), db::Access::Write);
    const int count = pictureCount(tx, plate);
    if (Index < 0 || Index > count || Index >= maxPictures) {
        throw Refusal(u"图片序号不正确：%1"_s.arg(Index));
    }
    tx.exec(u"DELETE FROM CarImage WHERE CarNo = ? AND Idx = ?"_s, {plate, Index});
    tx.exec(u"INSERT INTO CarImage (CarNo, Idx, ImageText) VALUES (?, ?, ?)"_s, {plate, Index, Image});
    tx.commit();
    return 0;
}

int ClearCarIamge(MethodContext &ctx, const QString &CarNo)
{
    requirePictureRight(ctx);
    const QString plate = requiredPlate(CarNo);
    db::Transaction tx(ctx.registry().target(), db::Access::Write);
    tx.exec(u"DELETE FROM CarImage WHERE CarNo = ?"_s, {plate});
    tx.commit();
    return 0;
}

int LoadCarImageCount(MethodContext &ctx, const QString &CarNo)
{
    ctx.requireSession();
    if (CarNo.trimmed().isEmpty()) {
        return 0;
    }
    db::Transaction tx(ctx.registry().target(), db::Access::Read);
    const int count = pictureCount(tx, requiredPlate(CarNo));
    tx.commit();
    return count;
}

int LoadCarImage(MethodContext &ctx, const QString &CarNo, QString &Image, qint32 Index)
{
    ctx.requireSession();
    const QString plate = requiredPlate(CarNo);
    db::Transaction tx(ctx.registry().target(), db::Access::Read);
    const QVariant text = tx.scalar(u"SELECT ImageText FROM CarImage WHERE CarNo = ? AND Idx = ?"_s, {plate, Index});
    tx.commit();
    if (!text.isValid()) {
        throw Refusal(u"没有第%1张图片"_s.arg(Index));
    }
    Image = text.toString();
    return 0;
}

} // namespace

void addCarImageMethods(MethodTable &table)
{
    table.add("SaveCarIamge", SaveCarIamge);
    table.add("ClearCarIamge", ClearCarIamge);
    table.add("LoadCarImageCount", LoadCarImageCount);
    table.add("LoadCarImage", LoadCarImage);
}

} // namespace methods
