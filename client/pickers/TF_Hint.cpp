/*
 * Shows up to five amounts of a bill and asks whether to save it temporarily or settle it. The
 * constructor selects the mode stored in the ini file, then setRequest fills in the amounts and
 * may force a mode over it, so it has to run before the dialog is shown. The two radio buttons
 * hold the choice, and mode() reads it straight from them. A click on either one is written to the
 * ini file at once, without waiting for OK.
 */
#include "pickers/TF_Hint.h"

#include "base/client_settings.h"
#include "kit/tool_buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section and key serve both the read and the write below. Changing one of them makes the stored
// choice unreachable, and the default applies again.
constexpr char16_t iniSection[] = u"F_Hint";
constexpr char16_t iniKey[] = u"RadioButton1";

QLabel *note(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setIndent(20);
    return l;
}

} // namespace

TF_Hint::TF_Hint(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Hint"_s);
    setWindowTitle(u"保存单据提示"_s);

    auto *amounts = new QGroupBox(u"付款提示"_s, this);
    auto *amountRows = new QGridLayout(amounts);
    // Addresses of the member pointers, so that the loop below can assign the fields through
    // references.
    const std::pair<QLabel **, QLineEdit **> fields[] = {
        {&Label1, &AdvEdit1}, {&Label2, &AdvEdit2}, {&Label3, &AdvEdit3}, {&Label4, &AdvEdit4}, {&Label5, &AdvEdit5}};
    const QString captions[] = {u"本单应付金额："_s, u"本单实付金额："_s, u"本单优惠金额："_s, u"本单欠款金额："_s,
                                u"预付金额扣除："_s};
    for (int i = 0; i < 5; ++i) {
        QLabel *&label = *fields[i].first;
        QLineEdit *&edit = *fields[i].second;
        label = new QLabel(captions[i], amounts);
        label->setObjectName(u"Label%1"_s.arg(i + 1));
        edit = new QLineEdit(u"0.00"_s, amounts);
        edit->setObjectName(u"AdvEdit%1"_s.arg(i + 1));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        // Two pairs share a grid row, each taking a label and an edit column. Index 3 goes to row
        // 1, columns 2 and 3; index 4 starts row 2 at column 0.
        amountRows->addWidget(label, i / 2, (i % 2) * 2, Qt::AlignRight);
        amountRows->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }

    auto *modes = new QGroupBox(u"保存方式提示"_s, this);
    auto *modeRows = new QVBoxLayout(modes);
    // Both buttons have the same parent, which is what makes Qt treat them as one exclusive group.
    RadioButton1 = new QRadioButton(u"临时保存"_s, modes);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"直接结算"_s, modes);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    modeRows->addWidget(RadioButton1);
    modeRows->addWidget(note(u"临时保存该单据，并不影响库存和财务信息。可以"_s, modes));
    modeRows->addWidget(note(u"用单据录入窗口中的“打开”按钮打开该单据，以"_s, modes));
    modeRows->addWidget(note(u"便对该单据进行修改。"_s, modes));
    modeRows->addWidget(RadioButton2);
    modeRows->addWidget(note(u"直接保存该单据，并影响库存和财务信息，保存后"_s, modes));
    modeRows->addWidget(note(u"的单据将不能被修改。"_s, modes));

    // Without a stored value the read gives false, so direct settlement is selected on first use.
    const bool temporary =
        core::IniFile(u"SysSetup.ini"_s).readBool(QString::fromUtf16(iniSection), QString::fromUtf16(iniKey), false);
    (temporary ? RadioButton1 : RadioButton2)->setChecked(true);
    // Only the operator's own click is remembered, not an option the opener forces.
    const auto remember = [](bool temporary) {
        core::IniFile(u"SysSetup.ini"_s)
            .writeString(QString::fromUtf16(iniSection), QString::fromUtf16(iniKey),
                         temporary ? u"True"_s : u"False"_s);
    };
    // clicked isn't emitted by setChecked, whereas toggled would be; with toggled, a mode forced
    // in setRequest would overwrite the operator's stored choice.
    connect(RadioButton1, &QRadioButton::clicked, this, [remember] { remember(true); });
    connect(RadioButton2, &QRadioButton::clicked, this, [remember] { remember(false); });

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定(F5)", Qt::Key_F5, [this] { accept(); }},
                                                           {u"Button2", u"取消(Esc)", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(amounts);
    layout->addWidget(modes);
    layout->addLayout(tools.layout);
}

// Amounts are matched to the fields by position. A shorter list leaves the remaining fields at
// "0.00", and entries past the fifth are ignored.
void TF_Hint::setRequest(const pickers::SaveModeRequest &request)
{
    const QList<std::pair<QLabel *, QLineEdit *>> fields = {
        {Label1, AdvEdit1}, {Label2, AdvEdit2}, {Label3, AdvEdit3}, {Label4, AdvEdit4}, {Label5, AdvEdit5}};
    for (int i = 0; i < fields.size() && i < request.amounts.size(); ++i) {
        // An empty caption keeps the constructor's wording, so a request names only the labels
        // that differ for its bill.
        if (!request.amounts[i].caption.isEmpty()) {
            fields[i].first->setText(request.amounts[i].caption);
        }
        // Fixed notation with two decimals: 12.5 shows as "12.50".
        fields[i].second->setText(QString::number(request.amounts[i].value, 'f', 2));
    }
    if (request.forced) {
        // Selects the forced mode and disables the other button, so the operator sees both options
        // but can't switch.
        const bool temporary = *request.forced == pickers::SaveMode::Temporary;
        (temporary ? RadioButton1 : RadioButton2)->setChecked(true);
        (temporary ? RadioButton2 : RadioButton1)->setEnabled(false);
    }
}

pickers::SaveMode TF_Hint::mode() const
{
    // Only RadioButton1 is tested; whenever it isn't checked the answer is Settle.
    return RadioButton1->isChecked() ? pickers::SaveMode::Temporary : pickers::SaveMode::Settle;
}
