/*
 * Makes document ids from the time, the process id and a network address. generate() packs the
 * three into two 64-bit words and toString() prints these as hexadecimal digits. The clock and the
 * adapter list each go through a replaceable function; while that is empty, the system is asked.
 */
#include "ofdoperation/ofduuid.h"
#include "ofdoperation/ofduuidhooks.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkInterface>

#include <sys/time.h>

namespace {

std::function<QList<OfdNetworkAdapter>()> &adapterSource()
{
    static std::function<QList<OfdNetworkAdapter>()> source;
    return source;
}

std::function<void(int64_t *, int64_t *)> &clockSource()
{
    static std::function<void(int64_t *, int64_t *)> source;
    return source;
}

// "00:1a:2b" gives the bytes 00 1a 2b. One part that is not hexadecimal or is above ff empties the
// whole result, and firstEthernetAddress then passes over that adapter.
QByteArray addressBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &part : text.split(':', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || value > 0xff)
            return QByteArray();
        bytes.append(char(value));
    }
    return bytes;
}

} // namespace

void setOfdAdapterSource(std::function<QList<OfdNetworkAdapter>()> source)
{
    adapterSource() = std::move(source);
}

void setOfdClockSource(std::function<void(int64_t *, int64_t *)> source)
{
    clockSource() = std::move(source);
}

void currentTimeOfDay(int64_t *seconds, int64_t *microseconds)
{
    if (clockSource()) {
        clockSource()(seconds, microseconds);
        return;
    }
    timeval now{};
    gettimeofday(&now, nullptr);
    *seconds = now.tv_sec;
    *microseconds = now.tv_usec;
}

uint64_t uuidTimestamp()
{
    static QMutex lock;
    static uint64_t last = 0;
    int64_t seconds = 0, microseconds = 0;
    currentTimeOfDay(&seconds, &microseconds);
    // A second is 10,000,000 units and a microsecond 10: 2 s and 5 µs give 20,000,050.
    uint64_t stamp = uint64_t(seconds) * 10000000u + uint64_t(microseconds) * 10u;
    QMutexLocker guard(&lock);
    // Covers a clock that stands still or is set back: with last at 100 and a reading of 90, the
    // stamp is 101. The lock spans the comparison and the store, or two threads could get the same
    // stamp.
    if (stamp <= last)
        stamp = last + 1;
    last = stamp;
    return stamp;
}

QList<OfdNetworkAdapter> networkAdapters()
{
    if (adapterSource())
        return adapterSource()();
    QList<OfdNetworkAdapter> adapters;
    for (const QNetworkInterface &entry : QNetworkInterface::allInterfaces()) {
        OfdNetworkAdapter adapter;
        adapter.ethernet = entry.type() == QNetworkInterface::Ethernet;
        adapter.hardwareAddress = addressBytes(entry.hardwareAddress());
        adapters.append(adapter);
    }
    return adapters;
}

QByteArray firstEthernetAddress()
{
    for (const OfdNetworkAdapter &adapter : networkAdapters()) {
        if (adapter.ethernet && !adapter.hardwareAddress.isEmpty())
            return adapter.hardwareAddress;
    }
    return QByteArray();
}

uint64_t macAddressNode()
{
    QByteArray address = firstEthernetAddress().left(6);
    if (address.isEmpty())
        return 0;
    // A short address is filled with zero bytes at its end, a longer one was cut to six above, so
    // the node fits 48 bits.
    address.append(6 - address.size(), '\0');
    uint64_t node = 0;
    // The cast to uint8_t matters where char is signed: a byte such as 0x80 would otherwise set
    // all the higher bits of node.
    for (char byte : address)
        node = (node << 8) | uint8_t(byte);
    return node;
}

void OfdUuid::generate()
{
    // The stamp's low 32 bits go first in W0, then bits 32 to 47, then bits 48 to 59; its top four
    // bits are dropped.
    const uint64_t stamp = uuidTimestamp();
    const uint64_t process = uint64_t(QCoreApplication::applicationPid()) & 0xffffu;
    // The version bits (12-15) stay zero.
    W0 = ((stamp & 0xffffffffu) << 32) | (((stamp >> 32) & 0xffffu) << 16) | ((stamp >> 48) & 0x0fffu);
    W1 = (process << 48) | macAddressNode();
}

std::string OfdUuid::toString() const
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "00000000-0000-0000-0000-000000000000";
    int nibble = 0;
    for (char &c : text) {
        if (c == '-')
            continue;
        const uint64_t word = nibble < 16 ? W0 : W1;
        // The highest digit comes first: digit 0 shifts W0 by 60, digit 15 by 0, and digit 16
        // starts again at 60 with W1.
        const int shift = 60 - 4 * (nibble % 16);
        c = digits[(word >> shift) & 0xf];
        ++nibble;
    }
    return text;
}
