// Reads one picture file through the program's own roads, with its address
// space allowed to grow by a given number of MiB only: a machine whose
// memory is short. Says on its standard output how each road ended: the
// check alone, the view (the whole picture), a thumbnail and the page jobs'
// decoding, each "<road> <fault>" (PictureFault's value), followed by the
// reason the user is given where the road refuses the picture. Run by
// tst_globalhelpers; ends with 0 unless the program would have ended.
//
// Usage: picturereader <file> <MiB>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>

#include <opencv2/imgcodecs.hpp>

#include "iglobals.h"
#include "picturefault.h"
#include "processmemory.h"

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    // From what the process holds now: its libraries are mapped already.
    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    const rlim_t cap = rlim_t(before.size + std::atol(argv[2]) * 1024L) * 1024;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    const auto say = [](const char *road, const PictureCheck &check) {
        const QByteArray reason = pictureFaultText(check).toUtf8();
        std::printf("%s %d%s%s\n", road, int(check.fault), reason.isEmpty() ? "" : " ", reason.constData());
        std::fflush(stdout);
    };
    say("check", checkPictureFile(path));
    QImage picture;
    say("view", checkPictureFile(path, &picture));
    say("thumbnail", checkPictureFile(path, &picture, QSize(150, 120)));
    PictureCheck check;
    readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
    say("page", check);
    return 0;
}
