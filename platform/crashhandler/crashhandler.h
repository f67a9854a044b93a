#ifndef KV_PLATFORM_CRASHHANDLER_H
#define KV_PLATFORM_CRASHHANDLER_H

// In-process crash handler.
//
// install() once per process. On SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT on
// any thread it writes one text dump "<id>.dmp" into the dump folder (signal,
// faulting address, thread, backtrace, memory map), calls the dump callback
// with the real outcome, then lets the signal's default action end the
// process.
//
// The work is done by a handler thread started at install time: the crashed
// thread only records what it knows into static memory, wakes that thread
// through a pipe and waits. The callback therefore runs on an ordinary thread
// (not in signal context), while the crashed thread is stopped; it should not
// wait without limit for locks that the crashed thread may hold.

namespace kvcrash {

// dumpFolder and dumpId are valid only during the call. Returns the flag the
// handler passes on (the process ends either way).
typedef bool (*DumpCallback)(const char *dumpFolder, const char *dumpId, void *context, bool succeeded);

// Installs the handler. Returns false, and changes nothing, when a handler is
// already installed or the handler thread cannot be started. The folder must
// exist; it is not created here.
bool install(const char *dumpFolder, DumpCallback callback, void *context);

bool isInstalled();

// File name suffix of the dumps, ".dmp".
const char *dumpSuffix();

// Starts a program without arguments as a detached process, without
// allocating memory (usable from the dump callback). Returns false when it
// could not be started.
bool spawnDetached(const char *program);

} // namespace kvcrash

#endif
