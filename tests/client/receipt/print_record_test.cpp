// Get_Print_Record: the layout of one kind of receipt from Sys_Setup.ini.
#include "printing/U_Print_receipt.h"
#include "receipt_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Get_Print_Record, readsTheKindsSectionAndTheSharedPrinterWithoutRegardToCase)
{
    // The suffix of the section name is the kind: asking for kind 3 reads [print58_3], while the
    // printer name comes from [PRINT58], which carries no suffix.
    QTemporaryDir dir;
    // Sections and keys are deliberately spelled in mixed case. The quoted AdvEdit2 has to come
    // back as one string, comma and blank included and quotes gone. The [Print58_2] section is
    // there to show that a neighbouring kind's title does not leak into kind 3.
    const QString ini = receipt_test::writeIni(dir, u"Sys_Setup.ini"_s,
                                               u"[PRINT58]\n"
                                               "advcombobox1=POS-58\n"
                                               "[print58_3]\n"
                                               "CHECKBOX1=1\n"
                                               "advedit1=欢迎光临\n"
                                               "AdvEdit2=\"汽配, 维修\"\n"
                                               "AdvEdit3=谢谢惠顾\n"
                                               "AdvEdit4=电话 12345\n"
                                               "AdvEdit5=2\n"
                                               "AdvEdit6=0\n"
                                               "CheckBox2=1\n"
                                               "CheckBox3=0\n"
                                               "AdvEdit11=/pictures/logo.bmp\n"
                                               "AdvEdit12=\n"
                                               "CheckBox4=1\n"
                                               "[Print58_2]\n"
                                               "AdvEdit1=Other kind\n"_s);
    U_Record::TPrint_Record record;
    U_Print::Get_Print_Record(record, 3, ini);
    EXPECT_EQ(record.P_Name, u"POS-58"_s);
    EXPECT_EQ(record.bt1, u"欢迎光临"_s);
    EXPECT_EQ(record.bt2, u"汽配, 维修"_s);
    EXPECT_EQ(record.jz1, u"谢谢惠顾"_s);
    EXPECT_EQ(record.jz2, u"电话 12345"_s);
    EXPECT_EQ(record.fs, 2);
    // Zero is a saved value here, so it must not be replaced by the default of 10 that a kind
    // without settings gets.
    EXPECT_EQ(record.XP_KH, 0);
    EXPECT_TRUE(record.qx);
    EXPECT_TRUE(record.Print_Tel);
    EXPECT_TRUE(record.XP_Image1);
    EXPECT_EQ(record.Image_Str1, u"/pictures/logo.bmp"_s);
    // the picture flags follow the paths, not CheckBox2 / CheckBox3
    EXPECT_FALSE(record.XP_Image2);
    EXPECT_TRUE(record.Image_Str2.isEmpty());

    // a kind never saved: the defaults, with the printer that all kinds share
    U_Record::TPrint_Record unsaved;
    // The record starts out dirty so that the checks below show the call resets fields it finds no
    // setting for, instead of leaving the previous receipt's values in them.
    unsaved.bt1 = u"left over"_s;
    unsaved.qx = true;
    // Kind 6 has no section in this file, yet P_Name is still filled, because the shared section
    // is read whatever the kind.
    U_Print::Get_Print_Record(unsaved, 6, ini);
    EXPECT_EQ(unsaved.P_Name, u"POS-58"_s);
    EXPECT_TRUE(unsaved.bt1.isEmpty());
    EXPECT_EQ(unsaved.fs, 1);
    EXPECT_EQ(unsaved.XP_KH, 10);
    EXPECT_FALSE(unsaved.qx);
    EXPECT_FALSE(unsaved.XP_Image1);
}

TEST(Get_Print_Record, missingFileOrUnreadableNumbersGiveTheDefaults)
{
    QTemporaryDir dir;
    U_Record::TPrint_Record record;
    U_Print::Get_Print_Record(record, 2, dir.filePath(u"absent.ini"_s));
    EXPECT_TRUE(record.P_Name.isEmpty());
    EXPECT_EQ(record.fs, 1);
    EXPECT_EQ(record.XP_KH, 10);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"absent.ini"_s))) << "reading must not create the file";

    // AdvEdit5 holds a word and AdvEdit6 is present but empty. Neither converts to a number, and
    // both must fall back to the defaults of 1 copy and 10 blank lines, not to 0, which would
    // print no copy at all.
    const QString ini = receipt_test::writeIni(dir, u"Sys_Setup.ini"_s, u"[Print58_2]\nAdvEdit5=two\nAdvEdit6=\n"_s);
    U_Print::Get_Print_Record(record, 2, ini);
    EXPECT_EQ(record.fs, 1);
    EXPECT_EQ(record.XP_KH, 10);
}
