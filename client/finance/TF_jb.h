// "当班营业数据": the figures of one operator's shift as a statement in an embedded preview, its
// print on the default printer, and the next operator's login ("开始交班").
#pragma once

#include <QDialog>
#include <memory>
#include <report_engine/report_output.h>

class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QVBoxLayout;

namespace platform::report_engine {
class PreviewDialog;
class Report;
} // namespace platform::report_engine

class TF_jb : public QDialog
{
    Q_OBJECT

public:
    explicit TF_jb(QWidget *parent = nullptr);
    ~TF_jb() override;

    QDateTimeEdit *AdvDateTimePicker1 = nullptr;
    QDateTimeEdit *AdvDateTimePicker2 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;                         // 当班操作员
    QPushButton *Button1 = nullptr;                            // 查询
    QPushButton *Button2 = nullptr;                            // 打印
    QPushButton *Button3 = nullptr;                            // 开始交班
    QPushButton *Button4 = nullptr;                            // 退出
    platform::report_engine::PreviewDialog *Preview = nullptr; // the statement, once queried
    // Where "打印" sends the statement: the default printer, no dialog.
    platform::report_engine::PrintOptions printOptions;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    const platform::report_engine::Report &report() const { return *m_report; }

private:
    std::unique_ptr<platform::report_engine::Report> m_report;
    QVBoxLayout *m_previewArea = nullptr;
    QWidget *m_blankPreview = nullptr; // holds the preview's place until the first "查询"
    bool m_prepared = false;
};
