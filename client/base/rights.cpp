// The operator's rights test, and the test that shows the no-right notice when it fails.
#include "base/TF_Popedom.h"
#include "base/U_Public.h"
#include "base/dialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace core {

bool hasRight(int group, int position)
{
    if (U_Public::U_Name == u"admin"_s) {
        return true;
    }
    if (group < 1 || group >= int(U_Public::Qx.size()) || position < 1) {
        return false;
    }
    const QString &rights = U_Public::Qx[group];
    // Fail-closed: a position the stored string does not reach is denied.
    if (position > rights.size()) {
        return false;
    }
    return rights.at(position - 1) != u'0';
}

bool checkRight(int group, int position)
{
    if (hasRight(group, position)) {
        return true;
    }
    TF_Popedom notice;
    dialogs().exec(notice);
    return false;
}

} // namespace core
