// Writes one output of the kind named on the command line into a folder,
// through the program's own code: a captured page, a PDF or TIF export, an
// OCR document, barcode.csv, an ID-card record, a screen recording or a
// time-lapse video. Run by tst_outputwrites.
//
// Usage: outputwriter <kind>[,<kind>...] <folder> [umask, octal]
// (several kinds: each into a folder of its name inside <folder>)
//
// With KV_STOP_IN set to the folder, the program stops itself at the first
// write into a file of that folder (after half of that write's bytes) or at
// the first rename or link into it, says "stopped <how>" on its standard
// output and waits there to be killed.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/frame.h>
}

#include "customui/doccamera/idcardframe.h"
#include "customui/utils/idoccameralist.h"
#include "ffmpeg/icavoutputstream.h"
#include "ffmpeg/ipicturevynthesisvideo.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrpages.h"

namespace {

// Stays empty until main fills it, so writes made during start-up pass. The hooks below read it
// from whichever thread calls them.
char g_stopFolder[4096] = {0}; // with a trailing "/"; empty: never stop
std::atomic<bool> g_stopped{false};

// Goes straight to the kernel, past the write() defined below, so announcing a stop cannot set off
// another one.
void rawWrite(int fd, const char *text)
{
    syscall(SYS_write, fd, text, std::strlen(text));
}

// Compares text only, so a relative path does not match. The trailing slash matters: "/tmp/out/"
// covers "/tmp/out/page.jpg" but not "/tmp/out.scratch/page0.png".
bool inStopFolder(const char *path)
{
    return g_stopFolder[0] && path && std::strncmp(path, g_stopFolder, std::strlen(g_stopFolder)) == 0;
}

// write() is given just a number, so the name comes from the link the kernel keeps for each open
// descriptor. Pipes and sockets read as names like "pipe:[123]" and do not match. readlink adds no
// terminator, hence the byte kept free for it.
bool descriptorInStopFolder(int fd)
{
    if (!g_stopFolder[0])
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return inStopFolder(target);
}

// The exchange lets just the first thread print, so the message appears once; later callers park
// silently. pause() returns after a handled signal, so it sits in a loop.
[[noreturn]] void stopHere(const char *how)
{
    if (!g_stopped.exchange(true)) {
        rawWrite(1, "stopped ");
        rawWrite(1, how);
        rawWrite(1, "\n");
    }
    for (;;)
        pause();
}

template <class F>
F next(const char *name)
{
    // Finds the next definition after this program's own, which is the C library's. Calling the
    // function by name from its hook would call the hook again.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A picture that compresses badly, so its file is large.
cv::Mat noisePage(int width, int height)
{
    // Mat takes rows first, so height comes before width. The upper bound of randu is exclusive:
    // values run from 0 to 254.
    cv::Mat page(height, width, CV_8UC3);
    cv::randu(page, cv::Scalar::all(0), cv::Scalar::all(255));
    return page;
}

QString savedPicture(const QString &path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::white);
    painter.fillRect(QRect(width / 8, height / 8, width / 2, height / 3), Qt::darkBlue);
    painter.end();
    picture.save(path);
    return path;
}

// The member pointer lets the PDF and TIF jobs share one road. Three pages are drawn into scratch,
// and success means only that the output file exists afterwards.
bool runBatch(void (IImageTansformThread::*job)(const QString &, const QStringList &, int),
              const QString &output, const QString &scratch, int option)
{
    QStringList pages;
    for (int i = 0; i < 3; ++i)
        pages << savedPicture(scratch + QString("/page%1.png").arg(i), 1200, 1600);
    IImageTansformThread thread(nullptr, nullptr);
    (thread.*job)(output, pages, option);
    thread.requestStop();
    // Events are handled while waiting, so whatever the worker queues for this thread is still
    // delivered. The thread object may go only when it is neither running nor busy.
    while (thread.isRunning() || thread.isBusy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return QFileInfo::exists(output);
}

bool runOcr(const QString &output, ExportFileType type, const QString &scratch)
{
    const QString page = scratch + "/text.png";
    ocrpages::savePage(page, {"Kestavon writes its documents at once", "Invoice 2024 total 123.45 EUR"});
    IOcrEngine *engine = IOcrEngine::instance();
    int last = 0;
    bool failed = false;
    QObject::connect(engine, &IOcrEngine::sgOcrProgress, qApp, [&](int value, int) { last = value; });
    QObject::connect(engine, &IOcrEngine::sgOcrError, qApp, [&](const QString &message, int) {
        std::fprintf(stderr, "OCR error: %s\n", qPrintable(message));
        failed = true;
    });
    OcrParameter parameter;
    parameter.images = QStringList{page};
    parameter.outputFile = output;
    parameter.exportType = type;
    parameter.languages = "English";
    engine->startOcr(parameter);
    // Progress of 100 or an error ends the wait; both reach the lambdas above through the events
    // handled here, and there is no time limit.
    while (last < 100 && !failed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return !failed;
}

bool runScreenRecording(const QString &output)
{
    constexpr int width = 640, height = 480, frames = 40;
    ICAVOutputStream stream;
    stream.setVideoParameter(AV_CODEC_ID_H264, 20, width * height * 20, 100, width, height,
                             AV_PIX_FMT_YUV420P);
    if (!stream.openOutputStream(output))
        return false;
    for (int i = 0; i < frames; ++i) {
        // av_frame_get_buffer sizes the buffer from format, width and height, so these are set
        // first.
        AVFrame *frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = width;
        frame->height = height;
        av_frame_get_buffer(frame, 0);
        // Wraps the frame's memory without a copy, with linesize as row step, so the noise lands
        // in the frame itself even where rows are padded.
        cv::Mat pixels(height, width, CV_8UC4, frame->data[0], size_t(frame->linesize[0]));
        cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(255));
        stream.write_video_frame(frame, qint64(i) * 50000);
        av_frame_free(&frame);
    }
    stream.stopEncode();
    return stream.startEncode() == 1;
}

bool runTimelapse(const QString &output)
{
    constexpr int width = 640, height = 480;
    IPictureVynthesisVideo video;
    video.init(output, width, height, 10);
    video.start();
    for (int i = 0; i < 30; ++i) {
        const cv::Mat noise = noisePage(width, height);
        // The QImage only borrows the noise buffer, at 640 * 3 = 1920 bytes a row. convertToFormat
        // makes a picture with its own memory, so the frame handed over outlives this round.
        QImage picture(noise.data, width, height, int(noise.step), QImage::Format_RGB888);
        video.addFrame(picture.convertToFormat(QImage::Format_RGB32));
    }
    int seconds = 0;
    video.stop(&seconds);
    // The outcome is asked for only once the thread has ended.
    video.wait();
    return video.succeeded();
}

} // namespace

// The program's writes, renames and links, seen before the C library's.
extern "C" {

// Writes half and stops: of 4096 bytes 2048 reach the file, of a single byte none. Once stopped,
// writes by other threads pass whole, while renames and links into the folder still park. The
// direct system call returns -1 and sets errno just as write does.
ssize_t write(int fd, const void *buffer, size_t count)
{
    if (!g_stopped && count > 0 && descriptorInStopFolder(fd)) {
        syscall(SYS_write, fd, buffer, count / 2);
        stopHere("in the middle of a write");
    }
    return syscall(SYS_write, fd, buffer, count);
}

// Only the destination is tested. The stop comes before the real call, so a file already under
// that name is still the old one.
int rename(const char *from, const char *to)
{
    if (inStopFolder(to))
        stopHere("before a rename");
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}

// The folder descriptor is not looked at: a destination given relative to toFolder does not match,
// an absolute one does.
int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    if (inStopFolder(to))
        stopHere("before a rename");
    return next<int (*)(int, const char *, int, const char *)>("renameat")(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    if (inStopFolder(to))
        stopHere("before a rename");
    return next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(
        fromFolder, from, toFolder, to, flags);
}

// An unnamed temporary file on Linux gets its name through linkat, so stopping here leaves the
// finished output without one.
int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    if (inStopFolder(to))
        stopHere("before a link");
    return next<int (*)(int, const char *, int, const char *, int)>("linkat")(fromFolder, from, toFolder, to,
                                                                              flags);
}

} // extern "C"

// 0 when the output of kind was written into folder, 1 when it failed, 2 for
// an unknown kind.
int writeKind(const QString &kind, const QString &folder, const QString &scratch)
{
    bool ok = false;
    if (kind == "page") {
        IImageTansformThread thread(nullptr, nullptr);
        ok = thread.SaveMat(noisePage(2000, 1500), folder + "/page.jpg", WatermarkData(), QString());
    } else if (kind == "pdf") {
        ok = runBatch(&IImageTansformThread::setPdfJob, folder + "/export.pdf", scratch, 0);
    } else if (kind == "tif") {
        ok = runBatch(&IImageTansformThread::setTifJob, folder + "/export.tif", scratch, 1);
    } else if (kind.startsWith("ocr-")) {
        // "ocr-pdf" gives "pdf". A suffix not listed, "docx" among them, is exported as ExportDocx
        // under that suffix.
        const QString suffix = kind.mid(4);
        const ExportFileType type = suffix == "pdf"    ? ExportPdf
                                    : suffix == "txt"  ? ExportTxt
                                    : suffix == "xlsx" ? ExportXls
                                                       : ExportDocx;
        ok = runOcr(folder + "/result." + suffix, type, scratch);
    } else if (kind == "barcode") {
        // Set before the list is made, and with the closing slash. It keeps this value for kinds
        // that run later in the same call.
        g_documentPath = folder + "/";
        IDoccameraList list;
        ok = !list.addBarcode(folder + "/page.jpg", "4006381333931").isEmpty();
    } else if (kind == "idcard") {
        IDCardFrame card(nullptr, nullptr);
        // Handing in a card shows the dialog modally: closed at once.
        QMetaObject::invokeMethod(&card, "reject", Qt::QueuedConnection);
        card.setInfo({"Zhang San", "M", "Han", "19800101", "1 Example Road", "110101198001010010",
                      "Example Police", "20200101", "20400101", QString()});
        ok = card.exportTo(folder);
    } else if (kind == "screenrecording") {
        ok = runScreenRecording(folder + "/recording.mp4");
    } else if (kind == "timelapse") {
        ok = runTimelapse(folder + "/timelapse.mp4");
    } else {
        std::fprintf(stderr, "unknown kind %s\n", qPrintable(kind));
        return 2;
    }
    return ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: outputwriter <kind>[,<kind>...] <folder> [umask]\n");
        return 2;
    }
    // Set before the application or an output creates a file. It is read as octal: "022" turns a
    // file asked for as 0666 into 0644.
    if (argc > 3)
        umask(mode_t(std::strtol(argv[3], nullptr, 8)));
    QApplication app(argc, argv);
    const QString kind = argv[1];
    // Links are resolved because the kernel reports resolved paths for descriptors. The folder has
    // to exist, as canonicalFilePath returns an empty string otherwise.
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    // Pictures the outputs are made from lie outside the watched folder.
    const QString scratch = folder + ".scratch";
    QDir().mkpath(scratch);
    const QByteArray stopIn = qgetenv("KV_STOP_IN");
    if (!stopIn.isEmpty()) {
        const QByteArray watched =
            QFile::encodeName(QFileInfo(QString::fromLocal8Bit(stopIn)).canonicalFilePath()) + '/';
        // Copies at most one byte less than the array holds, so the zero at its end stays as
        // terminator.
        std::strncpy(g_stopFolder, watched.constData(), sizeof g_stopFolder - 1);
    }
    g_dpiValue = 300;
    g_mjpgCompres = 100;
    g_scale = 1.0;

    // Several kinds, comma-separated: each into a folder of its own name.
    const QStringList kinds = kind.split(',');
    if (kinds.size() == 1)
        return writeKind(kind, folder, scratch);
    int worst = 0;
    for (const QString &one : kinds) {
        const QString own = folder + '/' + one;
        QDir().mkpath(own);
        // A failed kind does not keep the rest from running, and the highest code wins: 0, 2 and 1
        // end as 2.
        worst = std::max(worst, writeKind(one, own, scratch));
    }
    return worst;
}
