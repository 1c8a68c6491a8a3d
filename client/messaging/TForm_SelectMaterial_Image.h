// "选择素材(图片)": the account's pictures, name and address; the menu editor takes address and id.
#pragma once

#include "messaging/material_picker.h"

class TForm_SelectMaterial_Image : public messaging::MaterialPicker
{
    Q_OBJECT

public:
    explicit TForm_SelectMaterial_Image(QWidget *parent = nullptr);

protected:
    bool loadPage(qint32 offset, VariantValue &material, qint32 &totalCount) override;
};
