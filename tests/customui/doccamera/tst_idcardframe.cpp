/*
 * Drives one IDCardFrame, opened over the application's document-camera screen, through showing a
 * card, exporting it as CSV and saving it as a picture. setInfo() loads a card and shows the
 * dialog modally, returning once it is closed, so each test that calls it registers an
 * onNextModal() handler first, and that handler reads or clicks the dialog and makes it close. The
 * export tests then look at the files written to a temporary folder, the shared message box and
 * the log. The dialog, message box, log and photo settings outlive a single test, so tests reset
 * or mark the state they judge by.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "apprig.h"
#include "camera/icamera.h"
#include "capture/kvcapturehooks.h"
#include "csvreader.h"
#include "customui/doccamera/idcardframe.h"
#include "customui/doccamera/idoccamera.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/iviewimglist.h"
#include "idreaderfixture.h"
#include "iglobals.h"
#include "logcollector.h"
#include "modalwatch.h"
#include "screenrig.h"
#include "screenshots.h"
#include "widgets/itimemsgbox.h"

// The ID-card dialog: the card's fields as the reader gives them, the picture
// saved into the strip, and the CSV export read back by a real CSV reader.
namespace {

// Completes nine reader fields to the ten entries setInfo() and csvText() are given. The tenth is
// the path of the photo, empty here; fieldsLikeTheCard() appends a real path instead.
QStringList card(const QStringList &nine)
{
    return nine + QStringList{QString()};
}

// The expected column names in order. No name contains a comma, so split(',') yields exactly the
// eight fields of the header record.
const QString kHeader = "Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period";

// Opened without the Text flag, so the CRLF line ends reach the comparison unchanged. If the file
// cannot be opened the result is empty and the comparison in the caller fails.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// The slots run in the order they are declared, and they share the one dialog. A test must
// therefore not assume a fresh dialog: the card, result code and last export path of an earlier
// test stay until they are replaced.
class TestIDCardFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void fieldsLikeTheCard_data();
    void fieldsLikeTheCard();
    void exportReadBack_data();
    void exportReadBack();
    void plainCardBytes();
    void twoExportsAppend();
    void exportThroughFolderDialog();
    void cancelledChooserWritesNothing();
    void unwritableFolder();
    void savePictureGoesToStrip_data();
    void savePictureGoesToStrip();

private:
    IDCardFrame *frame();

    // Holds the portrait file whose path is put into the card; the folder is deleted together with
    // the test object.
    QTemporaryDir m_dir;
    MainFrame *m_main = nullptr;
    // Null until frame() is first called.
    IDCardFrame *m_frame = nullptr;
};

// The variant is forced before the main frame is requested, and the later checks stop the run
// early if the window or the document-camera screen is absent, since the tests use both without
// checking again.
void TestIDCardFrame::initTestCase()
{
    // The document-camera screen exists in build variant 4.
    kvtest::forceBuildVariant(4);
    QVERIFY(m_dir.isValid());
    m_main = kvtest::mainFrame();
    QVERIFY(m_main);
    QVERIFY(kvtest::application()->getDoccamera());
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

// The camera thread ends before the program does: border detection running
// while the libraries unload would crash the exit.
void TestIDCardFrame::cleanupTestCase()
{
    ICamera::instance()->closeCamera();
    kvcap::detachAllDevices();
}

void TestIDCardFrame::init()
{
    // Runs before every test and every data row, so that a logHas() check sees only what the
    // current row has logged.
    kvtest::clearLog();
}

IDCardFrame *TestIDCardFrame::frame()
{
    // Created on first use, when initTestCase() has already made sure the document-camera screen
    // passed to it exists.
    if (!m_frame)
        m_frame = new IDCardFrame(kvtest::application(), kvtest::application()->getDoccamera());
    return m_frame;
}

// clang-format off
void TestIDCardFrame::fieldsLikeTheCard_data()
{
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("birthFields");
    QTest::addColumn<QString>("validity");

    // Year, month and day are the first four characters, the two from position 4 and the last two:
    // 19900102 gives 1990, 01 and 02.
    QTest::newRow("eight digits") << "19900102" << "20200101" << "20400101" << QStringList{"1990", "01", "02"}
                                  << "2020.01.01 - 2040.01.01";
    // A short date is cut at the same places: nothing is filled in.
    QTest::newRow("short dates") << "1990" << "202001" << "2040" << QStringList{"1990", "", "90"}
                                 << "2020.01.01 - 2040..40";
    // The same cuts applied to a two-character word: the first four and the last two characters
    // are both the whole word, and nothing is left at position 4, hence the word twice with two
    // dots between.
    QTest::newRow("long-term") << "19870623" << "20150701" << QString::fromUtf8("长期")
                               << QStringList{"1987", "06", "23"} << QString::fromUtf8("2015.07.01 - 长期..长期");
}
// clang-format on

void TestIDCardFrame::fieldsLikeTheCard()
{
    QFETCH(QString, birthday);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, birthFields);
    QFETCH(QString, validity);

    const QString photo = m_dir.filePath("photo.bmp");
    // The card carries a path and not an image, so the portrait must be on disk before setInfo()
    // is called.
    QVERIFY(idreaderfixture::portrait().save(photo));
    QStringList info = idreaderfixture::chineseCard();
    // Positions in the reader's list: 3 is the birthday, 7 and 8 are the start and end of the
    // validity, and the photo path appended below becomes 9.
    info[3] = birthday;
    info[7] = from;
    info[8] = to;
    info << photo;

    IDCardFrame *dialog = frame();
    QStringList shown;
    bool hasPhoto = false;
    // The widgets are read while the dialog is open. Capturing locals by reference works because
    // the handler runs inside the setInfo() call below.
    kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *d) {
        for (int i = 0; i < 10; ++i)
            shown << d->field(i)->text();
        hasPhoto = !d->photoLabel()->pixmap(Qt::ReturnByValue).isNull();
        if (QTest::currentDataTag() == QByteArray("eight digits"))
            kvtest::screenshot(d, "doccamera-idcard-dialog");
        d->reject();
    });
    dialog->setInfo(info);
    // Also proves that the handler ran; without it the list would be empty and the at() calls
    // below would be out of range.
    QCOMPARE(shown.size(), 10);
    QCOMPARE(shown.mid(0, 3), info.mid(0, 3));
    QCOMPARE(shown.mid(3, 3), birthFields);
    // The dialog's order differs from the reader's. The birthday takes fields 3 to 5, then come
    // the ID number (reader 5), the address (reader 4) and the agency (reader 6), and field 9
    // joins the two validity dates.
    QCOMPARE(shown.at(6), info.at(5));
    QCOMPARE(shown.at(7), info.at(4));
    QCOMPARE(shown.at(8), info.at(6));
    QCOMPARE(shown.at(9), validity);
    QVERIFY(hasPhoto);
    // The stored card keeps the raw strings; cutting the dates affects only what is shown.
    QCOMPARE(dialog->info(), info);
}

void TestIDCardFrame::exportReadBack_data()
{
    QTest::addColumn<QStringList>("nine");
    QTest::addColumn<QStringList>("expected");

    const QStringList plain = {
        "Li Lei",      "M",        "Han",     "19900102", "12 Park Road", "110101199001020011",
        "City Police", "20200101", "20400101"};
    // Nine inputs become eight columns because the two validity dates share one. The ID number
    // gets a leading apostrophe: as a bare number its eighteen digits would exceed the fifteen
    // that common spreadsheets keep.
    const QStringList plainFields = {"Li Lei",       "M",
                                     "Han",          "1990.01.02",
                                     "12 Park Road", "'110101199001020011",
                                     "City Police",  "2020.01.01 - 2040.01.01"};
    QTest::newRow("plain") << plain << plainFields;

    // The address must come back as one field, so the comma in it may not act as a separator.
    QStringList comma = plain;
    comma[4] = "Flat 3, 12 Park Road";
    QStringList commaFields = plainFields;
    commaFields[4] = comma[4];
    QTest::newRow("comma in address") << comma << commaFields;

    // Quotes inside a value have to survive the CSV quoting and come back exactly once.
    QStringList quote = plain;
    quote[0] = "Li \"Tiger\" Lei";
    QStringList quoteFields = plainFields;
    quoteFields[0] = quote[0];
    QTest::newRow("quote in name") << quote << quoteFields;

    // The break belongs to the field, so the file must still read back as two records, not three.
    QStringList lineBreak = plain;
    lineBreak[4] = "12 Park Road\r\nBlock B";
    QStringList lineBreakFields = plainFields;
    lineBreakFields[4] = lineBreak[4];
    QTest::newRow("line break") << lineBreak << lineBreakFields;

    // A value starting with an equals sign gets an apostrophe in front, so a spreadsheet takes it
    // as text. This one also holds quotes and a comma, so the prefix and the quoting are tested
    // together.
    QStringList formula = plain;
    formula[0] = "=HYPERLINK(\"http://x.test\",\"y\")";
    QStringList formulaFields = plainFields;
    formulaFields[0] = "'" + formula[0];
    QTest::newRow("formula name") << formula << formulaFields;

    // A leading plus is treated the same way, and in another column than the name.
    QStringList plus = plain;
    plus[6] = "+1 Police";
    QStringList plusFields = plainFields;
    plusFields[6] = "'+1 Police";
    QTest::newRow("plus agency") << plus << plusFields;

    // The dates are cut without a length check: "-2020" gives "-202", then "0" from position 4,
    // then the last two characters "20", so it reads -202.0.20.
    QStringList shortDates = plain;
    shortDates[3] = "1990";
    shortDates[7] = "-2020";
    QStringList shortFields = plainFields;
    shortFields[3] = "1990..90";
    // The validity starts with the cut "from" date: a minus is neutralised.
    shortFields[7] = "'-202.0.20 - 2040.01.01";
    QTest::newRow("short dates") << shortDates << shortFields;

    // The ID number ends in X and still gets the apostrophe, so the prefix does not depend on the
    // value being all digits.
    QTest::newRow("chinese") << idreaderfixture::chineseCard()
                             << QStringList{QString::fromUtf8("张伟明"),
                                            QString::fromUtf8("男"),
                                            QString::fromUtf8("汉"),
                                            "1987.06.23",
                                            QString::fromUtf8("北京市海淀区中关村南大街27号"),
                                            "'11010819870623271X",
                                            QString::fromUtf8("北京市公安局海淀分局"),
                                            "2015.07.01 - 2035.07.01"};
}

void TestIDCardFrame::exportReadBack()
{
    QFETCH(QStringList, nine);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    IDCardFrame *dialog = frame();
    // The dialog is dismissed at once; setInfo() is called only to load the card, which exportTo()
    // still uses after the dialog has closed.
    kvtest::onNextModal<IDCardFrame>([](IDCardFrame *d) { d->reject(); });
    dialog->setInfo(card(nine));
    QVERIFY(dialog->exportTo(folder.path()));

    const QStringList files = QDir(folder.path()).entryList({"IDCard-*.csv"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    // The fourteen digits are the only part of the name that varies from one export to another.
    QVERIFY(QRegularExpression("^IDCard-\\d{14}\\.csv$").match(files.first()).hasMatch());
    bool ok = false;
    const QList<QStringList> records = kvtest::readCsv(folder.filePath(files.first()), &ok);
    QVERIFY(ok);
    // One header record and one card record; any unquoted line break would raise the count.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0), kHeader.split(','));
    QCOMPARE(records.at(1), expected);
}

void TestIDCardFrame::plainCardBytes()
{
    const QStringList nine = {
        "Li Lei",      "M",        "Han",     "19900102", "12 Park Road", "110101199001020011",
        "City Police", "20200101", "20400101"};
    // Compares the exact text, which a CSV reader would hide: CRLF after both records, no quotes
    // around values that need none, and no byte order mark in front. csvText() is called on the
    // class, so no dialog is needed.
    QCOMPARE(IDCardFrame::csvText(card(nine)).toUtf8(),
             QByteArray("Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period\r\n"
                        "Li Lei,M,Han,1990.01.02,12 Park Road,'110101199001020011,City Police,"
                        "2020.01.01 - 2040.01.01\r\n"));
}

void TestIDCardFrame::twoExportsAppend()
{
    QTemporaryDir folder;
    IDCardFrame *dialog = frame();
    kvtest::onNextModal<IDCardFrame>([](IDCardFrame *d) { d->reject(); });
    dialog->setInfo(card(idreaderfixture::chineseCard()));
    // Both within one second, or one retry when the clock turned between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt starts from an empty folder, since files left by the previous one would
        // spoil the count. The removal takes the folder itself too, so it is created again.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        QVERIFY(dialog->exportTo(folder.path()));
        QVERIFY(dialog->exportTo(folder.path()));
        // A single file means both exports got the same name; two files mean the name changed
        // between the calls, and the attempt is repeated.
        if (QDir(folder.path()).entryList(QDir::Files).size() == 1)
            break;
    }
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QByteArray one = IDCardFrame::csvText(card(idreaderfixture::chineseCard())).toUtf8();
    // The second export adds its own header line as well, so the file is the whole text twice.
    QCOMPARE(readAll(folder.filePath(files.first())), one + one);
}

void TestIDCardFrame::exportThroughFolderDialog()
{
    QTemporaryDir folder;
    IDCardFrame *dialog = frame();
    kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *d) {
        // Registered before the click, because the click opens the chooser modally and does not
        // return until it is closed.
        kvtest::onNextModal<QFileDialog>([&](QFileDialog *chooser) {
            kvtest::screenshot(chooser, "doccamera-idcard-folder-chooser");
            chooser->setDirectory(folder.path());
            // accept() is protected in QFileDialog but public in QDialog. The call through the
            // base class is virtual, so the chooser's own accept() still runs.
            static_cast<QDialog *>(chooser)->accept();
        });
        d->getButton(IDCardFrame::ExportInformation)->click();
    });
    dialog->setInfo(card(idreaderfixture::chineseCard()));
    QVERIFY(!dialog->isVisible());
    // No handler closed the dialog here: a successful export does so itself, with the accepted
    // result.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Export was successful"));
    const QStringList files = QDir(folder.path()).entryList({"IDCard-*.csv"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(dialog->lastExportPath(), folder.filePath(files.first()));
    QCOMPARE(kvtest::readCsv(folder.filePath(files.first())).size(), 2);
    // The log holds the file name, never what the card says.
    QVERIFY(kvtest::logHas(files.first()));
    for (const QString &text : idreaderfixture::chineseCard())
        QVERIFY2(!kvtest::logHas(text), qPrintable(text));
}

void TestIDCardFrame::cancelledChooserWritesNothing()
{
    IDCardFrame *dialog = frame();
    // Leaves a marker in the shared message box. If the text is still "-" afterwards, the
    // cancelled export announced nothing, neither success nor failure.
    ITimeMsgBox::instance()->showMessage("-", 1, -1000, -1000);
    kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *d) {
        kvtest::onNextModal<QFileDialog>([](QFileDialog *chooser) { chooser->reject(); });
        d->getButton(IDCardFrame::ExportInformation)->click();
    });
    dialog->setInfo(card(idreaderfixture::chineseCard()));
    // Cancelling the chooser still closes the card dialog as accepted, so this result does not
    // tell whether a file was written.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("-"));
    QVERIFY(!kvtest::logHas("ID card export"));
}

void TestIDCardFrame::unwritableFolder()
{
    // No one creates files here, whatever their rights.
    const QString locked = "/proc";
    IDCardFrame *dialog = frame();
    kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *d) {
        kvtest::onNextModal<QFileDialog>([&](QFileDialog *chooser) {
            // The folder exists, so the chooser accepts it, and the failure comes only when the
            // file is to be created.
            chooser->setDirectory(locked);
            static_cast<QDialog *>(chooser)->accept();
        });
        d->getButton(IDCardFrame::ExportInformation)->click();
    });
    dialog->setInfo(card(idreaderfixture::chineseCard()));
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Export failed"));
    QVERIFY(QDir(locked).entryList({"IDCard-*"}, QDir::Files).isEmpty());
    QVERIFY(kvtest::logHas("ID card export cannot write"));
    // Unlike the card's content, the folder that could not be written is named in the log.
    QVERIFY(kvtest::logHas(locked));
}

void TestIDCardFrame::savePictureGoesToStrip_data()
{
    QTest::addColumn<QString>("format");
    // The same string serves as row name, as setting and as expected file extension.
    for (const char *format : {"png", "jpg", "tiff", "bmp"})
        QTest::newRow(format) << format;
}

// In every photo format the settings offer.
void TestIDCardFrame::savePictureGoesToStrip()
{
    QFETCH(QString, format);
    QTemporaryDir photos;
    g_photoPath = photos.path() + "/";
    g_createFolderByDate = false;
    const QString formatBefore = g_photoFormat;
    g_photoFormat = format;
    // A failing QCOMPARE returns from the function at once; the guard puts the format back on that
    // path too, so later rows and tests do not inherit it.
    const auto restore = qScopeGuard([&] { g_photoFormat = formatBefore; });
    ITimeMsgBox::instance()->showMessage("-", 0, -1000, -1000);
    IViewImglist *strip = kvtest::application()->getDoccamera()->imgList();
    // Emptied first, so the one path found later can only come from this save.
    strip->clearItems(false);
    IDCardFrame *dialog = frame();
    // The click both saves and closes the dialog, so no reject() is needed for setInfo() to
    // return.
    kvtest::onNextModal<IDCardFrame>([](IDCardFrame *d) { d->getButton(IDCardFrame::SavePicture)->click(); });
    dialog->setInfo(card(idreaderfixture::chineseCard()));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const QStringList files = strip->filePaths(false, true);
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith("." + format));
    // The marker is still there: a successful save shows no message, unlike a successful export.
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("-"));
    // Read by OpenCV's decoders: Qt has no TIFF reader here.
    const cv::Mat saved = cv::imread(files.first().toStdString(), cv::IMREAD_UNCHANGED);
    // imread() reports a missing or undecodable file as an empty matrix rather than by an error.
    QVERIFY(!saved.empty());
    // The card without the title bar and the button row.
    QCOMPARE(saved.cols, dialog->width());
    // The two strips left out take 105 pixels of the height together, while the width is kept in
    // full. A change to the dialog's layout has to be matched here.
    QCOMPARE(saved.rows, dialog->height() - 105);
    kvtest::screenshot(kvtest::application()->getDoccamera(), "doccamera-idcard-saved-in-strip-" + format);
}

KV_APP_TEST_MAIN(TestIDCardFrame)
#include "tst_idcardframe.moc"
