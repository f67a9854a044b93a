// The reader's four calls and their hooks, over the virtual reader or none.
#include "idcard/idreader.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "idcard/idreaderhooks.h"
#include "idcard/virtualreader.h"

using kvidreader::hooks::Call;

namespace {

// What InitCommExt answers when no reader is attached.
constexpr int kNoReader = 0;
constexpr int kNotOpen = -1;

// State of the one session; every access goes through lock. calls has one entry for each value of
// hooks::Call, in that order.
struct Reader
{
    std::mutex lock;
    bool open = false;
    kvidreader::VirtualCard card; // the card of the open session
    std::array<int, 4> calls{};
};

// Built on first use, so a call made during another file's static initialisation finds it ready.
Reader &reader()
{
    static Reader r;
    return r;
}

// The caller holds r.lock.
void count(Reader &r, Call call)
{
    ++r.calls[size_t(call)];
}

} // namespace

extern "C" {

int InitCommExt(void)
{
    Reader &r = reader();
    std::lock_guard<std::mutex> guard(r.lock);
    count(r, Call::Open);
    // Closed first, so a failed reopening does not leave the earlier session usable.
    r.open = false;
    const char *config = std::getenv(kvidreader::hooks::kConfigVariable);
    if (!config || !*config)
        return kNoReader;
    std::string reason;
    if (!kvidreader::loadVirtualCard(config, &r.card, &reason)) {
        std::fprintf(stderr, "virtual ID-card reader: %s\n", reason.c_str());
        return kNoReader;
    }
    // Answers outside the port range are passed on but open nothing: 1001 and 1016 open the
    // reader, 1017 does not.
    r.open = r.card.openAnswer >= kIdReaderFirstPort && r.card.openAnswer <= kIdReaderLastPort;
    return r.card.openAnswer;
}

int Authenticate(void)
{
    Reader &r = reader();
    std::lock_guard<std::mutex> guard(r.lock);
    count(r, Call::Authenticate);
    return r.open ? 1 : kNotOpen;
}

int ReadBaseFPMsgData(int, const char *folder, unsigned char *record)
{
    Reader &r = reader();
    kvidreader::VirtualCard card;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        count(r, Call::Read);
        // Counted before this check, so refused reads show up in calls() as well.
        if (!r.open || !record || !folder)
            return kNotOpen;
        // A copy, so the wait below runs without the lock and a CloseComm or InitCommExt meanwhile
        // does not change this read.
        card = r.card;
    }
    // A card takes its time to read; the caller waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(card.delayMs));
    if (card.readAnswer != kIdReaderReadOk)
        return card.readAnswer;
    kvidreader::writeRecord(card, record);
    // A photo that cannot be written is only logged; the read still answers 1 with the record
    // filled.
    if (!card.photo.empty() && !kvidreader::writePhoto(card, folder))
        std::fprintf(stderr, "virtual ID-card reader: cannot write %s as the photo\n", card.photo.c_str());
    return kIdReaderReadOk;
}

int CloseComm(void)
{
    Reader &r = reader();
    std::lock_guard<std::mutex> guard(r.lock);
    count(r, Call::Close);
    r.open = false;
    return 1;
}

} // extern "C"

namespace kvidreader::hooks {

int calls(Call call)
{
    Reader &r = reader();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.calls[size_t(call)];
}

bool isOpen()
{
    Reader &r = reader();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.open;
}

void reset()
{
    Reader &r = reader();
    std::lock_guard<std::mutex> guard(r.lock);
    r.calls.fill(0);
    // The card may stay: it is not read while open is false.
    r.open = false;
}

} // namespace kvidreader::hooks
