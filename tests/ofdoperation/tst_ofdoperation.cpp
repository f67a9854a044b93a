/*
 * Drives the OFD writer through begin, addPage and finish, then opens the resulting package and
 * compares its XML, pictures and ids with fixed expectations. Document ids are also generated
 * directly, with a replaced clock and adapter list, so that their parts can be predicted. The
 * failure tests block a path, limit the file size or begin again without finishing, then look at
 * what is left on disk. Each test works in a fresh temporary folder, which also holds the writer's
 * data folder. The output folder and the data folder are therefore separate places, and leftovers
 * in either can be checked.
 */
#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include "ofdoperation/clinuxcreator.h"
#include "ofdoperation/iofdoperation.h"
#include "ofdoperation/ofduuid.h"
#include "ofdoperation/ofduuidhooks.h"
#include "filesizelimit.h"
#include "ofdpackage.h"

// QTest::addColumn needs a metatype. Declaring the element type is enough for Qt to accept a QList
// of it, which is the column type documentIdNode_data uses.
Q_DECLARE_METATYPE(OfdNetworkAdapter)

using kvtest::OfdElement;
using kvtest::OfdPackage;

namespace {

// A picture of one solid colour: JPEG loss hardly moves the colour at its centre, so a decoded
// picture can still be matched to its page by hue.
QImage page(int width, int height, QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString id(const OfdElement &e, const QString &attribute = "ID")
{
    return e.attributes.value(attribute);
}

// Keeps document order, so a comparison checks the numbering and the sequence together. Text that
// is no number becomes 0, which no expected list contains, since the ids start at 1.
QList<int> ids(const QList<OfdElement> &elements, const QString &attribute = "ID")
{
    QList<int> list;
    for (const OfdElement &e : elements)
        list << e.attributes.value(attribute).toInt();
    return list;
}

} // namespace

// QtTest runs init() before and cleanup() after each test function, and again for each data row,
// so no row sees the files of the one before.
class TestOfdOperation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoPagesTakeIdsOneToEleven();
    void pageSizesAtNinetySixPixelsPerInch_data();
    void pageSizesAtNinetySixPixelsPerInch();
    void emptyDocument();
    void packageSuffix_data();
    void packageSuffix();
    void everyPictureIsItsPage();
    void documentIdNode_data();
    void documentIdNode();
    void idsInOneClockTickDiffer();
    void workingFolderRemovedOnlyItself();
    void failedZipLeavesEarlierOutput();
    void failedBeginWritesNothing();
    void failedContentDropsTheDocument();
    void discardedDocumentLeavesNoFolder();
    void folderCreator_data();
    void folderCreator();

private:
    QString output(const QString &name) const { return m_tmp->path() + "/" + name; }
    // Writes a whole document and unpacks the result for inspection. The caller checks isValid()
    // on what it gets back.
    OfdPackage write(const QList<QImage> &pages, const QString &name);

    // Held by pointer because init() replaces it. Destroying the old QTemporaryDir deletes that
    // test's folder with its contents.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Counts up across all tests, so two packages written within one test are never unpacked into
    // the same folder.
    int m_unzipped = 0;
};

void TestOfdOperation::init()
{
    m_tmp.reset(new QTemporaryDir);
    QVERIFY(m_tmp->isValid());
    // The writer keeps its working folder below XDG_DATA_HOME, so this moves it into the test's
    // own folder. The space in the name makes each test also cover paths that need quoting or must
    // not be split.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp->path() + "/data with space"));
}

// Runs even when a check ended the test early, so tests need not undo their own sources. Without
// it a frozen clock or a made-up adapter list would carry over into the tests that follow.
void TestOfdOperation::cleanup()
{
    setOfdAdapterSource(nullptr);
    setOfdClockSource(nullptr);
}

OfdPackage TestOfdOperation::write(const QList<QImage> &pages, const QString &name)
{
    IOfdOperation *writer = IOfdOperation::instance();
    bool ok = writer->begin(output(name));
    // The call stands left of &&, so it is made even after an earlier failure; with the operands
    // swapped, the remaining pages would be skipped.
    for (const QImage &p : pages)
        ok = writer->addPage(p) && ok;
    // finish() is called whatever happened before, so the writer is not left with an open document
    // for the next test.
    ok = writer->finish() && ok;
    if (!ok)
        qWarning() << "writer reported a failure";
    // The writer may add a suffix to the name it was given, so the package is opened under the
    // name packagePath() reports.
    return OfdPackage(IOfdOperation::packagePath(output(name)),
                      output(QString("unzipped%1").arg(++m_unzipped)));
}

void TestOfdOperation::twoPagesTakeIdsOneToEleven()
{
    const OfdPackage ofd = write({page(300, 400), page(500, 200)}, "two.ofd");
    QVERIFY(ofd.isValid());
    // The full list is compared, so an additional XML file fails the test just as a missing one
    // does.
    QCOMPARE(ofd.files().filter(QRegularExpression("\\.xml$")),
             (QStringList{"Doc_0/Document.xml", "Doc_0/Pages/Page_0/Content.xml",
                          "Doc_0/Pages/Page_1/Content.xml", "Doc_0/PublicRes.xml", "OFD.xml"}));
    // Each page takes three consecutive ids: its layer, its image object and the picture resource.
    // Page 0 has 1, 2 and 3, page 1 has 4, 5 and 6.
    for (int i = 0; i < 2; ++i) {
        const QString content = QString("Doc_0/Pages/Page_%1/Content.xml").arg(i);
        QCOMPARE(id(ofd.elements(content, "ofd:Layer").value(0)).toInt(), 1 + 3 * i);
        const OfdElement image = ofd.elements(content, "ofd:ImageObject").value(0);
        QCOMPARE(id(image).toInt(), 2 + 3 * i);
        QCOMPARE(id(image, "ResourceID").toInt(), 3 + 3 * i);
    }
    // Numbering goes on after the last page: two pages use up 1 to 6, so the fonts get 7 and 8 and
    // the colour space 9. The media entries take no new numbers but carry the ids 3 and 6 that the
    // image objects refer to.
    QCOMPARE(ids(ofd.elements("Doc_0/PublicRes.xml", "ofd:Font")), (QList<int>{7, 8}));
    QCOMPARE(ids(ofd.elements("Doc_0/PublicRes.xml", "ofd:ColorSpace")), QList<int>{9});
    QCOMPARE(ids(ofd.elements("Doc_0/PublicRes.xml", "ofd:MultiMedia")), (QList<int>{3, 6}));
    const QList<OfdElement> pages = ofd.elements("Doc_0/Document.xml", "ofd:Page");
    // The page entries of Document.xml are numbered last, which makes 11 the highest id in use and
    // thus the expected MaxUnitID.
    QCOMPARE(ids(pages), (QList<int>{10, 11}));
    QCOMPARE(id(pages.value(1), "BaseLoc"), QString("Pages/Page_1/Content.xml"));
    QCOMPARE(ofd.text("Doc_0/Document.xml", "ofd:MaxUnitID"), QString("11"));

    // Every root in the one namespace; the document's own fields.
    for (const QString &xml : ofd.files().filter(".xml"))
        QCOMPARE(ofd.elements(xml).value(0).attributes.value("xmlns:ofd"), QString("http://www.ofdspec.org"));
    const OfdElement root = ofd.elements("OFD.xml").value(0);
    QCOMPARE(root.name, QString("ofd:OFD"));
    QCOMPARE(root.attributes.value("Version"), QString("1.1"));
    // The document id is the UUID's 32 hexadecimal digits without the hyphens that
    // OfdUuid::toString() puts in.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(ofd.text("OFD.xml", "ofd:DocID")).hasMatch());
    QCOMPARE(ofd.text("OFD.xml", "ofd:CreationDate"), QDate::currentDate().toString("yyyy-MM-dd"));
    QCOMPARE(ofd.text("OFD.xml", "ofd:DocRoot"), QString("Doc_0/Document.xml"));
    QCOMPARE(ofd.elements("Doc_0/PublicRes.xml", "ofd:Font").value(1).attributes.value("FontName"),
             QString::fromUtf8("黑体"));
}

// clang-format off
void TestOfdOperation::pageSizesAtNinetySixPixelsPerInch_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("pageBox");
    QTest::addColumn<QString>("areaBox");
    // Pixels become whole millimetres at 96 to the inch, cut off and not rounded: 2480 * 25.4 / 96
    // = 656.17 gives 656, and 3508 gives 928. The resolution named in the row plays no part.
    QTest::newRow("A4 at 300 dpi") << QSize(2480, 3508) << "0 0 656 928" << "0 0 656 928";
    // 96 pixels are 25.4 mm and 192 are 50.8 mm, giving 25 and 50; rounding would have made the
    // latter 51. The document's area does not go below 210 by 297.
    QTest::newRow("small page keeps the A4 area") << QSize(96, 192) << "0 0 25 50" << "0 0 210 297";
    // The minimum applies to each side by itself: 1200 pixels are 317.5 mm, so the width 317
    // replaces 210, while the height 79 stays below 297 and leaves it.
    QTest::newRow("wide page widens only") << QSize(1200, 300) << "0 0 317 79" << "0 0 317 297";
}
// clang-format on

void TestOfdOperation::pageSizesAtNinetySixPixelsPerInch()
{
    QFETCH(QSize, pixels);
    QFETCH(QString, pageBox);
    QFETCH(QString, areaBox);
    const OfdPackage ofd = write({page(pixels.width(), pixels.height())}, "size.ofd");
    QVERIFY(ofd.isValid());
    QCOMPARE(ofd.text("Doc_0/Pages/Page_0/Content.xml", "ofd:PhysicalBox"), pageBox);
    const OfdElement image = ofd.elements("Doc_0/Pages/Page_0/Content.xml", "ofd:ImageObject").value(0);
    QCOMPARE(id(image, "Boundary"), pageBox);
    // Skips the two zeros of the origin. The remaining width and height are the scale factors of
    // the matrix, which stretch the picture over the whole page: "0 0 656 928" expects "656 0 0
    // 928 0 0".
    const QStringList wh = pageBox.split(' ').mid(2);
    QCOMPARE(id(image, "CTM"), QString("%1 0 0 %2 0 0").arg(wh.value(0), wh.value(1)));
    QCOMPARE(ofd.text("Doc_0/Document.xml", "ofd:PhysicalBox"), areaBox);
}

void TestOfdOperation::emptyDocument()
{
    const OfdPackage ofd = write({}, "empty.ofd");
    QVERIFY(ofd.isValid());
    // With no pages to number, the fonts start at 1 and the colour space gets 3, which is then
    // also MaxUnitID.
    QCOMPARE(ids(ofd.elements("Doc_0/PublicRes.xml", "ofd:Font")), (QList<int>{1, 2}));
    QCOMPARE(ids(ofd.elements("Doc_0/PublicRes.xml", "ofd:ColorSpace")), QList<int>{3});
    QVERIFY(ofd.elements("Doc_0/PublicRes.xml", "ofd:MultiMedia").isEmpty());
    // The ofd:Pages element is written even when it has nothing to hold.
    QCOMPARE(ofd.elements("Doc_0/Document.xml", "ofd:Pages").size(), 1);
    QVERIFY(ofd.elements("Doc_0/Document.xml", "ofd:Page").isEmpty());
    QCOMPARE(ofd.text("Doc_0/Document.xml", "ofd:MaxUnitID"), QString("3"));
}

// clang-format off
void TestOfdOperation::packageSuffix_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "doc" << "doc.ofd";
    QTest::newRow("lower case") << "doc.ofd" << "doc.ofd";
    // The suffix is compared case-sensitively, so ".OFD" does not count and ".ofd" is appended to
    // it.
    QTest::newRow("upper case kept, suffix added") << "doc.OFD" << "doc.OFD.ofd";
}
// clang-format on

void TestOfdOperation::packageSuffix()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    QCOMPARE(IOfdOperation::packagePath(given), written);
    QVERIFY(write({page(10, 10)}, given).isValid());
    QVERIFY(QFileInfo::exists(output(written)));
    // Nothing but the package is left beside it.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
}

void TestOfdOperation::everyPictureIsItsPage()
{
    // Many small pages in a row: several land in one millisecond, and none
    // may replace another.
    QList<QImage> pages;
    // Each page differs from the others in size and hue: widths run from 40 to 224, heights from
    // 30 to 53 and hues from 0 to 345 in steps of 15.
    for (int i = 0; i < 24; ++i)
        pages << page(40 + 8 * i, 30 + i, QColor::fromHsv(i * 15, 255, 200));
    const OfdPackage ofd = write(pages, "many.ofd");
    QVERIFY(ofd.isValid());
    const QList<OfdElement> media = ofd.elements("Doc_0/PublicRes.xml", "ofd:MultiMedia");
    QCOMPARE(media.size(), pages.size());
    QSet<QString> names;
    for (int i = 0; i < media.size(); ++i) {
        QCOMPARE(media.at(i).attributes.value("Format"), QString("JPEG"));
        // Media entries and their file names are matched by position, and both must follow page
        // order for the size and hue checks below to hold.
        const QString name = ofd.elements("Doc_0/PublicRes.xml", "ofd:MediaFile").at(i).text;
        names.insert(name);
        // The name is 17 digits, with a hyphen and a number allowed after them, which leaves room
        // for telling apart pictures that share the same digits.
        QVERIFY(QRegularExpression("^\\d{17}(-\\d+)?\\.jpg$").match(name).hasMatch());
        const QImage decoded(ofd.path("Doc_0/Res/" + name), "JPG");
        QCOMPARE(decoded.size(), pages.at(i).size());
        const QColor centre = decoded.pixelColor(decoded.width() / 2, decoded.height() / 2);
        // The tolerance allows for JPEG loss but stays below the 15 degrees between neighbouring
        // pages, so a neighbour's exact hue would not pass.
        QVERIFY2(qAbs(centre.hue() - pages.at(i).pixelColor(0, 0).hue()) < 12, qPrintable(name));
    }
    QCOMPARE(names.size(), pages.size());
    // The folder holds one file per page, so neither an overwritten picture nor a stray extra file
    // goes unnoticed.
    QCOMPARE(ofd.files("Doc_0/Res/").size(), pages.size());
}

void TestOfdOperation::documentIdNode_data()
{
    QTest::addColumn<QList<OfdNetworkAdapter>>("adapters");
    QTest::addColumn<QString>("node");
    const auto adapter = [](bool ethernet, const QByteArray &address) {
        OfdNetworkAdapter a;
        a.ethernet = ethernet;
        a.hardwareAddress = address;
        return a;
    };
    const QByteArray mac = QByteArray::fromHex("001a2b3c4d5e");
    QTest::newRow("no adapter") << QList<OfdNetworkAdapter>{} << "000000000000";
    // The address is usable but the adapter is not Ethernet, so the node stays all zeros.
    QTest::newRow("no Ethernet adapter") << QList<OfdNetworkAdapter>{adapter(false, mac)} << "000000000000";
    QTest::newRow("Ethernet without address")
        << QList<OfdNetworkAdapter>{adapter(true, QByteArray()), adapter(false, mac)} << "000000000000";
    // Two adapters must be passed over before the match, one for its kind and one for its empty
    // address. The fourth would also qualify, which shows that the first match wins.
    QTest::newRow("first Ethernet with an address")
        << QList<OfdNetworkAdapter>{adapter(false, QByteArray::fromHex("ffffffffffff")),
                                    adapter(true, QByteArray()), adapter(true, mac),
                                    adapter(true, QByteArray::fromHex("0a0b0c0d0e0f"))}
        << "001a2b3c4d5e";
    // Two bytes are given where the node has six; the missing four are filled with zeros on the
    // right.
    QTest::newRow("short address padded")
        << QList<OfdNetworkAdapter>{adapter(true, QByteArray::fromHex("a1b2"))} << "a1b200000000";
}

void TestOfdOperation::documentIdNode()
{
    QFETCH(QList<OfdNetworkAdapter>, adapters);
    QFETCH(QString, node);
    // The list is captured by value because the source stays installed until cleanup(), after this
    // function's own variables are gone.
    setOfdAdapterSource([adapters] { return adapters; });
    OfdUuid uuid;
    uuid.generate();
    const QString text = QString::fromStdString(uuid.toString());
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                .match(text)
                .hasMatch());
    QCOMPARE(text.right(12), node);
    // The fourth group starts at character 19, after 8 + 4 + 4 digits and three hyphens. It holds
    // the low 16 bits of the process id.
    QCOMPARE(text.mid(19, 4).toUInt(nullptr, 16), uint(QCoreApplication::applicationPid() & 0xffff));
    // The same node reaches the document's id.
    const OfdPackage ofd = write({}, "node.ofd");
    QCOMPARE(ofd.text("OFD.xml", "ofd:DocID").right(12), node);
}

void TestOfdOperation::idsInOneClockTickDiffer()
{
    // 2021-01-01 00:00:00.000001 UTC, frozen.
    setOfdClockSource([](int64_t *seconds, int64_t *micro) {
        *seconds = 1609459200;
        *micro = 1;
    });
    // Two separate objects are used, so with the clock standing still the difference can only come
    // from state kept outside them.
    OfdUuid first, second;
    first.generate();
    second.generate();
    QVERIFY(first.toString() != second.toString());
    // W1 holds the parts that do not depend on time, the process id and the node, so it must be
    // equal for both.
    QCOMPARE(second.W1, first.W1);
    // Time low word first: the second stamp is one tick later.
    QCOMPARE((second.W0 >> 32) - (first.W0 >> 32), uint64_t(1));
    QCOMPARE(first.W0 & 0xf000u, uint64_t(0)); // version bits stay zero
}

void TestOfdOperation::workingFolderRemovedOnlyItself()
{
    const QString base = IOfdOperation::baseFolder();
    QVERIFY(base.startsWith(m_tmp->path() + "/data with space/"));
    // What a command line cut at the space would have reached.
    QVERIFY(QDir().mkpath(m_tmp->path() + "/data/keep"));
    // A neighbour inside the base folder: finish() has to remove its own working folder and not
    // the base with everything in it.
    QVERIFY(QDir().mkpath(base + "/unrelated"));
    IOfdOperation *writer = IOfdOperation::instance();
    QVERIFY(writer->begin(output("gone.ofd")));
    // Taken while the document is open, since finish() removes the folder and the path is needed
    // afterwards to check that.
    const QString working = writer->workingFolder();
    QVERIFY(working.startsWith(base + "/ofd_"));
    // begin() already creates the folder for pictures, before any page is added.
    QVERIFY(QFileInfo::exists(working + "/Doc_0/Res"));
    QVERIFY(writer->addPage(page(64, 64)));
    QVERIFY(writer->finish());
    QVERIFY(!QFileInfo::exists(working));
    QVERIFY(QFileInfo::exists(m_tmp->path() + "/data/keep"));
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"unrelated"});
    QVERIFY(OfdPackage(output("gone.ofd"), output("x")).isValid());
}

void TestOfdOperation::failedZipLeavesEarlierOutput()
{
    const QString name = "book.ofd";
    QFile earlier(output(name));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("the document the user had");
    earlier.close();
    IOfdOperation *writer = IOfdOperation::instance();
    QVERIFY(writer->begin(output(name)));
    QVERIFY(writer->addPage(page(32, 32)));
    // The package cannot be written past its first bytes (a full disk):
    // writes beyond the size limit fail instead of ending the process.
    bool finished = false;
    {
        // The page was added before the limit applies, so finish() is the call that runs into it.
        // The inner block destroys the limit object before the checks go on.
        const kvtest::FileSizeLimit full(64);
        finished = writer->finish();
    }
    QVERIFY(!finished);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the document the user had"));
    // A partly written or temporary package beside the output would show up here, hidden files
    // included.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestOfdOperation::failedBeginWritesNothing()
{
    // The data folder lies below a plain file: no working folder.
    QFile blocker(m_tmp->path() + "/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A directory cannot be created below a plain file, whatever rights the user has. The next
    // init() sets the variable anew, so this holds for one test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp->path() + "/file/data"));
    IOfdOperation *writer = IOfdOperation::instance();
    QVERIFY(!writer->begin(output("never.ofd")));
    // After a failed begin() no document is open, so adding a page and finishing must both report
    // failure instead of writing anywhere.
    QVERIFY(!writer->addPage(page(10, 10)));
    QVERIFY(!writer->finish());
    QVERIFY(!QFileInfo::exists(output("never.ofd")));
    QVERIFY(!writer->finish()); // closed
}

void TestOfdOperation::failedContentDropsTheDocument()
{
    IOfdOperation *writer = IOfdOperation::instance();
    QVERIFY(writer->begin(output("broken.ofd")));
    QVERIFY(writer->addPage(page(20, 20)));
    // The second page's folder is taken by a file: its Content.xml fails.
    QFile taken(writer->workingFolder() + "/Doc_0/Pages/Page_1");
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    QVERIFY(!writer->addPage(page(20, 20)));
    // One picture remains, that of the first page: the page that failed leaves none behind.
    QCOMPARE(QDir(writer->workingFolder() + "/Doc_0/Res").entryList(QDir::Files).size(), 1);
    // One failed page spoils the whole document, so finish() refuses to build a package that would
    // lack it.
    QVERIFY(!writer->finish());
    QVERIFY(!QFileInfo::exists(output("broken.ofd")));
}

void TestOfdOperation::discardedDocumentLeavesNoFolder()
{
    IOfdOperation *writer = IOfdOperation::instance();
    QVERIFY(writer->begin(output("first.ofd")));
    const QString first = writer->workingFolder();
    QVERIFY(writer->addPage(page(20, 20)));
    // A second begin() without finish() gives up the open document, and its working folder has to
    // go with it.
    QVERIFY(writer->begin(output("second.ofd")));
    // Only the new document's folder is left; begun in the same millisecond
    // it may bear the old name, but holds nothing of the old document.
    const QFileInfo second(writer->workingFolder());
    QCOMPARE(QDir(second.absolutePath()).entryList({"ofd_*"}, QDir::Dirs), QStringList{second.fileName()});
    QVERIFY(second.absoluteFilePath() == first || !QFileInfo::exists(first));
    QVERIFY(QDir(second.absoluteFilePath() + "/Doc_0/Res").entryList(QDir::Files).isEmpty());
    QVERIFY(writer->finish());
    QVERIFY(!QFileInfo::exists(output("first.ofd")));
    const OfdPackage ofd(output("second.ofd"), output("second"));
    QVERIFY(ofd.isValid());
    // The page added before the second begin() must not turn up in the new document.
    QVERIFY(ofd.elements("Doc_0/Document.xml", "ofd:Page").isEmpty());
}

// clang-format off
void TestOfdOperation::folderCreator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dirName");
    QTest::newRow("nested") << "/a/b/c.xml" << "/a/b/";
    // A bare file name yields the current folder, so the result can always have a name appended to
    // it.
    QTest::newRow("no slash") << "c.xml" << "./";
    QTest::newRow("trailing slash") << "/a/b/" << "/a/b/";
}
// clang-format on

void TestOfdOperation::folderCreator()
{
    QFETCH(QString, path);
    QFETCH(QString, dirName);
    CLinuxCreator creator;
    QCOMPARE(QString::fromStdString(creator.dirName(path.toUtf8().constData())), dirName);
    // A null path gives an empty string and a failed createDir(), not a crash.
    QCOMPARE(creator.dirName(nullptr), std::string());
    QVERIFY(!creator.createDir(nullptr));
    const QString nested = m_tmp->path() + "/x/y/z";
    // None of x, y and z exists yet, so the missing parents have to be created as well. The second
    // call shows that an existing folder counts as success.
    QVERIFY(creator.createDir(nested.toUtf8().constData()));
    QVERIFY(creator.createDir(nested.toUtf8().constData())); // exists
    QVERIFY(QFileInfo(nested).isDir());
}

// QImage works without a window system, so a core application is enough and the test runs without
// a display.
QTEST_GUILESS_MAIN(TestOfdOperation)
#include "tst_ofdoperation.moc"
