/*
 * Builds the reception sheet's controls once in the constructor and positions them on two levels.
 * Inside the main panel Qt layouts arrange two group boxes, with the customer group filled from a
 * table of caption and control pairs. The title and the panel themselves sit in no layout:
 * placePanel computes their rectangles from the window size, and both the show and the resize
 * handler call it.
 */
#include "repair/TF_Wx_Jcd.h"

#include "kit/form_rows.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used twice in placePanel, as the title's height and as the top of the main panel, so the two
// meet without a gap.
constexpr int titleHeight = 40;
// An upper limit: a narrower window shrinks the panel to its own width.
constexpr int panelWidth = 900;

QLineEdit *field(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Starts at the moment of construction, so both pickers on the sheet open on the same current
// time, shown to the minute.
QDateTimeEdit *moment(QWidget *parent, const QString &name)
{
    auto *d = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd HH:mm"_s);
    d->setCalendarPopup(true);
    return d;
}

// Editable so that a value can be typed in, since no entries are added here.
QComboBox *list(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    return c;
}

} // namespace

TF_Wx_Jcd::TF_Wx_Jcd(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Wx_Jcd"_s);
    setWindowTitle(u"接车单"_s);

    Panel_Title = new QLabel(u"接车单"_s, this);
    Panel_Title->setObjectName(u"Panel_Title"_s);
    Panel_Title->setAlignment(Qt::AlignCenter);
    QFont big = Panel_Title->font();
    // Relative to the inherited font, so the title stays larger than the rest whatever base size
    // is in use.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Panel_Title->setFont(big);
    Panel_Title->setFrameShape(QFrame::StyledPanel);

    Panel_Main = new QFrame(this);
    Panel_Main->setObjectName(u"Panel_Main"_s);
    GroupBox_yhxx = new QGroupBox(u"用户信息"_s, Panel_Main);
    GroupBox_yhxx->setObjectName(u"GroupBox_yhxx"_s);
    GroupBox_jc = new QGroupBox(u"维修前检查"_s, Panel_Main);
    GroupBox_jc->setObjectName(u"GroupBox_jc"_s);

    QWidget *box = GroupBox_yhxx;
    Label_khmc = kit::rightCaption(box, u"客户名称："_s);
    Label_khmc->setObjectName(u"Label_khmc"_s);
    Edit_khmc = field(box, u"Edit_khmc"_s);
    Edit_khmc->setToolTip(u"可以输入客户编号、名称、名称简拼、车牌号码查询"_s);
    RadioButton_kh = new QRadioButton(u"客户"_s, box);
    RadioButton_kh->setObjectName(u"RadioButton_kh"_s);
    RadioButton_kh->setChecked(true);
    RadioButton_hy = new QRadioButton(u"会员"_s, box);
    RadioButton_hy->setObjectName(u"RadioButton_hy"_s);
    // The two radio buttons share a parent and so exclude each other, which makes this one signal
    // enough for both directions. The initial check comes before the connection and does not fire
    // it; the caption already has the customer wording.
    connect(RadioButton_kh, &QRadioButton::toggled, this,
            [this](bool customer) { Label_khmc->setText(customer ? u"客户名称："_s : u"会员名称："_s); });
    SpeedButton_kh = new QToolButton(box);
    SpeedButton_kh->setObjectName(u"SpeedButton_kh"_s);
    SpeedButton_kh->setText(u"…"_s);
    SpeedButton_kh->setIcon(QIcon::fromTheme(u"edit-find"_s));
    SpeedButton_kh->setToolTip(u"查找客户"_s);
    Edit_lxr = field(box, u"Edit_lxr"_s);
    Edit_lxdh = field(box, u"Edit_lxdh"_s);
    ComboBox_cphm = list(box, u"ComboBox_cphm"_s);
    ComboBox_cphm->setToolTip(u"双击查找车牌号码"_s);
    Edit_fdjh = field(box, u"Edit_fdjh"_s);
    Edit_vin = field(box, u"Edit_vin"_s);
    Edit_ppcx = field(box, u"Edit_ppcx"_s);
    Edit_jclc = field(box, u"Edit_jclc"_s);
    Edit_jclc->setText(u"0"_s);
    Edit_sxrdh = field(box, u"Edit_sxrdh"_s);
    DateTimePicker_jc = moment(box, u"DateTimePicker_jc"_s);
    DateTimePicker_yj = moment(box, u"DateTimePicker_yj"_s);
    ComboBox_csys = list(box, u"ComboBox_csys"_s);
    Edit_xcyl = field(box, u"Edit_xcyl"_s);

    auto *name = new QHBoxLayout;
    name->addWidget(Edit_khmc, 1);
    name->addWidget(SpeedButton_kh);
    name->addWidget(RadioButton_kh);
    name->addWidget(RadioButton_hy);
    auto *grid = new QGridLayout(box);
    grid->addWidget(Label_khmc, 0, 0);
    grid->addLayout(name, 0, 1, 1, 3);
    // The order here is the order on screen, left to right and then down, so a pair inserted in
    // the middle shifts the ones after it.
    const std::pair<const char16_t *, QWidget *> fields[] = {
        {u"联系人：", Edit_lxr},
        {u"联系电话：", Edit_lxdh},
        {u"车牌号码：", ComboBox_cphm},
        {u"发动机号：", Edit_fdjh},
        {u"VIN码：", Edit_vin},
        {u"品牌车型：", Edit_ppcx},
        {u"进厂里程：", Edit_jclc},
        {u"送修人电话：", Edit_sxrdh},
        {u"进厂时间：", DateTimePicker_jc},
        {u"预交车时：", DateTimePicker_yj},
        {u"车身颜色：", ComboBox_csys},
        {u"现存油量：", Edit_xcyl},
    };
    int at = 0;
    for (const auto &[caption, control] : fields) {
        // Row 0 holds the name line, so pairs start at row 1, two to a row. Each pair takes a
        // caption column and a control column: at = 5 gives row 3 and column 2, with the control
        // in column 3.
        const int row = 1 + at / 2;
        const int column = (at % 2) * 2;
        grid->addWidget(kit::rightCaption(box, QString::fromUtf16(caption)), row, column);
        grid->addWidget(control, row, column + 1);
        ++at;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *panel = new QVBoxLayout(Panel_Main);
    panel->addWidget(GroupBox_yhxx);
    // The stretch gives the spare height to the inspection group, while the customer group keeps
    // the height it needs.
    panel->addWidget(GroupBox_jc, 1);
}

void TF_Wx_Jcd::placePanel()
{
    Panel_Title->setGeometry(0, 0, width(), titleHeight);
    // A window 1200 wide gives w = 900 and a left edge of 150; one 800 wide gives w = 800 and a
    // left edge of 0.
    const int w = qMin(panelWidth, width());
    Panel_Main->setGeometry((width() - w) / 2, titleHeight, w, height() - titleHeight);
}

// The constructor places nothing, so the rectangles are also set here, when the window's size is
// known.
void TF_Wx_Jcd::showEvent(QShowEvent *event)
{
    core::TabScreen::showEvent(event);
    placePanel();
}

void TF_Wx_Jcd::resizeEvent(QResizeEvent *event)
{
    core::TabScreen::resizeEvent(event);
    placePanel();
}

void TF_Wx_Jcd::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
