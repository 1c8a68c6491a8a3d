// The member editor's vehicle pictures and its card reading, offscreen through the real proxy on
// both backends: the pictures a member is saved with are the ones stored under the vehicle's plate
// and shown again on a change, and F12 reads the card into the number of a new member only.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "base/server_call.h"
#include "kit/picture_strip.h"
#include "logged_in_client.h"
#include "lookups/U_Public_settings.h"
#include "members/TF_MemberBasic.h"
#include "screenshot.h"
#include "transport/TServerMethods1Client.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <card_reader/fake_card_reader.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Saves members through TF_MemberBasic and checks the pictures by asking the server for what it
// holds under a plate. addMember fills and accepts a new editor and returns the card number;
// openChange loads that number again into a second editor. The pictures are plain colours, so
// storedColours can name each one by a single pixel after the trip to the server and back. The
// last test swaps the process's current card reader for a fake, and puts a NoCardReader in its
// place at the end.
class MemberEditor : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base SetUp does not leave this method, so it has to return before it uses
        // the server.
        if (IsSkipped()) {
            return;
        }
        exec({u"DELETE FROM Member"_s, u"DELETE FROM C_CarBasic"_s, u"DELETE FROM CustomerBasic"_s});
        U_Public::Mrhm = u"粤B"_s;
        // Pictures are kept by plate and not by member, so these three plates are cleared through
        // the server in addition to the deleted rows.
        for (const QString plate : {u"粤B12345"_s, u"粤B54321"_s, u"粤B"_s}) {
            core::callQuietly([&](TServerMethods1Client &server) { return server.ClearCarIamge(plate); });
        }
    }

    // One colour over the whole picture lets pixel (0, 0) stand for all of it.
    static QImage filled(Qt::GlobalColor colour)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

    // The colours of the pictures stored under plate, in their order.
    static QList<QRgb> storedColours(const QString &plate)
    {
        // The count comes out through the capture while the lambda returns a fixed 0. If the call
        // never sets it, it stays 0 and the list is empty.
        int count = 0;
        core::callQuietly([&](TServerMethods1Client &server) {
            count = server.LoadCarImageCount(plate);
            return 0;
        });
        QList<QRgb> colours;
        for (int i = 0; i < count; ++i) {
            QString text;
            core::callQuietly([&](TServerMethods1Client &server) { return server.LoadCarImage(plate, text, i); });
            QImage picture;
            // The stored text carries its format before a comma, as in "png,<base64>", and the
            // part after the comma is decoded. Without a comma indexOf gives -1, so mid(0) keeps
            // the whole text.
            picture.loadFromData(QByteArray::fromBase64(text.mid(text.indexOf(u',') + 1).toLatin1()));
            // A picture that does not decode still takes its place in the list, as QRgb(0). Its
            // alpha is 0, so it equals none of the colours made by qRgb, whose alpha is 255.
            colours << (picture.isNull() ? QRgb(0) : picture.pixel(0, 0));
        }
        return colours;
    }

    // Writes to the last row of the vehicle data set, which must already have a row. Post ends the
    // edit, so the plate is in the data set before Button1 saves.
    static void setPlate(TF_MemberBasic &editor, const QString &plate)
    {
        editor.CDS_Car.Last();
        editor.CDS_Car.Edit();
        editor.CDS_Car.FieldByName(u"C_CarNO").setString(plate);
        editor.CDS_Car.Post();
    }

    // A new member named name, saved with the pictures on its one vehicle; returns its number.
    QString addMember(const QString &name, const QString &plate, const QList<QImage> &pictures)
    {
        TF_MemberBasic editor;
        editor.CheckBox3->setChecked(false);
        editor.AdvEdit2->setText(name);
        setPlate(editor, plate);
        for (const QImage &picture : pictures) {
            editor.ImageStrip->addPicture(picture);
        }
        // The number is the one the editor offered by itself; the caller needs it to find the
        // member again.
        const QString card = editor.AdvEdit1->text();
        editor.Button1->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted) << shownTexts();
        return card;
    }

    // Selects the member's row by number and hands it to modify, which turns the editor to
    // changing that member. The caller owns the editor; the data set lives only as long as this
    // method.
    std::unique_ptr<TF_MemberBasic> openChange(const QString &card)
    {
        ClientDataSet member;
        EXPECT_TRUE(U_Public::Select_SQL(u"SELECT * FROM Member WHERE M_ID = '%1'"_s.arg(card), member));
        auto editor = std::make_unique<TF_MemberBasic>();
        editor->modify(member);
        return editor;
    }
};

TEST_F(MemberEditor, theVehiclesPicturesAreStoredShownOnAChangeAndADoubleClickRemovesOne)
{
    const QString card = addMember(u"李小龙"_s, u"粤B12345"_s, {filled(Qt::red), filled(Qt::blue)});
    EXPECT_EQ(storedColours(u"粤B12345"_s), (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));

    const std::unique_ptr<TF_MemberBasic> editor = openChange(card);
    ASSERT_EQ(editor->ImageStrip->count(), 2);
    editor->resize(1000, 560);
    editor->show();
    editor->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(editor->PageControl1->tabText(2), u"车辆照片"_s);
    test_support::screenshot(*editor, u"TF_MemberBasic_photos"_s);

    const QList<QLabel *> shownPictures = editor->ImageStrip->findChildren<QLabel *>();
    // The strip shows one label per picture, and the first is the red one, so the double click
    // leaves blue.
    ASSERT_EQ(shownPictures.size(), 2);
    QTest::mouseDClick(shownPictures.first(), Qt::LeftButton);
    EXPECT_EQ(editor->ImageStrip->count(), 1);
    editor->Button1->click();
    EXPECT_EQ(shownTexts(), std::string());
    // The save replaces the stored set: blue, stored second before, is now the one picture left.
    EXPECT_EQ(storedColours(u"粤B12345"_s), QList<QRgb>{qRgb(0, 0, 255)});
}

// A plate that is only the shop's prefix belongs to no one vehicle, and a new member that brings
// no pictures must not wipe those another owner keeps under the same plate.
TEST_F(MemberEditor, picturesStayWithARealPlateAndANewMemberWithoutPicturesLeavesOthersAlone)
{
    // This plate equals the Mrhm value set in SetUp, so the red picture is not stored, though the
    // member itself is saved.
    addMember(u"无牌车"_s, u"粤B"_s, {filled(Qt::red)});
    EXPECT_EQ(storedColours(u"粤B"_s), QList<QRgb>{});

    // Puts a green picture under the plate straight through the server, with no member involved,
    // in the same "png," form that storedColours takes apart.
    core::callQuietly([](TServerMethods1Client &server) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        filled(Qt::green).save(&buffer, "PNG");
        return server.SaveCarIamge(u"png,"_s + QString::fromLatin1(bytes.toBase64()), u"粤B54321"_s, 0);
    });
    // The empty list is the point here: a save that cleared the plate first would lose the green
    // picture.
    addMember(u"第二位车主"_s, u"粤B54321"_s, {});
    EXPECT_EQ(storedColours(u"粤B54321"_s), QList<QRgb>{qRgb(0, 255, 0)});
}

TEST_F(MemberEditor, f12ReadsTheCardIntoTheNumberOfANewMemberOnly)
{
    // The reader is switched on with kind 0 before the editor is built; with that kind the fake's
    // 4442 number is the one read.
    core::IniFile ini(u"Sys_Setup.ini"_s);
    ini.writeString(u"IC"_s, u"ICzt"_s, u"1"_s);
    ini.writeString(u"IC"_s, u"IClx"_s, u"0"_s);
    auto installed = std::make_unique<platform::card_reader::FakeCardReader>();
    // Ownership moves to setCurrentReader below, so this plain pointer is kept to count the reads.
    // It is good only until another reader is installed.
    platform::card_reader::FakeCardReader *reader = installed.get();
    reader->number4442 = u"IC-7788"_s;
    platform::card_reader::setCurrentReader(std::move(installed));

    TF_MemberBasic editor;
    editor.show();
    editor.activateWindow();
    // QApplication::focusWidget is null while no window of the application is active, so the focus
    // check below needs this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(&editor, Qt::Key_F12);
    EXPECT_EQ(editor.AdvEdit1->text(), u"IC-7788"_s);
    // After a read the focus goes on to the name, ready for typing.
    EXPECT_EQ(QApplication::focusWidget(), editor.AdvEdit2);
    EXPECT_EQ(reader->reads4442, 1);

    editor.CheckBox3->setChecked(false);
    editor.AdvEdit2->setText(u"刷卡会员"_s);
    editor.Button1->click();
    ASSERT_EQ(editor.result(), QDialog::Accepted) << shownTexts();
    const std::unique_ptr<TF_MemberBasic> change = openChange(u"IC-7788"_s);
    change->show();
    change->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(change.get()));
    QTest::keyClick(change.get(), Qt::Key_F12);
    // The count stays at 1, which shows that F12 did not even ask the reader, not merely that its
    // number was dropped.
    EXPECT_EQ(reader->reads4442, 1) << "a member's number is not changed by a card";
    EXPECT_EQ(change->AdvEdit1->text(), u"IC-7788"_s);

    // Takes the fake out so that later tests in the process do not read from it; the reader
    // pointer must not be used after this.
    platform::card_reader::setCurrentReader(std::make_unique<platform::card_reader::NoCardReader>());
}

} // namespace
