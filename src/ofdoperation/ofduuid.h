#ifndef OFDUUID_H
#define OFDUUID_H

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <string>

// A time-based document id: 100-ns time stamp, process id and the hardware
// address of the first Ethernet adapter.
class OfdUuid
{
public:
    void generate();
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower-case hexadecimal.
    std::string toString() const;

    uint64_t W0 = 0;
    uint64_t W1 = 0;
};

// One network adapter as the id's node sees it.
struct OfdNetworkAdapter
{
    bool ethernet = false;
    QByteArray hardwareAddress; // raw bytes, empty when the adapter has none
};

// Seconds and microseconds of the system clock.
void currentTimeOfDay(int64_t *seconds, int64_t *microseconds);
// 100-ns intervals since 1970-01-01 UTC, strictly increasing in the process.
uint64_t uuidTimestamp();
// The adapters in the order the system lists them.
QList<OfdNetworkAdapter> networkAdapters();
// The hardware address of the first Ethernet adapter that has one; empty
// when there is none.
QByteArray firstEthernetAddress();
// That address as a 48-bit big-endian number; 0 without one.
uint64_t macAddressNode();

#endif // OFDUUID_H
