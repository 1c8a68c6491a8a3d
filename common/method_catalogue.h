// The server methods as data, read from method_catalogue.def: name, parameters in wire order with
// kind and direction, and result kind. See the .def file for the table itself.
#pragma once

#include <QStringView>
#include <span>

namespace catalogue {

enum class Kind { Text, Integer, Boolean, Currency, DateTime, Variant };
enum class Direction { In, Var };

struct Parameter
{
    Kind kind;
    Direction direction;
    const char *name;
};

struct Method
{
    int ordinal; // position in the catalogue, 0-based
    const char *name;
    Kind result;
    bool calledByClient;
    std::span<const Parameter> parameters;

    int varCount() const;
};

// All methods in catalogue order: the 220 of the original server and Update_UserPass.
std::span<const Method> methods();
// nullptr when there is no method of that name (exact, case-sensitive, as the command text is).
const Method *find(QStringView name);
const char *kindName(Kind kind);

} // namespace catalogue
