// The factory-return window as the operator uses it, opened from the main menu, through the real
// proxy: the registration's refusals and its part picker, what a save stores and clears, the
// records' filters, and the edit dialog that appends a completion line each time it saves a repair.
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "repair/repair_screens.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "shell/main_menu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <pickers/TF_SelectKh.h>
#include <repair/TF_fcwx.h>
#include <repair/TF_fcwx_xg.h>
#include <repair/factory_returns.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seeds parts, customers and stock lines, then opens the window from its menu entry and lets a
// lambda work its widgets while the dialog runs. Each dialog needs its handler queued on `dialogs`
// before the click that opens it, so nested pickers and edit dialogs are prepared inside the outer
// lambda. The results are read in two ways: from the window's data sets and widgets, and, once it
// has closed, from the messages gathered in `dialogs->shown` and the rows left in fcwx.
class FactoryReturns : public RepairScreensRegistered
{
protected:
    void SetUp() override
    {
        // A skip raised in the base only leaves the base's own SetUp, so it has to be asked for
        // here before any SQL is sent.
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        const QString part = u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_Address, "
                             "P_StopUse) VALUES "_s;
        // In the rows below, zt 4 is a sale and 6 a repair line; wx_zt 1 marks the repair line
        // that is a service and not a part.
        const QString line = u"INSERT INTO StockChange (id, zt, wx_zt, Date_Time, P_ID, sl, DW_Name) VALUES "_s;
        // The deletes come first so that the test can run again on the same database. fcwx is
        // emptied completely because the tests read it without a filter; the other tables lose
        // only the rows these tests own. FP9 and FK3 are inserted as stopped, so that their
        // absence from the lists can be checked.
        exec({u"DELETE FROM fcwx"_s, u"DELETE FROM StockChange WHERE DW_Name IN ('甲修理厂', '乙车行')"_s,
              u"DELETE FROM PartBasic WHERE P_ID LIKE 'FP%'"_s, u"DELETE FROM CustomerBasic WHERE C_ID LIKE 'FK%'"_s,
              part + u"('FP1', '机油泵', 'jyb', '个', 'JY-1', '博世', '德国', 0)"_s,
              part + u"('FP2', '水泵', 'fcsb', '个', 'SB-2', '法雷奥', '法国', 0)"_s,
              part + u"('FP3', '发电机', 'fdj', '台', 'FD-3', '电装', '日本', 0)"_s,
              part + u"('FP9', '停用泵', 'tyb', '个', '', '', '', 1)"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Linkman, C_Tel, C_Stop) VALUES "
              "('FK1', '甲修理厂', 'jxlc', '张三', '13900000001', 0), ('FK2', '乙车行', 'ych', '李四', '13900000002', "
              "0), "
              "('FK3', '丙停用', 'bty', '', '', 1)"_s,
              // Sold, fitted on a repair, a repair's service line under a part's code, and sold to another.
              line + u"('XS1', 4, 0, '2026-12-01 10:00:00', 'FP1', -1, '甲修理厂')"_s,
              line + u"('WX1', 6, 0, '2026-12-02 11:00:00', 'FP2', -1, '甲修理厂')"_s,
              line + u"('WX1', 6, 1, '2026-12-02 11:00:00', 'FP3', -1, '甲修理厂')"_s,
              line + u"('XS2', 4, 0, '2026-12-03 12:00:00', 'FP3', -1, '乙车行')"_s});
    }

    // Reads one field of each row in the data set's own order, so the result also checks the
    // sorting. A closed data set gives an empty list, the same as one without rows. The walk moves
    // the cursor: a test that needs a certain row afterwards has to locate it again.
    static QStringList column(ClientDataSet &rows, const QString &field)
    {
        QStringList out;
        if (!rows.active()) {
            return out;
        }
        for (rows.First(); !rows.Eof(); rows.Next()) {
            out << rows.FieldByName(field).asString();
        }
        return out;
    }
    // A failed query gives "?" and not an empty list, so a test that expects no rows cannot pass
    // on an SQL error.
    QStringList stored(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}); }
    QStringList informed()
    {
        QStringList out;
        for (const ShownText &s : dialogs->shown) {
            out << s.text;
        }
        return out;
    }
    // Opens the window from the main menu and runs `operate` on it as the operator.
    void withWindow(const std::function<void(TF_fcwx &)> &operate)
    {
        // Without this flag a menu click that opens nothing would let the test pass, since none of
        // the checks inside `operate` would have run.
        bool opened = false;
        dialogs->onDialog([&](QDialog &d) {
            opened = true;
            // The cast is unchecked: the first dialog after the menu click has to be the
            // factory-return window. The handler also refers to locals of this method, so it must
            // run before N65Click returns.
            operate(static_cast<TF_fcwx &>(d));
        });
        main_menu::N65Click();
        EXPECT_TRUE(opened);
    }
    // Writes the record straight into the table, past the registration, with 30 days and the state
    // "正在维修" fixed. The four texts go into the SQL in a single `arg` call, so a percent sign
    // inside one of them is not taken for a placeholder.
    void addReturn(const QString &customer, const QString &part, const QString &day, const QString &note)
    {
        exec({u"INSERT INTO fcwx (DW_Name, Linkman, Tel, P_ID, Date_Time, WX_Date, WX_BZ, WX_ZT, U_Name) VALUES ("_s +
              u"'%1', '', '', '%2', '%3', 30, '%4', '正在维修', 'admin')"_s.arg(customer, part, day, note)});
    }
    // Customer and part are written even when left out, so the empty defaults wipe the filters of
    // the query before.
    static void queryRecords(TF_fcwx &w, QDate from, QDate to, const QString &customer = {}, const QString &part = {})
    {
        w.PageControl1->setCurrentIndex(1);
        w.DateTimePicker1->setDate(from);
        w.DateTimePicker2->setDate(to);
        w.AdvComboBox_kh->setEditText(customer);
        w.AdvEdit_pjmc->setText(part);
        w.BitBtn_cx->click();
    }
};

TEST_F(FactoryReturns, theRegistrationRefusesWithoutCustomerOrChosenPartAndClearsAfterASave)
{
    withWindow([&](TF_fcwx &w) {
        repair::FactoryReturnGroups &g = *w.groups;
        EXPECT_EQ(w.windowTitle(), u"配件返厂维修"_s);
        EXPECT_EQ(w.PageControl1->currentIndex(), 0);
        EXPECT_TRUE(w.Panel_pj->isHidden());
        EXPECT_EQ(g.AdvEdit_wxsj->text(), u"30"_s);
        EXPECT_EQ(g.DateTimePicker_fc->date(), QDate::currentDate());

        // Spaces alone count as no customer. The part is missing as well at this point, so the
        // first message also shows that the customer is checked before the part.
        g.AdvEdit_khmc->setText(u"   "_s);
        w.Button_Save->click();
        // FP1 is a real code, but setting the text does not choose the part, so this save is
        // refused for the missing part.
        g.AdvEdit_khmc->setText(u"甲修理厂"_s);
        g.AdvEdit_pjbh->setText(u"FP1"_s); // typed, not chosen
        w.Button_Save->click();

        // The customer picker starts from the name typed and fills the three boxes.
        dialogs->onDialog([](QDialog &d) {
            auto &picker = static_cast<TF_SelectKh &>(d);
            // A failed ASSERT leaves only this lambda, not the test; the checks on the three boxes
            // after the click would then report the failure.
            ASSERT_TRUE(picker.CDS_Kh.Locate({u"C_ID"_s}, {u"FK2"_s}));
            picker.SpeedButton1->click();
        });
        g.AdvEdit_khmc->setText(u"车行"_s);
        g.SpeedButton_kh->click();
        EXPECT_EQ(g.AdvEdit_khmc->text(), u"乙车行"_s);
        EXPECT_EQ(g.AdvEdit_lxr->text(), u"李四"_s);
        EXPECT_EQ(g.AdvEdit_lxdh->text(), u"13900000002"_s);

        // The typed code is removed first, because the part box is also the picker's search text
        // and would narrow the list.
        g.AdvEdit_pjbh->clear();
        g.SpeedButton_pj->click();
        EXPECT_FALSE(w.Panel_pj->isHidden());
        EXPECT_EQ(w.PageControl_pj->currentIndex(), 0);
        // The customer is now 乙车行, whose single stock line is the sale XS2 of FP3.
        EXPECT_EQ(column(w.CDS_Xfpj, u"P_ID"_s), QStringList{u"FP3"_s});
        // The second page holds the parts file; "choose" is expected to take the row from there
        // and not from the customer's purchases.
        w.PageControl_pj->setCurrentIndex(1);
        w.show();
        test_support::screenshot(w, u"TF_fcwx_picker"_s);
        // Typing while the panel shows searches again: code, name or short name.
        g.AdvEdit_pjbh->setText(u"FCSB"_s);
        // "fcsb" is the short name of FP2, so the match ignores case. The same text filters the
        // customer's purchases, which become empty because FP3 has the short name "fdj".
        EXPECT_EQ(column(w.CDS_Pjxx, u"P_ID"_s), QStringList{u"FP2"_s});
        EXPECT_TRUE(column(w.CDS_Xfpj, u"P_ID"_s).isEmpty());
        w.Button_Choose->click();
        EXPECT_TRUE(w.Panel_pj->isHidden());
        EXPECT_EQ(g.AdvEdit_pjbh->text(), u"FP2"_s);
        // The labels stand for name, unit, type, brand and origin, filled from the part's master
        // row.
        EXPECT_EQ((QStringList{g.Label_pjmc->text(), g.Label_dw->text(), g.Label_gg->text(), g.Label_pp->text(),
                               g.Label_cd->text()}),
                  (QStringList{u"水泵"_s, u"个"_s, u"SB-2"_s, u"法雷奥"_s, u"法国"_s}));

        // A day other than the default makes both the stored value and the later return to today
        // visible.
        g.DateTimePicker_fc->setDate(QDate(2026, 12, 9));
        // An empty number of days is refused, and the refusal must leave the other entries alone:
        // the next save succeeds with the customer and part chosen before.
        g.AdvEdit_wxsj->clear();
        w.Button_Save->click();
        g.AdvEdit_wxsj->setText(u"15"_s);
        g.Memo_wxsm->setPlainText(u"异响\n漏水"_s);
        test_support::screenshot(w, u"TF_fcwx"_s);
        w.Button_Save->click();
        EXPECT_TRUE(g.AdvEdit_khmc->text().isEmpty() && g.AdvEdit_lxr->text().isEmpty() &&
                    g.AdvEdit_lxdh->text().isEmpty() && g.AdvEdit_pjbh->text().isEmpty() &&
                    g.Label_pjmc->text().isEmpty() && g.Label_cd->text().isEmpty() &&
                    g.Memo_wxsm->toPlainText().isEmpty());
        // After a save these two fields go back to their defaults instead of becoming empty.
        EXPECT_EQ(g.AdvEdit_wxsj->text(), u"30"_s);
        EXPECT_EQ(g.DateTimePicker_fc->date(), QDate::currentDate());
        // Closes the window so that the menu click in withWindow can return.
        w.reject();
    });
    // One message for each of the four saves, in order; picking the customer and the part shows
    // none.
    EXPECT_EQ(informed(),
              (QStringList{u"客户名称不能为空！"_s, u"配件不能为空！"_s, u"维修时间必须是整数！"_s, u"保存完成！"_s}));
    // Joining the columns compares the whole row at once. A NULL in one of them would make the
    // joined text NULL, so the comparison also demands that each column is filled.
    EXPECT_EQ(stored(u"SELECT DW_Name || '|' || Linkman || '|' || Tel || '|' || P_ID || '|' || Date_Time || '|' || "
                     "WX_Date || '|' || WX_BZ || '|' || WX_ZT || '|' || U_Name FROM fcwx"_s),
              QStringList{u"乙车行|李四|13900000002|FP2|2026-12-09|15|异响\n漏水|正在维修|admin"_s});
}

TEST_F(FactoryReturns, thePickerListsOnlyPartsInUseWithoutACustomerAndWhatTheCustomerBoughtWithOne)
{
    withWindow([&](TF_fcwx &w) {
        repair::FactoryReturnGroups &g = *w.groups;
        // Return in the part box opens the picker just as its button does. With no customer there
        // is nothing to look up purchases for, so that data set stays closed.
        QTest::keyClick(g.AdvEdit_pjbh, Qt::Key_Return);
        EXPECT_FALSE(w.CDS_Xfpj.active());
        // The table may hold parts of other tests, so only the FP codes are compared; the stopped
        // FP9 must not be among them.
        const QStringList inUse = column(w.CDS_Pjxx, u"P_ID"_s).filter(u"FP"_s);
        EXPECT_EQ(inUse, (QStringList{u"FP1"_s, u"FP2"_s, u"FP3"_s}));

        w.Button_PanelClose->click();
        // The spaces around the name must not hinder the search for purchases, yet the box keeps
        // them, as the check after the refused save shows.
        g.AdvEdit_khmc->setText(u" 甲修理厂 "_s);
        g.SpeedButton_pj->click();
        // A sale and a repair's part line; not the service line that carries a part's code.
        EXPECT_EQ(column(w.CDS_Xfpj, u"P_ID"_s), (QStringList{u"FP2"_s, u"FP1"_s}));
        ASSERT_TRUE(w.CDS_Xfpj.Locate({u"P_ID"_s}, {u"FP1"_s}));
        // Return on a row of the purchases chooses the part, like the button on the other page.
        QTest::keyClick(w.DBGridEh_xfpj, Qt::Key_Return);
        EXPECT_EQ(g.AdvEdit_pjbh->text(), u"FP1"_s);
        EXPECT_EQ(g.Label_pjmc->text(), u"机油泵"_s);

        // The part disappears before the save: the server refuses and the entries stay.
        exec({u"DELETE FROM PartBasic WHERE P_ID = 'FP1'"_s});
        g.Memo_wxsm->setPlainText(u"返修"_s);
        w.Button_Save->click();
        EXPECT_EQ(g.AdvEdit_khmc->text(), u" 甲修理厂 "_s);
        EXPECT_EQ(g.Label_pjmc->text(), u"机油泵"_s);
        EXPECT_EQ(g.Memo_wxsm->toPlainText(), u"返修"_s);
        w.reject();
    });
    EXPECT_EQ(informed(), QStringList{u"服务器返回提示！配件[FP1]不存在！"_s});
    // The list is empty, not "?", so the query ran and the refused save stored nothing.
    EXPECT_TRUE(stored(u"SELECT id FROM fcwx"_s).isEmpty());
}

TEST_F(FactoryReturns, recordsAreFoundByReturnDateCustomerTextAndPartNewestFirst)
{
    addReturn(u"甲修理厂"_s, u"FP1"_s, u"2026-12-01"_s, u"一"_s);
    addReturn(u"乙车行"_s, u"FP2"_s, u"2026-12-05"_s, u"二"_s);
    addReturn(u"甲修理厂"_s, u"FP2"_s, u"2026-12-10"_s, u"三"_s);
    addReturn(u"甲修理厂"_s, u"FP3"_s, u"2026-12-11"_s, u"四"_s);
    // `notes` names the expected records by their remark, in the order the grid must show them.
    struct Case
    {
        const char *why;
        QDate from, to;
        QString customer, part;
        QStringList notes;
    };
    // In the first case 二 and 三 lie exactly on the two limits, 5 and 10 December, while 一 on the
    // 1st and 四 on the 11th fall outside. In the last case a percent sign working as a wildcard
    // would bring all four records instead of none.
    const Case cases[] = {
        {"both days included", {2026, 12, 5}, {2026, 12, 10}, {}, {}, {u"三"_s, u"二"_s}},
        {"a part of the customer's name", {2026, 12, 1}, {2026, 12, 31}, u"修理"_s, {}, {u"四"_s, u"三"_s, u"一"_s}},
        {"the part's short name", {2026, 12, 1}, {2026, 12, 31}, {}, u"FCSB"_s, {u"三"_s, u"二"_s}},
        {"the part's code with the customer", {2026, 12, 1}, {2026, 12, 31}, u"甲"_s, u"fp3"_s, {u"四"_s}},
        {"a pattern character is plain text", {2026, 12, 1}, {2026, 12, 31}, u"%"_s, {}, {}},
    };
    withWindow([&](TF_fcwx &w) {
        // findText gives -1 for a missing entry: the list offers customers in use and leaves out
        // the stopped one.
        EXPECT_EQ(w.AdvComboBox_kh->findText(u"甲修理厂"_s) >= 0, true);
        EXPECT_EQ(w.AdvComboBox_kh->findText(u"丙停用"_s), -1);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.why);
            queryRecords(w, c.from, c.to, c.customer, c.part);
            EXPECT_EQ(column(w.CDS_Wxjl, u"WX_BZ"_s), c.notes);
        }
        // The last case left "%" in the customer box, which would keep the preset from finding
        // anything.
        w.AdvComboBox_kh->setEditText({});
        w.AdvEdit_pjmc->clear();
        w.PresetClick(5); // "所有"
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2000, 1, 1));
        EXPECT_EQ(w.DateTimePicker2->date(), QDate::currentDate());
        EXPECT_EQ(w.CDS_Wxjl.RecordCount(), 4);
        EXPECT_EQ(w.CDS_Wxjl.FieldByName(u"P_Name"_s).asString(), u"发电机"_s);
        w.show();
        test_support::screenshot(w, u"TF_fcwx_records"_s);
        w.reject();
    });
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
}

TEST_F(FactoryReturns, eachRepairedSaveAppendsACompletionLineAndARefusedSaveKeepsTheDialogOpen)
{
    addReturn(u"甲修理厂"_s, u"FP1"_s, u"2026-12-01"_s, u"漏油"_s);
    addReturn(u"乙车行"_s, u"FP2"_s, u"2026-12-02"_s, u"异响"_s);
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // The separator is "\n\r", in that order, and the comparison with the stored remark depends on
    // it exactly.
    const QString line = u"\n\r"_s + today + u"; 维修完成"_s;
    withWindow([&](TF_fcwx &w) {
        queryRecords(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
        ASSERT_TRUE(w.CDS_Wxjl.Locate({u"WX_BZ"_s}, {u"漏油"_s}));
        const qint64 id = w.CDS_Wxjl.FieldByName(u"id"_s).asInteger();
        // The first round completes a record under repair; the second opens the same record
        // already completed and saves it again. It therefore starts from 3 December and "维修完成",
        // the values the first round stored, and still adds a second line.
        for (int save = 0; save < 2; ++save) {
            dialogs->onDialog([&](QDialog &d) {
                auto &edit = static_cast<TF_fcwx_xg &>(d);
                repair::FactoryReturnGroups &g = *edit.groups;
                EXPECT_EQ(edit.ID, id);
                EXPECT_TRUE(g.AdvEdit_khmc->isReadOnly() && g.AdvEdit_pjbh->isReadOnly());
                EXPECT_EQ(g.AdvEdit_khmc->text(), u"甲修理厂"_s);
                EXPECT_EQ(g.Label_pjmc->text(), u"机油泵"_s);
                EXPECT_EQ(g.DateTimePicker_fc->date(), save == 0 ? QDate(2026, 12, 1) : QDate(2026, 12, 3));
                EXPECT_EQ(edit.RadioButton_wx->isChecked(), save == 0);
                EXPECT_EQ(edit.RadioButton_wc->isChecked(), save == 1);
                g.DateTimePicker_fc->setDate(QDate(2026, 12, 3));
                edit.RadioButton_wc->setChecked(true);
                if (save == 1) {
                    edit.show();
                    test_support::screenshot(edit, u"TF_fcwx_xg"_s);
                }
                edit.Button_Save->click();
            });
            w.Button_Change->click();
            EXPECT_EQ(w.CDS_Wxjl.FieldByName(u"id"_s).asInteger(), id); // the changed record stays current
        }

        // Gone meanwhile: the refusal shows and the dialog stays with what was entered.
        ASSERT_TRUE(w.CDS_Wxjl.Locate({u"WX_BZ"_s}, {u"异响"_s}));
        // Noted inside the handler, because afterwards the dialog is rejected and its state no
        // longer tells whether the save had closed it.
        bool stayedOpen = false;
        dialogs->onDialog([&](QDialog &d) {
            auto &edit = static_cast<TF_fcwx_xg &>(d);
            // The row is deleted while the dialog is already open, so the record loads normally
            // and only the save meets the loss.
            exec({u"DELETE FROM fcwx WHERE WX_BZ = '异响'"_s});
            edit.groups->Memo_wxsm->setPlainText(u"异响已查"_s);
            edit.Button_Save->click();
            // The result stays 0 as long as the dialog has not been accepted.
            stayedOpen = edit.result() == 0 && edit.groups->Memo_wxsm->toPlainText() == u"异响已查"_s;
            edit.reject();
        });
        w.Button_Change->click();
        EXPECT_TRUE(stayedOpen);
        w.reject();
    });
    // Only the first record is left, with one completion line for each of its two saves and the
    // changed date.
    EXPECT_EQ(stored(u"SELECT WX_BZ || '|' || WX_ZT || '|' || Date_Time FROM fcwx"_s),
              QStringList{u"漏油"_s + line + line + u"|维修完成|2026-12-03"_s});
    // The two successful edits show no message, so the refusal is the only one. ASSERT is needed
    // because the next line reads element 0.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // Only the beginning is compared, since the record's id follows the bracket and differs
    // between runs.
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回提示！返厂记录["_s)) << shownTexts();
}

TEST_F(FactoryReturns, theMenuEntryNeedsSalesRight8)
{
    // The rights and the user name are static and outlive this test, so both are kept and put back
    // after the click.
    const QString rights = U_Public::Qx[3];
    U_Public::Qx[3] = QString(30, u'1');
    // The rights are counted from 1 but indexed from 0: right 8 is the character at position 7.
    // All others stay granted, so only this one can cause the refusal.
    U_Public::Qx[3][7] = u'0';
    const QString name = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    main_menu::N65Click();
    U_Public::Qx[3] = rights;
    U_Public::U_Name = name;
    // The list holds each dialog that ran; the refusal alone in it means that the factory-return
    // window did not open.
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
}

} // namespace
