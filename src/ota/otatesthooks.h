#ifndef OTATESTHOOKS_H
#define OTATESTHOOKS_H

// Hooks for the tests of the online update; the program never calls them.

namespace ota {

// How long a software-update request may go without receiving data before
// it is given up: 30000 ms in the program. Tests shorten it.
int stallLimitMs();
void setStallLimitMs(int ms);

} // namespace ota

#endif // OTATESTHOOKS_H
