// The screen kit: button rows whose keys belong to their own screen, grids declared by column, and
// the key filter of the numeric edits.
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/number_keys.h"
#include "kit/tool_buttons.h"

#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two screens side by side in one window, each with a button on F2, as two docked tabs would be.
struct TwoScreens
{
    // The button handlers capture this, so an instance must stay where it was built and not be
    // copied or moved.
    TwoScreens()
    {
        auto *layout = new QHBoxLayout(&window);
        for (int i = 0; i < 2; ++i) {
            screen[i] = new QWidget(&window);
            // Both rows use the same object name, caption and key, so only the focus can tell the
            // two buttons apart. The index is captured by value because the loop variable is gone
            // when a key arrives.
            const kit::ToolRow row =
                kit::toolButtons(*screen[i], {{u"Button1", u"添加", Qt::Key_F2, [this, i] { ++runs[i]; }}});
            button[i] = row.buttons[0];
            screen[i]->setLayout(row.layout);
            layout->addWidget(screen[i]);
        }
        window.show();
        // Keys and focus are delivered to the active window, so the tests need this one activated.
        window.activateWindow();
    }

    // Owns the screens, and through them the buttons, so the raw pointers below are valid as long
    // as this member.
    QWidget window;
    QWidget *screen[2] = {};
    QPushButton *button[2] = {};
    // Counts the runs of each button, so a key that reaches the wrong screen shows as well as one
    // that reaches none.
    int runs[2] = {};
};

TEST(ToolButtons, aKeyRunsTheButtonOfTheScreenWithTheFocusAlone)
{
    TwoScreens w;
    // Activation happens asynchronously. Without it no focus can be relied on, so the test stops
    // here instead of failing at each key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_EQ(w.button[0]->toolTip(), u"添加 (F2)"_s);

    w.button[1]->setFocus();
    QTest::keyClick(w.button[1], Qt::Key_F2);
    EXPECT_EQ(w.runs[0], 0);
    EXPECT_EQ(w.runs[1], 1);

    // The neighbour is switched off but keeps its key, which must neither block F2 on the first
    // screen nor run the neighbour.
    w.button[1]->setEnabled(false);
    w.button[0]->setFocus();
    QTest::keyClick(w.button[0], Qt::Key_F2);
    EXPECT_EQ(w.runs[0], 1);
    EXPECT_EQ(w.runs[1], 1);

    w.button[0]->setEnabled(false);
    // A disabled button cannot hold the focus, so the screen itself takes it and receives the key.
    w.screen[0]->setFocus();
    QTest::keyClick(w.screen[0], Qt::Key_F2);
    EXPECT_EQ(w.runs[0], 1); // a disabled button ignores its key
}

TEST(GridColumns, aDeclaredGridShowsItsDataSetThroughItsColumns)
{
    // Declared before the screen that owns the grid, so the data set is destroyed after the grid
    // that shows it.
    ClientDataSet parts;
    parts.createDataSet({{u"P_ID"_s, FieldType::String, 20}, {u"P_Price"_s, FieldType::Currency, 0}});
    parts.Append();
    parts.FieldByName(u"P_ID").setString(u"A1"_s);
    parts.FieldByName(u"P_Price").setCurrency(*Currency::parse(u"12.5"));
    parts.Post();
    QWidget screen;
    // The first column is declared as p_id while the field is P_ID, to exercise the lookup of
    // fields. The final 1 ends up in the grid's Tag.
    grids::DataGrid *grid =
        kit::grid(&screen, u"DBGridEh1"_s, &parts,
                  {kit::textColumn(u"p_id"_s, u"编号"_s), kit::moneyColumn(u"P_Price"_s, u"售价"_s)}, 1);
    EXPECT_EQ(grid->objectName(), u"DBGridEh1"_s);
    EXPECT_EQ(grid->Tag, 1);
    const QAbstractItemModel *model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"编号"_s);
    EXPECT_EQ(model->index(0, 0).data().toString(), u"A1"_s); // fields are found without regard to case
    // A money column pads to two decimals, so 12.5 reads 12.50.
    EXPECT_EQ(model->index(0, 1).data().toString(), u"12.50"_s);
}

// Regression: "5000.9" typed into a whole-number spin box gave 50009, the point dropped and the
// digits running on. Each kind of numeric edit takes exactly the numbers its field can hold.
TEST(NumberKeys, eachKindOfNumericEditTakesOnlyTheNumbersItsFieldHolds)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *kilometres = new QSpinBox(&window);
    // The lower bound decides about the sign: this box refuses a minus, while the next one, which
    // starts at -100, takes it.
    kilometres->setRange(0, 999999);
    auto *offset = new QSpinBox(&window);
    offset->setRange(-100, 100);
    auto *amount = new QDoubleSpinBox(&window);
    amount->setRange(0, 1e6);
    amount->setDecimals(2);
    auto *points = new QLineEdit(&window);
    points->setValidator(new QIntValidator(0, 1000000, points));
    auto *price = new QLineEdit(&window);
    price->setValidator(new QDoubleValidator(0, 1e9, 2, price));
    auto *debt = new QLineEdit(&window);
    // The only edit given its rule by a direct call: two decimals and a leading sign. The others
    // show theirs by their range, decimals or validator.
    kit::takeNumbers(debt, {2, true});
    // Has neither validator nor rule, so it proves that ordinary text passes untouched.
    auto *name = new QLineEdit(&window);
    for (QWidget *w : std::initializer_list<QWidget *>{kilometres, offset, amount, points, price, debt, name})
        layout->addWidget(w);
    window.show();

    const auto typed = [](QWidget *edit, const QString &keys) {
        QLineEdit *line = qobject_cast<QLineEdit *>(edit);
        // A spin box is not a line edit itself but holds one as a child, and its text is read
        // there.
        if (!line)
            line = edit->findChild<QLineEdit *>();
        // Cleared so that the cases sharing an edit do not build on each other.
        line->clear();
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        return line->text();
    };
    // In a whole-number field a point ends the number: 5000.9 stays 5000 and the 9 is dropped with
    // it. Other refused keys just vanish, so -12a3 gives 123. With two decimals, the third digit
    // after the point is refused, so 12.345 stops at 12.34. The signed amount takes a sign only in
    // front, so 1-2 gives 12, and no point straight after the sign, so -.5 gives -5.
    struct Case
    {
        QWidget *edit;
        const char *kind;
        QString keys;
        QString shown;
    } cases[] = {
        {kilometres, "whole spin box", u"5000.9"_s, u"5000"_s},
        {kilometres, "whole spin box", u"5000.9.1"_s, u"5000"_s},
        {kilometres, "whole spin box", u"-12a3"_s, u"123"_s},
        {offset, "signed spin box", u"-5"_s, u"-5"_s},
        {offset, "signed spin box", u"5-"_s, u"5"_s},
        {amount, "two-decimal spin box", u"12.345"_s, u"12.34"_s},
        {amount, "two-decimal spin box", u"5000.9"_s, u"5000.9"_s},
        {points, "whole line edit", u"5000.9"_s, u"5000"_s},
        {price, "two-decimal line edit", u"1.234"_s, u"1.23"_s},
        {price, "two-decimal line edit", u"-1.5"_s, u"1.5"_s},
        {debt, "signed amount", u"-12.5"_s, u"-12.5"_s},
        {debt, "signed amount", u"100.25"_s, u"100.25"_s},
        {debt, "signed amount", u"+3"_s, u"+3"_s},
        {debt, "signed amount", u"1.234"_s, u"1.23"_s},
        {debt, "signed amount", u"--1"_s, u"-1"_s},
        {debt, "signed amount", u"1-2"_s, u"12"_s},
        {debt, "signed amount", u"-.5"_s, u"-5"_s},
        {name, "text", u"5000.9"_s, u"5000.9"_s},
    };
    // One expectation serves all rows, so the message has to name the edit and the keys.
    for (const Case &c : cases)
        EXPECT_EQ(typed(c.edit, c.keys), c.shown) << c.kind << " typed " << c.keys.toStdString();

    // A point or a digit typed into the middle of a text obeys the same rule.
    debt->setText(u"1234"_s);
    // A point after the 1 would make 1.234, one decimal too many, so the key is refused and the
    // text stays whole.
    debt->setCursorPosition(1);
    QTest::keyClick(debt, Qt::Key_Period);
    EXPECT_EQ(debt->text(), u"1234"_s) << "three digits would follow the point";
    // One place further on the same key leaves only two digits behind the point and is taken.
    debt->setCursorPosition(2);
    QTest::keyClick(debt, Qt::Key_Period);
    EXPECT_EQ(debt->text(), u"12.34"_s);
    debt->setText(u"-5"_s);
    // Both the digit and the point are typed in front of the minus, and both are refused.
    debt->setCursorPosition(0);
    QTest::keyClicks(debt, u"1."_s);
    EXPECT_EQ(debt->text(), u"-5"_s) << "nothing goes before the sign";
}

} // namespace
