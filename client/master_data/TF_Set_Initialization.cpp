/*
 * Builds a dialog of numbered options and turns the confirmed choice into one server call.
 * Button1Click reads the choice, asks a question worded for it and branches: the stock option goes
 * to clearStock with a warehouse name, the others go to initialise with their number and a period.
 * The date pickers and the warehouse box are built once in the constructor and read only when a
 * choice is carried out. Both paths take the database and user name from U_Public.
 */
#include "master_data/TF_Set_Initialization.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "master_data/initialization_options.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using master_data::clearStockOption;

namespace {

// Option numbers count from 1, so 4 is RadioButton[3]. The same number picks the caption and the
// question and is sent to the server, so reordering the buttons alone would change what gets
// cleared.
constexpr int periodOption = 4;
constexpr int keepAdminOption = 2;

// Starts at today, so an untouched pair of pickers gives a period from today to today.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TF_Set_Initialization::TF_Set_Initialization(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Initialization"_s);
    setWindowTitle(u"系统初始化"_s);
    auto *options = new QGroupBox(this);
    auto *optionsLayout = new QVBoxLayout(options);
    // The count has to match the five entries of RadioButton: a larger one would write past the
    // array, and one below 4 would leave the date pickers null when followOption uses them.
    for (int i = 0; i < master_data::initializationOptionCount; ++i) {
        RadioButton[i] = new QRadioButton(master_data::initializationCaption(i + 1), options);
        RadioButton[i]->setObjectName(u"RadioButton%1"_s.arg(i + 1));
        optionsLayout->addWidget(RadioButton[i]);
        if (i + 1 == periodOption) {
            DateTimePicker1 = dateEdit(options, u"DateTimePicker1"_s);
            DateTimePicker2 = dateEdit(options, u"DateTimePicker2"_s);
            auto *period = new QHBoxLayout;
            period->addSpacing(20);
            period->addWidget(new QLabel(u"营业时间"_s, options));
            period->addWidget(DateTimePicker1);
            period->addWidget(new QLabel(u"至"_s, options));
            period->addWidget(DateTimePicker2);
            period->addStretch();
            optionsLayout->addLayout(period);
        }
    }
    ComboBox1 = new QComboBox(options);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    // Added first, so it is the entry selected when the dialog opens.
    ComboBox1->addItem(master_data::allWarehouses);
    ComboBox1->addItems(U_Public::Ware_Name);
    ComboBox1->setMinimumWidth(140);
    auto *warehouse = new QHBoxLayout;
    warehouse->addSpacing(20);
    warehouse->addWidget(new QLabel(u"仓库名称："_s, options));
    warehouse->addWidget(ComboBox1);
    warehouse->addStretch();
    optionsLayout->addLayout(warehouse);
    RadioButton[0]->setChecked(true);
    // Reads the current option instead of the signal's argument, because a change of choice fires
    // toggled for both the button left and the button taken.
    auto followOption = [this] {
        const bool period = option() == periodOption;
        DateTimePicker1->setEnabled(period);
        DateTimePicker2->setEnabled(period);
    };
    for (QRadioButton *r : RadioButton) {
        connect(r, &QRadioButton::toggled, this, followOption);
    }
    // The first button was checked before the connections existed, so the pickers need this call
    // to start disabled.
    followOption();

    auto *note = new QLabel(u"初始化数据库之前请先备份数据库"_s, this);
    note->setStyleSheet(u"color: red"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(note);
    layout->addLayout(tools.layout);
    resize(420, 300);
}

int TF_Set_Initialization::option() const
{
    for (int i = 0; i < master_data::initializationOptionCount; ++i) {
        if (RadioButton[i]->isChecked()) {
            return i + 1;
        }
    }
    // Reached only with no button checked; the constructor checks the first, and radio buttons
    // under one parent exclude each other.
    return 1;
}

void TF_Set_Initialization::Button1Click()
{
    const int chosen = option();
    if (!core::dialogs().ask(master_data::initializationQuestion(chosen, ComboBox1->currentText(), U_Public::Ware_Name),
                             u"系统提示"_s)) {
        return;
    }
    if (chosen == clearStockOption) {
        clearStock();
    } else {
        initialise(chosen);
    }
}

// Leaves the dialog open after success, unlike initialise, so another warehouse can be cleared
// next.
void TF_Set_Initialization::clearStock()
{
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Clear_WareStock(U_Public::Client_Database, U_Public::Result_Str, ComboBox1->currentText(),
                                          U_Public::U_Name);
        })) {
        core::dialogs().inform(master_data::initializationDone);
    }
}

// The period is sent with whichever option was chosen, even while the pickers are disabled. An
// empty status ends the method without a message here, a nonzero one shows Result_Str and keeps
// the dialog open, and zero reports success and closes it.
void TF_Set_Initialization::initialise(int chosen)
{
    const QString from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    const QString to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Update_Initialization(U_Public::Client_Database, U_Public::Result_Str, chosen, from, to,
                                            U_Public::U_Name);
    });
    if (chosen == keepAdminOption && status) {
        // The lists of master data may have gone, whatever the server answered.
        U_Public::Get_type();
        U_Public::Get_Brand();
        U_Public::Get_hjwz();
        U_Public::Get_Ware();
        U_Public::Get_dwxx();
    }
    if (!status) {
        return;
    }
    if (*status != 0) {
        core::dialogs().plain(core::prefix::standard + U_Public::Result_Str);
        return;
    }
    core::dialogs().inform(master_data::initializationDone);
    accept();
}
