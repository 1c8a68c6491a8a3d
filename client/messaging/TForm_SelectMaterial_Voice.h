// "选择素材语音": the account's voice clips, or with Tag 1 its videos (the opener sets the caption "选择素材(视频)");
// the menu editor takes name and id.
#pragma once

#include "messaging/material_picker.h"

class TForm_SelectMaterial_Voice : public messaging::MaterialPicker
{
    Q_OBJECT

public:
    explicit TForm_SelectMaterial_Voice(QWidget *parent = nullptr);

    int Tag = 0; // 0 voice clips, 1 videos

protected:
    bool loadPage(qint32 offset, VariantValue &material, qint32 &totalCount) override;
};
