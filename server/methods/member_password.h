// Member-card passwords on the server. A card's password is kept as a salted hash in the secret
// table MemberSecret; Member.M_Pass stays empty, and no client ever receives a stored password.
#pragma once

#include "db/database.h"

#include <QString>

namespace methods {

class MethodTable;

// Registers Check_MemberPass.
void addMemberPasswordMethods(MethodTable &table);

// Sets the password of card `mId` for the member editor's save: blanks around it are trimmed, as
// they are from a typed password, and a password of blanks only removes the password. The hash takes
// the server's `hashIterations`.
void storeMemberPassword(db::SqlRunner &tx, const QString &mId, const QString &password, int hashIterations);

} // namespace methods
