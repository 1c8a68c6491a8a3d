// The fixture of the purchasing screens: a small catalogue, two suppliers (the default one holding
// a prepayment), a handler, and the pickers and the save-mode question answered by the test.
#pragma once

#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "lookups/U_Public_settings.h"
#include "purchasing/TF_P_Purchase.h"
#include "purchasing/purchasing_screens.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

// Gives tests of the purchasing screens a known database and canned answers to the questions those
// screens ask. SetUp seeds the tables and installs hooks that log what they were asked and answer
// from `mode` and `nextPicked`. A test sets these two, drives a screen made by open(), and reads
// the outcome back with column(), number() or amounts(). The hooks and U_Public::htxsw outlive a
// test, so TearDown has to undo them. Picked lines come from line(), where price 10, quantity 5
// and rate 1 total 50.
inline pickers::PickedStockLine line(const QString &part, double price, double quantity, double rate = 1)
{
    pickers::PickedStockLine l;
    l.partId = part;
    l.partName = u"名称"_s + part;
    l.unit = u"个"_s;
    l.price = price;
    l.quantity = quantity;
    l.discountRate = rate;
    l.total = price * quantity * rate;
    return l;
}

class PurchasingTest : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base SetUp leaves just that function, so it has to be checked again here
        // before touching the database.
        if (IsSkipped()) {
            return;
        }
        // Bills of earlier tests are deleted first, because tests find their own bill with
        // MAX(id). A negative Provide_Money is a prepayment: G1 holds 100, while G2 is owed 20.
        exec(
            {u"DELETE FROM PartBasic"_s, u"DELETE FROM Stock"_s, u"DELETE FROM StockChange"_s, u"DELETE FROM PJ_RK"_s,
             u"DELETE FROM TempSheet"_s, u"DELETE FROM ProvideBasic"_s, u"DELETE FROM PersonnelBasic"_s,
             u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES ('Y1', '陈刚', 0)"_s,
             u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Linkman, Provide_Tel, "
             "Provide_Address, Provide_Money, Provide_BZ, Provide_Stop, Provide_Qcje, mr) VALUES "
             "('G1', '杭州轮胎厂', 'HZLTC', '赵六', '0571-1', '杭州', -100, '', 0, 0, 1), "
             "('G2', '机油批发', 'JYPF', '', '', '', 20, '', 0, 20, 0)"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Specifications, P_Brand, P_Tm, "
             "P_Address, P_Sycx, Kc_SP, P_StopUse, P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3, "
             "P_RetailPrice, Lately_PurchasePrice, P_BZ) VALUES "
             "('A1', '机油滤芯', 'JYLX', '个', 'W712', '00000001', '马勒', '690001', '', '', 0, 0, 100, 0, 0, 150, 90, "
             "'原装'), "
             "('A2', '刹车片', 'SCP', '套', 'P1', '00000001', '博世', '690002', '', '', 0, 0, 40, 0, 0, 60, 38, ''), "
             "('A3', '刹车盘', 'SCP2', '套', 'P2', '00000001', '博世', '690003', '', '', 0, 0, 45, 0, 0, 70, 44, '')"_s});
        U_Public::Ware_Name = {u"总仓库"_s};
        m_decimals = U_Public::htxsw;
        U_Public::htxsw = 2;
        purchasing::registerScreens();
        pickers::chooseSaveMode.install([this](const pickers::SaveModeRequest &request) {
            modeRequests.push_back(request);
            return mode;
        });
        // The exchange hands the lines out once; a second pick without refilling `nextPicked` gets
        // an empty list.
        pickers::selectPurchaseParts.install([this](const pickers::PurchasePick &pick) {
            picks.push_back(pick);
            return std::exchange(nextPicked, {});
        });
        // Draws on the same `nextPicked` as the purchase picker, so pick() works for both kinds of
        // screen; whether `picks` or `stockPicks` grew tells which picker was asked.
        pickers::selectStockParts.install([this](const pickers::StockPick &pick) {
            stockPicks.push_back(pick);
            return std::exchange(nextPicked, {});
        });
    }
    void TearDown() override
    {
        // The hooks captured `this`, which is destroyed after TearDown, so they are replaced
        // before that.
        pickers::chooseSaveMode.install({});
        pickers::selectPurchaseParts.install({});
        pickers::selectStockParts.install({});
        U_Public::htxsw = m_decimals;
        LoggedInClient::TearDown();
    }

    // A bill ready to save: cash, the warehouse and the handler chosen.
    template <typename Screen> std::unique_ptr<Screen> open()
    {
        auto screen = std::make_unique<Screen>();
        screen->resize(1366, 700);
        StockBillEntry::selectText(screen->AdvComboBox_ck, u"总仓库"_s);
        StockBillEntry::selectText(screen->AdvComboBox_jbr, u"陈刚"_s);
        StockBillEntry::selectText(screen->AdvComboBox_fkfs, u"现金"_s);
        screen->CheckBox2->setChecked(false);
        return screen;
    }
    std::unique_ptr<TF_P_Purchase> openReceipt() { return open<TF_P_Purchase>(); }
    // The lines must be in place before addLines(), since the picker hook takes them during that
    // call.
    void pick(StockBillEntry &screen, QList<pickers::PickedStockLine> lines)
    {
        nextPicked = std::move(lines);
        screen.addLines();
    }
    // The entry `text` of the screen's "其它操作" menu; null when the menu has none.
    static QAction *menuEntry(StockBillEntry &screen, const QString &text)
    {
        for (QAction *a : screen.PopupMenu1->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
    // QLineEdit::setText() does not emit textEdited, so the signal is sent by hand to reach the
    // handlers of typed input.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->setText(text);
        emit field->textEdited(text);
    }
    // Rows are joined with '|', so one row reads as its plain value and no rows as an empty
    // string.
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    double number(const QString &sql)
    {
        const std::unique_ptr<ClientDataSet> rows = query::rows(sql);
        EXPECT_TRUE(rows && !rows->IsEmpty()) << sql.toStdString() << shownTexts();
        if (!rows || rows->IsEmpty()) {
            // The expectation above does not stop the test; this value is far from the amounts
            // tests expect, so their comparison fails too.
            return -999999;
        }
        rows->First();
        return rows->fieldAt(0).asFloat();
    }
    QString amounts(const TF_P_Purchase &s)
    {
        return QStringList{s.AdvEdit_yfje->text(), s.AdvEdit_sfje->text(), s.AdvEdit_yhje->text(),
                           s.AdvEdit_yfk->text(), s.AdvEdit_qkje->text()}
            .join(u' ');
    }

    std::optional<pickers::SaveMode> mode = pickers::SaveMode::Settle;
    std::vector<pickers::SaveModeRequest> modeRequests;
    std::vector<pickers::PurchasePick> picks;
    std::vector<pickers::StockPick> stockPicks;
    QList<pickers::PickedStockLine> nextPicked;

private:
    // TearDown also runs after a skipped SetUp, and then writes this initial value to
    // U_Public::htxsw.
    int m_decimals = 4;
};
