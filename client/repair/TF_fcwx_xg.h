// "修改信息": one factory return changed and marked repaired. The customer and the part are shown
// read-only; the return date, the repair time, the note and the state can be changed. "保存(F5)"
// sends the change to the server and closes with OK only once the server took it; a refusal is
// shown and the dialog stays open with what the operator entered.
#pragma once

#include "repair/factory_return_groups.h"

#include <QDialog>
#include <memory>

class ClientDataSet;
class QPushButton;
class QRadioButton;

class TF_fcwx_xg : public QDialog
{
    Q_OBJECT

public:
    explicit TF_fcwx_xg(QWidget *parent = nullptr);
    ~TF_fcwx_xg() override;

    // Shows the current row of the records (fcwx joined with its part) and takes its id as ID.
    void showRecord(ClientDataSet &record);

    qint64 ID = 0; // the record's id
    std::unique_ptr<repair::FactoryReturnGroups> groups;
    QRadioButton *RadioButton_wx = nullptr; // 正在维修
    QRadioButton *RadioButton_wc = nullptr; // 维修完成
    QPushButton *Button_Save = nullptr;     // 保存(F5)
    QPushButton *Button_Close = nullptr;    // 退出(Esc)

    void SaveClick();

protected:
    void showEvent(QShowEvent *event) override;
};
