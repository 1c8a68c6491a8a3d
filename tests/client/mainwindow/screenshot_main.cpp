// Draws the main window at a given size with every hub page in front in turn, a screen tab and the
// close question, and writes one PNG per view into a folder. Run by screenshots.sh under a virtual display.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "shell/TForm1.h"
#include "shell/U_Public_tabs.h"
#include "shell/hubs/TF_Purchase.h"
#include "shell/qt_translations.h"
#include "shell/screen_openers.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

class SampleScreen : public core::TabScreen
{
public:
    SampleScreen()
    {
        setWindowTitle(u"配件入库单"_s);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(u"配件入库单"_s, this));
        layout->addStretch(1);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        qCritical("usage: mainwindow_screenshot WIDTH HEIGHT OUTDIR");
        return 2;
    }
    const int width = args[1].toInt();
    const int height = args[2].toInt();
    const QDir out(args[3]);
    QTemporaryDir settings;
    core::setSettingsDir(settings.path());
    screens::registerTabScreen(u"TF_P_Purchase"_s, [] { return new SampleScreen; });

    U_Public::U_Name = u"admin"_s;
    TForm1 form;
    form.RzStatusPane1->setText(u"当前操作员：admin"_s);
    form.RzStatusPane2->setText(u"当前账套：演示账套"_s);
    form.RzStatusPane4->setText(u"所属分店：总店"_s);
    form.RzStatusPane3->setText(u"短信：未登录"_s);
    form.Timer_Mrtx->setInterval(24 * 3600 * 1000);
    // The window maximises itself, so the shot shows it at the size of the virtual screen.
    form.show();
    QApplication::processEvents();
    form.Timer_Mrtx->stop();

    const QList<QToolButton *> nav = {form.AdvShapeButton10, form.AdvShapeButton11, form.AdvShapeButton12,
                                      form.AdvShapeButton9,  form.AdvShapeButton13, form.AdvShapeButton5,
                                      form.AdvShapeButton14, form.AdvShapeButton15};
    int n = 0;
    for (QToolButton *button : nav) {
        button->click();
        QApplication::processEvents();
        form.grab().save(out.filePath(u"%1x%2_%3_%4.png"_s.arg(width).arg(height).arg(++n).arg(button->objectName())));
    }
    form.F_Purchase1->AdvShapeButton1Click();
    QApplication::processEvents();
    form.grab().save(out.filePath(u"%1x%2_9_tab.png"_s.arg(width).arg(height)));

    // The close question as the program asks it, with Qt's own buttons in Chinese.
    core::loadQtTranslations(app);
    QTimer::singleShot(300, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->grab().save(out.filePath(u"%1x%2_10_close_question.png"_s.arg(width).arg(height)));
            box->button(QMessageBox::No)->click();
        }
    });
    form.close();
    return 0;
}
