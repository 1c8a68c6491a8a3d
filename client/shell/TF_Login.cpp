#include "shell/TF_Login.h"

#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <date_time_text.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The operators permitted on this client; the password column is never fetched.
const QString operatorsQuery = u"select U_Name, id, Chain_ID, Chain_Name, Ht_Myyg, U_Setup, U_Purchase, U_Sale, "
                               u"U_Wx, U_Kc, U_Money, U_Other, U_Member, U_mr from Users where u_ht <> 0"_s;

enum class OperatorRows {
    NamesAndBranches, // the login dialog's list
    Full,             // every column above, for the other screens
};

// The login dialog's list comes from the server's operator list (names and branches only), which
// needs no session: before the first login SQL text is not allowed yet, and after an account-set
// switch the session still belongs to the previous set, so only this list shows the operators of the
// set being logged in to. Once logged in, the full rows come by SQL text. Either read is quiet: when
// it fails the dialog checks no name.
bool fetchOperators(ClientDataSet &target, OperatorRows wanted)
{
    VariantValue rows;
    std::optional<int> status;
    if (wanted == OperatorRows::NamesAndBranches) {
        status = core::callQuietly([&](TServerMethods1Client &server) {
            return server.Select_Czyxx(U_Public::Client_Database, U_Public::Result_Str, rows);
        });
    } else {
        status = core::callQuietly([&](TServerMethods1Client &server) {
            return server.GetSearchData(U_Public::Client_Database, U_Public::Result_Str, operatorsQuery, rows);
        });
    }
    DataPacket *packet = std::get_if<DataPacket>(&rows);
    if (status != 0 || !packet) {
        return false;
    }
    target.loadPacket(std::move(*packet));
    return true;
}

} // namespace

TF_Login::TF_Login(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Login"_s);
    setWindowTitle(u"用户登录"_s);
    setWindowFlag(Qt::FramelessWindowHint);
    Label1 = new QLabel(core::systemTitle(), this);
    Label1->setObjectName(u"Label1"_s);
    QFont titleFont = Label1->font();
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label1->setAlignment(Qt::AlignCenter);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setEditable(true);
    AdvComboBox1->setInsertPolicy(QComboBox::NoInsert);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setEchoMode(QLineEdit::Password);
    Label4 = new QLabel(u"所属分店：总店"_s, this);
    Label4->setObjectName(u"Label4"_s);
    Label4->setStyleSheet(u"color: red; font-weight: bold;"_s);
    AdvShapeButton1 = new QPushButton(u"登录"_s, this);
    AdvShapeButton1->setObjectName(u"AdvShapeButton1"_s);
    AdvShapeButton2 = new QPushButton(u"取消"_s, this);
    AdvShapeButton2->setObjectName(u"AdvShapeButton2"_s);
    for (QPushButton *b : {AdvShapeButton1, AdvShapeButton2}) {
        b->setAutoDefault(false);
    }

    auto *form = new QFormLayout;
    form->addRow(u"操作员："_s, AdvComboBox1);
    form->addRow(u"密  码："_s, AdvEdit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AdvShapeButton1);
    buttons->addWidget(AdvShapeButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addWidget(Label4);
    layout->addLayout(buttons);
    resize(614, 415);

    loadOperators();

    connect(AdvComboBox1, &QComboBox::editTextChanged, this, &TF_Login::showBranch);
    connect(AdvComboBox1->lineEdit(), &QLineEdit::returnPressed, AdvEdit1, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Login::AdvShapeButton1Click);
    connect(AdvShapeButton1, &QPushButton::clicked, this, &TF_Login::AdvShapeButton1Click);
    connect(AdvShapeButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Login::loadOperators()
{
    m_operatorsLoaded = fetchOperators(*DM->CDS_Czy, OperatorRows::NamesAndBranches);
    if (!m_operatorsLoaded) {
        return;
    }
    ClientDataSet &operators = *DM->CDS_Czy;
    for (operators.First(); !operators.Eof(); operators.Next()) {
        AdvComboBox1->addItem(operators.FieldByName(u"U_Name").asString());
    }
    if (AdvComboBox1->count() > 0) {
        AdvComboBox1->setCurrentIndex(0);
        showBranch(AdvComboBox1->currentText());
    }
}

bool TF_Login::locateOperator(const QString &name)
{
    ClientDataSet &operators = *DM->CDS_Czy;
    if (!operators.FindField(u"U_Name")) {
        return false;
    }
    const int previous = operators.RecNo();
    for (operators.First(); !operators.Eof(); operators.Next()) {
        if (operators.FieldByName(u"U_Name").asString() == name) { // exact, letter case included
            return true;
        }
    }
    if (previous > 0) {
        operators.setRecNo(previous);
    }
    return false;
}

void TF_Login::showBranch(const QString &name)
{
    if (!name.isEmpty() && locateOperator(name)) {
        Label4->setText(u"所属分店："_s + DM->CDS_Czy->FieldByName(u"Chain_Name").asString());
    }
}

void TF_Login::AdvShapeButton1Click()
{
    const QString name = AdvComboBox1->currentText();
    if (name.isEmpty()) {
        core::dialogs().inform(u"请选择要登录的操作员！"_s);
        AdvComboBox1->setFocus();
        return;
    }
    if (m_operatorsLoaded && !locateOperator(name)) {
        core::dialogs().inform(u"用户名不存在，请重新输入！"_s);
        AdvComboBox1->setFocus();
        return;
    }
    VariantValue v0;
    if (!core::callServer(core::prefix::login, [&](TServerMethods1Client &server) {
            return server.Yz_use(U_Public::Client_Database, name, AdvEdit1->text(), U_Public::Result_Str, v0);
        })) {
        return;
    }
    // The operator's own row, with its rights and ids, comes with the password check: the list
    // read before the first login holds only the names and branches.
    DataPacket *row = std::get_if<DataPacket>(&v0);
    if (!row || row->rowCount() == 0) {
        core::dialogs().plain(core::localHint + u"服务器没有返回操作员信息"_s);
        return;
    }
    if (!U_Public::Czy_dl(name)) {
        return;
    }
    DM->CDS_Czy->loadPacket(std::move(*row));
    locateOperator(name);
    U_Public::U_Name = name;
    U_Public::Set_Czy_Qx();
    U_Public::Get_Ware();
    U_Public::Dl_Date = date_time_text::text(QDateTime::currentDateTime());
    // Now logged in: the full operator list for the other screens, by SQL text.
    if (fetchOperators(*DM->CDS_Czy, OperatorRows::Full)) {
        locateOperator(name); // keep the cursor on the operator's own row
    }
    accept();
}
