/*
 * Lists picture material from the server one page at a time. The constructor describes the grid to
 * MaterialPicker, and loadPage fetches the page at the given offset along with the total count.
 */
#include "messaging/TForm_SelectMaterial_Image.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "kit/grid_columns.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

TForm_SelectMaterial_Image::TForm_SelectMaterial_Image(QWidget *parent)
    : MaterialPicker({u"Form_SelectMaterial_Image"_s,
                      u"选择素材(图片)"_s,
                      u"name"_s,
                      {kit::textColumn(u"name"_s, u"名称"_s, 200), kit::textColumn(u"url"_s, u"图片地址"_s, 340)},
                      true},
                     parent)
{
}

bool TForm_SelectMaterial_Image::loadPage(qint32 offset, VariantValue &material, qint32 &totalCount)
{
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        // The type text tells this request apart from the voice and video picker's, which uses the
        // same server method.
        return server.Load_Material_Other(U_Public::Result_Str, offset, material, totalCount, u"image"_s);
    });
}
