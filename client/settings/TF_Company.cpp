/*
 * Loads the first row of the Company table while the dialog is being built and writes the edited
 * values back through the server. The logo is held twice: m_jpeg has the bytes that get saved,
 * Image1 only a scaled copy for the screen. Loading, opening and deleting a picture go through
 * show(), which keeps the two in step. Button1Click sends the fields with m_jpeg, and only after
 * the server has accepted them does it copy the values to the U_Public globals and close the
 * dialog.
 */
#include "settings/TF_Company.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "settings/list_editing.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_Company::TF_Company(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Company"_s);
    setWindowTitle(u"本单位基本信息"_s);
    C_Name = settings::namedEdit(this, u"C_Name"_s);
    C_Address = settings::namedEdit(this, u"C_Address"_s);
    C_PostalCode = settings::namedEdit(this, u"C_PostalCode"_s);
    C_Tel = settings::namedEdit(this, u"C_Tel"_s);
    C_Fax = settings::namedEdit(this, u"C_Fax"_s);
    C_Net = settings::namedEdit(this, u"C_Net"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"单位名称："_s, C_Name);
    rows->add(u"单位地址："_s, C_Address);
    rows->add(u"邮政编码："_s, C_PostalCode);
    rows->add(u"联系电话："_s, C_Tel);
    rows->add(u"传真号码："_s, C_Fax);
    rows->add(u"网    址："_s, C_Net);
    settings::focusOnReturn({C_Name, C_Address, C_PostalCode, C_Tel, C_Fax}, C_Net);

    auto *logo = new QGroupBox(u"企业标识(鼠标右键操作)"_s, this);
    Image1 = new QLabel(logo);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(240, 120);
    // With this policy Qt builds the right-click menu from the actions added to the label, so no
    // menu code is needed.
    Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *open = new QAction(u"打开图片"_s, Image1);
    connect(open, &QAction::triggered, this, &TF_Company::N1Click);
    auto *remove = new QAction(u"删除图片"_s, Image1);
    connect(remove, &QAction::triggered, this, &TF_Company::deletePicture);
    Image1->addAction(open);
    Image1->addAction(remove);
    // QLabel has no double-click signal, so eventFilter() watches the label for one.
    Image1->installEventFilter(this);
    auto *logoLayout = new QVBoxLayout(logo);
    logoLayout->addWidget(Image1);

    const kit::ToolRow tools = settings::saveAndExitButtons(*this, [this] { Button1Click(); });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // Wired apart from the other fields because Button1 exists only once saveAndExitButtons() has
    // returned.
    connect(C_Net, &QLineEdit::returnPressed, Button1, [this] { Button1->setFocus(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(logo, 1);
    layout->addLayout(tools.layout);
    resize(460, 460);

    // If the query fails or the table is empty, the dialog still opens, with blank fields and no
    // logo.
    ClientDataSet company;
    if (U_Public::Select_SQL(u"SELECT C_Name, C_Address, C_PostalCode, C_Fax, C_Tel, C_Net, C_Image FROM Company"_s,
                             company) &&
        !company.IsEmpty()) {
        C_Name->setText(company.FieldByName(u"C_Name").asString());
        C_Address->setText(company.FieldByName(u"C_Address").asString());
        C_PostalCode->setText(company.FieldByName(u"C_PostalCode").asString());
        C_Fax->setText(company.FieldByName(u"C_Fax").asString());
        C_Tel->setText(company.FieldByName(u"C_Tel").asString());
        C_Net->setText(company.FieldByName(u"C_Net").asString());
        if (!company.FieldByName(u"C_Image").isNull()) {
            show(company.FieldByName(u"C_Image").asBytes());
        }
    }
}

// Leaves m_jpeg either empty or holding bytes that decode as JPEG. The name hides QWidget::show()
// inside this class.
void TF_Company::show(const QByteArray &jpeg)
{
    QImage picture;
    if (!jpeg.isEmpty() && picture.loadFromData(jpeg, "JPEG")) {
        m_jpeg = jpeg;
        // Fits the picture inside the label without distortion: 1200x400 in a 240x120 label
        // becomes 240x80. The scaling is done once, for the label's size at this moment.
        Image1->setPixmap(
            QPixmap::fromImage(picture).scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_jpeg.clear();
        Image1->clear();
    }
}

// Judges the file by its content, not its extension. The bytes are read once so that they can be
// tried first as JPEG and then in the other formats Qt can detect.
bool TF_Company::openPicture(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    QImage picture;
    if (picture.loadFromData(bytes, "JPEG")) {
        // A file that is JPEG already is kept byte for byte, which avoids a second lossy
        // compression.
        show(bytes);
        return true;
    }
    // Any other picture (a bitmap first of all) is converted to JPEG.
    if (!picture.loadFromData(bytes)) {
        return false;
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    // The format must be named because a QBuffer has no file suffix from which Qt could derive it.
    if (!picture.save(&out, "JPEG")) {
        return false;
    }
    show(jpeg);
    return true;
}

void TF_Company::N1Click()
{
    const QString fileName =
        core::dialogs().openFileName(u"打开图片"_s, QString(), u"图片文件 (*.jpg *.jpeg *.bmp *.png)"_s);
    if (fileName.isEmpty()) {
        return;
    }
    if (!openPicture(fileName)) {
        core::dialogs().inform(u"不能打开该图片文件！"_s, u"系统信息"_s);
    }
}

void TF_Company::deletePicture()
{
    // An empty array takes the clearing branch of show(). The stored logo changes only when the
    // form is saved.
    show({});
}

bool TF_Company::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        N1Click();
        // Returning true consumes the double-click; other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Company::Button1Click()
{
    // Stays default-constructed when there is no logo, instead of carrying an empty byte array.
    VariantValue picture;
    if (!m_jpeg.isEmpty()) {
        picture = Bytes{m_jpeg};
    }
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Company(U_Public::Client_Database, U_Public::Result_Str, C_Name->text(),
                                         C_Address->text(), C_PostalCode->text(), C_Fax->text(), C_Tel->text(),
                                         C_Net->text(), picture);
        })) {
        // The dialog stays open with the input intact, and the globals keep their old values.
        return;
    }
    U_Public::C_Name = C_Name->text();
    U_Public::C_Address = C_Address->text();
    U_Public::C_PostalCode = C_PostalCode->text();
    U_Public::C_Fax = C_Fax->text();
    U_Public::C_Tel = C_Tel->text();
    U_Public::C_Net = C_Net->text();
    QImage logo;
    // Decoded again from m_jpeg because the label holds only the scaled copy. Without a logo the
    // global is reset, so a deleted picture does not linger there.
    if (!m_jpeg.isEmpty() && logo.loadFromData(m_jpeg, "JPEG")) {
        U_Public::C_Jpg = logo;
    } else {
        U_Public::C_Jpg.reset();
    }
    core::dialogs().inform(u"保存成功！"_s, u"系统信息"_s);
    accept();
}
