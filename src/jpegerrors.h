#ifndef JPEGERRORS_H
#define JPEGERRORS_H

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg reports errors by calling exit() unless told otherwise: its errors
// jump back to the caller's setjmp, its messages are not printed.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

inline void jumpOnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

template <typename Info>
inline void setQuietJpegErrors(Info &info, JpegErrors &errors)
{
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnJpegError;
    errors.manager.output_message = [](j_common_ptr) {};
}

#endif // JPEGERRORS_H
