// Which document "查看单据" previews for a row, and which rows may be deleted as receipt vouchers.
#include "sales/receivables.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using sales::BillPreview;

TEST(ReceivablesRules, eachKindOfRowPreviewsItsOwnDocument)
{
    struct Case
    {
        int kind;
        // The same number means different documents depending on where the row comes from: 4 is a
        // repair bill among headers but a sale among lines, and 5 is a return only among lines.
        // That is why there are three functions, and a row's kind must go to the one for its own
        // list.
        BillPreview header, line, receipt;
    };
    const Case cases[] = {
        {1, BillPreview::Sale, BillPreview::None, BillPreview::Sale},
        {2, BillPreview::SalesReturn, BillPreview::None, BillPreview::SalesReturn},
        {3, BillPreview::Receipt, BillPreview::None, BillPreview::Receipt},
        {4, BillPreview::Repair, BillPreview::Sale, BillPreview::None},
        {5, BillPreview::None, BillPreview::SalesReturn, BillPreview::None}, // a car-care bill has no preview
        {6, BillPreview::None, BillPreview::Repair, BillPreview::None},
        {46, BillPreview::None, BillPreview::None, BillPreview::None},
        {0, BillPreview::None, BillPreview::None, BillPreview::None},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sales::previewOfHeader(c.kind), c.header) << c.kind;
        EXPECT_EQ(sales::previewOfLine(c.kind), c.line) << c.kind;
        EXPECT_EQ(sales::previewOfReceipt(c.kind), c.receipt) << c.kind;
    }
}

TEST(ReceivablesRules, onlyReceiptVouchersThatAreNoOpeningBalanceMayBeDeleted)
{
    struct Case
    {
        int kind;
        QString sm;
        QString refusal;
    };
    // The kind is tested before the text in sm: a row of kind 1 marked as an opening balance gets
    // the message about not being a receipt. An empty refusal means the row may be deleted, and a
    // receipt with an empty sm is allowed.
    const Case cases[] = {
        {3, u"收款单"_s, QString()},
        {3, QString(), QString()},
        {3, u"期初建账"_s, u"期初建账的单据不能删除！"_s},
        {1, u"期初建账"_s, u"非收款单不能删除，请选择收款单！"_s},
        {2, QString(), u"非收款单不能删除，请选择收款单！"_s},
        {4, QString(), u"非收款单不能删除，请选择收款单！"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sales::receiptDeletionRefusal(c.kind, c.sm), c.refusal) << c.kind << " " << c.sm.toStdString();
    }
}

} // namespace
