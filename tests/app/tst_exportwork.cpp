// The work of a document export of a TIFF of many pages, counted rather
// than timed, grows in proportion to its pages: libtiff's reads and seeks
// in the files it opens to read, and the whole program's heap allocations.
// A page reached by walking the chain of pages from the start, a page tree
// walked to add a page, or cross-reference blocks all copied at each new
// one make a page of four times the pages cost about four times as much.
#include <QtTest>

#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tiffio.h>

#include "iimagetansformthread.h"
#include "ofdpackage.h"
#include "pipelinerig.h"
#include "tifflayouts.h"

namespace {

std::atomic<qint64> g_fileAccesses{0};
std::atomic<qint64> g_allocations{0};

// A file libtiff reads through these calls, each read and seek counted;
// never mapped, so that every access is a call.
struct CountedFile
{
    int fd = -1;
};

int fdOf(thandle_t handle)
{
    return static_cast<CountedFile *>(handle)->fd;
}

tmsize_t countedRead(thandle_t handle, void *buffer, tmsize_t size)
{
    g_fileAccesses.fetch_add(1, std::memory_order_relaxed);
    return ::read(fdOf(handle), buffer, size_t(size));
}

tmsize_t refusedWrite(thandle_t, void *, tmsize_t)
{
    return -1;
}

toff_t countedSeek(thandle_t handle, toff_t offset, int whence)
{
    g_fileAccesses.fetch_add(1, std::memory_order_relaxed);
    return toff_t(::lseek(fdOf(handle), off_t(offset), whence));
}

int countedClose(thandle_t handle)
{
    auto *file = static_cast<CountedFile *>(handle);
    const int closed = ::close(file->fd);
    delete file;
    return closed;
}

toff_t countedSize(thandle_t handle)
{
    struct stat st = {};
    return fstat(fdOf(handle), &st) == 0 ? toff_t(st.st_size) : 0;
}

int notMapped(thandle_t, void **, toff_t *)
{
    return 0;
}

void notUnmapped(thandle_t, void *, toff_t) {}

} // namespace

// Every libtiff opening by name (the program's, and TIFFOpen's inside
// libtiff) comes here when the program exports it
// (-Wl,--export-dynamic-symbol=TIFFOpenExt); one to read goes through the
// counting calls above, one to write to libtiff's own.
extern "C" TIFF *TIFFOpenExt(const char *name, const char *mode, TIFFOpenOptions *options)
{
    using Open = TIFF *(*)(const char *, const char *, TIFFOpenOptions *);
    static const auto system = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "TIFFOpenExt"));
    if (!name || !mode || mode[0] != 'r')
        return system(name, mode, options);
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return system(name, mode, options); // says why, as it would
    auto *file = new CountedFile{fd};
    TIFF *tiff = TIFFClientOpenExt(name, mode, file, countedRead, refusedWrite, countedSeek, countedClose,
                                   countedSize, notMapped, notUnmapped, options);
    if (!tiff) {
        ::close(fd);
        delete file;
    }
    return tiff;
}

// The program's allocations, counted (the aligned forms are left to the
// library: nothing here grows through them).
namespace {

void *counted(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        if (void *p = std::malloc(size ? size : 1))
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void *countedNothrow(std::size_t size) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void *operator new(std::size_t size)
{
    return counted(size);
}
void *operator new[](std::size_t size)
{
    return counted(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return countedNothrow(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return countedNothrow(size);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

namespace {

// What an export did, counted from its start to its end.
struct Work
{
    qint64 fileAccesses = 0;
    qint64 allocations = 0;
    bool done = false;
};

// The pages of the document kind wrote, as a reader of it counts them
// (poppler, libtiff, unzip and the package's lists); -1 when none reads it.
int documentPages(const QString &kind, const QString &document, const QString &scratch)
{
    if (kind == "pdf") {
        QProcess info;
        info.start("pdfinfo", {document});
        if (!info.waitForFinished(60000) || info.exitCode() != 0)
            return -1;
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)")
                                              .match(QString::fromLocal8Bit(info.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    if (kind == "tif") {
        TIFF *tiff = TIFFOpen(QFile::encodeName(document).constData(), "r");
        const int pages = tiff ? int(TIFFNumberOfDirectories(tiff)) : -1;
        if (tiff)
            TIFFClose(tiff);
        return pages;
    }
    const kvtest::OfdPackage package(document, scratch);
    return package.isValid() ? int(package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile").size()) : -1;
}

} // namespace

class TestExportWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void workOfAPageStaysLevel_data();
    void workOfAPageStaysLevel();

private:
    // The export of kind of one TIFF of pages one-pixel pages, its document
    // read back.
    Work exportOf(const QString &kind, int pages);

    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
};

void TestExportWork::initTestCase()
{
    QVERIFY(m_folders.isValid());
}

void TestExportWork::init()
{
    m_folder = m_folders.next();
}

Work TestExportWork::exportOf(const QString &kind, int pages)
{
    const QString tiff = m_folder + QString("pages%1.tif").arg(pages);
    const QString document = m_folder + "out." + kind;
    Work work;
    if (!kvtest::writeTiffPicture(tiff, kvtest::knownTiffPicture(kvtest::layout(1, 8), 1, 1), pages))
        return work;
    {
        IImageTansformThread thread(nullptr, nullptr);
        int last = -1;
        connect(&thread, &IImageTansformThread::sgScheduleValue, this, [&last](int value) { last = value; });
        const qint64 accesses = g_fileAccesses.load();
        const qint64 allocations = g_allocations.load();
        pipelinerig::startDocument(thread, kind, document, {tiff});
        const bool drained = pipelinerig::drain(thread);
        work.fileAccesses = g_fileAccesses.load() - accesses;
        work.allocations = g_allocations.load() - allocations;
        work.done = drained && last == 100;
    }
    const int read = documentPages(kind, document, m_folder + QString("unzipped%1").arg(pages));
    if (read != pages) {
        qWarning("%s of %d pages: %d read back", qPrintable(kind), pages, read);
        work.done = false;
    }
    QFile::remove(tiff);
    QFile::remove(document);
    return work;
}

void TestExportWork::workOfAPageStaysLevel_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"pdf", "tif", "ofd"})
        QTest::newRow(kind) << kind;
}

// A page of a TIFF of four times the pages costs as many of libtiff's file
// accesses and of the program's allocations as one of the fewest. A walk
// from the first page to each (a page read by its number), PoDoFo's page
// tree walked to add each page and its cross-reference blocks copied at
// each object written out of order each make it three times as much and
// more at these pages.
void TestExportWork::workOfAPageStaysLevel()
{
    QFETCH(QString, kind);
    constexpr int Few = 200, Many = 4 * Few;
    // Linear work varies by a few in a hundred (buffers grown in steps).
    constexpr double Level = 1.5;
    const Work few = exportOf(kind, Few);
    QVERIFY(few.done);
    const Work many = exportOf(kind, Many);
    QVERIFY(many.done);
    QStringList grown;
    const auto compare = [&](const char *what, qint64 fewCount, qint64 manyCount) {
        const double fewPage = double(fewCount) / Few, manyPage = double(manyCount) / Many;
        if (manyPage > Level * fewPage)
            grown << QString("%1 a page: %2 at %3 pages, %4 at %5")
                         .arg(what)
                         .arg(fewPage, 0, 'f', 1)
                         .arg(Few)
                         .arg(manyPage, 0, 'f', 1)
                         .arg(Many);
    };
    compare("libtiff's file accesses", few.fileAccesses, many.fileAccesses);
    compare("allocations", few.allocations, many.allocations);
    QVERIFY2(grown.isEmpty(), qPrintable(grown.join("; ")));
}

QTEST_MAIN(TestExportWork)
#include "tst_exportwork.moc"
