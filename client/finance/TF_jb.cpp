/*
 * Produces the statement of a shift: the user picks a time span and an operator, the server
 * returns one row of figures, and these become variables of a report shown inside the window. The
 * report template is loaded once in the constructor, and a query only replaces the variables and
 * lays the report out again. Printing depends on an earlier successful query, which m_prepared
 * records. The shift handover is a separate step that uses none of these figures.
 */
#include "finance/TF_jb.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "finance/shift_statement.h"
#include "finance/shift_statement_layout.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <report_engine/preview/preview_dialog.h>
#include <report_engine/report.h>
#include <report_engine/report_template_xml.h>

using namespace Qt::Literals::StringLiterals;
namespace engine = platform::report_engine;

namespace {

// Goes in as the first entry of the operator list; Button1Click knows it by position 0, not by its
// text.
const QString allOperators = u"所有操作员"_s;

// Both ends of the span start at the current time, so the user has to move the start back to cover
// a shift.
QDateTimeEdit *spanField(QWidget *parent, const QString &name)
{
    auto *d = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd HH:mm"_s);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TF_jb::TF_jb(QWidget *parent) : QDialog(parent), m_report(std::make_unique<engine::Report>())
{
    setObjectName(u"F_jb"_s);
    setWindowTitle(u"当班营业数据"_s);
    AdvDateTimePicker1 = spanField(this, u"AdvDateTimePicker1"_s);
    AdvDateTimePicker2 = spanField(this, u"AdvDateTimePicker2"_s);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setMinimumWidth(120);
    U_Public::Load_Czy(AdvComboBox1);
    // Inserted after the operators are loaded so that it stands at position 0, where Button1Click
    // expects it.
    AdvComboBox1->insertItem(0, allOperators);
    AdvComboBox1->setCurrentIndex(0);
    // Another operator sees only their own shift; the server holds to that too.
    if (U_Public::U_Name != u"admin"_s) {
        AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(U_Public::U_Name));
        AdvComboBox1->setEnabled(false);
    }
    Button1 = new QPushButton(u"查询"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"打印"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button3 = new QPushButton(u"开始交班"_s, this);
    Button3->setObjectName(u"Button3"_s);
    Button4 = new QPushButton(u"退出"_s, this);
    Button4->setObjectName(u"Button4"_s);
    for (QPushButton *b : {Button1, Button2, Button3, Button4}) {
        // Keeps Enter in one of the date fields from pressing a button of the dialog.
        b->setAutoDefault(false);
    }
    connect(Button1, &QPushButton::clicked, this, &TF_jb::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_jb::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_jb::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"当班时间："_s, this));
    top->addWidget(AdvDateTimePicker1);
    top->addWidget(new QLabel(u"至"_s, this));
    top->addWidget(AdvDateTimePicker2);
    top->addWidget(new QLabel(u"当班操作员："_s, this));
    top->addWidget(AdvComboBox1);
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addWidget(Button3);
    top->addWidget(Button4);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    m_previewArea = new QVBoxLayout;
    // The preview's place is taken from the start, so the top panel stays at the top.
    auto *blank = new QFrame(this);
    blank->setObjectName(u"BlankPreview"_s);
    blank->setFrameShape(QFrame::StyledPanel);
    blank->setAutoFillBackground(true);
    blank->setBackgroundRole(QPalette::Dark);
    m_blankPreview = blank;
    m_previewArea->addWidget(blank);
    layout->addLayout(m_previewArea, 1);
    resize(914, 695);

    QString error;
    // Parsed once for the life of the window; later queries reuse the template.
    std::optional<engine::ReportTemplate> statement = engine::parseTemplate(finance::shiftStatementLayout(), &error);
    if (statement) {
        m_report->setTemplate(std::move(*statement));
    }
}

TF_jb::~TF_jb() = default;

// Fetches the figures, fills the report and swaps the preview. The old preview is deleted only
// after the new layout has succeeded, so an early return leaves it on screen.
void TF_jb::Button1Click()
{
    // The format cuts off the seconds, so 08:30:45 is sent as 08:30 for either end. The server
    // gets this fixed format, while the printed span further down uses the user's own date and
    // time format.
    const QString from = AdvDateTimePicker1->dateTime().toString(u"yyyy-MM-dd HH:mm"_s);
    const QString to = AdvDateTimePicker2->dateTime().toString(u"yyyy-MM-dd HH:mm"_s);
    // The entry for all operators is sent as an empty name; its caption is still what the
    // statement prints.
    const QString operatorName = AdvComboBox1->currentIndex() <= 0 ? QString() : AdvComboBox1->currentText();
    VariantValue v0;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Select_yybb_Jb(U_Public::Client_Database, U_Public::Result_Str, from, to, operatorName, 0,
                                         v0);
        })) {
        return;
    }
    // get_if gives null when the result holds something other than a data packet, and then there
    // is nothing to lay out.
    DataPacket *packet = std::get_if<DataPacket>(&v0);
    if (!packet) {
        return;
    }
    ClientDataSet row;
    row.loadPacket(std::move(*packet));
    QHash<QString, double> figures;
    if (!row.IsEmpty()) {
        for (int i = 0; i < row.fieldCount(); ++i) {
            // Names are lower-cased so that a look-up does not depend on how the server spells
            // them. With no row the map stays empty and the statement is still built.
            figures.insert(row.fieldAt(i).fieldName().toLower(), row.fieldAt(i).asFloat());
        }
    }
    const QString shown = U_Public::ShortDateFormat + u' ' + U_Public::TimeFormat;
    const finance::ShiftSpan span{AdvDateTimePicker1->dateTime().toString(shown),
                                  AdvDateTimePicker2->dateTime().toString(shown), AdvComboBox1->currentText()};
    // Clears the values of the previous query, which would otherwise remain under names not set
    // this time.
    m_report->clearVariables();
    for (const auto &[name, value] : finance::shiftStatementVariables(span, figures)) {
        m_report->setVariable(name, value);
    }
    QString error;
    std::optional<engine::LayoutResult> laid = m_report->prepare(&error);
    if (!laid) {
        core::dialogs().inform(error);
        return;
    }
    delete Preview;
    // The placeholder is hidden, not deleted, so repeating this on later queries does no harm.
    m_blankPreview->hide();
    Preview = new engine::PreviewDialog(laid->pages, this);
    Preview->setObjectName(u"RMPreview1"_s);
    Preview->setWindowFlags(Qt::Widget); // shown inside the window, not as a window of its own
    m_previewArea->addWidget(Preview);
    // A child created under a window that is already visible stays hidden until it is shown.
    Preview->show();
    m_prepared = true;
}

// Does nothing before the first successful query. No new figures are fetched here, so a changed
// span or operator counts only after another query.
void TF_jb::Button2Click()
{
    if (!m_prepared) {
        return;
    }
    QString error;
    if (!m_report->print(printOptions, this, &error)) {
        core::dialogs().inform(error);
    }
}

// Hands over to the login routine without passing the span or the figures, so no query is needed
// first.
void TF_jb::Button3Click()
{
    U_Public::U_Login(1);
}
