/*
 * Reads an operator's row from Users into a work flag and nine rights strings, and tests single
 * positions in those strings. The column order of the query has to match the group numbers,
 * because the strings are filled by position.
 */
#include "operator_standing.h"

#include <QSqlQuery>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString standingSql = u"SELECT U_Name, u_ht, U_Setup, U_Purchase, U_Sale, U_Wx, U_Kc, U_Money, U_Other, "
                            "U_Member, U_mr FROM Users WHERE U_Name = ?"_s;
constexpr int firstRightsColumn = 2;

} // namespace

std::optional<OperatorStanding> readOperatorStanding(db::SqlRunner &tx, const QString &name)
{
    QSqlQuery q = tx.exec(standingSql, {name});
    while (q.next()) {
        // The database may match names without regard to case, so each returned row is compared
        // again exactly.
        if (q.value(0).toString() != name) {
            continue;
        }
        OperatorStanding standing;
        standing.mayWork = q.value(1).toInt() != 0;
        for (std::size_t group = 0; group < standing.rights.size(); ++group) {
            standing.rights[group] = q.value(firstRightsColumn + int(group)).toString();
        }
        return standing;
    }
    return std::nullopt;
}

bool grantsRight(const OperatorStanding &standing, int group, int position)
{
    if (group < 1 || group > int(standing.rights.size()) || position < 1) {
        throw std::logic_error("no such right");
    }
    const QString &rights = standing.rights[std::size_t(group - 1)];
    // A position the stored string does not reach denies, as the client's test does.
    return position <= rights.size() && rights.at(position - 1) != u'0';
}
