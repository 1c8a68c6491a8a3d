// "选择素材(图文)": the account's news articles, title and address; the menu editor takes title, address and id.
#pragma once

#include "messaging/material_picker.h"

class TForm_SelectMaterial_News : public messaging::MaterialPicker
{
    Q_OBJECT

public:
    explicit TForm_SelectMaterial_News(QWidget *parent = nullptr);

protected:
    bool loadPage(qint32 offset, VariantValue &material, qint32 &totalCount) override;
};
