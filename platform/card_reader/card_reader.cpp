/*
 * Holds the process's one current reader behind installed(), starting with a NoCardReader whose
 * reads fail with a fixed text.
 */
#include "card_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace platform::card_reader {
namespace {

std::unique_ptr<CardReader> &installed()
{
    static std::unique_ptr<CardReader> reader = std::make_unique<NoCardReader>();
    return reader;
}

QString fail(QString *error)
{
    if (error) {
        *error = noReaderText();
    }
    return {};
}

} // namespace

QString noReaderText()
{
    return u"没有可用的读卡器"_s;
}

QString NoCardReader::Read_4442(QString *error)
{
    return fail(error);
}

QString NoCardReader::Read_M1(QString *error)
{
    return fail(error);
}

CardReader &currentReader()
{
    return *installed();
}

void setCurrentReader(std::unique_ptr<CardReader> reader)
{
    // Null falls back to NoCardReader, so currentReader() can dereference unchecked. The old
    // reader is destroyed, and references to it dangle.
    installed() = reader ? std::move(reader) : std::make_unique<NoCardReader>();
}

} // namespace platform::card_reader
