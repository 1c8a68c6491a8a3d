// The picture of a part (Part_image), stored and removed from the part editor. Only JPEG pictures
// are taken: the lists show them as JPEG.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Parts rights (group 1): 2 adds a part, 3 changes one. The editor stores a picture after saving
// a new part as well as a changed one; only a change can remove one.
constexpr int partsRights = 1;
constexpr int addPartRight = 2;
constexpr int changePartRight = 3;

// Every JPEG stream starts with the start-of-image marker followed by another marker.
bool isJpeg(const QByteArray &bytes)
{
    return bytes.size() > 3 && bytes.startsWith(QByteArrayView("\xFF\xD8\xFF", 3));
}

QString existingPart(db::Transaction &tx, const QString &p_id)
{
    const QString code = p_id.trimmed();
    if (code.isEmpty()) {
        throw Refusal(u"配件编码不能为空"_s);
    }
    if (!tx.scalar(u"SELECT P_ID FROM PartBasic WHERE P_ID = ?"_s, {code}).isValid()) {
        throw Refusal(u"配件“%1”不存在"_s.arg(code));
    }
    return code;
}

int Update_Image(MethodContext &ctx, QString &Result_Str, const QString &p_id, const VariantValue &v1)
{
    try {
        ctx.requireRight(partsRights, changePartRight);
    } catch (const Refusal &) {
        ctx.requireRight(partsRights, addPartRight);
    }
    const auto *bytes = std::get_if<Bytes>(&v1);
    if (!bytes || !isJpeg(bytes->data)) {
        throw Refusal(u"商品图片必须为jpg格式。"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    const QString code = existingPart(tx, p_id);
    tx.exec(u"DELETE FROM Part_image WHERE p_id = ?"_s, {code});
    tx.exec(u"INSERT INTO Part_image (p_id, p_image) VALUES (?, ?)"_s, {code, bytes->data});
    tx.commit();
    return 0;
}

int Clear_Image(MethodContext &ctx, QString &Result_Str, const QString &p_id)
{
    ctx.requireRight(partsRights, changePartRight);
    db::Transaction &tx = ctx.beginWrite();
    const QString code = existingPart(tx, p_id);
    tx.exec(u"DELETE FROM Part_image WHERE p_id = ?"_s, {code});
    tx.commit();
    return 0;
}

} // namespace

void addPartPictureMethods(MethodTable &table)
{
    table.add("Update_Image", Update_Image);
    table.add("Clear_Image", Clear_Image);
}

} // namespace methods
