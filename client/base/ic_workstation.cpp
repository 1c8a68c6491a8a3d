/*
 * Moves the card-reader settings between the ini file and an IcWorkstation value. The password
 * passes through DES under the same card key in both directions, so the reader and the writer must
 * agree on the key as well as on the entry names.
 */
#include "base/ic_workstation.h"

#include "base/client_settings.h"
#include "routines/DES.h"
#include "routines/conversion_error.h"
#include "routines/ic_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

const QString iniName = u"Sys_Setup.ini"_s;
const QString section = u"IC"_s;

} // namespace

IcWorkstation readIcWorkstation()
{
    const IniFile ini(iniName);
    IcWorkstation ic;
    ic.reader = ini.readBool(section, u"ICzt"_s, false);
    ic.card = ini.readInteger(section, u"IClx"_s, 0);
    ic.port = ini.readInteger(section, u"ICdk"_s, 0);
    const QString scrambled = ini.readString(section, u"ICPWD"_s);
    // Only a stored value is unscrambled. When that throws ConversionError, the password stays
    // empty and the other three settings keep what was read.
    if (!scrambled.isEmpty()) {
        try {
            ic.password = DES::UncrypStr(scrambled, scrambleKeys().cardKey);
        } catch (const ConversionError &) {
            // A damaged value reads as none.
        }
    }
    return ic;
}

void writeIcWorkstation(const IcWorkstation &ic)
{
    IniFile ini(iniName);
    ini.writeString(section, u"ICzt"_s, ic.reader ? u"1"_s : u"0"_s);
    ini.writeString(section, u"IClx"_s, QString::number(ic.card));
    ini.writeString(section, u"ICdk"_s, QString::number(ic.port));
    // An empty password is stored as empty text, which the reader takes as none.
    ini.writeString(section, u"ICPWD"_s,
                    ic.password.isEmpty() ? QString() : DES::EncrypStr(ic.password, scrambleKeys().cardKey));
}

} // namespace core
