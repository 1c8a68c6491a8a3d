// "选择客户" and "选择供货商" through their entry points, as the bill screens open them: what the
// lists offer (never a stopped customer or supplier, the category subtree, the own-customer
// restriction), Enter on a search, the rows handed back, and adding or changing a record on the
// spot with the right the server checks.
#include "base/U_Public.h"
#include "lookups/U_Public_settings.h"
#include "pickers_fixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <master_data/TF_Set_CustomerAdd.h>
#include <pickers/TF_SelectGhs.h>
#include <pickers/TF_SelectKh.h>
#include <pickers/customer_picker.h>
#include <pickers/pickers_entries.h>
#include <pickers/supplier_picker.h>
#include <settings/TF_Set_Provide.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the customer and supplier pickers against a small set of seeded records. Some tests execute
// the SELECT text from customerPickerSql and supplierPickerSql directly; the others open a picker
// through selectCustomer or selectSupplier, work it in a callback registered beforehand with
// onNext, and check the captured values after the call returns. An editor opened from within a
// picker needs its own onNext, registered before the button is clicked. The expected strings rest
// on codes K1 to K4 and G1 to G4, of which K3 and G3 are stopped. Two U_Public globals are saved
// in SetUp and restored in TearDown.
class CustomerSupplierPickers : public PickersTest
{
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        // The base may have skipped the test, and the seeding below must not run then.
        if (IsSkipped()) {
            return;
        }
        // The deletes come first so that the fixed codes and category numbers cannot collide with
        // existing rows. Root category 00000001 is kept because the new categories hang under it.
        // For customers, 二类厂 (00000003) lies below 修理厂 (00000002), and 个人 (00000004) stands apart;
        // for suppliers, 进口轮胎 lies below 轮胎. K2 and G2 sit in the lower categories, which is what
        // the subtree checks rely on.
        exec({u"DELETE FROM CustomerBasic"_s, u"DELETE FROM ProvideBasic"_s,
              u"DELETE FROM Customer_Type WHERE Child_Num <> '00000001'"_s,
              u"DELETE FROM Provide_Type WHERE Child_Num <> '00000001'"_s,
              u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
              "('00000001', '00000002', '修理厂', 0, 0), ('00000002', '00000003', '二类厂', 0, 0), "
              "('00000001', '00000004', '个人', 0, 0)"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Linkman, C_Tel, C_Address, C_Stop, "
              "C_Money, M_ID, C_BZ, Customer_Qcje, C_Personnel_Name, mr, mrsj, CarNO, PJ_zk, WX_zk, C_Jf, C_Xyed) "
              "VALUES ('K1', '东风修理厂', 'DFXLC', '00000002', '王五', '13800000001', '东风路1号', 0, 120.5, "
              "'M001', '老客户', 20, '张三', 1, 2, '粤B12345', 0.9, 0.8, 15, 3000), "
              "('K2', '南城二类厂', 'NCELC', '00000003', '', '13800000002', '', 0, 0, '', '', 0, '李四', 0, 0, "
              "'粤B88888', 1, 1, 0, 0), "
              "('K3', '停用客户', 'TYKH', '00000004', '', '13800000003', '', 1, 0, '', '', 0, '张三', 0, 0, '', "
              "1, 1, 0, 0), "
              "('K4', '散客O''Neil', 'SK', '00000004', '', '', '', 0, 0, '', '', 0, '张三', 0, 4, '', 1, 1, 0, 0)"_s,
              u"INSERT INTO Provide_Type (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
              "('00000001', '00000002', '轮胎', 0, 0), ('00000002', '00000003', '进口轮胎', 0, 0)"_s,
              u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Linkman, Provide_Tel, "
              "Provide_Address, Provide_Money, Provide_BZ, Provide_Stop, Provide_Qcje, mr, P_Type) VALUES "
              "('G1', '杭州轮胎厂', 'HZLTC', '赵六', '0571-1', '杭州', 50, '月结', 0, 50, 1, '00000002'), "
              "('G2', '进口轮胎行', 'JKLTH', '', '0571-2', '', 80, '', 0, 30, 0, '00000003'), "
              "('G3', '停用供货商', 'TYGHS', '', '', '', 0, '', 1, 0, 0, '00000002'), "
              "('G4', '机油批发', 'JYPF', '', '', '', 0, '', 0, 0, 0, '00000001')"_s});
        m_mrkh = U_Public::Setup_Mrkh;
        m_handler = U_Public::Ht_Myyg;
    }
    void TearDown() override
    {
        U_Public::Setup_Mrkh = m_mrkh;
        U_Public::Ht_Myyg = m_handler;
        PickersTest::TearDown();
    }
    // A clerk with every right of group 1 but `missing`.
    static void actAsClerkWithout(int missing)
    {
        U_Public::U_Name = u"clerk"_s;
        U_Public::Qx[1] = QString(30, u'1');
        // Rights are numbered from 1 but the string is indexed from 0, so right 13 clears position
        // 12.
        U_Public::Qx[1][missing - 1] = u'0';
    }
    // Searches all levels of the tree. It gives nullptr when no caption matches exactly, and the
    // first hit if several do.
    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &caption)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Joins one field of all rows in the list's own order, so expected strings check the order as
    // well. The walk moves the dataset's cursor to the end, so a test that needs the current row
    // must not call this first.
    static QString codes(ClientDataSet &rows, const QString &field)
    {
        QStringList list;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            list << rows.FieldByName(field).asString();
        }
        return list.join(u'|');
    }
    bool m_mrkh = false;
    QString m_handler;
};

TEST_F(CustomerSupplierPickers, theCustomerListOffersActiveCustomersBySearchCategoryAndSalesman)
{
    const struct
    {
        // Matching is partial and ignores case: 粤B888 finds the plate 粤B88888, and dfx finds the
        // short code DFXLC.
        QString search;
        // Quoted category numbers separated by commas; empty means no restriction. The whole
        // subtree is listed, so 修理厂 comes with its child.
        QString categories;
        // Empty means customers of every salesman. ownCustomersOf yields that when the setting is
        // off or when there is no default handler.
        QString handler;
        QString codes;
    } cases[] = {
        {u""_s, u""_s, u""_s, u"K1|K2|K4"_s},                                     // the stopped K3 never
        {u"K3"_s, u""_s, u""_s, u""_s},                                           // not even by its number
        {u"粤B888"_s, u""_s, u""_s, u"K2"_s},                                     // plate
        {u"m001"_s, u""_s, u""_s, u"K1"_s},                                       // member card
        {u"dfx"_s, u""_s, u""_s, u"K1"_s},                                        // short code
        {u"13800000002"_s, u""_s, u""_s, u"K2"_s},                                // phone
        {u"O'Neil"_s, u""_s, u""_s, u"K4"_s},                                     // a quote stays text
        {u""_s, u"'00000002','00000003'"_s, u""_s, u"K1|K2"_s},                   // a category and its children
        {u""_s, u""_s, u"张三"_s, u"K1|K4"_s},                                    // the salesman's own
        {u""_s, u""_s, pickers::ownCustomersOf(false, u"张三"_s), u"K1|K2|K4"_s}, // the setting off
        {u""_s, u""_s, pickers::ownCustomersOf(true, u""_s), u"K1|K2|K4"_s},      // no default handler
    };
    for (const auto &c : cases) {
        // The picker's SELECT is wrapped as a subquery and sorted here, so the comparison does not
        // depend on the order the picker uses.
        EXPECT_EQ(column(u"SELECT C_ID FROM ("_s + pickers::customerPickerSql(c.search, c.categories, c.handler) +
                         u") k ORDER BY C_ID"_s),
                  c.codes)
            << c.search.toStdString() << " " << c.categories.toStdString() << " " << c.handler.toStdString();
    }
}

TEST_F(CustomerSupplierPickers, enterOnTheOnlyMatchHandsBackTheWholeCustomer)
{
    QString notFoundSelection;
    bool stayedOpen = false;
    onNext<TF_SelectKh>([&](TF_SelectKh &picker) {
        // A default CustomerPick fills the list at once: four customers were seeded and K3 is
        // stopped, which leaves three.
        EXPECT_EQ(picker.CDS_Kh.RecordCount(), 3);
        test_support::screenshot(picker, u"TF_SelectKh"_s);
        picker.AdvEdit1->setText(u"没有这个"_s);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Return);
        // After a search without a match the typed text is selected, so the next typing replaces
        // it.
        notFoundSelection = picker.AdvEdit1->selectedText();
        // result() would no longer be 0 if the picker had been accepted, and the empty dataset
        // shows that the search did run.
        stayedOpen = picker.result() == 0 && picker.CDS_Kh.IsEmpty();
        picker.SpeedButton1Click(); // nothing to choose
        // This is the start of K1's plate only, so Enter finds a single row and takes it without a
        // further click.
        picker.AdvEdit1->setText(u"粤B123"_s);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Return);
    });
    const std::optional<pickers::ChosenCustomer> chosen = pickers::selectCustomer(pickers::CustomerPick());
    EXPECT_EQ(notFoundSelection, u"没有这个"_s);
    EXPECT_TRUE(stayedOpen);
    // Fatal, because the checks below dereference the result.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, u"K1"_s);
    EXPECT_EQ(chosen->name, u"东风修理厂"_s);
    EXPECT_EQ(chosen->shortName, u"DFXLC"_s);
    EXPECT_EQ(chosen->category, u"00000002"_s);
    EXPECT_EQ(chosen->categoryName, u"修理厂"_s);
    EXPECT_EQ(chosen->linkman, u"王五"_s);
    EXPECT_EQ(chosen->tel, u"13800000001"_s);
    EXPECT_EQ(chosen->address, u"东风路1号"_s);
    EXPECT_FALSE(chosen->stopped);
    EXPECT_EQ(chosen->debt, Currency::parse(u"120.5"));
    EXPECT_EQ(chosen->memberCard, u"M001"_s);
    EXPECT_EQ(chosen->remark, u"老客户"_s);
    EXPECT_EQ(chosen->opening, Currency::fromInteger(20));
    EXPECT_EQ(chosen->salesman, u"张三"_s);
    EXPECT_TRUE(chosen->isDefault);
    // The seeded mrsj value 2 comes back both as the number and as the caption 批发价格2.
    EXPECT_EQ(chosen->priceLevel, 2);
    EXPECT_EQ(chosen->priceLevelCaption, u"批发价格2"_s);
    EXPECT_EQ(chosen->plates, u"粤B12345"_s);
    // The seeded row holds 0.9 in PJ_zk and 0.8 in WX_zk. The sales rate is expected to equal the
    // parts rate.
    EXPECT_DOUBLE_EQ(chosen->partsRate, 0.9);
    EXPECT_DOUBLE_EQ(chosen->salesRate, 0.9);
    EXPECT_DOUBLE_EQ(chosen->labourRate, 0.8);
    EXPECT_DOUBLE_EQ(chosen->points, 15);
    EXPECT_EQ(chosen->creditLimit, Currency::fromInteger(3000));
    // Neither the failed search nor the choice on an empty list may bring up a message.
    EXPECT_EQ(dialogs->texts(), QStringList());
}

TEST_F(CustomerSupplierPickers, theOpenerCanPresetTheSearchOrOpenAnEmptyList)
{
    QString presetList;
    // Starts at -1 so that a callback that never ran cannot pass for an empty list.
    int emptyAtFirst = -1;
    QString afterF3;
    QString afterCategory;
    QString afterRoot;
    onNext<TF_SelectKh>([&](TF_SelectKh &picker) { presetList = codes(picker.CDS_Kh, u"C_ID"_s); });
    // The first value presets the search and the second asks for the list to be filled on opening.
    // K1 and K2 are the active customers with a 粤B plate.
    EXPECT_FALSE(pickers::selectCustomer({u"粤B"_s, true}));
    onNext<TF_SelectKh>([&](TF_SelectKh &picker) {
        emptyAtFirst = picker.CDS_Kh.RecordCount();
        // The list was opened empty, and this button loads all active customers.
        picker.SpeedButton6->click();
        afterF3 = codes(picker.CDS_Kh, u"C_ID"_s);
        // Changing the current tree item reloads the list. 修理厂 also brings K2, which belongs to
        // its child category.
        picker.RzTreeView1->setCurrentItem(node(picker.RzTreeView1, u"修理厂"_s));
        afterCategory = codes(picker.CDS_Kh, u"C_ID"_s);
        // The top item is the root, and choosing it lifts the category restriction again.
        picker.RzTreeView1->setCurrentItem(picker.RzTreeView1->topLevelItem(0));
        afterRoot = codes(picker.CDS_Kh, u"C_ID"_s);
        QTest::keyClick(&picker, Qt::Key_Escape);
    });
    EXPECT_FALSE(pickers::selectCustomer({QString(), false}));
    EXPECT_EQ(presetList, u"K1|K2"_s);
    EXPECT_EQ(emptyAtFirst, 0);
    EXPECT_EQ(afterF3, u"K1|K2|K4"_s);
    EXPECT_EQ(afterCategory, u"K1|K2"_s);
    EXPECT_EQ(afterRoot, u"K1|K2|K4"_s);
}

TEST_F(CustomerSupplierPickers, theOwnCustomerSettingNarrowsThePickerToTheDefaultHandler)
{
    U_Public::Setup_Mrkh = true;
    // With the setting on, 李四 sees only K2. An empty handler must not filter for customers without
    // a salesman, so it offers the full list.
    for (const auto &[handler, expected] : {std::pair{u"李四"_s, u"K2"_s}, std::pair{QString(), u"K1|K2|K4"_s}}) {
        U_Public::Ht_Myyg = handler;
        QString offered;
        onNext<TF_SelectKh>([&](TF_SelectKh &picker) { offered = codes(picker.CDS_Kh, u"C_ID"_s); });
        // The return value is of no interest here; what counts is the list captured while the
        // picker was open.
        pickers::selectCustomer(pickers::CustomerPick());
        EXPECT_EQ(offered, expected) << handler.toStdString();
    }
}

TEST_F(CustomerSupplierPickers, addingACustomerNeedsTheAddRightAndMovesToTheNewRow)
{
    QString current;
    onNext<TF_SelectKh>([&](TF_SelectKh &picker) {
        // Registered inside the outer callback and before the click, since the click opens the
        // editor and returns only when it has closed.
        onNext<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd &editor) {
            EXPECT_TRUE(editor.CheckBox3->isHidden());
            editor.AdvEdit1->setText(u"K9"_s);
            editor.AdvEdit2->setText(u"新来的客户"_s);
            // LbID carries the category number and AdvEditBtn1 shows its name. The test sets both,
            // in place of choosing a category.
            editor.LbID = u"00000004"_s;
            editor.AdvEditBtn1->setText(u"个人"_s);
            editor.BitBtn1->click();
        });
        picker.SpeedButton2->click();
        // Read straight after the editor closes: the list must have reloaded and be standing on
        // the new K9.
        current = picker.CDS_Kh.FieldByName(u"C_ID").asString();
        // From here on right 13 is missing, so the second click must lead to F_Popedom and not to
        // the editor.
        actAsClerkWithout(13);
        picker.SpeedButton2->click();
    });
    pickers::selectCustomer(pickers::CustomerPick());
    EXPECT_EQ(current, u"K9"_s) << shownTexts();
    // The order of the opened dialogs is the proof: the editor appears once, and the refused click
    // opened F_Popedom in its place.
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_SelectKh"_s, u"F_Set_CustomerAdd"_s, u"F_Popedom"_s}));
}

TEST_F(CustomerSupplierPickers, theSupplierListOffersActiveSuppliersBySearchAndCategory)
{
    const struct
    {
        QString search;
        // G4 sits directly in the root category, so it appears only when this is empty.
        QString categories;
        QString codes;
    } cases[] = {
        {u""_s, u""_s, u"G1|G2|G4"_s},
        {u"G3"_s, u""_s, u""_s},
        {u"jkl"_s, u""_s, u"G2"_s},
        {u"0571"_s, u""_s, u"G1|G2"_s},
        {u""_s, u"'00000002','00000003'"_s, u"G1|G2"_s},
        {u""_s, u"'00000003'"_s, u"G2"_s},
    };
    for (const auto &c : cases) {
        // Sorted outside the picker's own SELECT, as for the customers.
        EXPECT_EQ(column(u"SELECT Provide_id FROM ("_s + pickers::supplierPickerSql(c.search, c.categories) +
                         u") g ORDER BY Provide_id"_s),
                  c.codes)
            << c.search.toStdString() << " " << c.categories.toStdString();
    }
}

TEST_F(CustomerSupplierPickers, enterOnTheOnlySupplierHandsItBack)
{
    QString tyres;
    onNext<TF_SelectGhs>([&](TF_SelectGhs &picker) {
        test_support::screenshot(picker, u"TF_SelectGhs"_s);
        // 轮胎 holds G1 itself and G2 through its child 进口轮胎, so both are expected.
        picker.RzTreeView1->setCurrentItem(node(picker.RzTreeView1, u"轮胎"_s));
        tyres = codes(picker.CDS_Ghs, u"Provide_id"_s);
        // Only G1 carries 杭州 in its name and address, so Enter has a single row to take.
        picker.AdvEdit1->setText(u"杭州"_s);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Return);
    });
    const std::optional<pickers::ChosenSupplier> chosen = pickers::selectSupplier();
    EXPECT_EQ(tyres, u"G1|G2"_s);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, u"G1"_s);
    EXPECT_EQ(chosen->name, u"杭州轮胎厂"_s);
    EXPECT_EQ(chosen->shortName, u"HZLTC"_s);
    EXPECT_EQ(chosen->linkman, u"赵六"_s);
    EXPECT_EQ(chosen->tel, u"0571-1"_s);
    EXPECT_EQ(chosen->address, u"杭州"_s);
    EXPECT_EQ(chosen->debt, Currency::fromInteger(50));
    EXPECT_EQ(chosen->remark, u"月结"_s);
    EXPECT_FALSE(chosen->stopped);
    EXPECT_EQ(chosen->opening, Currency::fromInteger(50));
    EXPECT_TRUE(chosen->isDefault);
    EXPECT_EQ(chosen->category, u"00000002"_s);
    EXPECT_EQ(chosen->categoryName, u"轮胎"_s);
}

TEST_F(CustomerSupplierPickers, theArrowsMoveTheListAndSpaceTakesItsRowWhileTheSearchFieldKeepsTheText)
{
    QString afterArrows;
    onNext<TF_SelectGhs>([&](TF_SelectGhs &picker) {
        // Setting the text does not filter the list, which still holds G1, G2 and G4. From G1, two
        // steps down reach G4 and one up returns to G2.
        picker.AdvEdit1->setText(u"机"_s);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Down);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Down);
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Up);
        afterArrows = picker.CDS_Ghs.FieldByName(u"Provide_id").asString() + u' ' + picker.AdvEdit1->text();
        // Space takes the current row, G2, and is not typed into the search. An actual search for
        // 机 would have found G4 instead.
        QTest::keyClick(picker.AdvEdit1, Qt::Key_Space);
    });
    const std::optional<pickers::ChosenSupplier> chosen = pickers::selectSupplier();
    EXPECT_EQ(afterArrows, u"G2 机"_s);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, u"G2"_s);
}

TEST_F(CustomerSupplierPickers, changingASupplierOpensTheOpeningDebtOnlyWhileNothingMovedIt)
{
    const struct
    {
        QString supplier;
        // G1 has balance 50 and opening debt 50, so nothing has moved it and the opening may be
        // edited. G2 has 80 against 30, so its opening is locked.
        bool openingEditable;
    } cases[] = {{u"G1"_s, true}, {u"G2"_s, false}};
    for (const auto &c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the editor never
        // opens.
        bool editable = !c.openingEditable;
        bool keptDefault = false;
        QString current;
        onNext<TF_SelectGhs>([&](TF_SelectGhs &picker) {
            picker.CDS_Ghs.Locate({u"Provide_id"_s}, {c.supplier});
            onNext<TF_Set_ProvideAdd>([&](TF_Set_ProvideAdd &editor) {
                editable = editor.AdvEdit6->isEnabled();
                // CheckBox2 must mirror the stored mr flag, which is 1 for G1 and 0 for G2.
                keptDefault = editor.CheckBox2->isChecked() == (c.supplier == u"G1"_s);
                // The code identifies the record, so it cannot be changed while editing.
                EXPECT_FALSE(editor.AdvEdit1->isEnabled());
                EXPECT_EQ(editor.windowTitle(), u"修改供货商"_s);
                // The suffix makes the save visible in the database for both suppliers, even where
                // the opening debt is locked.
                editor.AdvEdit2->setText(editor.AdvEdit2->text() + u"（改）"_s);
                if (editable) {
                    editor.AdvEdit6->setText(u"70"_s);
                }
                editor.Button1->click();
            });
            picker.SpeedButton4->click();
            // After saving, the list must still stand on the edited supplier and not fall back to
            // the first row.
            current = picker.CDS_Ghs.FieldByName(u"Provide_id").asString();
        });
        pickers::selectSupplier();
        EXPECT_EQ(editable, c.openingEditable) << c.supplier.toStdString();
        EXPECT_TRUE(keptDefault);
        EXPECT_EQ(current, c.supplier);
    }
    // Besides the new names this shows that saving left both mr flags as they were.
    EXPECT_EQ(column(u"SELECT Provide_Name || ':' || CAST(mr AS TEXT) FROM ProvideBasic WHERE Provide_id IN "
                     "('G1', 'G2') ORDER BY Provide_id"_s),
              u"杭州轮胎厂（改）:1|进口轮胎行（改）:0"_s);
    // The restated opening debt is the balance and the opening bill; the moved debt stays.
    EXPECT_EQ(column(u"SELECT CAST(CAST(Provide_Money AS INTEGER) AS TEXT) || ':' || "
                     "CAST(CAST(Provide_Qcje AS INTEGER) AS TEXT) FROM ProvideBasic WHERE Provide_id IN ('G1', 'G2') "
                     "ORDER BY Provide_id"_s),
              u"70:70|80:30"_s);
    // Only one value comes back, so G2, whose opening debt was not restated, gets no opening bill.
    EXPECT_EQ(column(u"SELECT CAST(CAST(YF_je AS INTEGER) AS TEXT) FROM PJ_RK WHERE Dj_zt = 3 AND sm = '期初建账'"_s),
              u"70"_s);
}

TEST_F(CustomerSupplierPickers, addingOrChangingASupplierNeedsTheSupplierRight)
{
    QString current;
    onNext<TF_SelectGhs>([&](TF_SelectGhs &picker) {
        onNext<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd &editor) {
            editor.CheckBox3->setChecked(false);
            editor.AdvEdit2->setText(u"新供货商"_s);
            editor.LbID = u"00000002"_s;
            editor.AdvEditBtn1->setText(u"轮胎"_s);
            editor.Button1->click();
        });
        picker.SpeedButton2->click();
        // Checked by name, because the test does not type a code for the new supplier.
        current = picker.CDS_Ghs.FieldByName(u"Provide_Name").asString();
        // Right 12 covers both adding and changing a supplier, so each of the two clicks below
        // must be refused.
        actAsClerkWithout(12);
        picker.SpeedButton2->click();
        picker.SpeedButton4->click();
    });
    pickers::selectSupplier();
    EXPECT_EQ(current, u"新供货商"_s) << shownTexts();
    // The two F_Popedom entries at the end match the two refused clicks, and the editor was opened
    // only for the first, permitted one.
    EXPECT_EQ(dialogs->executed,
              (QStringList{u"F_SelectGhs"_s, u"F_Set_ProvideAdd"_s, u"F_Popedom"_s, u"F_Popedom"_s}));
}

} // namespace
