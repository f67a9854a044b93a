// What the start-up code may lend an environment slot from: variables set
// by shells, terminals and logins, which no library reads as it loads.
#pragma once

#include <cstring>

#include <unistd.h>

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

// One of our settings in the place of a lendable variable of the array the
// program was started with, until the program's first constructor gives the
// variable back.
struct LentSlot
{
    char** slot = nullptr;
    char* entry = nullptr;

    void lend(char** at, char* setting)
    {
        slot = at;
        entry = *at;
        *at = setting;
    }

    // A library that changed the environment while loading left the C
    // library a copy of it: the setting is given back there too.
    void giveBack(const char* setting)
    {
        if (!slot)
            return;
        for (char** e = environ; e && *e; ++e)
            if (*e == setting)
                *e = entry;
        if (*slot == setting)
            *slot = entry;
        slot = nullptr;
    }
};

} // namespace kvstartup
