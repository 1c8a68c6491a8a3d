// Small helpers of the generated proxy: finding a catalogue entry once, and taking typed values out
// of a decoded reply. A reply whose values are not of the catalogue's kinds is a transport error.
#pragma once

#include "transport/server_transport.h"

#include <vector>
#include <wire_value.h>

namespace proxy {

// The catalogue entry of a method the proxy was generated from; a missing entry means the proxy and
// the catalogue library were built from different tables, which is a build fault.
const catalogue::Method &method(const char *name);

[[noreturn]] void throwMalformedReply(const char *what);

template <typename T> T take(std::vector<WireValue> &values, std::size_t index)
{
    if (index >= values.size()) {
        throwMalformedReply("missing var parameter");
    }
    T *value = std::get_if<T>(&values[index]);
    if (!value) {
        throwMalformedReply("var parameter of the wrong kind");
    }
    return std::move(*value);
}

template <typename T> T result(WireValue &value)
{
    T *typed = std::get_if<T>(&value);
    if (!typed) {
        throwMalformedReply("result of the wrong kind");
    }
    return std::move(*typed);
}

} // namespace proxy
