// Apply of every option page in the real main window: the checked pages of
// a real photo folder go through the real processing thread, and the files
// that come back are read from disk (pixels, sizes, pdfinfo, tiffinfo).
// The screenshots show the previews on the board and the results.
#include <QtTest>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>

#include <tiffio.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>

#include "apprig.h"
#include "batchrig.h"
#include "bmpfiles.h"
#include "customui/document/ibatchframe.h"
#include "customui/document/icapturewidget.h"
#include "customui/document/iconvertwidget.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentboard.h"
#include "customui/document/ifilterwidget.h"
#include "customui/document/iocrwidget.h"
#include "customui/document/iparameterwidget.h"
#include "customui/document/irenamewidget.h"
#include "customui/document/irotatewidget.h"
#include "customui/document/iunifiedformatwidget.h"
#include "customui/document/iwatermarkwidget.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "customui/document/idocumentitem.h"
#include "exifphoto.h"
#include "filedialoganswer.h"
#include "jpegquality.h"
#include "iglobals.h"
#include "ireplacingfile.h"
#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrengine/ocrenginehooks.h"
#include "msgboxanswer.h"
#include "ocrpages.h"
#include "pagelistclicks.h"
#include "programlanguage.h"
#include "screenrig.h"
#include "screenshots.h"
#include "tiffchains.h"
#include "tifflayouts.h"
#include "toolrun.h"
#include "workspacerig.h"
#include "widgets/icustomslider.h"
#include "widgets/iitoolbutton.h"
#include "widgets/islider.h"
#include "widgets/itimemsgbox.h"

using ocrengine::hooks::Step;

namespace {

// A folder the test puts on a file system of names of at most 143 bytes (as
// an encrypted home folder's); empty for none.
QByteArray g_shortNamesFolder;

} // namespace

// What the system says of that folder and what is in it: the program and
// Qt's file dialog ask it here.
extern "C" long pathconf(const char *path, int name) noexcept
{
    using Pathconf = long (*)(const char *, int);
    static const auto system = reinterpret_cast<Pathconf>(dlsym(RTLD_NEXT, "pathconf"));
    if (name == _PC_NAME_MAX && !g_shortNamesFolder.isEmpty() &&
        QByteArray(path).startsWith(g_shortNamesFolder))
        return 143;
    return system(path, name);
}

namespace {

// A 400 x 300 page: a dark orange field (100, 50, 20) with a white frame
// band 40 pixels from each edge, so crops, turns and colours show.
QImage renderedPage()
{
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(QColor(100, 50, 20));
    QPainter painter(&page);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawRect(40, 40, 320, 220);
    return page;
}

bool isGrey(const QColor &c)
{
    return qAbs(c.red() - c.green()) < 4 && qAbs(c.green() - c.blue()) < 4;
}

// Red pixels of a watermark in a rectangle of the picture.
int redPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    }
    return count;
}

// Share of the pixels of two pictures of one size that differ by more than
// a smoothing step in some channel.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            differing += qAbs(qRed(p[col]) - qRed(q[col])) > 24 ||
                         qAbs(qGreen(p[col]) - qGreen(q[col])) > 24 ||
                         qAbs(qBlue(p[col]) - qBlue(q[col])) > 24;
        }
    }
    return double(differing) / (x.width() * x.height());
}

// The box around the watermark's red pixels.
QRect redBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Answers what an OCR run asks and tells as a user would, and keeps it: each
// save dialog (its proposal and filters are noted) gets the next name to type,
// every question whether to replace a file (Qt's or the program's) is
// answered Yes, and every notice Ok once whenTold has run.
class RunDialogs
{
public:
    RunDialogs()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }

    QStringList names;    // typed into the save dialogs, in turn
    QStringList proposed; // the name each save dialog proposed
    QStringList filters;
    QStringList questions;
    QStringList notices;
    std::function<void()> whenTold;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_answered.contains(modal))
            return;
        m_answered << modal;
        // Answered after this look: an answer may open the next dialog,
        // whose own loop must see this timer again.
        QTimer::singleShot(0, modal, [this, modal] { answer(modal); });
    }

    void answer(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            proposed << dialog->selectedFiles().value(0);
            filters << dialog->nameFilters().join(";;");
            if (names.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(g_documentPath);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(names.takeFirst());
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto *question = qobject_cast<QMessageBox *>(modal)) {
            questions << question->text();
            question->button(QMessageBox::Yes)->click();
        } else if (auto *box = qobject_cast<IMsgBox *>(modal)) {
            const QString text = box->findChild<QLabel *>()->text();
            QString button = "Ok";
            for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
                if (b->id().toString() == "Yes")
                    button = "Yes";
            }
            if (button == "Yes") {
                questions << text;
            } else {
                notices << text;
                if (whenTold)
                    whenTold();
            }
            for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
                if (b->id().toString() == button)
                    b->click();
            }
        }
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_answered;
};

// The words of a recognised document, read by the reader of its format,
// without the blanks between them.
QString recognisedWords(const QString &file, const QString &format)
{
    QString text;
    if (format == "pdf") {
        text = kvtest::runTool("pdftotext", {"-enc", "UTF-8", file, "-"});
    } else if (format == "docx") {
        text = kvtest::runTool("unzip", {"-p", file, "word/document.xml"});
    } else if (format == "xlsx") {
        text = kvtest::runTool("unzip", {"-p", file, "xl/worksheets/sheet1.xml"});
    } else {
        QFile plain(file);
        if (plain.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(plain.readAll());
    }
    return text.remove(QRegularExpression("<[^>]*>")).remove(QRegularExpression("\\s"));
}

using Choose = std::function<void(IBatchFrame *)>;
using Check = std::function<void(const QImage &)>;
// Whether an option page is back at its defaults.
using Neutral = std::function<bool(IBatchFrame *)>;

void chooseClockwise(IBatchFrame *frame)
{
    qobject_cast<IRotateWidget *>(frame->page(12))->getButton(IRotateWidget::Clockwise90)->click();
}

} // namespace

Q_DECLARE_METATYPE(Choose)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Neutral)

class TestBatchApply : public QObject, private kvtest::BatchRig
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startBatchRig()); }
    void init() { freshPhotoFolder(); }
    void cleanup() { leaveBatch(); }

    void pageJobs_data();
    void pageJobs();
    void bmpTurnedAsShown_data();
    void bmpTurnedAsShown();
    void rename();
    void documentExports_data();
    void documentExports();
    void documentNamesRefused_data();
    void documentNamesRefused();
    void proposedNamesAreTheTime_data();
    void proposedNamesAreTheTime();
    void pictureExport();
    void photoFolderRefused_data();
    void photoFolderRefused();
    void emptyWatermarkStartsNothing();
    void ocrWithoutLanguageStaysIdle();
    void quitFromAPageCloseButton();
    void ocrRunsOfOthersLeaveTheFrameAlone();
    void ocrWritesTheConfirmedFile_data();
    void ocrWritesTheConfirmedFile();
    void ocrStartsAgainAfterAFailedRun();
    void boardShowsTheWrittenPages_data();
    void boardShowsTheWrittenPages();
    void jpegPagesAtTheConfiguredQuality_data();
    void jpegPagesAtTheConfiguredQuality();
    void watermarkFitsInsideThePage();
    void skippedPagesAreNamed_data();
    void skippedPagesAreNamed();
    void damagedExifFieldCostsOnlyItself();
    void xmpAndIptcLeftOutAreSaid();
    void fineTurnOfAHugePageIsRefusedInWords_data();
    void fineTurnOfAHugePageIsRefusedInWords();
    void tiffPagesConverted_data();
    void tiffPagesConverted();
    void tiffOfManyPagesKeepsThem_data();
    void tiffOfManyPagesKeepsThem();
    void unwritableDocumentIsSaid_data();
    void unwritableDocumentIsSaid();
    void damagedPagesLeftOut_data();
    void damagedPagesLeftOut();
    void noReadablePageKeepsTheFile_data();
    void noReadablePageKeepsTheFile();
    void ocrPageHasRoomForAll();

private:
    // The columns format and suffix, a row for PDF and one for TIF.
    void addFormats();
    // 18 camera pages img0001.jpg .. img0018.jpg, an empty bad.jpg and
    // trunc.jpg, a 19th page cut short by head -c, in the photo folder;
    // the good pages' bytes in page order.
    QList<QByteArray> userPages();
    // Pages of the photo folder listed and checked (all of them).
    void listPages(const QStringList &names);
    void openPage(int id);
    // The document folder emptied, and an earlier file of the user's put
    // there when one is named.
    void startDocumentFolder(const QString &earlier);
    // The document folder holds the file written and the earlier one, kept
    // unless it was the file written, about which alone one question was
    // asked.
    void checkDocumentFolder(const QString &earlier, const QString &written, const QStringList &questions);
    // Apply, the answer to the dialogs it asks, Yes to every question (kept
    // in m_questions), and the notice at the end; whenTold runs while the
    // notice shows.
    QString applyAndWait(const QStringList &dialogAnswer = QStringList(),
                         const std::function<void()> &whenTold = nullptr);
    // The OCR page open with English and the export choice for the pages of
    // the photo folder, recognisable text on each; the button that reads
    // "Start".
    IIToolButton *openOcrPage(const QStringList &texts, int exportId);
    template <typename Page>
    Page *page(int id) const
    {
        return qobject_cast<Page *>(m_batch->page(id));
    }

    QStringList m_questions;
};

void TestBatchApply::listPages(const QStringList &names)
{
    // A page the test made itself is kept.
    for (const QString &name : names) {
        if (!QFileInfo::exists(m_photo + name))
            QVERIFY(renderedPage().save(m_photo + name));
    }
    m_frame->reloadDocumentImages(m_photo);
    IImgList *list = m_doc->imgList();
    QTRY_COMPARE(list->count(), names.size() - names.filter("-r.").size());
    // The listing is over once the thread is idle: no later listing empties
    // the checks.
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isRunning(), 20000);
    QCOMPARE(list->count(), names.size() - names.filter("-r.").size());
    for (int row = 0; row < list->count(); ++row)
        kvtest::clickRowCheck(list, row);
    list->setCurrentRow(0);
}

void TestBatchApply::startDocumentFolder(const QString &earlier)
{
    const QDir folder(g_documentPath);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(folder.filePath(name)));
    if (!earlier.isEmpty()) {
        QFile file(folder.filePath(earlier));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's earlier document") > 0);
    }
}

void TestBatchApply::checkDocumentFolder(const QString &earlier, const QString &written,
                                         const QStringList &questions)
{
    const QDir folder(g_documentPath);
    QStringList files{written};
    if (!earlier.isEmpty() && earlier != written)
        files << earlier;
    files.sort();
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), files);
    // Asked once, about the file written; nothing asked of a free name.
    QCOMPARE(questions, earlier == written
                            ? QStringList{"The file " + written + " already exists. Replace it?"}
                            : QStringList());
    if (!earlier.isEmpty() && earlier != written) {
        QFile kept(folder.filePath(earlier));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's earlier document"));
    }
}

void TestBatchApply::openPage(int id)
{
    m_doc->switchPage(id);
    QCOMPARE(m_batch->currentPage(), id);
}

QString TestBatchApply::applyAndWait(const QStringList &dialogAnswer, const std::function<void()> &whenTold)
{
    // Answers that did not come up are called off when this returns.
    kvtest::ModalAction fileAnswer(dialogAnswer.isEmpty() ? nullptr
                                                          : kvtest::answerNextFileDialog(dialogAnswer));
    // A question (whether to replace a file, the program's or Qt's) is
    // answered Yes and kept; the notice at the end Ok.
    m_questions.clear();
    QString notice;
    QTimer boxes;
    boxes.setInterval(20);
    connect(&boxes, &QTimer::timeout, [&] {
        if (auto *asked = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (asked->isVisible() && asked->button(QMessageBox::Yes)) {
                m_questions << asked->text();
                asked->button(QMessageBox::Yes)->click();
            }
            return;
        }
        auto *box = qobject_cast<IMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !notice.isEmpty())
            return;
        const QList<IIToolButton *> buttons = box->findChildren<IIToolButton *>();
        const bool question = std::any_of(buttons.begin(), buttons.end(),
                                          [](IIToolButton *b) { return b->id().toString() == "Yes"; });
        const QString text = box->findChild<QLabel *>()->text();
        if (question) {
            m_questions << text;
        } else {
            notice = text;
            if (whenTold)
                whenTold();
        }
        for (IIToolButton *button : buttons) {
            if (button->id().toString() == (question ? "Yes" : "Ok"))
                button->click();
        }
    });
    boxes.start();
    if (!m_batch->apply())
        return "not started";
    if (!QTest::qWaitFor([&] { return !notice.isEmpty(); }, 60000))
        return "no notice";
    if (!QTest::qWaitFor([&] { return !m_batch->isRunning(); }, 5000))
        return "still running";
    return notice;
}

void TestBatchApply::pageJobs_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<Choose>("choose");
    QTest::addColumn<Check>("check");

    QTest::newRow("gray mode") << 6 << Choose([](IBatchFrame *frame) {
        qobject_cast<IFilterWidget *>(frame->page(6))->getButton(IFilterWidget::GrayMode)->click();
    }) << Check([](const QImage &result) {
        QVERIFY(isGrey(result.pixelColor(10, 10)));
        QVERIFY(isGrey(result.pixelColor(200, 150)));
    });
    QTest::newRow("contrast 10 doubles") << 7 << Choose([](IBatchFrame *frame) {
        qobject_cast<IParameterWidget *>(frame->page(7))->slider(3)->slider()->setValue(10);
    }) << Check([](const QImage &result) {
        QCOMPARE(result.pixelColor(10, 10), QColor(200, 100, 40));
        QCOMPARE(result.pixelColor(40, 150), QColor(255, 255, 255));
    });
    QTest::newRow("cut off margins") << 11 << Choose([](IBatchFrame *frame) {
        auto *crop = qobject_cast<ICaptureWidget *>(frame->page(11));
        // Top 20, bottom 40, left 10, right 30.
        const QList<int> typed{20, 40, 10, 30};
        for (int side = 0; side < 4; ++side)
            crop->edit(side)->setText(QString::number(typed.at(side)));
    }) << Check([](const QImage &result) {
        QCOMPARE(result.size(), QSize(360, 240));
        // The frame band, 40 from the left and 40 from the top, moved by the cut.
        QCOMPARE(result.pixelColor(30, 100), QColor(255, 255, 255));
        QCOMPARE(result.pixelColor(100, 20), QColor(255, 255, 255));
    });
    QTest::newRow("blanked margins") << 11 << Choose([](IBatchFrame *frame) {
        auto *crop = qobject_cast<ICaptureWidget *>(frame->page(11));
        const QList<int> typed{20, 40, 10, 30};
        for (int side = 0; side < 4; ++side)
            crop->edit(side)->setText(QString::number(typed.at(side)));
        crop->getButton(ICaptureWidget::LeaveBlankId)->click();
    }) << Check([](const QImage &result) {
        QCOMPARE(result.size(), QSize(400, 300));
        QCOMPARE(result.pixelColor(5, 150), QColor(255, 255, 255));
        QCOMPARE(result.pixelColor(200, 290), QColor(255, 255, 255));
        QCOMPARE(result.pixelColor(20, 150), QColor(100, 50, 20));
    });
    QTest::newRow("90 and 5 degrees") << 12 << Choose([](IBatchFrame *frame) {
        auto *rotate = qobject_cast<IRotateWidget *>(frame->page(12));
        rotate->getButton(IRotateWidget::Clockwise90)->click();
        rotate->fineAdjust()->setValue(5);
    }) << Check([](const QImage &result) {
        // 400 x 300 turned by 95 degrees on a canvas that holds all of it.
        QVERIFY2(qAbs(result.width() - 334) <= 2 && qAbs(result.height() - 425) <= 2,
                 qPrintable(QString("%1 x %2").arg(result.width()).arg(result.height())));
    });
    QTest::newRow("A4 at 300 dpi") << 13 << Choose([](IBatchFrame *) {}) << Check([](const QImage &result) {
        QCOMPARE(result.size(), QSize(2480, 3507));
        QCOMPARE(result.dotsPerMeterX(), 11811);
        QCOMPARE(result.pixelColor(5, 5), QColor(255, 255, 255));
        QCOMPARE(result.pixelColor(1240, 1753), QColor(100, 50, 20));
    });
    QTest::newRow("watermark top left") << 9 << Choose([](IBatchFrame *frame) {
        auto *watermark = qobject_cast<IWatermarkWidget *>(frame->page(9));
        watermark->textEdit()->setText("MARK");
        watermark->sizeBox()->setCurrentText("40");
        watermark->positionBox()->setCurrentIndex(3);
    }) << Check([](const QImage &result) {
        QVERIFY(redPixels(result, QRect(0, 0, 200, 100)) > 100);
        QCOMPARE(redPixels(result, QRect(200, 150, 200, 150)), 0);
    });
}

void TestBatchApply::pageJobs()
{
    QFETCH(int, pageId);
    QFETCH(Choose, choose);
    QFETCH(Check, check);
    listPages({"page.png"});
    openPage(pageId);
    choose(m_batch);
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
    kvtest::screenshot(m_frame, "preview-" + tag);
    QCOMPARE(applyAndWait(), QString("File Processing Done"));
    QImage result(m_photo + "page.png");
    QVERIFY(!result.isNull());
    check(result);
    if (QTest::currentTestFailed())
        return;
    // Nothing else was copied into the photo folder; the frame is idle on
    // its page, with the page's defaults back.
    QCOMPARE(QDir(m_photo).entryList(QDir::Files), QStringList{"page.png"});
    QCOMPARE(m_batch->currentPage(), pageId);
    kvtest::screenshot(m_frame, "applied-" + tag);
}

void TestBatchApply::bmpTurnedAsShown_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QImage>("want"); // what the view shows; null: not looked at here
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i * 37 % 256, i * 91 % 256, (i * 13 + 60) % 256);
    QByteArray table;
    for (const QRgb colour : colours)
        table += QByteArray(1, char(qBlue(colour))) + char(qGreen(colour)) + char(qRed(colour)) + '\0';
    QTest::newRow("bmp-half-round") << kvtest::imageMagickPaletteBmp(127, 90, colours, [](int x, int y) {
        return (x / 5 + y / 3 * 3) % 256;
    }) << QImage();
    // GIMP's A1 R5 G5 B5 (masks in a V5 header), every pixel opaque.
    kvtest::BmpLayout alpha;
    alpha.width = 96;
    alpha.height = 64;
    alpha.bits = 16;
    alpha.compression = 3;
    alpha.headerSize = 124;
    alpha.masks = {0x7C00, 0x3E0, 0x1F, 0x8000};
    QImage opaque(96, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const int r = x / 3, g = y / 2, b = (x + y) / 5 % 32;
            opaque.setPixel(x, y, qRgb(r * 8, g * 8, b * 8));
            const quint16 pixel = quint16(0x8000 | r << 10 | g << 5 | b);
            alpha.pixels += char(pixel & 0xFF);
            alpha.pixels += char(pixel >> 8);
        }
    }
    // Rows stored the last first.
    QByteArray stored;
    for (int y = 63; y >= 0; --y)
        stored += alpha.pixels.mid(y * 96 * 2, 96 * 2);
    alpha.pixels = stored;
    QTest::newRow("bmp-alpha-bit-half-round") << kvtest::bmpLaidOut(alpha) << opaque;
    // Run-length rows that end by a move to the row's end, then the row's
    // end: each row a run of its colour, the rest the first colour.
    kvtest::BmpLayout moves;
    moves.width = 96;
    moves.height = 64;
    moves.bits = 8;
    moves.compression = 1;
    moves.colours = 256;
    moves.tables = table;
    QImage stairs(96, 64, QImage::Format_RGB32);
    for (int y = 63; y >= 0; --y) {
        const int drawn = 8 + y, colour = 1 + y % 200;
        moves.pixels += QByteArray(1, char(drawn)) + char(colour);
        moves.pixels += QByteArray("\0\2", 2) + char(96 - drawn) + '\0';
        moves.pixels += QByteArray("\0\0", 2);
        for (int x = 0; x < 96; ++x)
            stairs.setPixel(x, y, x < drawn ? colours[colour] : colours[0]);
    }
    moves.pixels += QByteArray("\0\1", 2);
    QTest::newRow("bmp-row-end-move-half-round") << kvtest::bmpLaidOut(moves) << stairs;
}

// A BMP turned half round: the page written is the picture the view shows,
// turned. ImageMagick's palette BMP (127 wide, its rows run-length coded to
// their padded width) OpenCV read striped, and the job said it was done; a
// 1-bit alpha, set, showed half transparent; a run-length move to a row's
// end shifted the rows after it.
void TestBatchApply::bmpTurnedAsShown()
{
    QFETCH(QByteArray, bmp);
    QFETCH(QImage, want);
    QFile file(m_photo + "page.bmp");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bmp), qint64(bmp.size()));
    file.close();
    QString failure;
    const QImage shown = loadLocalImage(m_photo + "page.bmp", QSize(0, 0), Qt::KeepAspectRatio, &failure);
    QCOMPARE(failure, QString());
    if (!want.isNull())
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), want.convertToFormat(QImage::Format_ARGB32));
    listPages({"page.bmp"});
    openPage(12);
    page<IRotateWidget>(12)->getButton(IRotateWidget::Rotate180)->click();
    kvtest::screenshot(m_frame, QString("preview-") + QTest::currentDataTag());
    QCOMPARE(applyAndWait(), QString("File Processing Done"));
    const QImage result(m_photo + "page.bmp");
    QCOMPARE(result.convertToFormat(QImage::Format_RGB32),
             shown.convertToFormat(QImage::Format_RGB32).mirrored(true, true));
    kvtest::screenshot(m_frame, QString("applied-") + QTest::currentDataTag());
}

void TestBatchApply::rename()
{
    listPages({"book-l.png", "book-r.png", "one.png", "two.png"});
    openPage(3);
    auto *rename = page<IRenameWidget>(3);
    rename->prefixEdit()->setText("doc");
    rename->lengthEdit()->setText("3");
    rename->startEdit()->setText("1");
    rename->incrementEdit()->setText("2");
    const QString target = m_dir.path() + "/renamed";
    QDir().mkpath(target);
    QCOMPARE(applyAndWait({target}), QString("File Processing Done"));
    QCOMPARE(QDir(target).entryList(QDir::Files),
             (QStringList{"doc001-l.png", "doc001-r.png", "doc003.png", "doc005.png"}));
    // Copies only: nothing came back into the photo folder.
    QCOMPARE(QDir(m_photo).entryList(QDir::Files),
             (QStringList{"book-l.png", "book-r.png", "one.png", "two.png"}));
}

void TestBatchApply::addFormats()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PDF") << int(IConvertWidget::Pdf) << "pdf";
    QTest::newRow("TIF") << int(IConvertWidget::Tif) << "tif";
}

void TestBatchApply::documentExports_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");   // in the save dialog
    QTest::addColumn<QString>("earlier"); // a file there before; empty for none
    QTest::addColumn<QString>("written");

    const int pdf = IConvertWidget::Pdf, tif = IConvertWidget::Tif;
    // clang-format off
    QTest::newRow("PDF, name alone") << pdf << "export" << "" << "export.pdf";
    QTest::newRow("PDF, a date") << pdf << "Minutes 15.12" << "" << "Minutes 15.12.pdf";
    QTest::newRow("PDF, a date over an earlier file") << pdf << "Minutes 15.12" << "Minutes 15.12.pdf"
                                                      << "Minutes 15.12.pdf";
    QTest::newRow("PDF, upper-case suffix") << pdf << "REPORT.PDF" << "" << "REPORT.PDF";
    QTest::newRow("PDF, Word's suffix") << pdf << "other.docx" << "other.docx" << "other.docx.pdf";
    QTest::newRow("TIF, name alone") << tif << "export" << "" << "export.tif";
    QTest::newRow("TIF, a date") << tif << "scan 15.11.2026" << "" << "scan 15.11.2026.tif";
    QTest::newRow("TIF, its long suffix") << tif << "scan.tiff" << "" << "scan.tiff";
    // The longest names the folder takes (255 bytes with the suffix), in
    // Russian two bytes a letter.
    QTest::newRow("PDF, the longest name") << pdf << QString(251, 'x') << "" << QString(251, 'x') + ".pdf";
    QTest::newRow("TIF, the longest Russian name") << tif << QString(125, QChar(0x0436)) << ""
                                                   << QString(125, QChar(0x0436)) + ".tif";
    // clang-format on
}

// Format convert, PDF or TIF, Apply, a name typed: the document is written
// under the name with its format's suffix, whatever dots it holds, asked
// about once when that very file is there, and read back by poppler or
// libtiff.
void TestBatchApply::documentExports()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, earlier);
    QFETCH(QString, written);
    QVERIFY2(IReplacingFile::nameLimit(g_documentPath) == 255, "the test's folder takes names of 255 bytes");
    listPages({"a.png", "b-l.png", "b-r.png"});
    openPage(2);
    page<IConvertWidget>(2)->getButton(format)->click();
    const QDir folder(g_documentPath);
    startDocumentFolder(earlier);
    QCOMPARE(applyAndWait({folder.filePath(typed)}), QString("File Processing Done"));
    checkDocumentFolder(earlier, written, m_questions);
    const QString file = folder.filePath(written);
    if (format == IConvertWidget::Pdf) {
        QVERIFY(kvtest::runTool("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+3")));
    } else {
        const QString info = kvtest::runTool("tiffinfo", {file});
        QCOMPARE(info.count("TIFF Directory"), 3);
    }
}

void TestBatchApply::documentNamesRefused_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<int>("choice"); // the Convert page's format or the OCR page's export button
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");   // made in the document folder first; empty for none
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    // The document folder on a file system of names of at most 143 bytes (an
    // encrypted home folder's), else on the test's own (255).
    QTest::addColumn<bool>("shortNames");
    QTest::addColumn<QString>("said");

    const int ocr = 1, convert = 2;
    const QString endsBadly = "\"%1\" ends with a dot or a space. Please enter the name without it.";
    const QString tooLong =
        "The file name is too long: this folder takes names of at most %1 bytes, and this "
        "one takes %2. Please enter a shorter name.";
    const QString russianLetters(128, QChar(0x0436));
    // clang-format off
    QTest::newRow("PDF, a name ending with a dot") << convert << int(IConvertWidget::Pdf) << "name." << "" << ""
        << false << endsBadly.arg("name.");
    QTest::newRow("PDF, its own suffix and a dot") << convert << int(IConvertWidget::Pdf) << "a.pdf." << "" << ""
        << false << endsBadly.arg("a.pdf.");
    QTest::newRow("TIF, dots only") << convert << int(IConvertWidget::Tif) << "..." << "" << ""
        << false << "\"...\" is not a file name. Please enter a file name.";
    QTest::newRow("TIF, a name ending with a space") << convert << int(IConvertWidget::Tif) << "scan " << "" << ""
        << false << endsBadly.arg("scan ");
    QTest::newRow("PDF, 253 characters") << convert << int(IConvertWidget::Pdf) << QString(253, 'x') << "" << ""
        << false << tooLong.arg(255).arg(257);
    // Where names take 143 bytes, 140 characters and the suffix are too long.
    QTest::newRow("TIF, 140 characters where names take 143 bytes") << convert << int(IConvertWidget::Tif)
        << QString(140, 'x') << "" << "" << true << tooLong.arg(143).arg(144);
    QTest::newRow("OCR, a name ending with a dot") << ocr << int(IOcrWidget::WordId) << "report." << "" << ""
        << false << endsBadly.arg("report.");
    QTest::newRow("PDF, a name ending with a dot, in Russian") << convert << int(IConvertWidget::Pdf) << "name."
        << "" << "1049" << false
        << QString::fromUtf8("«name.» оканчивается точкой или пробелом. Введите имя без них.");
    QTest::newRow("OCR, 128 Russian letters, in Russian") << ocr << int(IOcrWidget::WordId) << russianLetters
        << "" << "1049" << false
        << QString::fromUtf8("Слишком длинное имя файла: эта папка принимает имена не длиннее 255 байт, "
                             "а это имя занимает 261. Введите имя покороче.");
    QTest::newRow("PDF, a pasted line break") << convert << int(IConvertWidget::Pdf) << "Minutes\n15.12" << ""
        << "" << false << "The name holds a line break or another control character. Please enter the name "
                          "without it.";
    QTest::newRow("TIF, a folder that does not exist") << convert << int(IConvertWidget::Tif) << "sub/x" << ""
        << "" << false << "The folder " + QDir::toNativeSeparators(QDir::cleanPath(g_documentPath + "/sub"))
                          + " does not exist. Please choose a folder that exists.";
    QTest::newRow("OCR, a folder that does not exist, in Russian") << ocr << int(IOcrWidget::TxtId) << "sub/x"
        << "" << "1049" << false
        << QString::fromUtf8("Папка %1 не существует. Выберите существующую папку.")
               .arg(QDir::toNativeSeparators(QDir::cleanPath(g_documentPath + "/sub")));
    QTest::newRow("PDF, the suffix alone") << convert << int(IConvertWidget::Pdf) << ".pdf" << "" << ""
        << false << "\".pdf\" is only a suffix. Please enter a file name.";
    QTest::newRow("TIF, the suffix alone in capitals") << convert << int(IConvertWidget::Tif) << ".TIF" << "" << ""
        << false << "\".TIF\" is only a suffix. Please enter a file name.";
    QTest::newRow("PDF, a folder of the file's name") << convert << int(IConvertWidget::Pdf) << "Minutes 15.12"
        << "Minutes 15.12.pdf" << "" << false << "\"Minutes 15.12.pdf\" is a folder. Please enter a file name.";
    QTest::newRow("OCR, the suffix alone") << ocr << int(IOcrWidget::PdfId) << ".pdf" << "" << ""
        << false << "\".pdf\" is only a suffix. Please enter a file name.";
    QTest::newRow("OCR, a folder of the file's name") << ocr << int(IOcrWidget::WordId) << "report v1.2"
        << "report v1.2.docx" << "" << false << "\"report v1.2.docx\" is a folder. Please enter a file name.";
    // clang-format on
}

// A name that is only the suffix, of dots only, that ends with a dot or a
// space, that is longer than the folder's file system takes, the name of a
// folder, one holding a control character, or one in a folder that does not
// exist, is refused with a message in the program's language before any
// work is done; the save dialog asks again with the name as given, and a
// cancel then starts nothing.
void TestBatchApply::documentNamesRefused()
{
    QFETCH(int, pageId);
    QFETCH(int, choice);
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, language);
    QFETCH(bool, shortNames);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    QVERIFY2(IReplacingFile::nameLimit(g_documentPath) == 255, "the test's folder takes names of 255 bytes");
    if (shortNames)
        g_shortNamesFolder = QFile::encodeName(QDir::cleanPath(g_documentPath));
    auto longNames = qScopeGuard([] { g_shortNamesFolder.clear(); });
    listPages({"a.png"});
    openPage(pageId);
    if (pageId == 2)
        page<IConvertWidget>(2)->getButton(choice)->click();
    else
        page<IOcrWidget>(1)->getButton(choice)->click();
    const QDir documents(g_documentPath);
    startDocumentFolder(QString());
    if (!folder.isEmpty())
        QVERIFY(documents.mkpath(folder));
    // Gone for the tests after this one, which write there.
    auto removeFolder = qScopeGuard([&] {
        if (!folder.isEmpty())
            QDir(documents.filePath(folder)).removeRecursively();
    });
    RunDialogs dialogs;
    dialogs.names << typed; // and a cancel the second time
    const QString tag = QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    dialogs.whenTold = [tag] { kvtest::grabScreen("name-refused-" + tag); };
    const bool started = m_batch->apply();
    // A run started all the same ends before the test does.
    QTRY_VERIFY_WITH_TIMEOUT(!m_batch->isRunning(), 120000);
    QVERIFY(!started);
    QCOMPARE(dialogs.notices, QStringList{said});
    QCOMPARE(dialogs.proposed.size(), 2);
    // A folder that does not exist is not shown: the dialog opens on the
    // document folder, the name kept.
    const QFileInfo typedFile(documents.filePath(typed));
    QCOMPARE(dialogs.proposed.last(),
             typedFile.dir().exists() ? typedFile.filePath() : documents.filePath(typedFile.fileName()));
    QVERIFY(dialogs.questions.isEmpty());
    QVERIFY(!m_batch->isRunning());
    QCOMPARE(documents.entryList(QDir::Files | QDir::Hidden), QStringList());
    if (!folder.isEmpty())
        QVERIFY(QFileInfo(documents.filePath(folder)).isDir());
}

void TestBatchApply::proposedNamesAreTheTime_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<int>("format"); // of the Convert page; -1 for none
    QTest::newRow("OCR") << 1 << -1;
    QTest::newRow("PDF") << 2 << int(IConvertWidget::Pdf);
    QTest::newRow("TIF") << 2 << int(IConvertWidget::Tif);
}

// Each document's save dialog proposes the time of the click in the document
// folder, as "yyyyMMddhhmmss": names that sort by time.
void TestBatchApply::proposedNamesAreTheTime()
{
    QFETCH(int, pageId);
    QFETCH(int, format);
    listPages({"a.png"});
    openPage(pageId);
    if (format >= 0)
        page<IConvertWidget>(2)->getButton(format)->click();
    QString proposed;
    kvtest::ModalAction answer(kvtest::onNextModal<QFileDialog>([&proposed](QFileDialog *dialog) {
        proposed = dialog->selectedFiles().value(0);
        dialog->reject();
    }));
    QDateTime before = QDateTime::currentDateTime();
    before = before.addMSecs(-before.time().msec());
    QVERIFY(!m_batch->apply());
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(!m_batch->isRunning());
    const QFileInfo name(proposed);
    QCOMPARE(QDir::cleanPath(name.path()), QDir::cleanPath(g_documentPath));
    const QDateTime named = QDateTime::fromString(name.completeBaseName(), "yyyyMMddhhmmss");
    QVERIFY2(
        named.isValid() && named >= before && named <= after,
        qPrintable(QString("%1 proposed between %2 and %3")
                       .arg(proposed, before.toString("yyyyMMddhhmmss"), after.toString("yyyyMMddhhmmss"))));
}

void TestBatchApply::pictureExport()
{
    listPages({"a.png", "b.png"});
    openPage(2);
    page<IConvertWidget>(2)->getButton(IConvertWidget::Bmp)->click();
    const QString target = m_dir.path() + "/pictures";
    QDir().mkpath(target);
    QVERIFY(renderedPage().save(target + "/a.bmp"));
    QCOMPARE(applyAndWait({target}), QString("File Processing Done"));
    // An existing file keeps its place; the new picture takes a free name.
    QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList{"a(1).bmp", "a.bmp", "b.bmp"}));
    QCOMPARE(QImage(target + "/b.bmp").size(), QSize(400, 300));
}

void TestBatchApply::photoFolderRefused_data()
{
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<bool>("trailingSlash");
    QTest::newRow("photo folder") << false << false;
    QTest::newRow("photo folder with /") << false << true;
    QTest::newRow("today's dated folder") << true << false;
}

void TestBatchApply::photoFolderRefused()
{
    QFETCH(bool, byDate);
    QFETCH(bool, trailingSlash);
    listPages({"a.png"});
    g_createFolderByDate = byDate;
    QDir().mkpath(getPhotoDir());
    QString chosen = QDir::cleanPath(getPhotoDir());
    if (trailingSlash)
        chosen += "/";
    for (int id : {3, 2}) {
        openPage(id);
        if (id == 2)
            page<IConvertWidget>(2)->getButton(IConvertWidget::Jpg)->click();
        QString said;
        kvtest::ModalAction folderAnswer(kvtest::answerNextFileDialog({chosen}));
        kvtest::ModalAction boxAnswer(kvtest::answerNextMessageBox("Ok", &said));
        QVERIFY(!m_batch->apply());
        QTRY_COMPARE(said,
                     QString("The storage location is not allowed to be the same as the current file!"));
        QVERIFY(!m_batch->isRunning());
    }
}

void TestBatchApply::emptyWatermarkStartsNothing()
{
    listPages({"a.png"});
    openPage(9);
    QString said;
    kvtest::ModalAction boxAnswer(kvtest::answerNextMessageBox("Ok", &said));
    QVERIFY(!m_batch->apply());
    QCOMPARE(said, QString("The watermark content cannot be empty."));
    QVERIFY(!m_batch->isRunning());
}

void TestBatchApply::ocrWithoutLanguageStaysIdle()
{
    listPages({"a.png"});
    openPage(1);
    auto *ocr = page<IOcrWidget>(1);
    ocr->getButton(IOcrWidget::OtherLanguagesId)->click();
    kvtest::ModalAction nameAnswer(kvtest::answerNextFileDialog({g_documentPath + "/recognised"}));
    QVERIFY(!m_batch->apply());
    QCOMPARE(ITimeMsgBox::topLevelInstance()->text(), QString("Please select a language first!"));
    QVERIFY(!m_batch->isRunning());
    // Japanese and Korean from the list are handed over in the list's order.
    ocr->getButton(100 + 25)->click();
    ocr->getButton(100 + 24)->click();
    QCOMPARE(ocr->languages(), QString("Japanese,Korean"));
    ocr->getButton(IOcrWidget::PdfId)->click();
    QCOMPARE(ocr->suffix(), QString("pdf"));
    ocr->getButton(IOcrWidget::ExcelId)->click();
    QCOMPARE(ocr->suffix(), QString("xlsx"));
    // Quit puts the fixed choices back; the list's checks stay.
    m_batch->quit();
    QCOMPARE(ocr->languages(), QString("ChinesePRC,English"));
    QCOMPARE(ocr->suffix(), QString("docx"));
}

void TestBatchApply::quitFromAPageCloseButton()
{
    listPages({"a.png"});
    openPage(6);
    page<IFilterWidget>(6)->getButton(IFilterWidget::BlackWhiteMode)->click();
    page<IFilterWidget>(6)->findChild<IIToolButton *>("optionPageClose")->click();
    QCOMPARE(m_batch->currentPage(), 0);
    QVERIFY(!m_doc->isEditing());
    QCOMPARE(page<IFilterWidget>(6)->filterMode(), int(IFilterWidget::ColorMode));
}

void TestBatchApply::ocrRunsOfOthersLeaveTheFrameAlone()
{
    listPages({"a.png"});
    openPage(1);
    QSignalSpy progress(page<IOcrWidget>(1), &IOcrWidget::sgOcrProgress);
    QSignalSpy errors(page<IOcrWidget>(1), &IOcrWidget::sgOcrError);
    // A run of the text recognition dialog: its progress, its end and an
    // error reach the engine's listeners, but the page started no run.
    IOcrEngine *engine = IOcrEngine::instance();
    emit engine->sgOcrProgress(40, 4711);
    emit engine->sgOcrError("engine failed", 4711);
    emit engine->sgOcrProgress(100, 4711);
    emit engine->sgOcrError("unloading failed", 0);
    QCoreApplication::processEvents();
    QCOMPARE(progress.count(), 0);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!m_batch->isRunning());
    QCOMPARE(m_batch->currentPage(), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

IIToolButton *TestBatchApply::openOcrPage(const QStringList &texts, int exportId)
{
    QStringList names;
    for (int i = 0; i < texts.size(); ++i) {
        names << QString("page%1.png").arg(i + 1);
        if (!ocrpages::savePage(m_photo + names.last(), {texts.at(i)}))
            return nullptr;
    }
    listPages(names);
    openPage(1);
    auto *ocr = page<IOcrWidget>(1);
    ocr->getButton(2)->click(); // "English"
    ocr->getButton(exportId)->click();
    for (IIToolButton *button : m_batch->findChildren<IIToolButton *>()) {
        if (button->id().toInt() == 1 && button->text() == "Start")
            return button;
    }
    return nullptr;
}

void TestBatchApply::ocrWritesTheConfirmedFile_data()
{
    QTest::addColumn<int>("exportId");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("earlier"); // a file there before; empty for none
    QTest::addColumn<QString>("written");

    const int pdf = IOcrWidget::PdfId, word = IOcrWidget::WordId, excel = IOcrWidget::ExcelId,
              txt = IOcrWidget::TxtId;
    QTest::newRow("PDF, name alone") << pdf << "pdf"
                                     << "ocrout"
                                     << ""
                                     << "ocrout.pdf";
    QTest::newRow("PDF, name alone over an earlier file") << pdf << "pdf"
                                                          << "ocrout"
                                                          << "ocrout.pdf"
                                                          << "ocrout.pdf";
    QTest::newRow("PDF, suffix typed over an earlier file") << pdf << "pdf"
                                                            << "ocrout.pdf"
                                                            << "ocrout.pdf"
                                                            << "ocrout.pdf";
    QTest::newRow("PDF, Word's suffix typed") << pdf << "pdf"
                                              << "ocrout.docx"
                                              << "ocrout.docx"
                                              << "ocrout.docx.pdf";
    QTest::newRow("PDF, a date") << pdf << "pdf"
                                 << "Meeting 12.03"
                                 << ""
                                 << "Meeting 12.03.pdf";
    QTest::newRow("PDF, a date over an earlier file") << pdf << "pdf"
                                                      << "Meeting 12.03"
                                                      << "Meeting 12.03.pdf"
                                                      << "Meeting 12.03.pdf";
    QTest::newRow("PDF, upper-case suffix") << pdf << "pdf"
                                            << "REPORT.PDF"
                                            << ""
                                            << "REPORT.PDF";
    QTest::newRow("Word, a version") << word << "docx"
                                     << "report v1.2"
                                     << ""
                                     << "report v1.2.docx";
    QTest::newRow("Word, name alone") << word << "docx"
                                      << "ocrout"
                                      << ""
                                      << "ocrout.docx";
    QTest::newRow("Word, suffix typed") << word << "docx"
                                        << "ocrout.docx"
                                        << ""
                                        << "ocrout.docx";
    QTest::newRow("Excel, name alone") << excel << "xlsx"
                                       << "ocrout"
                                       << ""
                                       << "ocrout.xlsx";
    QTest::newRow("Excel, suffix typed over an earlier file") << excel << "xlsx"
                                                              << "ocrout.xlsx"
                                                              << "ocrout.xlsx"
                                                              << "ocrout.xlsx";
    QTest::newRow("TXT, name alone") << txt << "txt"
                                     << "ocrout"
                                     << ""
                                     << "ocrout.txt";
    QTest::newRow("TXT, suffix typed") << txt << "txt"
                                       << "ocrout.txt"
                                       << ""
                                       << "ocrout.txt";
    // 255 bytes with the suffix: the longest name the folder takes.
    QTest::newRow("Word, the longest name")
        << word << "docx" << QString(250, 'w') << "" << QString(250, 'w') + ".docx";
}

// File Processing, a page ticked, OCR, a format, Start, a name typed: the
// save dialog offers the chosen format, the name is completed with its
// suffix whatever dots it holds, the question before replacing is only
// about the file that is then written, and that file is the document in the
// chosen format.
void TestBatchApply::ocrWritesTheConfirmedFile()
{
    QFETCH(int, exportId);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, earlier);
    QFETCH(QString, written);
    IIToolButton *start = openOcrPage({"Kestavon reads this page"}, exportId);
    QVERIFY(start && start->isEnabled());
    const QDir folder(g_documentPath);
    startDocumentFolder(earlier);
    RunDialogs dialogs;
    dialogs.names << typed;
    QTest::mouseClick(start, Qt::LeftButton, Qt::NoModifier, start->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(!dialogs.notices.isEmpty(), 120000);
    QCOMPARE(dialogs.notices, QStringList{"File Processing Done"});
    checkDocumentFolder(earlier, written, dialogs.questions);
    QCOMPARE(dialogs.filters, QStringList{"File *." + format});
    const QString words = recognisedWords(folder.filePath(written), format);
    QVERIFY2(words.contains("Kestavonreadsthispage"), qPrintable(words));
    QTRY_VERIFY(!m_batch->isRunning());
}

// File Processing, two pages ticked, OCR, English, PDF, Start, a save onto a
// full disk, Ok on the error: the run is over, and Start asks for the name
// again and runs to 100 %. The full disk is /dev/full in the place of the
// document's temporary, as the engine is about to write it.
void TestBatchApply::ocrStartsAgainAfterAFailedRun()
{
    QVERIFY(QFileInfo::exists("/dev/full"));
    QVERIFY2(ocrengine::hooks::attach(frEngineLibraryPath().toStdString()), dlerror());
    IIToolButton *start = openOcrPage({"Kestavon reads this page", "Second page here"}, IOcrWidget::PdfId);
    QVERIFY(start && start->isEnabled());
    const QString output = g_documentPath + "/ocrfull.pdf";
    QFile::remove(output);
    QSignalSpy progress(page<IOcrWidget>(1), &IOcrWidget::sgOcrProgress);
    RunDialogs dialogs;
    dialogs.names << "ocrfull";
    dialogs.whenTold = [] { kvtest::grabScreen("ocr-failed-told"); };
    ocrengine::hooks::holdStep(Step::Export);
    auto release = qScopeGuard([] { ocrengine::hooks::reset(); });
    QTest::mouseClick(start, Qt::LeftButton, Qt::NoModifier, start->rect().center());
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Export, 60000));
    const QStringList parts =
        QDir(g_documentPath).entryList({".ocrfull.pdf.kestavon-part-*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(parts.size(), 1);
    const QString part = QDir(g_documentPath).filePath(parts.first());
    QVERIFY(QFile::remove(part) && QFile::link("/dev/full", part));
    ocrengine::hooks::releaseStep(Step::Export);
    QTRY_VERIFY_WITH_TIMEOUT(!dialogs.notices.isEmpty(), 60000);
    QCOMPARE(dialogs.notices.first(),
             QString("The file %1 could not be written (No space left on device).").arg(output));
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(!progress.isEmpty());
    QVERIFY(progress.last().first().toInt() < 100);

    // Ok read: the frame is idle, Start can be clicked and keeps the choices.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    kvtest::grabScreen("ocr-after-failed-run");
    QVERIFY(!m_batch->isRunning());
    QVERIFY(start->isEnabled());
    QCOMPARE(page<IOcrWidget>(1)->languages(), QString("English"));
    progress.clear();
    dialogs.names << "ocrfull";
    dialogs.whenTold = [] { kvtest::grabScreen("ocr-second-start-done"); };
    QTest::mouseClick(start, Qt::LeftButton, Qt::NoModifier, start->rect().center());
    QCOMPARE(dialogs.filters.size(), 2);
    QVERIFY(m_batch->isRunning());
    kvtest::grabScreen("ocr-second-start");
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.notices.size() == 2, 120000);
    QCOMPARE(dialogs.notices.last(), QString("File Processing Done"));
    QCOMPARE(progress.last().first().toInt(), 100);
    QVERIFY(kvtest::runTool("pdfinfo", {output}).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QString words = recognisedWords(output, "pdf");
    QVERIFY2(words.contains("Kestavonreadsthispage") && words.contains("Secondpagehere"), qPrintable(words));
    QCOMPARE(QDir(g_documentPath).entryList({"ocrfull*", ".ocrfull*"}, QDir::Files | QDir::Hidden),
             QStringList{"ocrfull.pdf"});
    QTRY_VERIFY(!m_batch->isRunning());
}

void TestBatchApply::boardShowsTheWrittenPages_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<Choose>("choose");
    QTest::addColumn<Neutral>("neutral");

    QTest::newRow("90 CW") << 12 << Choose(chooseClockwise) << Neutral([](IBatchFrame *frame) {
        auto *rotate = qobject_cast<IRotateWidget *>(frame->page(12));
        return rotate->rotation() == IRotateWidget::NoChange && rotate->fineAngle() == 0;
    });
    QTest::newRow("contrast 10") << 7 << Choose([](IBatchFrame *frame) {
        qobject_cast<IParameterWidget *>(frame->page(7))->slider(3)->slider()->setValue(10);
    }) << Neutral([](IBatchFrame *frame) {
        return qobject_cast<IParameterWidget *>(frame->page(7))->values() == QList<int>{0, 0, 0, 0, 0};
    });
    QTest::newRow("cut off margins") << 11 << Choose([](IBatchFrame *frame) {
        auto *crop = qobject_cast<ICaptureWidget *>(frame->page(11));
        crop->getButton(ICaptureWidget::CutOffId)->click();
        const QList<int> typed{20, 40, 10, 30};
        for (int side = 0; side < 4; ++side)
            crop->edit(side)->setText(QString::number(typed.at(side)));
    }) << Neutral([](IBatchFrame *frame) {
        auto *crop = qobject_cast<ICaptureWidget *>(frame->page(11));
        for (int side = 0; side < 4; ++side) {
            if (crop->edit(side)->text() != "0")
                return false;
        }
        return crop->baselines() == QList<QList<QRect>>{{QRect(0, 0, 0, 0), QRect(0, 0, 0, 0)}};
    });
    // At 40 % a watermark drawn twice is plainly darker than one.
    QTest::newRow("watermark at 40 %") << 9 << Choose([](IBatchFrame *frame) {
        auto *watermark = qobject_cast<IWatermarkWidget *>(frame->page(9));
        watermark->textEdit()->setText("MARK");
        watermark->sizeBox()->setCurrentText("40");
        watermark->transparencySlider()->slider()->setValue(40);
    }) << Neutral([](IBatchFrame *frame) {
        auto *watermark = qobject_cast<IWatermarkWidget *>(frame->page(9));
        return watermark->textEdit()->text().isEmpty() && watermark->watermarkData().text.isEmpty();
    });
}

void TestBatchApply::boardShowsTheWrittenPages()
{
    QFETCH(int, pageId);
    QFETCH(Choose, choose);
    QFETCH(Neutral, neutral);
    listPages({"page.png"});
    openPage(pageId);
    choose(m_batch);
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '-').remove('%');
    IDocumentBoard *board = m_doc->documentBoard();
    IDocumentItem *item = board->pageItem();
    // What the user sees while being told the pages are done.
    bool neutralWhenTold = false;
    double rotationWhenTold = -1;
    QImage shownWhenTold;
    int modeWhenTold = -1;
    QRect pictureWhenTold;
    QList<int> linesWhenTold;
    QCOMPARE(applyAndWait({},
                          [&] {
                              neutralWhenTold = neutral(m_batch);
                              rotationWhenTold = board->rotation();
                              shownWhenTold = item->leftImage();
                              modeWhenTold = item->mode();
                              pictureWhenTold = item->cropPictureRect(true);
                              for (int line = 0; line < 4; ++line)
                                  linesWhenTold << item->cropLines(true)[line];
                              kvtest::grabScreen("batch-told-" + tag);
                          }),
             QString("File Processing Done"));
    const QImage written(m_photo + "page.png");
    QVERIFY(!written.isNull());
    QVERIFY2(neutralWhenTold, "the page keeps the option it applied");
    QCOMPARE(rotationWhenTold, 0.0);
    // The written page as it is, not the option applied to it once more.
    const QImage expected =
        written.scaled(shownWhenTold.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double differing = differingShare(shownWhenTold, expected);
    QVERIFY2(qAbs(double(shownWhenTold.width()) / shownWhenTold.height() -
                  double(written.width()) / written.height()) < 0.02,
             qPrintable(QString("shown %1 x %2, written %3 x %4")
                            .arg(shownWhenTold.width())
                            .arg(shownWhenTold.height())
                            .arg(written.width())
                            .arg(written.height())));
    QVERIFY2(differing < 0.005, qPrintable(QString("%1 of the shown page differs").arg(differing)));
    if (modeWhenTold == IDocumentItem::CropMode) {
        // The crop lines on the edges of the written page.
        const QRect &p = pictureWhenTold;
        QCOMPARE(linesWhenTold, (QList<int>{p.y(), p.y() + p.height(), p.x(), p.x() + p.width()}));
    }
    if (pageId == 9)
        return; // An empty watermark starts nothing, see emptyWatermarkStartsNothing.
    // Apply once more applies nothing more.
    QCOMPARE(applyAndWait(), QString("File Processing Done"));
    QCOMPARE(QImage(m_photo + "page.png").convertToFormat(QImage::Format_RGB32),
             written.convertToFormat(QImage::Format_RGB32));
}

void TestBatchApply::jpegPagesAtTheConfiguredQuality_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<Choose>("choose");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("quality");

    const Choose watermark = [](IBatchFrame *frame) {
        qobject_cast<IWatermarkWidget *>(frame->page(9))->textEdit()->setText("MARK");
    };
    const Choose nothing = [](IBatchFrame *) {};
    QTest::newRow("watermark, setting 100") << 9 << watermark << 100 << 100;
    QTest::newRow("watermark, setting 50") << 9 << watermark << 50 << 70;
    QTest::newRow("unified size, setting 100") << 13 << nothing << 100 << 100;
    QTest::newRow("unified size, setting 0") << 13 << nothing << 0 << 40;
    QTest::newRow("rotate, setting 100") << 12 << Choose(chooseClockwise) << 100 << 100;
    // What changes nothing leaves the page as it was, at its own quality.
    QTest::newRow("crop of no margins, setting 50") << 11 << nothing << 50 << 90;
    QTest::newRow("colour mode, setting 100") << 6 << nothing << 100 << 90;
    QTest::newRow("colour balance of 0, setting 50") << 7 << nothing << 50 << 90;
}

void TestBatchApply::jpegPagesAtTheConfiguredQuality()
{
    QFETCH(int, pageId);
    QFETCH(Choose, choose);
    QFETCH(int, setting);
    QFETCH(int, quality);
    QVERIFY(renderedPage().save(m_photo + "page.jpg", "JPG", 90));
    QCOMPARE(kvtest::jpegQuality(m_photo + "page.jpg"), 90);
    listPages({"page.jpg"});
    const int before = g_mjpgCompres;
    g_mjpgCompres = setting;
    openPage(pageId);
    choose(m_batch);
    const QString notice = applyAndWait();
    g_mjpgCompres = before;
    QCOMPARE(notice, QString("File Processing Done"));
    QVERIFY(!QImage(m_photo + "page.jpg").isNull());
    QCOMPARE(kvtest::jpegQuality(m_photo + "page.jpg"), quality);
}

void TestBatchApply::watermarkFitsInsideThePage()
{
    // A scan at 300 dpi: 60 points are 250 pixels, far more than the page
    // takes for this text.
    QImage scan(800, 600, QImage::Format_RGB32);
    scan.fill(QColor(230, 230, 220));
    scan.setDotsPerMeterX(11811);
    scan.setDotsPerMeterY(11811);
    QVERIFY(scan.save(m_photo + "scan.png"));
    listPages({"scan.png"});
    openPage(9);
    auto *watermark = page<IWatermarkWidget>(9);
    watermark->textEdit()->setText("CONFIDENTIAL 2026-12-31");
    watermark->sizeBox()->setCurrentText("60");
    kvtest::screenshot(m_frame, "watermark-fits-preview");
    // The preview draws what the page will get: inside the picture.
    const QImage shown = m_doc->documentBoard()->pageItem()->leftImage();
    const QRect shownBox = redBox(shown);
    QVERIFY2(shownBox.left() > 0 && shownBox.right() < shown.width() - 1,
             qPrintable(QString("preview text from %1 to %2 of %3")
                            .arg(shownBox.left())
                            .arg(shownBox.right())
                            .arg(shown.width())));
    QCOMPARE(applyAndWait(), QString("File Processing Done"));
    const QImage result(m_photo + "scan.png");
    const QRect box = redBox(result);
    QVERIFY2(
        box.left() > 0 && box.right() < result.width() - 1 && box.top() > 0 &&
            box.bottom() < result.height() - 1,
        qPrintable(
            QString("text at %1,%2 %3 x %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    // Made to fit, not made tiny, and still centred.
    QVERIFY2(box.width() > result.width() * 3 / 4, qPrintable(QString::number(box.width())));
    QVERIFY(qAbs(box.center().x() - result.width() / 2) < 20);
    QVERIFY(qAbs(box.center().y() - result.height() / 2) < 20);
}

void TestBatchApply::skippedPagesAreNamed_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<int>("format"); // of the convert page
    QTest::newRow("rotate") << 12 << 0;
    QTest::newRow("PDF") << 2 << int(IConvertWidget::Pdf);
    QTest::newRow("TIF") << 2 << int(IConvertWidget::Tif);
    QTest::newRow("JPG pictures") << 2 << int(IConvertWidget::Jpg);
}

void TestBatchApply::skippedPagesAreNamed()
{
    QFETCH(int, pageId);
    QFETCH(int, format);
    listPages({"a.png", "b.png", "c.png"});
    // Changed on the disk after they were listed: one is no picture any
    // more, one is gone.
    QFile broken(m_photo + "b.png");
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    QVERIFY(QFile::remove(m_photo + "c.png"));
    openPage(pageId);
    QStringList answer;
    const QString target = m_dir.path() + "/skipped-" + QString::number(format);
    QDir().mkpath(target);
    if (pageId == 12) {
        chooseClockwise(m_batch);
    } else {
        page<IConvertWidget>(2)->getButton(format)->click();
        answer << (format == IConvertWidget::Jpg ? target : target + "/document");
    }
    const QString notice = applyAndWait(answer, [] {
        kvtest::grabScreen("batch-skipped-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    });
    QVERIFY2(notice.startsWith("2 of 3 pages could not be processed:"), qPrintable(notice));
    QVERIFY2(notice.contains("b.png - the file cannot be read as a picture"), qPrintable(notice));
    QVERIFY2(notice.contains("c.png - the file does not exist"), qPrintable(notice));
    QVERIFY(!notice.contains("a.png"));
    QVERIFY(!notice.contains("Done"));
    // The page that could be read went through; a TIF and the pictures leave
    // the others out.
    if (pageId == 12) {
        QCOMPARE(QImage(m_photo + "a.png").size(), QSize(300, 400));
    } else if (format == IConvertWidget::Pdf) {
        // No empty page stands for the pages that cannot be read.
        QVERIFY(kvtest::runTool("pdfinfo", {target + "/document.pdf"})
                    .contains(QRegularExpression("Pages:\\s+1\\n")));
    } else if (format == IConvertWidget::Tif) {
        QCOMPARE(kvtest::runTool("tiffinfo", {target + "/document.tif"}).count("TIFF Directory"), 1);
    } else {
        QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{"a.jpg"});
        QCOMPARE(QImage(target + "/a.jpg").size(), QSize(400, 300));
    }
    QVERIFY(!m_batch->isRunning());
}

// A camera's EXIF whole but for one field whose value lies past its end,
// as editors leave a PrintIM: the turned page keeps the rest, and the box
// names what was left out.
void TestBatchApply::damagedExifFieldCostsOnlyItself()
{
    QBuffer encoded;
    QVERIFY(encoded.open(QIODevice::WriteOnly) && renderedPage().save(&encoded, "JPG"));
    // Little-endian IFD0 of two fields: Make "Camera", and PrintIM, 200
    // bytes said to lie far past the EXIF's end.
    QByteArray tiff("II*\0\x08\0\0\0\x02\0", 10);
    tiff += QByteArray("\x0f\x01\x02\0\x07\0\0\0\x26\0\0\0", 12);
    tiff += QByteArray("\xa5\xc4\x07\0\xc8\0\0\0\0\0\x01\0", 12);
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("Camera\0", 7);
    QFile page(m_photo + "camera.jpg");
    QVERIFY(page.open(QIODevice::WriteOnly) && page.write(kvtest::withExif(encoded.data(), tiff)) > 0);
    page.close();
    listPages({"camera.jpg"});
    openPage(12);
    chooseClockwise(m_batch);
    const QString notice = applyAndWait({}, [] { kvtest::grabScreen("batch-exif-field-damaged"); });
    QVERIFY2(notice.startsWith("1 of 1 pages were written without part of what their files held:"),
             qPrintable(notice));
    QVERIFY2(notice.contains("camera.jpg - part of its EXIF is left out: it is damaged"), qPrintable(notice));
    const QString kept =
        kvtest::runTool("exiftool", {"-s", "-EXIF:Make", "-PrintIM", m_photo + "camera.jpg"});
    QVERIFY2(kept.contains(QRegularExpression("Make\\s+: Camera")), qPrintable(kept));
    QVERIFY2(!kept.contains("PrintIM"), qPrintable(kept));
    QCOMPARE(QImage(m_photo + "camera.jpg").size(), QSize(300, 400));
}

// A photo an editor gave XMP (keywords, a rating) and IPTC (a caption, a
// by-line, a copyright notice), turned: its EXIF is kept, and the box names
// the page and what was left out.
void TestBatchApply::xmpAndIptcLeftOutAreSaid()
{
    const QString path = m_photo + "edited.jpg";
    QVERIFY(renderedPage().save(path));
    kvtest::runTool("exiftool", {"-q", "-overwrite_original", "-EXIF:Make=Camera", "-XMP:Subject=page",
                                 "-XMP:Rating=3", "-IPTC:Caption-Abstract=A page", "-IPTC:By-line=A. Tester",
                                 "-IPTC:CopyrightNotice=(c) Kestavon", path});
    const QString given = kvtest::runTool("exiftool", {"-s", "-XMP:Subject", "-IPTC:By-line", path});
    QVERIFY2(given.contains("Subject") && given.contains("By-line"), qPrintable(given));
    listPages({"edited.jpg"});
    openPage(12);
    chooseClockwise(m_batch);
    const QString notice = applyAndWait({}, [] { kvtest::grabScreen("batch-xmp-iptc-left-out"); });
    QVERIFY2(notice.startsWith("1 of 1 pages were written without part of what their files held:"),
             qPrintable(notice));
    // Both on the page's line, as the file holds them.
    for (const char *loss : {"its XMP is left out: the program does not keep XMP",
                             "its IPTC is left out: the program does not keep IPTC"})
        QVERIFY2(
            notice.contains(QRegularExpression("edited\\.jpg - (.+; )?" + QRegularExpression::escape(loss))),
            qPrintable(notice));
    const QString kept = kvtest::runTool("exiftool", {"-s", "-EXIF:Make", "-XMP:All", "-IPTC:All", path});
    QVERIFY2(kept.contains(QRegularExpression("^Make\\s+: Camera\\s*$")), qPrintable(kept));
    QCOMPARE(QImage(path).size(), QSize(300, 400));
}

void TestBatchApply::fineTurnOfAHugePageIsRefusedInWords_data()
{
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::newRow("in English") << "";
    QTest::newRow("in Russian") << "1049";
}

// A turn by 95 degrees of a page 32767 pixels wide, more than the warp
// takes: the page is named with the reason in the program's words and
// language, never the image library's assertion, and left as it is.
void TestBatchApply::fineTurnOfAHugePageIsRefusedInWords()
{
    QFETCH(QString, language);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    listPages({"wide.png"});
    QImage wide(32767, 2, QImage::Format_Grayscale8);
    wide.fill(120);
    QVERIFY(wide.save(m_photo + "wide.png"));
    openPage(12);
    chooseClockwise(m_batch);
    qobject_cast<IRotateWidget *>(m_batch->page(12))->fineAdjust()->setValue(5);
    const QString notice = applyAndWait({}, [] {
        kvtest::grabScreen("batch-huge-fine-turn-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    });
    const QString reason = BatchReport::reasonText(
        BatchReport::NotProcessed,
        QCoreApplication::translate(
            "IImageTansformThread",
            "a page with a side of 32767 pixels or more can only be turned by quarter turns"));
    QVERIFY2(notice.contains("wide.png - " + reason), qPrintable(notice));
    QVERIFY2(!notice.contains("OpenCV") && !notice.contains("SHRT_MAX"), qPrintable(notice));
    if (!language.isEmpty())
        QVERIFY2(!notice.contains("pixels"), qPrintable(notice));
    QCOMPARE(QImage(m_photo + "wide.png").size(), QSize(32767, 2));
    QVERIFY(!m_batch->isRunning());
}

void TestBatchApply::tiffPagesConverted_data()
{
    QTest::addColumn<int>("format"); // of the convert page
    QTest::addColumn<QString>("told");
    const QString damaged = "fax.tif, page 2 - the picture is damaged or incomplete";
    QTest::newRow("PDF") << int(IConvertWidget::Pdf) << "1 of 5 pages could not be processed:\n" + damaged;
    QTest::newRow("TIF") << int(IConvertWidget::Tif) << "1 of 5 pages could not be processed:\n" + damaged;
    QTest::newRow("JPG pictures")
        << int(IConvertWidget::Jpg)
        << "3 of 5 pages could not be processed:\nfax.tif - it is a TIFF of 4 pages: "
           "pages 2 to 4 are left out, as only a file's first page is converted";
}

// Format convert of a TIFF of four pages (a preview first, the second page
// damaged) beside a page: a document carries its readable pages and names
// the damaged one, pictures name the pages they leave out; never "Done".
void TestBatchApply::tiffPagesConverted()
{
    QFETCH(int, format);
    QFETCH(QString, told);
    QVERIFY(kvtest::writeTiffChain(m_photo + "fax.tif", "r P D P P"));
    listPages({"a.png", "fax.tif"});
    openPage(2);
    const QString target = m_dir.path() + "/pages-" + QString::number(format);
    QDir().mkpath(target);
    page<IConvertWidget>(2)->getButton(format)->click();
    const QString answer = format == IConvertWidget::Jpg ? target : target + "/document";
    const QString notice = applyAndWait({answer}, [] {
        kvtest::grabScreen("batch-tiff-pages-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    });
    QCOMPARE(notice, told);
    if (format == IConvertWidget::Pdf)
        QVERIFY(kvtest::runTool("pdfinfo", {target + "/document.pdf"})
                    .contains(QRegularExpression("Pages:\\s+4\\n")));
    else if (format == IConvertWidget::Tif)
        QCOMPARE(kvtest::runTool("tiffinfo", {target + "/document.tif"}).count("TIFF Directory"), 4);
    else
        QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList{"a.jpg", "fax.jpg"}));
    QVERIFY(!m_batch->isRunning());
}

void TestBatchApply::tiffOfManyPagesKeepsThem_data()
{
    QTest::addColumn<QString>("structure"); // tiffchains.h; empty: three pages of a known picture
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("directories"); // libtiff's tiffdump reaches
    QTest::newRow("three pages") << ""
                                 << "it is a TIFF of 3 pages and is left as it is" << 3;
    QTest::newRow("its chain broken after page 1")
        << "P | P P"
        << "the chain of its pages breaks off after page 1, so its later pages cannot be read, and it is left "
           "as it is"
        << 1;
}

// A fax of several pages, or one whose chain of pages breaks off (libtiff's
// tools reach its first page only, tiffinfo fails on it), turned with a page beside it, the
// results taking the pages' places: the fax is named and keeps its pages,
// byte for byte; the page beside it is turned.
void TestBatchApply::tiffOfManyPagesKeepsThem()
{
    QFETCH(QString, structure);
    QFETCH(QString, reason);
    QFETCH(int, directories);
    if (structure.isEmpty())
        QVERIFY(kvtest::writeTiffPicture(m_photo + "fax.tif",
                                         kvtest::knownTiffPicture(kvtest::layout(1, 8), 400, 300), 3));
    else
        QVERIFY(kvtest::writeTiffChain(m_photo + "fax.tif", structure));
    QFile file(m_photo + "fax.tif");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray fax = file.readAll();
    file.close();
    listPages({"a.png", "fax.tif"});
    openPage(12);
    chooseClockwise(m_batch);
    const QString shot = QString("batch-tiff-%1").arg(QTest::currentDataTag()).replace(' ', '-');
    const QString notice = applyAndWait({}, [shot] { kvtest::grabScreen(shot); });
    QVERIFY2(notice.contains("1 of 2 pages could not be processed:\nfax.tif - " + reason +
                             ": this job changes single pages only"),
             qPrintable(notice));
    // tiffdump lists the directories it reaches, and fails at the break.
    QProcess dump;
    dump.start("tiffdump", {m_photo + "fax.tif"});
    QVERIFY(dump.waitForFinished(60000));
    QCOMPARE(QString::fromLocal8Bit(dump.readAllStandardOutput())
                 .count(QRegularExpression("^Directory \\d+:", QRegularExpression::MultilineOption)),
             directories);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), fax);
    QCOMPARE(QImage(m_photo + "a.png").size(), QSize(300, 400));
    QVERIFY(!m_batch->isRunning());
}

void TestBatchApply::unwritableDocumentIsSaid_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("target");   // typed, or the folder chosen; %1: a file of the test
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::addColumn<QString>("said");     // %1: the file of the test

    const int pdf = IConvertWidget::Pdf, tif = IConvertWidget::Tif, jpg = IConvertWidget::Jpg;
    // Not even root writes in /proc and /sys; nothing is made under a file.
    // clang-format off
    QTest::newRow("PDF, a system folder") << pdf << "/proc/kv-export" << ""
        << "/proc/kv-export.pdf could not be written: No such file or directory";
    QTest::newRow("PDF, a file for a folder") << pdf << "%1/export" << ""
        << "%1/export.pdf could not be written: Not a directory";
    QTest::newRow("PDF, a system folder, in Russian") << pdf << "/sys/kv-export" << "1049"
        << QString::fromUtf8("Не удалось записать /sys/kv-export.pdf: Отказано в доступе");
    QTest::newRow("TIF, a file for a folder, in Russian") << tif << "%1/export" << "1049"
        << QString::fromUtf8("Не удалось записать %1/export.tif: Не является каталогом");
    QTest::newRow("JPG, a system folder, in Russian") << jpg << "/sys" << "1049"
        << QString::fromUtf8("Не удалось обработать 1 из 1 стр.:\n"
                             "a.png - не удалось записать результат: Отказано в доступе");
    // clang-format on
}

// Format convert into a place that cannot be written: the notice names the
// file and the system's reason, all in the program's language, and the frame
// is ready for another run.
void TestBatchApply::unwritableDocumentIsSaid()
{
    QFETCH(int, format);
    QFETCH(QString, target);
    QFETCH(QString, language);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    const QString file = m_dir.path() + "/a file";
    QFile made(file);
    QVERIFY(made.open(QIODevice::WriteOnly) && made.write("not a folder") > 0);
    made.close();
    listPages({"a.png"});
    openPage(2);
    page<IConvertWidget>(2)->getButton(format)->click();
    // Typed whole into the dialog: a file's path is no folder to go to.
    kvtest::ModalAction typed(kvtest::onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(target.arg(file));
        QMetaObject::invokeMethod(dialog, "accept");
    }));
    const QString tag = QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    const QString notice = applyAndWait({}, [tag] { kvtest::grabScreen("export-not-written-" + tag); });
    QCOMPARE(notice, said.arg(file));
    QCOMPARE(QFileInfo(file).size(), qint64(12));
    // Ready for another run.
    QVERIFY(!m_batch->isRunning());
}

QList<QByteArray> TestBatchApply::userPages()
{
    QList<QByteArray> pages;
    for (int i = 1; i <= 19; ++i) {
        // Noise under the page gives the file the weight of a photo.
        QImage photo(1200, 900, QImage::Format_RGB32);
        quint32 seed = quint32(i) * 2654435761u;
        for (int y = 0; y < photo.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int n = int(seed >> 27);
                line[x] = qRgb(150 + n + (x * 60) / 1200, 140 + n, 120 + n + (y * 40) / 900);
            }
        }
        QPainter(&photo).drawImage(200, 150, renderedPage().scaled(800, 600));
        const QString name = i < 19 ? QString("img%1.jpg").arg(i, 4, 10, QChar('0')) : QString("whole.jpg");
        const QString path = (i < 19 ? m_photo : m_dir.path() + "/") + name;
        if (!photo.save(path, "JPG", 92))
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        pages << file.readAll();
    }
    // As a user cuts a file: the first 60% of its bytes.
    const int cut = pages.takeLast().size() * 6 / 10;
    QProcess head;
    head.setStandardOutputFile(m_photo + "trunc.jpg");
    head.start("head", {"-c", QString::number(cut), m_dir.path() + "/whole.jpg"});
    if (!head.waitForFinished(30000) || head.exitCode() != 0)
        return {};
    QFile bad(m_photo + "bad.jpg");
    if (!bad.open(QIODevice::WriteOnly))
        return {};
    bad.close();
    return pages;
}

void TestBatchApply::damagedPagesLeftOut_data()
{
    addFormats();
}

// Select all, Format convert, PDF or TIF, Apply, Save: both documents hold
// the 18 readable pages and nothing else, and the end names both others.
void TestBatchApply::damagedPagesLeftOut()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    const QList<QByteArray> good = userPages();
    QCOMPARE(good.size(), 18);
    QStringList names{"bad.jpg", "trunc.jpg"};
    for (int i = 1; i <= 18; ++i)
        names << QString("img%1.jpg").arg(i, 4, 10, QChar('0'));
    listPages(names);
    openPage(2);
    page<IConvertWidget>(2)->getButton(format)->click();
    const QString base = g_documentPath + "/damaged-" + suffix;
    const QString notice = applyAndWait({base}, [suffix] { kvtest::grabScreen("batch-damaged-" + suffix); });
    QVERIFY2(notice.startsWith("2 of 20 pages could not be processed:"), qPrintable(notice));
    QVERIFY2(notice.contains("bad.jpg - the file is empty"), qPrintable(notice));
    QVERIFY2(notice.contains("trunc.jpg - the picture is damaged or incomplete"), qPrintable(notice));
    QVERIFY(!notice.contains("Done"));
    const QString file = base + "." + suffix;
    if (suffix == "pdf") {
        QVERIFY(kvtest::runTool("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+18\\n")));
        // Every picture in it decodes, and is its page's file byte for byte.
        const QString out = m_dir.path() + "/extracted";
        QDir().mkpath(out);
        QProcess pdfimages;
        pdfimages.start("pdfimages", {"-j", file, out + "/p"});
        QVERIFY(pdfimages.waitForFinished(60000));
        QCOMPARE(pdfimages.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(pdfimages.readAllStandardError()), QString());
        const QStringList pictures = QDir(out).entryList(QDir::Files, QDir::Name);
        QCOMPARE(pictures.size(), 18);
        for (int i = 0; i < pictures.size(); ++i) {
            QFile picture(out + "/" + pictures.at(i));
            QVERIFY(picture.open(QIODevice::ReadOnly));
            QVERIFY2(picture.readAll() == good.at(i), qPrintable(pictures.at(i)));
        }
    } else {
        TIFF *tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
        QVERIFY(tiff);
        int pages = 0;
        do {
            uint32_t width = 0, height = 0;
            TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
            QCOMPARE(QSize(int(width), int(height)), QSize(1200, 900));
            // Every strip decodes: no page is cut short.
            std::vector<char> strip(size_t(TIFFStripSize(tiff)));
            for (uint32_t s = 0; s < TIFFNumberOfStrips(tiff); ++s)
                QVERIFY(TIFFReadEncodedStrip(tiff, s, strip.data(), tmsize_t(strip.size())) > 0);
            ++pages;
        } while (TIFFReadDirectory(tiff));
        TIFFClose(tiff);
        QCOMPARE(pages, 18);
    }
}

void TestBatchApply::noReadablePageKeepsTheFile_data()
{
    addFormats();
}

// Only the two pages that cannot be written ticked, an existing keep.pdf
// named and "replace" answered Yes: no document is written, keep.pdf stays
// as it was, and the notice says why.
void TestBatchApply::noReadablePageKeepsTheFile()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QVERIFY(!userPages().isEmpty());
    for (const QString &name : QDir(m_photo).entryList({"img*.jpg"}, QDir::Files))
        QVERIFY(QFile::remove(m_photo + name));
    listPages({"bad.jpg", "trunc.jpg"});
    const QString keep = g_documentPath + "/keep." + suffix;
    QFile earlier(keep);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("the user's earlier document");
    earlier.close();
    openPage(2);
    page<IConvertWidget>(2)->getButton(format)->click();
    const QString notice = applyAndWait({keep}, [suffix] { kvtest::grabScreen("batch-nothing-" + suffix); });
    // Asked before an existing file is named.
    QCOMPARE(m_questions, QStringList{"The file keep." + suffix + " already exists. Replace it?"});
    QVERIFY2(notice.startsWith(QDir::toNativeSeparators(keep) +
                               " could not be written: none of its pages could be read\n"
                               "2 of 2 pages could not be processed:"),
             qPrintable(notice));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the user's earlier document"));
    QCOMPARE(QDir(g_documentPath).entryList({"keep." + suffix + "*"}, QDir::Files | QDir::Hidden),
             QStringList{"keep." + suffix});
}

// The OCR page in the window as it opens: every label, list and button lies
// inside the page and clear of the others (the "Export format:" label not
// over the "Other" language list).
void TestBatchApply::ocrPageHasRoomForAll()
{
    listPages({"a.png"});
    openPage(1);
    auto *ocr = page<IOcrWidget>(1);
    QVERIFY(ocr);
    QTRY_VERIFY(ocr->isVisible());
    QCoreApplication::processEvents();
    const QString screen = QString("%1x%2").arg(m_frame->width()).arg(m_frame->height());
    kvtest::grabScreen("ocr-page-" + screen);
    QList<QWidget *> parts;
    for (QWidget *child : ocr->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow())
            parts << child;
    }
    QVERIFY(parts.size() > 10);
    QLabel *exportLabel = nullptr;
    for (QLabel *label : ocr->findChildren<QLabel *>()) {
        if (label->text() == "Export format:")
            exportLabel = label;
    }
    QVERIFY(exportLabel);
    auto *languages = ocr->findChild<QListWidget *>();
    QVERIFY(languages);
    QVERIFY2(exportLabel->geometry().top() >= languages->geometry().bottom(),
             qPrintable(QString("label at %1, list ends at %2 (%3)")
                            .arg(exportLabel->geometry().top())
                            .arg(languages->geometry().bottom())
                            .arg(screen)));
    // The list still shows a few languages.
    QVERIFY(languages->height() >= 60);
    for (int i = 0; i < parts.size(); ++i) {
        const QRect a = parts.at(i)->geometry();
        QVERIFY2(ocr->rect().contains(a), qPrintable(parts.at(i)->metaObject()->className() + screen));
        for (int j = i + 1; j < parts.size(); ++j) {
            QVERIFY2(!a.intersects(parts.at(j)->geometry()),
                     qPrintable(QString("%1 and %2 overlap (%3)")
                                    .arg(parts.at(i)->metaObject()->className(),
                                         parts.at(j)->metaObject()->className(), screen)));
        }
    }
}

KV_APP_TEST_MAIN(TestBatchApply)
#include "tst_batchapply.moc"
