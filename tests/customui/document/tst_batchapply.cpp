// Apply of every option page in the real main window: the checked pages of
// a real photo folder go through the real processing thread, and the files
// that come back are read from disk (pixels, sizes, pdfinfo, tiffinfo).
// The screenshots show the previews on the board and the results.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>

#include "apprig.h"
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
#include "filedialoganswer.h"
#include "iglobals.h"
#include "ocr/sdk/iocrengine.h"
#include "msgboxanswer.h"
#include "screenshots.h"
#include "toolrun.h"
#include "workspacerig.h"
#include "widgets/icustomslider.h"
#include "widgets/iitoolbutton.h"
#include "widgets/islider.h"
#include "widgets/itimemsgbox.h"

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

using Choose = std::function<void(IBatchFrame *)>;
using Check = std::function<void(const QImage &)>;

} // namespace

Q_DECLARE_METATYPE(Choose)
Q_DECLARE_METATYPE(Check)

class TestBatchApply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageJobs_data();
    void pageJobs();
    void rename();
    void documentExports_data();
    void documentExports();
    void pictureExport();
    void photoFolderRefused_data();
    void photoFolderRefused();
    void emptyWatermarkStartsNothing();
    void ocrWithoutLanguageStaysIdle();
    void quitFromAPageCloseButton();
    void ocrRunsOfOthersLeaveTheFrameAlone();

private:
    // Pages of the photo folder listed and checked (all of them).
    void listPages(const QStringList &names);
    void openPage(int id);
    // Apply, the answer to the dialogs it asks, and the notice at the end.
    QString applyAndWait(const QStringList &dialogAnswer = QStringList());
    template <typename Page>
    Page *page(int id) const
    {
        return qobject_cast<Page *>(m_batch->page(id));
    }

    QTemporaryDir m_dir;
    QString m_photo;
    MainFrame *m_frame = nullptr;
    IDocument *m_doc = nullptr;
    IBatchFrame *m_batch = nullptr;
};

void TestBatchApply::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_frame = kvtest::workspaceFrame(m_dir.path() + "/startup");
    QVERIFY(m_frame);
    m_doc = kvtest::application()->getDocument();
    m_batch = m_doc->batchFrame();
    g_documentPath = m_dir.path() + "/documents";
    QDir().mkpath(g_documentPath);
}

void TestBatchApply::init()
{
    static int count = 0;
    m_photo = m_dir.path() + QString("/photo%1/").arg(++count);
    QDir().mkpath(m_photo);
    g_photoPath = m_photo;
    g_createFolderByDate = false;
    g_backupPhoto = 2;
}

void TestBatchApply::cleanup()
{
    if (m_doc->isEditing())
        m_batch->quit();
    m_doc->imgList()->removeItems(false);
}

void TestBatchApply::listPages(const QStringList &names)
{
    for (const QString &name : names)
        QVERIFY(renderedPage().save(m_photo + name));
    m_frame->reloadDocumentImages(m_photo);
    IImgList *list = m_doc->imgList();
    QTRY_COMPARE(list->count(), names.size() - names.filter("-r.").size());
    // The listing is over once the thread is idle: no later listing empties
    // the checks.
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isRunning(), 20000);
    QCOMPARE(list->count(), names.size() - names.filter("-r.").size());
    for (int row = 0; row < list->count(); ++row)
        list->rowItem(row)->checkButton()->click();
    list->setCurrentRow(0);
}

void TestBatchApply::openPage(int id)
{
    m_doc->switchPage(id);
    QCOMPARE(m_batch->currentPage(), id);
}

QString TestBatchApply::applyAndWait(const QStringList &dialogAnswer)
{
    // Answers that did not come up are called off when this returns.
    kvtest::ModalAction fileAnswer(dialogAnswer.isEmpty() ? nullptr
                                                          : kvtest::answerNextFileDialog(dialogAnswer));
    QString notice;
    kvtest::ModalAction noticeAnswer(kvtest::answerNextMessageBox("Ok", &notice));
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

void TestBatchApply::documentExports_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PDF") << int(IConvertWidget::Pdf) << "pdf";
    QTest::newRow("TIF") << int(IConvertWidget::Tif) << "tif";
}

void TestBatchApply::documentExports()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    listPages({"a.png", "b-l.png", "b-r.png"});
    openPage(2);
    page<IConvertWidget>(2)->getButton(format)->click();
    // The name is typed without its suffix.
    const QString base = g_documentPath + "/export-" + suffix;
    QCOMPARE(applyAndWait({base}), QString("File Processing Done"));
    const QString file = base + "." + suffix;
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    if (suffix == "pdf") {
        QVERIFY(kvtest::runTool("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+3")));
    } else {
        const QString info = kvtest::runTool("tiffinfo", {file});
        QCOMPARE(info.count("TIFF Directory"), 3);
    }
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
    QCOMPARE(ocr->outputPath("/out/doc"), QString("/out/doc.pdf"));
    ocr->getButton(IOcrWidget::ExcelId)->click();
    QCOMPARE(ocr->outputPath("/out/doc.docx"), QString("/out/doc.docx.xlsx"));
    // Quit puts the fixed choices back; the list's checks stay.
    m_batch->quit();
    QCOMPARE(ocr->languages(), QString("ChinesePRC,English"));
    QCOMPARE(ocr->outputPath("/out/doc"), QString("/out/doc.docx"));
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

KV_APP_TEST_MAIN(TestBatchApply)
#include "tst_batchapply.moc"
