// The error a text-to-value routine raises when its text is not in the form it reads (a date text,
// a scrambled hexadecimal text). Callers that pass texts the program wrote itself may let it pass
// to the screen's error handler; the settings screens catch it.
#pragma once

#include <QString>
#include <stdexcept>

namespace core {

class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace core
