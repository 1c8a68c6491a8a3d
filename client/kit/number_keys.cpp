/*
 * Drops a typed character before a numeric edit sees it when the text it would leave is no number
 * the field can hold. One filter sits on the application; for a printable key it asks
 * numberFieldOf for the field's kind, builds the text as it would stand after the key and lets
 * holdsNumber judge it. What has to be remembered between keys, the place of a refused point, is
 * kept as a dynamic property on the widget itself, so one filter object serves many fields.
 */
#include "kit/number_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

// Where the fraction of a refused point would go, while the caret stays there.
constexpr char refusedFractionAt[] = "wxRefusedFractionAt";
// The kind takeNumbers gave a line edit.
constexpr char numberDecimals[] = "wxNumberDecimals";
constexpr char numberNegative[] = "wxNumberNegative";

// The edit whose text a key changes: a spin box's own line edit, or the line edit itself.
QLineEdit *textEditOf(QObject *widget)
{
    if (auto *box = qobject_cast<QAbstractSpinBox *>(widget))
        return box->findChild<QLineEdit *>();
    return qobject_cast<QLineEdit *>(widget);
}

class NumberKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // An invalid QVariant removes the property, so a field entered again starts without a
            // remembered point. The event itself still goes on to the widget.
            if (watched->property(refusedFractionAt).isValid())
                watched->setProperty(refusedFractionAt, {});
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Backspace, Enter, the arrows and shortcuts such as Ctrl+V go through untouched: what is
        // judged is a single printable character.
        if (key->text().size() != 1 || !key->text().at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const std::optional<NumberField> field = numberFieldOf(watched);
        QLineEdit *edit = textEditOf(watched);
        if (!field || !edit || edit->isReadOnly())
            return false;
        return !takes(watched, *field, *edit, key->text().at(0));
    }

private:
    static bool takes(QObject *watched, const NumberField &field, const QLineEdit &edit, QChar key)
    {
        // A spin box's prefix and suffix are not part of the number.
        QString text = edit.text();
        int caret = edit.cursorPosition();
        // Without a selection, start and end both equal the caret and the key is inserted; with
        // one, they enclose the text the key replaces.
        int start = edit.hasSelectedText() ? edit.selectionStart() : caret;
        int end = edit.hasSelectedText() ? start + int(edit.selectedText().size()) : caret;
        if (const auto *box = qobject_cast<const QSpinBox *>(watched)) {
            trimAffixes(text, caret, start, end, box->prefix(), box->suffix());
        } else if (const auto *box = qobject_cast<const QDoubleSpinBox *>(watched)) {
            trimAffixes(text, caret, start, end, box->prefix(), box->suffix());
        }
        // In a whole-number field holding "5000" with the caret at 4, "." is refused and 4
        // remembered. A "9" then finds the caret still at 4 and is dropped, and the mark stays for
        // the next digit. A digit typed elsewhere, or a non-digit, clears the mark first.
        const QVariant refused = watched->property(refusedFractionAt);
        if (key.isDigit() && refused.isValid() && refused.toInt() == caret)
            return false;
        watched->setProperty(refusedFractionAt, {});
        // With "123", the "2" selected and the key "4", start is 1 and end 2, which gives "143".
        const QString after = text.left(start) + key + text.mid(end);
        if (holdsNumber(field, after))
            return true;
        // A second point in a field with decimals is refused without a mark, so digits typed after
        // it still count.
        if (key == u'.' && field.decimals == 0)
            watched->setProperty(refusedFractionAt, caret);
        return false;
    }

    static void trimAffixes(QString &text, int &caret, int &start, int &end, const QString &prefix,
                            const QString &suffix)
    {
        if (!prefix.isEmpty() && text.startsWith(prefix)) {
            text.remove(0, prefix.size());
            // With a two-character prefix a caret at 5 becomes 3, and one inside the prefix
            // becomes 0.
            const auto shift = [&](int &at) { at = std::max(0, at - int(prefix.size())); };
            shift(caret);
            shift(start);
            shift(end);
        }
        if (!suffix.isEmpty() && text.endsWith(suffix))
            text.chop(suffix.size());
        // Positions that lay in the suffix move back to the end of the number.
        caret = std::min(caret, int(text.size()));
        start = std::min(start, int(text.size()));
        end = std::min(end, int(text.size()));
    }
};

} // namespace

void takeNumbers(QLineEdit *edit, NumberField field)
{
    edit->setProperty(numberDecimals, field.decimals);
    edit->setProperty(numberNegative, field.negative);
}

std::optional<NumberField> numberFieldOf(const QObject *widget)
{
    if (!widget)
        return std::nullopt;
    if (const auto *box = qobject_cast<const QSpinBox *>(widget))
        return NumberField{0, box->minimum() < 0};
    if (const auto *box = qobject_cast<const QDoubleSpinBox *>(widget))
        return NumberField{box->decimals(), box->minimum() < 0};
    const auto *edit = qobject_cast<const QLineEdit *>(widget);
    if (!edit)
        return std::nullopt;
    // A date edit is a QAbstractSpinBox too, but neither numeric box, so this call ends in nullopt
    // for it and its keys stay unfiltered.
    if (qobject_cast<const QAbstractSpinBox *>(edit->parent()))
        return numberFieldOf(edit->parent());
    // A kind given by takeNumbers goes before a validator; the decimals property being set is the
    // sign that it was given.
    if (const QVariant decimals = edit->property(numberDecimals); decimals.isValid())
        return NumberField{decimals.toInt(), edit->property(numberNegative).toBool()};
    if (const auto *v = qobject_cast<const QIntValidator *>(edit->validator()))
        return NumberField{0, v->bottom() < 0};
    if (const auto *v = qobject_cast<const QDoubleValidator *>(edit->validator()))
        return NumberField{v->decimals(), v->bottom() < 0};
    return std::nullopt;
}

// Judges the form alone, not the field's minimum or maximum. Empty text and a lone permitted sign
// pass, since typing has to go through them.
bool holdsNumber(const NumberField &field, QStringView text)
{
    qsizetype i = 0;
    const bool signed_ = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+');
    if (signed_) {
        if (!field.negative)
            return false;
        ++i;
    }
    qsizetype point = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            // After a sign, index 1 is the place directly behind it: "-.5" fails while ".5"
            // passes.
            if (point >= 0 || field.decimals == 0 || (signed_ && i == 1))
                return false;
            point = i;
        } else if (!c.isDigit() || c.unicode() > 0x7F) {
            // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
            return false;
        }
    }
    // With 2 decimals, "12.345" has its point at 2 and 6 - 2 - 1 = 3 digits behind it, so it
    // fails; "12." has 0 and passes.
    return point < 0 || text.size() - point - 1 <= field.decimals;
}

void filterNumberKeys(QApplication &application)
{
    application.installEventFilter(new NumberKeyFilter(&application));
}

} // namespace kit
