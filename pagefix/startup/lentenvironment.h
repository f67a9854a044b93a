// What the start-up code may lend an environment slot from: variables set
// by shells, terminals and logins, which no library reads as it loads.
#pragma once

#include <cstring>

namespace kvstartup {

inline bool lendable(const char* entry)
{
    static const char* const names[] = {
        "_=",       "OLDPWD=", "SHLVL=", "PWD=",      "TERM=",    "COLORTERM=",  "SHELL=",
        "LOGNAME=", "USER=",   "MAIL=",  "HOSTNAME=", "SSH_TTY=", "SSH_CLIENT=", "SSH_CONNECTION="};
    for (const char* name : names)
        if (std::strncmp(entry, name, std::strlen(name)) == 0)
            return true;
    return false;
}

} // namespace kvstartup
