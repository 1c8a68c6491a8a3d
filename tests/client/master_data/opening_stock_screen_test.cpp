// "配件期初建账" offscreen through the real proxy: which parts are listed, the entry dialog's
// amounts, the save through Spxx_Qcjz, and the refusal of a part that has moved.
#include "U_Public.h"
#include "main_window_host.h"
#include "master_data_fixture.h"
#include "query.h"
#include "screenshot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_PartBegin.h>
#include <master_data/TF_PartBeginAdd.h>
#include <master_data/opening_stock.h>
#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class OpeningStockScreen : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        for (const QString &sql :
             {u"DELETE FROM StockChange"_s, u"DELETE FROM Stock"_s, u"DELETE FROM PartBasic"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Tm, P_Specifications) VALUES "
              "('A1', '机油滤芯', '个', '690001', '00000001'), ('A2', '空气滤芯', '个', '', '00000001')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP) VALUES ('B1', '洗车液', '瓶', 1)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_StopUse) VALUES ('C1', '旧件', '个', 1)"_s}) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    void TearDown() override
    {
        if (m_screen) {
            m_screen->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form.reset();
        MasterDataTest::TearDown();
    }
    TF_PartBegin &screen()
    {
        if (!m_form) {
            m_form = hostMainWindow();
        }
        if (!m_screen) {
            m_screen = qobject_cast<TF_PartBegin *>(screens::openTab(u"TF_PartBegin"_s, 1, 25));
        }
        return *m_screen;
    }
    QStringList listed()
    {
        QStringList codes;
        ClientDataSet &rows = *screen().CDS_Part;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            codes << rows.FieldByName(u"P_ID").asString();
        }
        return codes;
    }
    bool moveTo(const QString &code) { return screen().CDS_Part->Locate({u"P_ID"_s}, {code}, {}); }
    QString stock(const QString &code)
    {
        const std::optional<QStringList> v = query::firstColumn(
            u"SELECT CAST(Part_SL AS TEXT) || '@' || CAST(Part_CB AS TEXT) FROM Stock WHERE P_ID = '%1'"_s.arg(code));
        return v ? v->join(u","_s) : u"<failed>"_s;
    }

    std::unique_ptr<TForm1> m_form;
    QPointer<TF_PartBegin> m_screen;
};

TEST_F(OpeningStockScreen, onlyStockManagedPartsInUseAreListedAndAnEntryBooksTheirStock)
{
    EXPECT_EQ(screen().ComboBox1->currentText(), u"总仓库"_s);
    EXPECT_EQ(listed(), (QStringList{u"A1"_s, u"A2"_s}));
    ASSERT_TRUE(moveTo(u"A2"_s));
    EXPECT_TRUE(screen().CDS_Part->FieldByName(u"Part_SL").isNull()); // no stock row yet
    QString costAfterTotal;
    dialogs->onDialog([&](QDialog &d) {
        auto &entry = static_cast<TF_PartBeginAdd &>(d);
        entry.Edit1->setText(u"2.5"_s);
        emit entry.Edit1->textEdited(entry.Edit1->text());
        entry.Edit3->setText(u"25"_s);
        emit entry.Edit3->editingFinished();
        costAfterTotal = entry.Edit2->text();
        test_support::screenshot(entry, u"TF_PartBeginAdd"_s);
        entry.Button1->click();
    });
    screen().Button1Click();
    EXPECT_EQ(costAfterTotal.toDouble(), 10);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    EXPECT_DOUBLE_EQ(stock(u"A2"_s).section(u'@', 0, 0).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(stock(u"A2"_s).section(u'@', 1, 1).toDouble(), 10);
    EXPECT_EQ(screen().CDS_Part->FieldByName(u"P_ID").asString(), u"A2"_s); // same row after the re-query
    EXPECT_DOUBLE_EQ(screen().CDS_Part->FieldByName(u"Part_ZJE").asFloat(), 25);
    test_support::screenshot(screen(), u"TF_PartBegin"_s);
}

TEST_F(OpeningStockScreen, aPartThatMovedIsRefusedAndAnOpeningAloneMayBeEnteredAgain)
{
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, W_Name, sl, Unit_SL) VALUES "
                                       "('QC1', 1, 0, 'A1', '总仓库', 1, 1), ('XS1', 4, 0, 'A2', '总仓库', -1, -1)"_s),
              QString());
    screen().Query();
    ASSERT_TRUE(moveTo(u"A2"_s));
    screen().Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{master_data::movedPartRefusal});
    EXPECT_TRUE(dialogs->executed.isEmpty());

    dialogs->clear();
    bool opened = false;
    dialogs->onDialog([&](QDialog &d) {
        opened = true;
        d.reject();
    });
    ASSERT_TRUE(moveTo(u"A1"_s));
    screen().Button1Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

TEST(OpeningStockAmounts, theTotalFollowsAndATypedTotalSetsTheCost)
{
    EXPECT_DOUBLE_EQ(master_data::openingTotal(2.5, 10), 25);
    EXPECT_DOUBLE_EQ(master_data::openingCost(25, 2.5), 10);
    EXPECT_DOUBLE_EQ(master_data::openingCost(25, 0), 0);
}

} // namespace
