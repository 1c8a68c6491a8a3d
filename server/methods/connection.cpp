// The connection tests: EchoString (sent before every call) and ReverseString.
#include "method_table.h"

namespace methods {

namespace {

QString EchoString(MethodContext &, const QString &Value)
{
    return Value;
}

// Reverses by characters: a character outside the BMP (a surrogate pair) stays in one piece.
QString ReverseString(MethodContext &, const QString &Value)
{
    QString reversed;
    reversed.reserve(Value.size());
    for (qsizetype i = Value.size(); i > 0;) {
        if (i >= 2 && Value[i - 1].isLowSurrogate() && Value[i - 2].isHighSurrogate()) {
            reversed += Value[i - 2];
            reversed += Value[i - 1];
            i -= 2;
        } else {
            reversed += Value[--i];
        }
    }
    return reversed;
}

} // namespace

void addConnectionMethods(MethodTable &table)
{
    table.add("EchoString", EchoString);
    table.add("ReverseString", ReverseString);
}

} // namespace methods
