// Linked into the programs that call Pagefix: OpenCV refuses to decode a
// picture over Pagefix's limit, whatever its file's header claims to the
// library's own quick look at it.
//
// OpenCV reads its limit (OPENCV_IO_MAX_IMAGE_PIXELS) from the environment
// once, as its image library loads, and checks every decoder's size against
// it before the picture is allocated. The libraries load before any
// constructor of the program runs, and a variable added with setenv before
// then is lost (see ompwaitpolicy.cpp): the limit takes the place of one
// variable of the array the program was started with, or of the user's own
// setting when that allows more, until the program's first constructor
// gives the slot back. Without a slot to lend, OpenCV keeps its default.
#include "../flatten/picturelimit.h"
#include "lentenvironment.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

#define KV_LIMIT_NAME "OPENCV_IO_MAX_IMAGE_PIXELS="
#define KV_LIMIT_VALUE "200000000"

char kLimit[] = KV_LIMIT_NAME KV_LIMIT_VALUE;
const size_t kNameLength = sizeof(KV_LIMIT_NAME) - 1;

constexpr long long numberIn(const char* text)
{
    long long value = 0;
    for (; *text; ++text)
        value = value * 10 + (*text - '0');
    return value;
}
static_assert(numberIn(KV_LIMIT_VALUE) == pagefix::kMaxPicturePixels, "OpenCV gets Pagefix's limit");

kvstartup::LentSlot lent;

// A limit of the user's no larger than ours stays; anything else (larger,
// not a plain number) is replaced.
bool allowsMore(const char* value)
{
    if (!*value)
        return true;
    long long n = 0;
    for (; *value; ++value) {
        if (*value < '0' || *value > '9' || n > pagefix::kMaxPicturePixels)
            return true;
        n = n * 10 + (*value - '0');
    }
    return n > pagefix::kMaxPicturePixels;
}

void limitDecodes(int, char**, char** envp)
{
    if (!envp)
        return;
    char** slot = nullptr;
    for (char** entry = envp; *entry; ++entry) {
        if (std::strncmp(*entry, kLimit, kNameLength) == 0) {
            if (!allowsMore(*entry + kNameLength))
                return;
            slot = entry;
            break;
        }
        if (!slot && kvstartup::lendable(*entry))
            slot = entry;
    }
    if (slot)
        lent.lend(slot, kLimit);
}

__attribute__((constructor(101))) void giveBackLimitSlot()
{
    lent.giveBack(kLimit);
}

} // namespace

__attribute__((section(".preinit_array"), used)) static void (*kvLimitDecodes)(int, char**,
                                                                               char**) = limitDecodes;
