#include "settings/TF_Set_Other.h"

#include "shell/TForm1.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/main_menu.h"
#include "shell/screen_openers.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The settings hub's handlers; the hub exists as long as the main window does.
void onHub(void (TF_Setup::*handler)())
{
    if (Form1 && Form1->F_Setup1) {
        (Form1->F_Setup1->*handler)();
    }
}

// The archive and plate-recognition settings hold the shop's service credentials, and the booking
// contents belong with the booking rules, so they ask for the right of "参数设置" (group 1,
// position 23), which the server checks for their saves as well.
constexpr int settingsGroup = 1;
constexpr int parametersPosition = 23;

struct OtherButton
{
    const char16_t *caption;
    std::function<void()> run;
};

} // namespace

TF_Set_Other::TF_Set_Other(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Other"_s);
    setWindowTitle(u"其它设置"_s);
    const OtherButton entries[] = {
        {u"修改密码",
         [] {
             if (Form1) {
                 Form1->changePassword();
             }
         }},
        {u"数据备份", [] { onHub(&TF_Setup::AdvShapeButton13Click); }},
        {u"数据恢复", [] { onHub(&TF_Setup::AdvShapeButton14Click); }},
        {u"本单位信息", main_menu::N60Click},
        {u"参数设置", [] { onHub(&TF_Setup::AdvShapeButton12Click); }},
        {u"系统初始化", main_menu::N62Click},
        {u"报表设计", [] { onHub(&TF_Setup::AdvShapeButton15Click); }},
        {u"查看日志", [] { onHub(&TF_Setup::AdvShapeButton17Click); }},
        {u"期初建账", [] { onHub(&TF_Setup::AdvShapeButton10Click); }},
        {u"升级数据库", main_menu::N63Click},
        {u"维修类别", main_menu::N43Click},
        {u"故障描述", main_menu::N44Click},
        {u"汽车电子档案设置", [] { screens::openModal(u"TF_Set_Dzda"_s, settingsGroup, parametersPosition); }},
        {u"车身颜色", main_menu::N49Click},
        {u"移动端扫描车牌接口设置", [] { screens::openModal(u"TF_BaiDuApi"_s, settingsGroup, parametersPosition); }},
        {u"公众号设置", main_menu::N66Click},
        // the second list of booking contents, opened directly like the two settings above it
        {u"预约内容", [] { screens::openModal(u"TF_Hyyy_Yynr"_s, settingsGroup, parametersPosition); }},
    };
    auto *layout = new QGridLayout(this);
    constexpr int columns = 4;
    int i = 0;
    for (const OtherButton &e : entries) {
        auto *b = new QPushButton(QString::fromUtf16(e.caption), this);
        b->setObjectName(u"Button%1"_s.arg(i + 1));
        b->setMinimumSize(170, 44);
        connect(b, &QPushButton::clicked, this, e.run);
        layout->addWidget(b, i / columns, i % columns);
        buttons << b;
        ++i;
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

QPushButton *TF_Set_Other::button(const QString &caption) const
{
    for (QPushButton *b : buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}
