/*
 * Lists either voice clips or videos by name, one page at a time, with the public Tag choosing
 * which kind loadPage requests.
 */
#include "messaging/TForm_SelectMaterial_Voice.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "kit/grid_columns.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

TForm_SelectMaterial_Voice::TForm_SelectMaterial_Voice(QWidget *parent)
    : MaterialPicker({u"Form_SelectMaterial_Voice"_s,
                      u"选择素材语音"_s,
                      u"name"_s,
                      {kit::textColumn(u"name"_s, u"名称"_s, 560)},
                      false},
                     parent)
{
}

bool TForm_SelectMaterial_Voice::loadPage(qint32 offset, VariantValue &material, qint32 &totalCount)
{
    // Tag is read at every load, so it must be set before the first page is fetched. Only 1 gives
    // videos; 0 or 2 gives voice clips.
    const QString type = Tag == 1 ? u"video"_s : u"voice"_s;
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Load_Material_Other(U_Public::Result_Str, offset, material, totalCount, type);
    });
}
