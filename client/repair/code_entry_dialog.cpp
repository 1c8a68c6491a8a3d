/*
 * Takes one code text and closes with OK once it has passed a local check, a query for duplicates
 * and the server write, in that order. The subclass supplies the entry being edited and the write
 * itself. Failing at any step leaves the dialog open with the text still in it.
 */
#include "repair/code_entry_dialog.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

CodeEntryDialog::CodeEntryDialog(CodeKind kind, const QString &objectName, QCheckBox *defaultBox, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    const CodeListTexts &texts = codeList(kind);
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf16(texts.addCaption));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(texts.width);
    AdvEdit1->setMinimumWidth(220);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &CodeEntryDialog::BitBtn1Click);

    auto *rows = new kit::FormRows;
    rows->add(QString::fromUtf16(texts.fieldLabel), AdvEdit1);
    if (defaultBox) {
        // The box arrives without a parent; from here the dialog owns and deletes it.
        defaultBox->setParent(this);
        rows->addWidget(defaultBox, rows->rowCount(), 1);
    }
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"BitBtn1", u"保存", {}, [this] { BitBtn1Click(); }},
                                                           {u"BitBtn2", u"退出", {}, [this] { reject(); }},
                                                       });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    // Enter in AdvEdit1 already saves through returnPressed. An auto-default button would answer
    // the same key press again.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(tools.layout);
    resize(360, defaultBox ? 150 : 120);
}

QString CodeEntryDialog::entry() const
{
    return AdvEdit1->text().trimmed();
}

void CodeEntryDialog::BitBtn1Click()
{
    // An empty old text tells the query and the write that this is an addition.
    const QString old = Tag == 1 ? editedEntry() : QString();
    if (const QString why = codeRefusal(m_kind, AdvEdit1->text()); !why.isEmpty()) {
        core::dialogs().inform(why, u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    ClientDataSet taken;
    // Without an answer about duplicates nothing is written.
    if (!U_Public::Select_SQL(codeTakenSql(m_kind, entry(), old), taken)) {
        return;
    }
    // The first column is a count: 0 lets the save go on, 1 or more means the text is in use.
    if (taken.fieldAt(0).asInteger() > 0) {
        core::dialogs().inform(QString::fromUtf16(codeList(m_kind).takenMessage), u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    if (!write(old, entry())) {
        return;
    }
    accept();
}

} // namespace repair
