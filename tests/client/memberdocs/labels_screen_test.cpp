// Labels from the part list: counts per part, the barcode content, and the label screen against
// the real server (query, counts set and cleared, the print handing the labels to the template).
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "grids/data_grid.h"
#include "memberdocs_fixture.h"
#include "printing/TF_Set_BarCode.h"
#include "printing/TF_TM_SL.h"
#include "printing/TF_TM_SetReport.h"
#include "printing/U_Public_labels.h"
#include "printing/printing_screens.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Parts as the label query returns them: code, barcode, count.
void partRows(ClientDataSet &parts, const QList<std::tuple<QString, QString, int>> &rows)
{
    // P_Member_Price is declared but never filled, so every row carries it empty, and the price
    // check further down expects hydj as "0.00" from such rows.
    parts.createDataSet({{u"P_ID"_s, FieldType::String, 50},
                         {u"P_Name"_s, FieldType::String, 200},
                         {u"P_Tm"_s, FieldType::String, 50},
                         {u"P_RetailPrice"_s, FieldType::Currency},
                         {u"P_Member_Price"_s, FieldType::Currency},
                         {u"TM_SL"_s, FieldType::Integer}});
    for (const auto &[code, barcode, count] : rows) {
        parts.Append();
        parts.FieldByName(u"P_ID").setString(code);
        parts.FieldByName(u"P_Name").setString(u"名称"_s + code);
        parts.FieldByName(u"P_Tm").setString(barcode);
        // Every part gets the same retail price of 12.5, which the label text must show with two
        // decimals as "12.50".
        parts.FieldByName(u"P_RetailPrice").setCurrency(*Currency::parse(u"12.5"));
        parts.FieldByName(u"TM_SL").setInteger(count);
        parts.Post();
    }
}

// Joins code and barcode content as "spid=tm", so one list comparison checks order, repetition and
// content together.
QStringList printedCodes(const QList<U_Record::TM_Record> &labels)
{
    QStringList codes;
    for (const U_Record::TM_Record &l : labels) {
        codes.append(l.spid + u'=' + l.tm);
    }
    return codes;
}

TEST(LabelCounts, barcodeContentAndCountsDecideTheLabels)
{
    ClientDataSet parts;
    // Each row stands for one case: A has no barcode, B and C have one, D has a count of zero and
    // E a negative count. D and E must give no label in any mode.
    partRows(parts, {{u"A"_s, QString(), 3},
                     {u"B"_s, u"690"_s, 2},
                     {u"C"_s, u"691"_s, 1},
                     {u"D"_s, u"692"_s, 0},
                     {u"E"_s, u"693"_s, -2}});
    // Mode 0 prints the barcode and drops A, giving 2 + 1 = 3 labels. Mode 1 prints the part code
    // for all, giving 3 + 2 + 1 = 6. Mode 2 prints the barcode and falls back to the code only for
    // A, again 6. Mode 3 is outside the known modes and gives none.
    const struct
    {
        int tmLx;
        QStringList expected;
    } cases[] = {
        {0, {u"B=690"_s, u"B=690"_s, u"C=691"_s}},
        {1, {u"A=A"_s, u"A=A"_s, u"A=A"_s, u"B=B"_s, u"B=B"_s, u"C=C"_s}},
        {2, {u"A=A"_s, u"A=A"_s, u"A=A"_s, u"B=690"_s, u"B=690"_s, u"C=691"_s}},
        {3, {}},
    };
    // The list starts with a foreign entry and is reused by all cases, so fillLabels has to empty
    // it before filling. Mode 3 would otherwise still show the six labels of mode 2.
    QList<U_Record::TM_Record> labels{U_Record::TM_Record{u"left over"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tmLx);
        EXPECT_EQ(labels::fillLabels(parts, c.tmLx, labels), c.expected.size());
        EXPECT_EQ(printedCodes(labels), c.expected);
    }
    // The last case left the list empty, so it is filled again before front() is read; front() on
    // an empty list is undefined.
    labels::fillLabels(parts, 0, labels);
    EXPECT_EQ(labels.front().xsdj, u"12.50"_s);
    EXPECT_EQ(labels.front().hydj, u"0.00"_s);
}

TEST(LabelCounts, aRunIsNotCappedAtAThousandLabels)
{
    ClientDataSet parts;
    // 999 + 2 = 1001, so the thousandth label falls inside the run of B, and the last one must
    // still belong to B.
    partRows(parts, {{u"A"_s, u"1"_s, 999}, {u"B"_s, u"2"_s, 2}});
    QList<U_Record::TM_Record> labels;
    EXPECT_EQ(labels::fillLabels(parts, 0, labels), 1001);
    EXPECT_EQ(labels.back().spid, u"B"_s);
}

class LabelScreen : public MemberDocsTest
{
protected:
    void SetUp() override
    {
        MemberDocsTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the server is used.
        if (IsSkipped()) {
            return;
        }
        // The server keeps its data between tests, so the L parts are deleted and inserted afresh
        // with known counts. L1 is the plain case, L2 has no barcode, L3 is out of use but still
        // has a count of 5, and L4 has a count of zero.
        exec({u"DELETE FROM PartBasic WHERE P_ID LIKE 'L%'"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Tm, P_Specifications, P_StopUse, Kc_SP, TM_SL, "
              "P_RetailPrice) VALUES "
              "('L1', '刹车片', '6901', '00000001', 0, 0, 2, 120), "
              "('L2', '雨刮', '', '00000001', 0, 0, 1, 35), "
              "('L3', '停用件', '6903', '00000001', 1, 0, 5, 1), "
              "('L4', '火花塞', '6904', '00000001', 0, 0, 0, 20)"_s});
        // Tm_lx is global and the settings test leaves it at 2, so each test starts again from 0,
        // the barcode mode.
        U_Public::Tm_lx = 0;
        labels::setBarcodeFolder(QString::fromLocal8Bit(qgetenv("WX_SOURCE_DIR")) + u"/BarCode"_s);
    }
    void TearDown() override
    {
        // The preview callback of the print test holds a reference to a local variable, so it must
        // not outlive that test.
        TF_Set_BarCode::setLabelPreview({});
        MemberDocsTest::TearDown();
    }
};

// The screen used to sit inside a wrapper of its tab: "退出" hid the screen and left an empty tab,
// Esc did nothing, and the set-up was given the grid instead of the screen, so it reached no grid.
TEST_F(LabelScreen, runsAsATabThatItsExitButtonAndEscCloseWithTheStandardGrid)
{
    TForm1 form;
    form.show();
    // With both timers stopped, their timeouts cannot run in the middle of the test.
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    printing::registerScreens();
    const auto open = [] { return qobject_cast<TF_Set_BarCode *>(screens::openTab(u"TF_Set_BarCode")); };

    // QPointer turns null when its object is deleted, so the later checks prove that closing
    // destroys the screen and does not merely hide it.
    QPointer<TF_Set_BarCode> screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(form.AdvPageControl1->count(), 2);
    EXPECT_EQ(form.AdvPageControl1->tabText(1), u"条码打印"_s);
    EXPECT_TRUE(screen->DBGridEh2->titleSorting());
    EXPECT_EQ(screen->DBGridEh2->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(screen->DBGridEh2->selectionBehavior(), QAbstractItemView::SelectRows);
    screen->SpeedButton5->click();
    // deleteLater() takes effect only when the DeferredDelete event is handled. No event loop runs
    // here, so the event is sent by hand before the tab count and pointer are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.AdvPageControl1->count(), 1);
    EXPECT_FALSE(screen);

    screen = open();
    ASSERT_TRUE(screen);
    // The key goes to the grid, as it would with the focus there, so the screen must also react to
    // Esc pressed in its child.
    QTest::keyClick(screen->DBGridEh2, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.AdvPageControl1->count(), 1);
    EXPECT_FALSE(screen);
    EXPECT_TRUE(form.isVisible()); // Esc closed the screen, not the program
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
    screens::unregisterScreen(u"TF_Set_BarCode"_s);
    screens::unregisterScreen(u"TF_Report"_s);
}

TEST_F(LabelScreen, queryCountsAndPrint)
{
    TF_Set_BarCode screen;
    screen.CheckBox1->setChecked(true);
    screen.BitBtn5->click();
    // Of the four parts only L1 and L2 are in use and have a count above zero.
    ASSERT_EQ(screen.CDS_Tm.RecordCount(), 2) << dialogs->texts().join(u'|').toStdString();

    // Set the count of the first part through the dialog.
    screen.CDS_Tm.First();
    // The handler must be in place before BitBtn6Click opens the dialog. The cast relies on that
    // dialog being TF_TM_SL.
    dialogs->onDialog([](QDialog &d) {
        auto &sl = static_cast<TF_TM_SL &>(d);
        EXPECT_EQ(sl.Label6->text(), u"L1"_s);
        EXPECT_EQ(sl.AdvEdit1->text(), u"2"_s);
        sl.AdvEdit1->setText(u"3"_s);
        sl.Button1->click();
    });
    screen.BitBtn6Click();
    EXPECT_EQ(screen.CDS_Tm.FieldByName(u"TM_SL").asInteger(), 3);

    // Print with the Code 128 template: L1 gives 3 labels, L2 none (no barcode).
    core::IniFile(u"SysSetup.ini"_s).writeString(u"TM_Report"_s, u"AdvComboBox1"_s, u"Code128_40x30.xml"_s);
    // -1 stands for a preview that never ran or a layout that failed, so it cannot be confused
    // with a report of zero pages.
    int pages = -1;
    TF_Set_BarCode::setLabelPreview([&pages](const platform::report_engine::Report &report, QString *error) {
        const auto layout = report.prepare(error);
        pages = layout ? int(layout->pages.pages.size()) : -1;
        return layout.has_value();
    });
    screen.SpeedButton3->click();
    EXPECT_EQ(pages, 3) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(U_Public::TM_String.size(), 3);

    // A missing template is told; nothing is shown.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"TM_Report"_s, u"AdvComboBox1"_s, u"gone.xml"_s);
    // Set back to -1 so that a preview call in spite of the missing template would show.
    pages = -1;
    dialogs->clear();
    screen.SpeedButton3->click();
    EXPECT_EQ(pages, -1);
    EXPECT_EQ(dialogs->shown.size(), 1u);

    // Clearing all counts reaches parts outside the list too.
    screen.AdvEdit2->setText(u"刹车"_s);
    // The name filter leaves only L1 in the list, while L2 and L3 still have counts on the server.
    // That makes the clearing below a test of parts that are not listed.
    screen.BitBtn5->click();
    ASSERT_EQ(screen.CDS_Tm.RecordCount(), 1);
    screen.N10Click();
    EXPECT_TRUE(screen.CDS_Tm.IsEmpty());
    ClientDataSet left;
    // Asks the server itself, because an empty list on the screen would not show whether L3 was
    // cleared.
    ASSERT_TRUE(U_Public::Select_SQL(u"SELECT P_ID FROM PartBasic WHERE P_ID LIKE 'L%' AND TM_SL <> 0"_s, left));
    EXPECT_TRUE(left.IsEmpty());
}

TEST_F(LabelScreen, labelSettingsStoreTemplateAndBarcodeContent)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(u"TM_Report"_s, u"AdvComboBox1"_s, u"removed.xml"_s);
    TF_TM_SetReport dialog;
    // A stored template that is not among the choices leaves nothing selected instead of falling
    // back to another one.
    EXPECT_EQ(dialog.AdvComboBox1->currentIndex(), -1);
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    // findText gives -1 if the barcode folder lacks this template, and the check of
    // chosenTemplate() would then fail.
    dialog.AdvComboBox1->setCurrentIndex(dialog.AdvComboBox1->findText(u"QR_50x40.xml"_s));
    dialog.RadioButton3->setChecked(true);
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The third radio button stands for mode 2. One save has to reach three places: the global
    // value, the INI file and the Sys_Setup row on the server.
    EXPECT_EQ(U_Public::Tm_lx, 2);
    EXPECT_EQ(labels::chosenTemplate(), u"QR_50x40.xml"_s);
    ClientDataSet row;
    ASSERT_TRUE(U_Public::Select_SQL(u"SELECT Tm_lx FROM Sys_Setup"_s, row));
    ASSERT_FALSE(row.IsEmpty());
    EXPECT_EQ(row.FieldByName(u"Tm_lx").asInteger(), 2);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown.front().text, u"保存完成！"_s);
}

} // namespace
