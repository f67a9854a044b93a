// A page job's results put back in place of the checked pages: each page
// gets its own result, whatever folder it lies in and whatever its name.

#include <QtTest>

#include <QPainter>

#include "customui/document/batchpageresults.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "pipelinerig.h"

namespace {

// A page of one strong colour with a white band, so a grey result is told
// apart by its pixels.
QString writePage(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage page(120, 90, QImage::Format_RGB32);
    page.fill(colour);
    QPainter(&page).fillRect(0, 40, 120, 10, Qt::white);
    return page.save(path) ? path : QString();
}

bool isGrey(const QString &path)
{
    const QImage image(path);
    const QColor c = image.pixelColor(10, 10);
    return !image.isNull() && c.red() == c.green() && c.green() == c.blue();
}

} // namespace

class TestBatchPageResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_scale = 1.0; }
    void plannedOutputsKeepSameNamesApart();
    void eachPageGetsItsOwnResult();
};

void TestBatchPageResults::plannedOutputsKeepSameNamesApart()
{
    const QList<QStringList> planned = IImageTansformThread::batchOutputPaths(
        "/c", {{"/a/x.jpg", "/a/y.jpg"}, {"/b/x.jpg", QString()}, {"/d/x.jpg"}, {"/e/noext"}});
    QCOMPARE(
        planned,
        (QList<QStringList>{{"/c/x.jpg", "/c/y.jpg"}, {"/c/x(1).jpg", ""}, {"/c/x(2).jpg"}, {"/c/noext"}}));
}

void TestBatchPageResults::eachPageGetsItsOwnResult()
{
    pipelinerig::PhotoFolders folders;
    const QString photo = folders.next();
    const QString earlier = folders.root() + "/photo1/2020-01-02/";
    const QString other = folders.root() + "/elsewhere/";
    const QString gone = folders.root() + "/gone/";
    // A spread, a page of an earlier dated folder, two pages of one name from
    // two folders, a page that is no picture, and a page whose folder
    // vanishes before the results come back.
    const QString left = writePage(photo + "book-l.png", Qt::red);
    const QString right = writePage(photo + "book-r.png", Qt::green);
    const QString dated = writePage(earlier + "page.png", Qt::blue);
    const QString same1 = writePage(photo + "same.png", Qt::magenta);
    const QString same2 = writePage(other + "same.png", Qt::yellow);
    const QString broken = photo + "broken.png";
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("no picture") > 0);
    file.close();
    const QString vanishing = writePage(gone + "last.png", Qt::cyan);
    QVERIFY(!left.isEmpty() && !right.isEmpty() && !dated.isEmpty() && !same1.isEmpty() && !same2.isEmpty() &&
            !vanishing.isEmpty());
    QFile::setPermissions(dated, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    const QList<QStringList> entries{{left, right}, {dated, QString()}, {same1},
                                     {same2},       {broken},           {vanishing}};
    IImageTansformThread thread(nullptr, nullptr);
    const QString folder = thread.setFilterJob(2, entries);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(thread.batchFolder(), folder);
    QVERIFY(QDir(gone).removeRecursively());

    const BatchPageResults results = replacePagesWithResults(entries, folder, thread.batchOutputs());
    QCOMPARE(results.pages, 7);
    QCOMPARE(results.replaced, 5);
    QVERIFY(!results.complete());
    for (const QString &page : {left, right, dated, same1, same2})
        QVERIFY2(isGrey(page), qPrintable(page));
    // Each page holds its own picture, now grey: the colours' brightness
    // tells them apart.
    QVERIFY(QImage(same1).pixelColor(10, 10) != QImage(same2).pixelColor(10, 10));
    QVERIFY(QImage(left).pixelColor(10, 10) != QImage(right).pixelColor(10, 10));
    // Nothing else landed in the photo folder, no temporary file is left.
    QCOMPARE(pipelinerig::filesIn(photo),
             (QStringList{"book-l.png", "book-r.png", "broken.png", "same.png"}));
    QCOMPARE(pipelinerig::filesIn(earlier), QStringList{"page.png"});
    QCOMPARE(QFileInfo(dated).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // Thumbnails for the entries that changed, one per page of the entry.
    QCOMPARE(results.thumbnails.size(), entries.size());
    const QList<int> counts{2, 1, 1, 1, 0, 0};
    for (int i = 0; i < counts.size(); ++i)
        QCOMPARE(results.thumbnails.at(i).size(), counts.at(i));
    const QImage thumb = results.thumbnails.at(0).at(0);
    QVERIFY(thumb.width() <= 150 && thumb.height() <= 150 && !thumb.isNull());
    const QColor c = thumb.pixelColor(5, 5);
    QVERIFY(c.red() == c.green() && c.green() == c.blue());
}

QTEST_MAIN(TestBatchPageResults)
#include "tst_batchpageresults.moc"
