#ifndef OFDUUIDHOOKS_H
#define OFDUUIDHOOKS_H

#include "ofdoperation/ofduuid.h"

#include <functional>

// Test hooks of the document id: a fixed adapter list and a fixed clock.
// An empty function restores the system's.
void setOfdAdapterSource(std::function<QList<OfdNetworkAdapter>()> source);
void setOfdClockSource(std::function<void(int64_t *seconds, int64_t *microseconds)> source);

#endif // OFDUUIDHOOKS_H
