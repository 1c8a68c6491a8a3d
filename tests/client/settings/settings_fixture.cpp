/*
 * Gives the settings tests their shared setup and text helpers. Query columns and dialog texts
 * come back joined with "|", so one string comparison covers both content and order.
 */
#include "settings_fixture.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "shell/TF_Login.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <settings/settings_screens.h>

using namespace Qt::Literals::StringLiterals;

void SettingsTest::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    settings::registerScreens();
}

QString SettingsTest::column(const QString &sql)
{
    const std::optional<QStringList> texts = query::firstColumn(sql);
    EXPECT_TRUE(texts) << shownTexts();
    return texts.value_or(QStringList()).join(u'|');
}

QString SettingsTest::shown()
{
    return dialogs->texts().join(u'|');
}

bool SettingsTest::logInAs(const QString &name, const QString &password)
{
    // The handler must be in place before U_Login, which opens the dialog that it fills in and
    // confirms.
    dialogs->onDialog([name, password](QDialog &d) {
        auto &login = static_cast<TF_Login &>(d);
        login.AdvComboBox1->setEditText(name);
        login.AdvEdit1->setText(password);
        login.AdvShapeButton1->click();
    });
    return U_Public::U_Login(0);
}
