// The workstation's copy of the card-reader settings, Sys_Setup.ini [IC]: whether the reader is used
// (ICzt), the card type (IClx), the port (ICdk) and the card password, kept scrambled with the card
// key (ICPWD). The system-parameters window and the IC-card settings both read and write it after
// the server has stored its own copy.
#pragma once

#include <QString>

namespace core {

struct IcWorkstation
{
    bool reader = false;
    int card = 0;
    int port = 0;
    QString password; // in clear; empty when none is kept or the kept one cannot be unscrambled
};

IcWorkstation readIcWorkstation();
void writeIcWorkstation(const IcWorkstation &ic);

} // namespace core
