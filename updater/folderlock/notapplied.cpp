/*
 * Passes word of an update that was not applied from one caller to another through a small file
 * that is read once. handOverNotApplied() writes the file under a random name and returns the key
 * that forms it; takeNotApplied() turns the key back into the name, checks the file, removes it
 * and parses it. Both work only in a folder that this user owns and that neither group nor others
 * may write.
 */
#include "notapplied.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace programfolder {

const char kNotAppliedVariable[] = "KV_UPDATE_NOT_APPLIED";
const char kHandedOverVariable[] = "KV_UNFINISHED_UPDATE_HANDED_OVER";

namespace {

constexpr char kPrefix[] = "kestavon-update-not-applied-";
// Compared without its terminating zero, hence the sizeof minus 1 below; its newline is part of
// the mark.
constexpr char kMark[] = "Kestavon Scanner: an update the Updater did not apply.\n";
constexpr size_t kKeyBytes = 16;
// More is not a hand-over of ours: a log path is short.
constexpr off_t kLargest = 16384;

// The folder, opened where only this user may write in it; -1 otherwise.
int openOwnFolder(const std::string &folder)
{
    // The checks are made on the open descriptor, so they hold for the very folder in which the
    // caller then works by openat(). The caller closes it.
    const int fd = folder.empty() ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 &&
        (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A key is the hex digits of kKeyBytes random bytes, nothing else.
bool isKey(const std::string &key)
{
    // 16 bytes make 32 digits. As only hex digits pass, a key cannot hold a slash and lead out of
    // the folder.
    if (key.size() != kKeyBytes * 2)
        return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write() may take only part of the text, so it goes on from what is done.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

std::string handOverNotApplied(const std::string &folder, const NotApplied &notApplied)
{
    unsigned char random[kKeyBytes];
    if (::getrandom(random, sizeof(random), 0) != ssize_t(sizeof(random)))
        return std::string();
    std::string key;
    for (const unsigned char byte : random) {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02x", byte);
        key += hex;
    }
    const int dir = openOwnFolder(folder);
    if (dir < 0)
        return std::string();
    const std::string name = kPrefix + key;
    // For unwritable set, error 13 and log "/tmp/a", the mark is followed by "1 13", a newline,
    // "/tmp/a" and a newline.
    const std::string text = kMark + std::string(notApplied.unwritable ? "1 " : "0 ") +
                             std::to_string(notApplied.error) + "\n" + notApplied.log + "\n";
    // O_EXCL fails on a name that exists, so no file or link already there is written to.
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0 && writeAll(fd, text);
    // close() can report a write error that came late, so it counts too; a file not fully written
    // is removed below.
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    if (fd >= 0 && !written)
        ::unlinkat(dir, name.c_str(), 0);
    ::close(dir);
    return written ? key : std::string();
}

bool takeNotApplied(const std::string &folder, const std::string &key, NotApplied *notApplied)
{
    if (!isKey(key))
        return false;
    const int dir = openOwnFolder(folder);
    if (dir < 0)
        return false;
    const std::string name = kPrefix + key;
    // O_NONBLOCK keeps the open from waiting if the name is a FIFO, which the S_ISREG check then
    // refuses.
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st, now;
    // This user's own, written by nobody else, and one name only.
    bool ours = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                (st.st_mode & 077) == 0 && st.st_nlink == 1 && st.st_size <= kLargest;
    std::string text;
    if (ours) {
        text.resize(size_t(st.st_size));
        ours = ::pread(fd, &text[0], text.size(), 0) == ssize_t(text.size()) &&
               text.compare(0, sizeof(kMark) - 1, kMark) == 0;
    }
    // Read once: removed.
    if (ours && ::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
        ::unlinkat(dir, name.c_str(), 0);
    if (fd >= 0)
        ::close(fd);
    ::close(dir);
    if (!ours)
        return false;
    // "<unwritable> <error>\n<log>\n" after the mark.
    const std::string rest = text.substr(sizeof(kMark) - 1);
    const size_t lineEnd = rest.find('\n');
    if (rest.size() < 2 || (rest[0] != '0' && rest[0] != '1') || rest[1] != ' ' ||
        lineEnd == std::string::npos)
        return false;
    char *end = nullptr;
    // The number must end exactly at the newline: in "1 13" plus newline, parsing starts at index
    // 2 and has to stop at 4. The file is already removed, so malformed text cannot be tried
    // again.
    const long error = std::strtol(rest.c_str() + 2, &end, 10);
    if (end != rest.c_str() + lineEnd || error <= 0 || error > 4095)
        return false;
    // The result is filled in only after every check, so a false return leaves the caller's object
    // unchanged.
    notApplied->unwritable = rest[0] == '1';
    notApplied->error = int(error);
    notApplied->log = rest.substr(lineEnd + 1);
    if (!notApplied->log.empty() && notApplied->log.back() == '\n')
        notApplied->log.pop_back();
    return true;
}

} // namespace programfolder
