// TF_Report "报表设计": one button per shipped document template, each opening the template in the
// report designer; the designer cannot preview, so nothing prints from here.
#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

class TF_Report : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Report(QWidget *parent = nullptr);

    // The designer run for a template path; the default runs the engine's designer through the modal
    // seam. Tests install their own.
    using DesignerRun = std::function<void(const QString &templatePath)>;
    static void setDesignerRun(DesignerRun run);
    // Opens the shipped template `fileName` ("bsd.rmf") in the designer, as a bill screen's
    // "单据设置" does.
    static void designTemplate(const QString &fileName);

    QPushButton *button(int number) const;

private:
    void design(const QString &fileName);
};
