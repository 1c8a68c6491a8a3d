// The receipt settings dialogs under the offscreen platform: what they show from the INI files and
// which keys a save writes.
#include "base/client_settings.h"
#include "printing/TF_Print_Set.h"
#include "printing/TF_Print_Setup.h"
#include "printing/printer_list.h"
#include "scripted_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Needs no server: the dialogs work only on INI files in a temporary folder and on a printer list
// that the test supplies.
class ReceiptSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // GoogleTest builds a new fixture for every test, so each one starts with an empty
        // settings folder.
        core::setSettingsDir(dir.path());
        // The list is read at the time of the call, so a test can change printers between two
        // dialogs. The lambda holds this, so TearDown must remove it before the fixture is
        // destroyed.
        printing::setPrinterSource([this] { return printers; });
    }
    void TearDown() override { printing::setPrinterSource({}); }

    // Opens TF_Print_Set for a kind and lets act work on it as the operator; returns the result.
    int runPrintSet(int tag, const std::function<void(TF_Print_Set &)> &act)
    {
        // The handler has to be registered before run() opens the dialog. It keeps its own copy of
        // act, and the cast relies on the next dialog being TF_Print_Set.
        dialogs->onDialog([act](QDialog &d) { act(static_cast<TF_Print_Set &>(d)); });
        return TF_Print_Set::run(tag);
    }

    QString read(const QString &file, const QString &section, const QString &key)
    {
        return core::IniFile(file).readString(section, key, u"<none>"_s);
    }

    QTemporaryDir dir;
    // The order matters: Office_Laser is the first entry and therefore the default choice, POS58
    // is index 1.
    QStringList printers{u"Office_Laser"_s, u"POS58"_s};
    ScopedScriptedDialogs dialogs;
};

TEST_F(ReceiptSettings, printSetWritesTheKindsKeysAndTheSharedPrinter)
{
    const int result = runPrintSet(3, [](TF_Print_Set &d) {
        // A never-saved kind shows 1 copy, 10 blank lines, no pictures, no drawer, the first printer.
        EXPECT_EQ(d.AdvComboBox1->currentText(), u"Office_Laser"_s);
        EXPECT_EQ(d.AdvEdit5->text(), u"1"_s);
        EXPECT_EQ(d.AdvEdit6->text(), u"10"_s);
        EXPECT_FALSE(d.CheckBox1->isChecked());
        EXPECT_FALSE(d.AdvEdit11->isEnabled());
        d.AdvComboBox1->setCurrentIndex(1);
        d.CheckBox1->setChecked(true);
        d.AdvEdit1->setText(u"车友会"_s);
        d.AdvEdit3->setText(u"谢谢惠顾"_s);
        // Zero copies makes no sense and is raised to 1 on saving, while zero blank lines below is
        // a valid choice and stays 0.
        d.AdvEdit5->setText(u"0"_s);
        d.AdvEdit6->setText(u"0"_s);
        d.CheckBox2->setChecked(true);
        EXPECT_TRUE(d.AdvEdit11->isEnabled());
        d.AdvEdit11->setText(u"/pics/logo.bmp"_s);
        d.CheckBox3->setChecked(false);
        d.AdvEdit12->setText(u"/pics/qr.bmp"_s); // switched off: saved empty
        d.CheckBox4->setChecked(true);
        d.Button1->click();
        // The correction must show in the field too, not only in the file.
        EXPECT_EQ(d.AdvEdit5->text(), u"1"_s);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const QString ini = u"Sys_Setup.ini"_s;
    const QString s = u"Print58_3"_s;
    EXPECT_EQ(read(ini, u"Print58"_s, u"AdvComboBox1"_s), u"POS58"_s);
    // Switches are stored as "1" or "0". AdvEdit12 had a path typed in, but its switch CheckBox3
    // is off, so an empty value is written.
    const std::pair<const char16_t *, const char16_t *> expected[] = {
        {u"CheckBox1", u"1"}, {u"AdvEdit1", u"车友会"},
        {u"AdvEdit2", u""},   {u"AdvEdit3", u"谢谢惠顾"},
        {u"AdvEdit4", u""},   {u"AdvEdit5", u"1"},
        {u"AdvEdit6", u"0"},  {u"CheckBox2", u"1"},
        {u"CheckBox3", u"0"}, {u"AdvEdit11", u"/pics/logo.bmp"},
        {u"AdvEdit12", u""},  {u"CheckBox4", u"1"},
    };
    for (const auto &[key, value] : expected) {
        EXPECT_EQ(read(ini, s, QString::fromUtf16(key)), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();
    }
    // Saving kind 3 must not create keys in the section of another kind; only the printer is
    // shared.
    EXPECT_EQ(read(ini, u"Print58_5"_s, u"AdvEdit1"_s), u"<none>"_s);

    // Another kind shows the shared printer and its own defaults; an empty blank-lines field saves 10.
    runPrintSet(5, [](TF_Print_Set &d) {
        EXPECT_EQ(d.AdvComboBox1->currentText(), u"POS58"_s);
        EXPECT_TRUE(d.AdvEdit1->text().isEmpty());
        d.AdvEdit6->clear();
        d.Button1->click();
    });
    EXPECT_EQ(read(ini, u"Print58_5"_s, u"AdvEdit6"_s), u"10"_s);

    // Reopening kind 3 shows what was saved.
    runPrintSet(3, [](TF_Print_Set &d) {
        EXPECT_EQ(d.AdvEdit1->text(), u"车友会"_s);
        EXPECT_EQ(d.AdvEdit6->text(), u"0"_s);
        EXPECT_TRUE(d.CheckBox2->isChecked());
        EXPECT_TRUE(d.AdvEdit11->isEnabled());
        EXPECT_FALSE(d.AdvEdit12->isEnabled());
        d.Button2->click();
    });
}

TEST_F(ReceiptSettings, printSetRefusesIncompleteSettingsAndWritesNothing)
{
    // Each case breaks one condition: no printer at all, the logo switched on without a path, and
    // the QR picture switched on without a path.
    const struct
    {
        bool printers;
        bool logo;
        bool qr;
        const char16_t *message;
        const char16_t *title;
    } cases[] = {
        {false, false, false, u"请选择打印机！", u"系统提示"},
        {true, true, false, u"请选择要打印的图片！", u"系统信息"},
        {true, false, true, u"请选择要打印的二维码图片！", u"系统信息"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message).toStdString());
        printers = c.printers ? QStringList{u"POS58"_s} : QStringList{};
        dialogs->clear();
        const int result = runPrintSet(2, [&c](TF_Print_Set &d) {
            d.CheckBox2->setChecked(c.logo);
            // Blanks alone count as no path. In the first case both pictures are off, so the blank
            // paths do not matter and only the printer is reported.
            d.AdvEdit11->setText(u"   "_s);
            d.CheckBox3->setChecked(c.qr);
            d.AdvEdit12->setText(u"   "_s);
            d.Button1->click();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown.front().text, QString::fromUtf16(c.message));
        EXPECT_EQ(dialogs->shown.front().title, QString::fromUtf16(c.title));
        // The file must not even exist, which shows that all checks come before the first key is
        // written, the shared printer included.
        EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(u"Sys_Setup.ini"_s)));
    }
}

TEST_F(ReceiptSettings, savedPrinterThatIsGoneIsNotSelected)
{
    core::IniFile(u"Sys_Setup.ini"_s).writeString(u"Print58"_s, u"AdvComboBox1"_s, u"Removed"_s);
    runPrintSet(6, [](TF_Print_Set &d) {
        // A saved name that is missing from the list gives no selection, unlike a kind that was
        // never saved, which takes the first printer.
        EXPECT_EQ(d.AdvComboBox1->currentIndex(), -1);
        d.Button2->click();
    });
}

TEST_F(ReceiptSettings, printSetupShowsAndSavesTheTopUpReceiptKeys)
{
    // This dialog keeps its keys in SysSetup.ini, a different file from the Sys_Setup.ini used by
    // TF_Print_Set.
    core::IniFile old(u"SysSetup.ini"_s);
    old.writeString(u"F_Print_Setup"_s, u"Print_Name"_s, u"POS58"_s);
    old.writeString(u"F_Print_Setup"_s, u"bt1"_s, u"会员充值"_s);
    old.writeString(u"F_Print_Setup"_s, u"qx"_s, u"1"_s);
    {
        TF_Print_Setup d;
        EXPECT_EQ(d.AdvComboBox2->currentText(), u"POS58"_s);
        EXPECT_EQ(d.AdvEdit1->text(), u"会员充值"_s);
        EXPECT_TRUE(d.CheckBox1->isChecked());
        // The keys kh and fs were not written above, so the fields show their defaults of 10 blank
        // lines and 1 copy.
        EXPECT_EQ(d.AdvEdit5->text(), u"10"_s);
        EXPECT_EQ(d.AdvEdit10->text(), u"1"_s);
        d.AdvComboBox2->setCurrentIndex(0);
        d.AdvEdit4->setText(u"欢迎再来"_s);
        d.CheckBox1->setChecked(false);
        d.AdvEdit5->setText(u"0"_s);
        d.AdvEdit10->setText(u"2"_s);
        // The signal is emitted directly, so the test needs neither a visible window nor the
        // keyboard focus.
        emit d.AdvEdit4->returnPressed(); // Enter in the last footer saves
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown.front().text, u"保存成功！"_s);
    const std::pair<const char16_t *, const char16_t *> expected[] = {
        {u"Print_Name", u"Office_Laser"},
        {u"bt1", u"会员充值"},
        {u"bt2", u""},
        {u"jz1", u""},
        {u"jz2", u"欢迎再来"},
        {u"qx", u"0"},
        {u"kh", u"0"},
        {u"fs", u"2"},
    };
    for (const auto &[key, value] : expected) {
        EXPECT_EQ(read(u"SysSetup.ini"_s, u"F_Print_Setup"_s, QString::fromUtf16(key)), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();
    }

    // With no printer left, a new dialog has nothing to select and must refuse to save.
    printers.clear();
    dialogs->clear();
    TF_Print_Setup empty;
    empty.Button1->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown.front().text, u"请选择打印机！"_s);
    // The refused save must leave the printer stored by the earlier dialog as it was.
    EXPECT_EQ(read(u"SysSetup.ini"_s, u"F_Print_Setup"_s, u"Print_Name"_s), u"Office_Laser"_s);
}

} // namespace
