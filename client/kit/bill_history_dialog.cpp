/*
 * Builds the widgets of a bill history dialog and hands the ones a screen needs back in a
 * BillHistoryParts. The caller supplies the grid and the view action as functions, and fills the
 * returned fields itself, since they start empty. Everything is parented to the dialog or to a box
 * inside it, so the returned pointers are valid only as long as those widgets live.
 */
#include "kit/bill_history_dialog.h"

#include "grids/data_grid.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kit {

BillHistoryParts layOutBillHistory(QDialog &dialog, const QStringList &captions, const QString &historyTitle,
                                   const std::function<grids::DataGrid *(QWidget *box)> &makeGrid,
                                   const std::function<void()> &view)
{
    BillHistoryParts parts;
    auto *bill = new QGroupBox(u"单据信息"_s, &dialog);
    auto *rows = new QGridLayout(bill);
    for (int i = 0; i < captions.size(); ++i) {
        auto *field = new QLineEdit(bill);
        field->setObjectName(u"AdvEdit%1"_s.arg(i + 1));
        field->setReadOnly(true);
        // Two caption and field pairs share a row: i = 3 gives row 1, caption in column 2 and
        // field in column 3.
        rows->addWidget(new QLabel(captions[i], bill), i / 2, (i % 2) * 2);
        rows->addWidget(field, i / 2, (i % 2) * 2 + 1);
        parts.fields.append(field);
    }
    auto *history = new QGroupBox(historyTitle, &dialog);
    parts.grid = makeGrid(history);
    // The grid is used at once, so makeGrid must not return null.
    QObject::connect(parts.grid, &QAbstractItemView::doubleClicked, &dialog, [view] { view(); });
    auto *h = new QVBoxLayout(history);
    h->addWidget(parts.grid);
    parts.view = new QPushButton(u"查看单据"_s, &dialog);
    parts.view->setObjectName(u"Button1"_s);
    parts.close = new QPushButton(u"退出(Esc)"_s, &dialog);
    parts.close->setObjectName(u"Button2"_s);
    for (QPushButton *b : {parts.view, parts.close}) {
        // Push buttons in a dialog are auto-default, which would let Enter press one of them.
        b->setAutoDefault(false);
    }
    QObject::connect(parts.view, &QPushButton::clicked, &dialog, [view] { view(); });
    QObject::connect(parts.close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(parts.view);
    buttons->addWidget(parts.close);
    auto *main = new QVBoxLayout(&dialog);
    main->addWidget(bill);
    main->addWidget(history, 1);
    main->addLayout(buttons);
    return parts;
}

} // namespace kit
