// The method catalogue, expanded from method_catalogue.def three times: once for the parameter
// lists, once for the ordinals, once for the table itself.
#include "method_catalogue.h"

#include <QHash>
#include <QString>
#include <iterator>
#include <unordered_map>

namespace catalogue {

namespace {

constexpr bool Called = true;
constexpr bool Uncalled = false;

// Qt's qobjectdefs.h defines a METHOD() macro of its own for SIGNAL/SLOT; this file does not use it.
#undef METHOD

// Each list ends in a sentinel so that a method without parameters still has an array.
#define P(kind, direction, pname) Parameter{Kind::kind, Direction::direction, #pname},
#define METHOD(mname, result, called, ...)                                                                             \
    constexpr Parameter parameters_##mname[] = {__VA_ARGS__ Parameter{Kind::Text, Direction::In, nullptr}};
#include "method_catalogue.def"
#undef METHOD

enum Ordinal {
#define METHOD(mname, result, called, ...) ordinal_##mname,
#include "method_catalogue.def"
#undef METHOD
};

constexpr Method table[] = {
#define METHOD(mname, result, called, ...)                                                                             \
    Method{ordinal_##mname, #mname, Kind::result, called,                                                              \
           std::span<const Parameter>(parameters_##mname, std::size(parameters_##mname) - 1)},
#include "method_catalogue.def"
#undef METHOD
};
#undef P

struct ViewHash
{
    size_t operator()(QStringView name) const { return qHash(name); }
};

} // namespace

int Method::varCount() const
{
    int count = 0;
    for (const Parameter &parameter : parameters) {
        count += parameter.direction == Direction::Var;
    }
    return count;
}

std::span<const Method> methods()
{
    return table;
}

const Method *find(QStringView name)
{
    // The names are kept as QStrings for the life of the program, so the views into them stay valid.
    struct Index
    {
        std::vector<QString> names;
        std::unordered_map<QStringView, const Method *, ViewHash> byName;
        Index()
        {
            names.reserve(std::size(table));
            for (const Method &method : table) {
                names.push_back(QString::fromLatin1(method.name));
            }
            for (size_t i = 0; i < names.size(); ++i) {
                byName.emplace(QStringView(names[i]), &table[i]);
            }
        }
    };
    static const Index index;
    const auto it = index.byName.find(name);
    return it == index.byName.end() ? nullptr : it->second;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "text";
    case Kind::Integer:
        return "Integer";
    case Kind::Boolean:
        return "Boolean";
    case Kind::Currency:
        return "Currency";
    case Kind::DateTime:
        return "date-time";
    case Kind::Variant:
        return "variant";
    }
    return "?";
}

} // namespace catalogue
