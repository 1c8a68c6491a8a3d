// The shop parameters, the archive settings and the plate-recognition keys offscreen through the
// real proxy, opened the way the operator opens them, with a look at each.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "lookups/U_Public_settings.h"
#include "screenshot.h"
#include "settings_fixture.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <settings/TF_BaiDuApi.h>
#include <settings/TF_Set_Dzda.h>
#include <settings/TF_Set_Other.h>
#include <settings/TF_Set_Parameter.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ParameterScreens = SettingsTest;

// The tests of these screens queue a handler for each dialog, open it, press its buttons from
// inside the handler, and then compare the messages, the stored row and the U_Public globals. This
// one starts from stored values that it can tell apart from what it enters, saves once, and
// requires the database and the globals to agree without a new login.
TEST_F(ParameterScreens, theShopParametersAreSavedWholeAndTheGlobalsFollow)
{
    exec({u"UPDATE Sys_Setup SET PurchasePrice_TS = 3.5, Setup_lc = 7000, SMS_TX = 0"_s});
    // Cleared so that the true expected later can only come from the save.
    U_Public::Fkc = false;
    onNext<TF_Set_Parameter>([](TF_Set_Parameter &d) {
        test_support::screenshot(d, u"TF_Set_Parameter"_s);
        // the stored values replace the defaults
        EXPECT_TRUE(d.CheckBox_PurchasePrice->isChecked());
        EXPECT_TRUE(d.PurchasePrice_TS->isEnabled());
        EXPECT_DOUBLE_EQ(d.PurchasePrice_TS->value(), 3.5);
        EXPECT_EQ(d.Setup_lc->value(), 7000);
        d.CarID->setText(u"粤B"_s);
        d.Fkc->setChecked(true);
        d.SMS_TX->setChecked(true);
        d.spid->setChecked(true);
        d.jfje->setValue(50);
        d.jfjf->setValue(2);
        d.Setup_Xyed->setCurrentIndex(1);
        d.xsw->setValue(7); // more than 3 decimals are kept as 2
        d.Khqk_Remind->setValue(4);
        // The kilometres are whole: a point typed into them does not let the digits run on.
        d.Setup_lc->selectAll();
        // The whole text is selected first, so typing replaces the 7000. The result must be 5000;
        // if the point were merely swallowed, it would be 50009.
        QTest::keyClicks(d.Setup_lc, u"5000.9"_s);
        // unticking the price difference sets it to 0
        d.CheckBox_PurchasePrice->click();
        EXPECT_FALSE(d.PurchasePrice_TS->isEnabled());
        EXPECT_DOUBLE_EQ(d.PurchasePrice_TS->value(), 0);
        d.Button1->click();
        // The 7 entered above is replaced in the field itself, and the same 2 reaches
        // Sys_Parameter and the global.
        EXPECT_EQ(d.xsw->value(), 2);
        d.reject();
    });
    screens::openModal(u"TF_Set_Parameter"_s, 1, 23);
    EXPECT_EQ(shown(), u"保存成功！"_s);
    // Everything is cast to whole numbers and text before joining, so both backends return the
    // same string. An unchanged price difference of 3.5 would still show as 3 rather than 0.
    EXPECT_EQ(
        column(u"SELECT CarID || '|' || CAST(CAST(PurchasePrice_TS AS INTEGER) AS TEXT) || '|' || "
               "CAST(Fkc AS TEXT) || '|' || CAST(SMS_TX AS TEXT) || '|' || CAST(CAST(jfje AS INTEGER) AS TEXT) "
               "|| '|' || CAST(CAST(jfjf AS INTEGER) AS TEXT) || '|' || CAST(Setup_Xyed AS TEXT) FROM Sys_Setup"_s),
        u"粤B|0|1|1|50|2|1"_s);
    EXPECT_EQ(column(u"SELECT CAST(xsw AS TEXT) || '|' || CAST(Khqk_Remind AS TEXT) FROM Sys_Parameter"_s), u"2|4"_s);
    EXPECT_EQ(column(u"SELECT CAST(Setup_lc AS TEXT) FROM Sys_Setup"_s), u"5000"_s);
    EXPECT_EQ(U_Public::Mrhm, u"粤B"_s);
    EXPECT_TRUE(U_Public::Fkc);
    EXPECT_EQ(U_Public::SPidws, 5);
    EXPECT_EQ(U_Public::htxsw, 2);
    EXPECT_EQ(U_Public::Khqk_Remind, 4);
    EXPECT_TRUE(U_Public::PurchasePrice_TS.isZero());
    // The ini entry reads 0 although SMS_TX was ticked and is stored as 1.
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"SMS"_s, u"SMS_Send"_s), u"0"_s);

    // the next opening shows the price difference off
    dialogs->clear();
    // There is no separate switch in what was checked above: a stored difference of 0 is what
    // opens as unticked and disabled.
    onNext<TF_Set_Parameter>([](TF_Set_Parameter &d) {
        EXPECT_FALSE(d.CheckBox_PurchasePrice->isChecked());
        EXPECT_FALSE(d.PurchasePrice_TS->isEnabled());
        EXPECT_EQ(d.Setup_Xyed->currentIndex(), 1);
        d.reject();
    });
    screens::openModal(u"TF_Set_Parameter"_s, 1, 23);
}

TEST_F(ParameterScreens, theArchivePasswordIsNeverShownAndKeptWhenLeftBlank)
{
    // Two regions with different addresses, so that a save which took the wrong region's row would
    // show in method1 and method3.
    exec({u"DELETE FROM Qcdzda_Query"_s});
    exec({u"INSERT INTO Qcdzda_Query (Address, lcipproaccountcompany, lcipprogetaccesstoken, "
          "lcipprocarfixrecordadd) VALUES ('广州', 'https://a/1', 'https://a/2', "
          "'https://a/3'), ('深圳', 'https://b/1', 'https://b/2', 'https://b/3')"_s});
    // Enters everything but the password the same way each time, so the attempts below differ only
    // in that. The spaces around the company name are deliberate: they stay in the stored row,
    // while the global holds the trimmed name.
    const auto fill = [](TF_Set_Dzda &d, const QString &password) {
        d.AdvComboBox_Add->setCurrentIndex(d.AdvComboBox_Add->findText(u"深圳"_s));
        d.CheckBox1->setChecked(true);
        d.companyname->setText(u" 示范汽修厂 "_s);
        d.AdvEdit_No->setText(u"C01"_s);
        d.companypassword->setText(password);
    };
    onNext<TF_Set_Other>([&](TF_Set_Other &panel) {
        onNext<TF_Set_Dzda>([&](TF_Set_Dzda &d) {
            test_support::screenshot(d, u"TF_Set_Dzda"_s);
            EXPECT_EQ(d.AdvComboBox_Add->count(), 2);
            // No region is preselected, even though two exist; the first save below depends on
            // this to be refused.
            EXPECT_EQ(d.AdvComboBox_Add->currentIndex(), -1);
            d.Button1->click(); // no region
            fill(d, u""_s);
            // An empty password is refused here because none is stored. The same blank field is
            // accepted further down once one is.
            d.Button1->click(); // no password stored yet
            fill(d, u"arch-pass"_s);
            d.Button1->click();
            // The field is emptied as soon as the password has been saved.
            EXPECT_TRUE(d.companypassword->text().isEmpty());
            d.reject();
        });
        panel.button(u"汽车电子档案设置"_s)->click();
        panel.reject();
    });
    screens::openModal(u"TF_Set_Other"_s);
    // One message for each of the three saves, in order: no region, no password, saved.
    EXPECT_EQ(shown(), u"请选择区域！|维修企业登录密码不能为空，请重新输入！|保存成功！"_s);
    EXPECT_TRUE(U_Public::Qcdzda.Qy);
    EXPECT_EQ(U_Public::Qcdzda.Dq, u"深圳"_s);
    EXPECT_EQ(U_Public::Qcdzda.companyname, u"示范汽修厂"_s);
    EXPECT_TRUE(U_Public::Qcdzda.companypassword.isEmpty()); // fetched by each upload, never held
    EXPECT_EQ(U_Public::Qcdzda.method3, u"https://b/3"_s);
    // The password column reads back empty although a password was just saved, so it cannot be
    // checked by reading; the blank save below shows that it exists.
    EXPECT_EQ(column(u"SELECT companyname || '|' || companypassword FROM Qcdzda"_s), u" 示范汽修厂 |"_s);

    // reopened: the password is only said to be set; saving it blank keeps it
    dialogs->clear();
    // Emptied so that the values checked after the second save cannot be left over from the first.
    U_Public::Qcdzda = {};
    onNext<TF_Set_Dzda>([](TF_Set_Dzda &d) {
        EXPECT_EQ(d.AdvComboBox_Add->currentText(), u"深圳"_s);
        EXPECT_TRUE(d.companypassword->text().isEmpty());
        EXPECT_FALSE(d.companypassword->placeholderText().isEmpty());
        d.AdvEdit_No->setText(u"C02"_s);
        d.Button1->click();
        d.reject();
    });
    screens::openModal(u"TF_Set_Dzda"_s, 1, 23);
    // Saving succeeds with a blank password, where the same attempt was refused before one was
    // stored. That is the evidence that the old password was kept.
    EXPECT_EQ(shown(), u"保存成功！"_s);
    EXPECT_EQ(U_Public::Qcdzda.companycode, u"C02"_s);
    EXPECT_TRUE(U_Public::Qcdzda.companypassword.isEmpty());

    // the start-up loader takes the archive settings from the server
    U_Public::Qcdzda = {};
    U_Public::Set_Setup();
    EXPECT_TRUE(U_Public::Qcdzda.companypassword.isEmpty());
    EXPECT_EQ(U_Public::Qcdzda.companycode, u"C02"_s);
    EXPECT_EQ(U_Public::Qcdzda.method1, u"https://b/1"_s);
}

TEST_F(ParameterScreens, theArchiveSettingsSayWhenNoRegionIsConfigured)
{
    exec({u"DELETE FROM Qcdzda_Query"_s});
    onNext<TF_Set_Dzda>([](TF_Set_Dzda &d) {
        test_support::screenshot(d, u"TF_Set_Dzda_no_region"_s);
        EXPECT_EQ(d.AdvComboBox_Add->count(), 0);
        // isVisibleTo() asks whether the label would show within the dialog, so the answer does
        // not depend on the dialog itself being on screen.
        EXPECT_TRUE(d.Label_NoRegion->isVisibleTo(&d));
        EXPECT_TRUE(d.Label_NoRegion->text().startsWith(u"本账套尚未配置任何地区的电子档案服务地址"_s));
        d.reject();
    });
    screens::openModal(u"TF_Set_Dzda"_s, 1, 23);
    exec({u"INSERT INTO Qcdzda_Query (Address, lcipproaccountcompany, lcipprogetaccesstoken, "
          "lcipprocarfixrecordadd) VALUES ('广州', 'https://a/1', 'https://a/2', 'https://a/3')"_s});
    // With one region configured the notice must disappear on the next opening.
    onNext<TF_Set_Dzda>([](TF_Set_Dzda &d) {
        EXPECT_FALSE(d.Label_NoRegion->isVisibleTo(&d));
        d.reject();
    });
    screens::openModal(u"TF_Set_Dzda"_s, 1, 23);
}

TEST_F(ParameterScreens, thePlateKeysAreSavedTrimmedAndTheSecretIsNeverShown)
{
    onNext<TF_BaiDuApi>([](TF_BaiDuApi &d) {
        test_support::screenshot(d, u"TF_BaiDuApi"_s);
        d.AdvEdit_APIKey->setText(u" api-1 "_s);
        d.AdvEdit_SecretKey->setText(u" plate-secret "_s);
        d.Button1->click();
    });
    screens::openModal(u"TF_BaiDuApi"_s, 1, 23);
    EXPECT_EQ(shown(), u"保存成功！"_s);
    // The API key is stored without its spaces; the secret reads back empty even though one was
    // entered.
    EXPECT_EQ(column(u"SELECT Baidu_APIKey || '|' || Baidu_SecretKey FROM Sys_Setup"_s), u"api-1|"_s);
    onNext<TF_BaiDuApi>([](TF_BaiDuApi &d) {
        EXPECT_EQ(d.AdvEdit_APIKey->text(), u"api-1"_s);
        EXPECT_TRUE(d.AdvEdit_SecretKey->text().isEmpty());
        // The placeholder is the only sign that a secret is stored, since the field itself stays
        // empty.
        EXPECT_FALSE(d.AdvEdit_SecretKey->placeholderText().isEmpty());
        d.reject();
    });
    screens::openModal(u"TF_BaiDuApi"_s, 1, 23);
}

TEST_F(ParameterScreens, theSettingsOfTheServicesNeedTheParametersRight)
{
    U_Public::Qx[1] = QString(30, u'1');
    // Every other position stays granted, so the refusals come from this one alone.
    U_Public::Qx[1][22] = u'0';
    const QString admin = U_Public::U_Name;
    // Needs a name other than admin for the rights string to count; admin is put back before the
    // results are compared.
    U_Public::U_Name = u"someone"_s;
    onNext<TF_Set_Other>([](TF_Set_Other &panel) {
        panel.button(u"汽车电子档案设置"_s)->click();
        panel.button(u"移动端扫描车牌接口设置"_s)->click();
        panel.button(u"预约内容"_s)->click();
        panel.reject();
    });
    // One empty handler for each of the three buttons, queued after the panel's own because the
    // panel opens first.
    dialogs->onDialog([](QDialog &) {}); // the no-right notices
    dialogs->onDialog([](QDialog &) {});
    dialogs->onDialog([](QDialog &) {});
    screens::openModal(u"TF_Set_Other"_s);
    U_Public::U_Name = admin;
    EXPECT_FALSE(dialogs->executed.contains(u"F_Set_Dzda"_s));
    EXPECT_FALSE(dialogs->executed.contains(u"F_BaiDuApi"_s));
    EXPECT_FALSE(dialogs->executed.contains(u"F_Hyyy_Yynr"_s));
    // Exactly three notices: each button was refused, and opening the panel itself was not.
    EXPECT_EQ(dialogs->executed.count(u"F_Popedom"_s), 3) << dialogs->executed.join(u',').toStdString();
}

} // namespace
