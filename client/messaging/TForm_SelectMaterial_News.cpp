/*
 * Lists news material one page at a time: the constructor gives MaterialPicker the title and
 * address columns, and loadPage fetches the rows and the total for an offset.
 */
#include "messaging/TForm_SelectMaterial_News.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "kit/grid_columns.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

TForm_SelectMaterial_News::TForm_SelectMaterial_News(QWidget *parent)
    : MaterialPicker({u"Form_SelectMaterial_News"_s,
                      u"选择素材(图文)"_s,
                      u"title"_s,
                      {kit::textColumn(u"title"_s, u"标题"_s, 240), kit::textColumn(u"url"_s, u"素材地址"_s, 300)},
                      true},
                     parent)
{
}

bool TForm_SelectMaterial_News::loadPage(qint32 offset, VariantValue &material, qint32 &totalCount)
{
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        // News has a server method of its own, so no type text is passed as for pictures, voice
        // and video.
        return server.Load_Material_News(U_Public::Result_Str, offset, material, totalCount);
    });
}
