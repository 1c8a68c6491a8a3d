// The own company's data and logo (Update_Company). The logo is stored only as a JPEG picture
// that printing can read back; other bytes are refused and the stored logo kept.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right companySettings{1, 20};
constexpr int textWidth = 200;
constexpr qsizetype largestLogo = 4 * 1024 * 1024;

// The structure of a baseline or progressive JPEG file: the start marker, marker segments with
// their lengths up to the start of the scan, with a frame header among them, and the end marker.
bool isJpeg(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8 || at(bytes.size() - 2) != 0xFF ||
        at(bytes.size() - 1) != 0xD9) {
        return false;
    }
    bool frame = false;
    qsizetype i = 2;
    while (i + 3 < bytes.size()) {
        if (at(i) != 0xFF) {
            return false;
        }
        const quint8 marker = at(i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        const int length = (at(i + 2) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > bytes.size()) {
            return false;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frame = true;
        }
        if (marker == 0xDA) {
            return frame;
        }
        i += 2 + length;
    }
    return false;
}

QString field(const QString &text, const QString &caption)
{
    if (text.size() > textWidth) {
        throw Refusal(u"%1不能超过%2个字符"_s.arg(caption).arg(textWidth));
    }
    return text;
}

int Update_Company(MethodContext &ctx, QString &Result_Str, const QString &C_Name, const QString &C_Address,
                   const QString &C_PostalCode, const QString &C_Fax, const QString &C_Tel, const QString &C_Net,
                   const VariantValue &v0)
{
    ctx.requireRight(companySettings.group, companySettings.position);
    QVariant logo(QMetaType(QMetaType::QByteArray));
    if (const auto *bytes = std::get_if<Bytes>(&v0)) {
        if (bytes->data.size() > largestLogo) {
            throw Refusal(u"企业标识图片不能超过4MB"_s);
        }
        if (!isJpeg(bytes->data)) {
            throw Refusal(u"企业标识不是JPEG图片，不能保存"_s);
        }
        logo = bytes->data;
    } else if (std::holds_alternative<DataPacket>(v0)) {
        throw BadParameters(u"企业标识应为图片数据"_s);
    }
    const QVariantList values{field(C_Name, u"单位名称"_s),
                              field(C_Address, u"单位地址"_s),
                              field(C_PostalCode, u"邮政编码"_s),
                              field(C_Fax, u"传真号码"_s),
                              field(C_Tel, u"联系电话"_s),
                              field(C_Net, u"网址"_s),
                              logo};
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"UPDATE Company SET C_Name = ?, C_Address = ?, C_PostalCode = ?, C_Fax = ?, C_Tel = ?, C_Net = ?, "
            "C_Image = ?"_s,
            values);
    tx.commit();
    return 0;
}

} // namespace

void addCompanyMethods(MethodTable &table)
{
    table.add("Update_Company", Update_Company);
}

} // namespace methods
