/* What the libraries the Updater's tests preload share: the function a
 * call goes on to, and the mode of an opening that may create a file. */
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

static inline void *next(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

/* The function the call goes on to, found once. */
#define REAL(name)                                                                                           \
    static __typeof__(name) *real_##name;                                                                    \
    real_##name = real_##name ? real_##name : (__typeof__(name) *)next(#name)

/* The mode an opening that may create a file is given. */
#define OPEN_MODE(flags)                                                                                     \
    mode_t mode = 0;                                                                                         \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {                                             \
        va_list ap;                                                                                          \
        va_start(ap, flags);                                                                                 \
        mode = va_arg(ap, mode_t);                                                                           \
        va_end(ap);                                                                                          \
    }
