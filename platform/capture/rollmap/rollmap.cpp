// kvcapture_rollmap /dev/videoN: makes uvcvideo show the camera terminal's
// roll control of the camera at the node as a V4L2 control, which a
// scanner's register channel (lights, laser) rides on. The udev rule that
// `make install-udev-rule` installs runs it as root when a scanner is
// plugged. Exit status 0 when the control is there (mapped now or before),
// 1 with the reason on stderr otherwise.
#include "capture/rollmapping.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strncmp(argv[1], "/dev/video", 10) != 0) {
        std::fprintf(stderr, "usage: %s /dev/videoN\n", argc > 0 ? argv[0] : "kvcapture_rollmap");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot be opened: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    uvc_xu_control_mapping m;
    kvcap::fillRollMapping(&m);
    int error = 0;
    do
        error = ::ioctl(fd, UVCIOC_CTRL_MAP, &m) == 0 ? 0 : errno;
    while (error == EINTR);
    ::close(fd);
    if (error == 0 || error == EEXIST)
        return 0;
    std::fprintf(stderr, "%s: the roll control cannot be mapped: %s%s\n", argv[1], std::strerror(error),
                 error == ENOENT ? " (this kernel maps only extension-unit controls)" : "");
    return 1;
}
