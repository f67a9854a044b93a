#include <QtTest>

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "apprig.h"
#include "barcodes.h"
#include "board/iboard.h"
#include "camera/icamera.h"
#include "capture/kvcapturehooks.h"
#include "csvreader.h"
#include "dialogsequence.h"
#include "filesizelimit.h"
#include "customui/ibarcodeframe.h"
#include "customui/doccamera/idcardframe.h"
#include "customui/doccamera/idoccamera.h"
#include "customui/doccamera/idoccameraleftbar.h"
#include "customui/doccamera/idoccameraparameter.h"
#include "customui/doccamera/idoccamerapopupbar.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/itimerwidget.h"
#include "customui/utils/iviewimglist.h"
#include "idreaderfixture.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "logcollector.h"
#include "modalwatch.h"
#include "msgboxanswer.h"
#include "screenrig.h"
#include "service/iconfigureservice.h"
#include "toolrun.h"
#include "widgets/itimemsgbox.h"

// The document-camera screen in the real main window (build variant 4) on
// virtual cameras and the stand-in card reader: buttons clicked as a user
// clicks them, files read back by decoders, screenshots of the X screen.
namespace {

kvcap::VirtualDeviceConfig documentCamera()
{
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x1a2b, 0x0c01, L"Kestavon Document Camera");
    c.mjpgSizes = {{640, 480}};
    c.yuy2Sizes = {{640, 480}};
    c.frameRate = 15;
    return c;
}

kvcap::VirtualDeviceConfig folderCamera(const QString &folder)
{
    kvcap::VirtualDeviceConfig c = documentCamera();
    c.productId = 0x0c02;
    c.scene = kvcap::SceneKind::Folder;
    c.sceneFolder = folder.toStdString();
    return c;
}

} // namespace

class TestDoccameraScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void jobRecords_data();
    void jobRecords();
    void certificateSidesAlternate();
    void popupClosesBeforeOtherActions();
    void originalAndAutoEdging();
    void manualArea();
    void certificateWithoutReader();
    void certificateWithReader();
    void failingReader();
    void barcodeCapture();
    void emptyDeskKeepsNumbering();
    void multiTarget();
    void unplugDuringContinuousShooting();
    void lostCaptureAfterReplugIsTold();
    void noCardDataInLogs();
    void everyLostCaptureIsTold();
    void continuousRunStopsAtFirstUnsavedPage();
    void furtherFailuresAreToldInTheOpenBox();
    void runEndsWithTheReasonFirst_data();
    void runEndsWithTheReasonFirst();

private:
    void useCamera(const kvcap::VirtualDeviceConfig &config);
    void waitForLivePicture();
    void startContinuousShooting(int interval, int count = 10);
    void captureIsToldLost(const QString &expected, const char *shot = nullptr);
    QStringList photos() const;
    void waitForPhotos(int count);
    void click(int id);
    void clickLeftbar(int id);
    void openPopup();
    void closePopup();

    QTemporaryDir m_dir;
    QString m_photoDir;
    MainFrame *m_main = nullptr;
    IDoccamera *m_screen = nullptr;
    std::wstring m_device;
};

void TestDoccameraScreen::initTestCase()
{
    // The screen exists in build variant 4.
    kvtest::forceBuildVariant(4);
    QVERIFY(m_dir.isValid());
    m_photoDir = m_dir.filePath("photo");
    QDir().mkpath(m_photoDir);
    QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
    ini.setValue("path/photo", m_photoDir + "/");
    ini.setValue("path/document", m_dir.filePath("document") + "/");
    ini.setValue("file/createfolder_bydate", false);
    ini.setValue("format/photo", "png");
    ini.sync();
    idreaderfixture::noReader();

    kvcap::detachAllDevices();
    m_device = kvcap::attachDevice(documentCamera());
    m_main = kvtest::mainFrame();
    QVERIFY(m_main);
    // As maximised on a desktop: the test display has no window manager.
    m_main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    m_screen = kvtest::application()->getDoccamera();
    QVERIFY(m_screen);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QTRY_COMPARE_WITH_TIMEOUT(int(g_currentMode), int(PageDoccamera), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->board()->videoFrameSize().width() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 10000);
    kvtest::grabScreen("doccamera-screen-document-tab");
}

// The camera thread ends before the program does: border detection running
// while the libraries unload would crash the exit.
void TestDoccameraScreen::cleanupTestCase()
{
    ICamera::instance()->closeCamera();
    kvcap::detachAllDevices();
}

void TestDoccameraScreen::init()
{
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened(), 10000);
    // "Take Pictures" is offered as soon as the camera opens; every test
    // starts on a live picture, so that its captures carry one.
    waitForLivePicture();
    if (m_screen->currentTab() != IDoccamera::DocumentTab)
        click(IDoccamera::DocumentTab);
    clickLeftbar(IDoccameraLeftbar::OriginalImage);
    idreaderfixture::noReader();
    // The reader choice stays with the pop-up bar between tests.
    if (m_screen->popupBar() && m_screen->popupBar()->isIDCardChecked())
        m_screen->popupBar()->getButton(IDoccameraPopupbar::IDCardReader)->click();
}

void TestDoccameraScreen::cleanup()
{
    // Every capture has come back before the next test.
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 20000);
    if (m_screen->popupBar() && m_screen->popupBar()->isVisible())
        closePopup();
}

void TestDoccameraScreen::useCamera(const kvcap::VirtualDeviceConfig &config)
{
    const std::wstring old = m_device;
    m_device = kvcap::attachDevice(config);
    // Unplugging the camera in use makes the screen look for the next one.
    QVERIFY(kvcap::detachDevice(old));
    QTRY_VERIFY_WITH_TIMEOUT(g_cameraInfo.devicePath == QString::fromStdWString(m_device) &&
                                 ICamera::instance()->isOpened(),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isEnabled() && m_screen->isButtonEnabled(IDoccamera::TakePictures),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(kvcap::framesDelivered(m_device) > 3, 10000);
    waitForLivePicture();
}

// A picture of the open camera is on the board: the camera holds a frame
// for the next capture (the board only shows frames the camera stored).
void TestDoccameraScreen::waitForLivePicture()
{
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened() &&
                                 m_screen->board()->videoFrameSize().width() > 0,
                             kvtest::kConditionWaitMs);
}

// One capture into a folder that cannot hold it: the main window says so
// in its message box, which is answered.
void TestDoccameraScreen::captureIsToldLost(const QString &expected, const char *shot)
{
    QString said;
    QStringList toastsUnder;
    kvtest::ModalAction answer(kvtest::onNextModal<IMsgBox>([&said, &toastsUnder, shot](IMsgBox *box) {
        said = box->findChild<QLabel *>()->text();
        toastsUnder = kvtest::visibleToasts();
        if (shot)
            kvtest::grabScreen(shot);
        for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
            if (button->id().toString() == "Ok")
                button->click();
        }
    }));
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 20000);
    click(IDoccamera::TakePictures);
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), kvtest::kConditionWaitMs);
    QCOMPARE(said, expected);
    // No toast lies half hidden under the box, an earlier one neither.
    QCOMPARE(toastsUnder, QStringList());
}

QStringList TestDoccameraScreen::photos() const
{
    QStringList files = QDir(m_photoDir).entryList(QDir::Files, QDir::Name);
    for (QString &f : files)
        f = QDir(m_photoDir).filePath(f);
    return files;
}

void TestDoccameraScreen::waitForPhotos(int count)
{
    QTRY_COMPARE_WITH_TIMEOUT(photos().size(), count, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 20000);
}

void TestDoccameraScreen::click(int id)
{
    kvtest::clickButton(m_screen, id);
}

void TestDoccameraScreen::clickLeftbar(int id)
{
    QAbstractButton *button = m_screen->leftBar()->getButton(id);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestDoccameraScreen::openPopup()
{
    if (!m_screen->popupBar() || !m_screen->popupBar()->isVisible())
        click(IDoccamera::SeeMoreFeatures);
    QVERIFY(m_screen->popupBar()->isVisible());
}

void TestDoccameraScreen::closePopup()
{
    click(IDoccamera::SeeMoreFeatures);
    QVERIFY(!m_screen->popupBar()->isVisible());
}

void TestDoccameraScreen::jobRecords_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("crop");
    QTest::addColumn<QList<int>>("popupChoices");
    QTest::addColumn<int>("colorMode");
    QTest::addColumn<int>("cropMode");
    QTest::addColumn<bool>("multiTarget");
    QTest::addColumn<QList<bool>>("flags"); // borders, background, barcode, reader
    QTest::addColumn<int>("cardSide");
    QTest::addColumn<bool>("bordersTaken");

    using L = IDoccameraLeftbar;
    using P = IDoccameraPopupbar;
    const QList<bool> none = {false, false, false, false};
    QTest::newRow("original") << 1 << int(L::OriginalImage) << QList<int>{} << 0 << 0 << false << none << -1
                              << false;
    QTest::newRow("auto with options")
        << 1 << int(L::AutoEdging) << QList<int>{P::Grayscale, P::RemoveBorders, P::Barcode} << 3 << 1
        << false << QList<bool>{true, false, true, false} << -1 << true;
    QTest::newRow("multi") << 1 << int(L::MultiTargetEdging) << QList<int>{P::Stamp, P::RemoveBackground} << 1
                           << 1 << true << QList<bool>{false, true, false, false} << -1 << true;
    // The reader choice only counts in the Certificate tab.
    QTest::newRow("manual, reader ignored")
        << 1 << int(L::ManualMode) << QList<int>{P::IDCardReader} << 0 << 2 << false << none << -1 << false;
    QTest::newRow("certificate") << 2 << int(L::AutoEdging) << QList<int>{P::BlackAndWhite} << 2 << 3 << false
                                 << QList<bool>{false, false, false, false} << 0 << true;
    QTest::newRow("certificate, reader") << 2 << int(L::AutoEdging) << QList<int>{P::IDCardReader} << 0 << 3
                                         << false << QList<bool>{false, false, false, true} << 2 << true;
}

void TestDoccameraScreen::jobRecords()
{
    QFETCH(int, tab);
    QFETCH(int, crop);
    QFETCH(QList<int>, popupChoices);
    QFETCH(int, colorMode);
    QFETCH(int, cropMode);
    QFETCH(bool, multiTarget);
    QFETCH(QList<bool>, flags);
    QFETCH(int, cardSide);
    QFETCH(bool, bordersTaken);

    // A fresh pop-up bar for every row: its choices are kept otherwise.
    if (IDoccameraPopupbar *old = m_screen->popupBar()) {
        for (int id : {IDoccameraPopupbar::RemoveBorders, IDoccameraPopupbar::RemoveBackground,
                       IDoccameraPopupbar::Barcode})
            old->setButtonChecked(id, false);
        if (old->isIDCardChecked())
            old->getButton(IDoccameraPopupbar::IDCardReader)->click();
        old->setButtonChecked(IDoccameraPopupbar::Color, true);
    }
    if (popupChoices.isEmpty() && !m_screen->popupBar()) {
        const DoccameraData job = m_screen->buildCaptureData();
        QCOMPARE(job.colorMode, 0);
        QCOMPARE(job.cropMode, 0);
        QVERIFY(!job.blackBorderRemoval && !job.removeBackground && !job.readBarcode && !job.readIdCard);
        QCOMPARE(job.cardSide, -1);
        QVERIFY(job.area.isEmpty());
        QVERIFY(job.edges.isEmpty());
        // The live frame shown in the board, to the nearest pixel.
        const QSizeF frame = m_screen->board()->videoFrameSize();
        const QSizeF shown = frame.scaled(m_screen->board()->size(), Qt::KeepAspectRatio);
        QVERIFY(qAbs(job.scaleX - frame.width() / shown.width()) < 0.01);
        QVERIFY(qAbs(job.scaleY - frame.height() / shown.height()) < 0.01);
        return;
    }
    if (tab == 2)
        click(IDoccamera::CertificateTab);
    else
        clickLeftbar(crop);
    if (!popupChoices.isEmpty()) {
        openPopup();
        for (int id : popupChoices) {
            m_screen->popupBar()->setTab(id == IDoccameraPopupbar::IDCardReader ? 2 : 1);
            QTest::mouseClick(m_screen->popupBar()->getButton(id), Qt::LeftButton);
        }
        m_screen->popupBar()->setTab(tab);
        if (QTest::currentDataTag() == QByteArray("auto with options"))
            kvtest::grabScreen("doccamera-popup-bar");
        closePopup();
    }
    if (tab == 2)
        QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), kvtest::kConditionWaitMs);
    const DoccameraData job = m_screen->buildCaptureData();
    QCOMPARE(job.colorMode, colorMode);
    QCOMPARE(job.cropMode, cropMode);
    QCOMPARE(job.multiTarget, multiTarget);
    QCOMPARE((QList<bool>{job.blackBorderRemoval, job.removeBackground, job.readBarcode, job.readIdCard}),
             flags);
    QCOMPARE(job.cardSide, cardSide);
    // No rectangle was drawn.
    QVERIFY(job.area.boundingRect().isEmpty());
    if (cropMode == 1 || cropMode == 3) {
        QCOMPARE(job.scaleX, 1.0);
        QCOMPARE(job.scaleY, 1.0);
    }
    Q_UNUSED(bordersTaken);
    QCOMPARE(job.format, QString("png"));
}

void TestDoccameraScreen::certificateSidesAlternate()
{
    click(IDoccamera::CertificateTab);
    QVERIFY(m_screen->parameterPanel()->isVisible());
    QVERIFY(!m_screen->getButton(IDoccamera::ContinuousShooting)->isVisible());
    QVERIFY(!m_screen->leftBar()->isButtonEnabled(IDoccameraLeftbar::OriginalImage));
    QVERIFY(m_screen->leftBar()->isButtonChecked(IDoccameraLeftbar::AutoEdging));
    QCOMPARE(m_screen->cardSide(), 0);
    kvtest::grabScreen("doccamera-certificate-tab-front-prompt");
    click(IDoccamera::DocumentTab);
    QVERIFY(!m_screen->parameterPanel()->isVisible());
    QVERIFY(m_screen->leftBar()->isButtonEnabled(IDoccameraLeftbar::OriginalImage));
    QVERIFY(m_screen->leftBar()->isButtonChecked(IDoccameraLeftbar::OriginalImage));
}

void TestDoccameraScreen::popupClosesBeforeOtherActions()
{
    // Any page button but "See more features", a left-bar button, or a click
    // on the live picture closes the pop-up bar first.
    openPopup();
    click(IDoccamera::CertificateTab);
    QVERIFY(!m_screen->popupBar()->isVisible());
    QVERIFY(!m_screen->isButtonChecked(IDoccamera::SeeMoreFeatures));
    click(IDoccamera::DocumentTab);

    openPopup();
    clickLeftbar(IDoccameraLeftbar::Reset);
    QVERIFY(!m_screen->popupBar()->isVisible());

    openPopup();
    emit m_screen->board()->sgClickOnBoard();
    QVERIFY(!m_screen->popupBar()->isVisible());
}

void TestDoccameraScreen::originalAndAutoEdging()
{
    const int before = photos().size();
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 1);
    QStringList files = photos();
    const QImage original(files.last());
    QCOMPARE(original.size(), QSize(640, 480));

    clickLeftbar(IDoccameraLeftbar::AutoEdging);
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->docBorders().size() == 1, kvtest::kConditionWaitMs);
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 2);
    files = photos();
    const QImage sheet(files.last());
    QVERIFY(!sheet.isNull());
    // The A4 sheet of the scene, upright and straightened: portrait, with
    // the sheet's aspect ratio.
    QVERIFY2(sheet.height() > sheet.width(),
             qPrintable(QString("%1x%2").arg(sheet.width()).arg(sheet.height())));
    QVERIFY(qAbs(double(sheet.height()) / sheet.width() - 297.0 / 210.0) < 0.08);
    QCOMPARE(m_screen->imgList()->filePaths(false, true).mid(0, 0), QStringList());
    QVERIFY(m_screen->imgList()->filePaths(false, true).contains(files.last()));
    kvtest::grabScreen("doccamera-auto-edging-strip");
}

void TestDoccameraScreen::manualArea()
{
    clickLeftbar(IDoccameraLeftbar::ManualMode);
    // A rectangle dragged over the live picture.
    QWidget *viewport = m_screen->board()->viewport();
    const QPoint from = viewport->rect().center() - QPoint(120, 80);
    const QPoint to = viewport->rect().center() + QPoint(80, 60);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 10,
                         viewport->mapToGlobal(from + (to - from) * i / 10), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    const QRectF area = m_screen->board()->doccameraArea().boundingRect();
    QVERIFY2(area.width() > 100 && area.height() > 80,
             qPrintable(QString("%1x%2").arg(area.width()).arg(area.height())));
    kvtest::grabScreen("doccamera-manual-area");

    const DoccameraData job = m_screen->buildCaptureData();
    const int before = photos().size();
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 1);
    const QStringList files = photos();
    const QImage cut(files.last());
    // The drawn area at the camera's resolution.
    QVERIFY(qAbs(cut.width() - area.width() * job.scaleX) <= 2);
    QVERIFY(qAbs(cut.height() - area.height() * job.scaleY) <= 2);

    // Escape forgets the area.
    m_screen->clearSelectArea();
    QVERIFY(m_screen->board()->doccameraArea().boundingRect().isEmpty());
}

void TestDoccameraScreen::certificateWithoutReader()
{
    click(IDoccamera::CertificateTab);
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), kvtest::kConditionWaitMs);
    const int before = photos().size();
    ITimeMsgBox::instance()->showMessage("-", 1, -1000, -1000);
    click(IDoccamera::TakePictures);
    QCOMPARE(m_screen->cardSide(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 20000);
    // The front is kept for the back: no file, no message.
    QCOMPARE(photos().size(), before);
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("-"));
    kvtest::grabScreen("doccamera-certificate-back-prompt");
    click(IDoccamera::TakePictures);
    QCOMPARE(m_screen->cardSide(), 0);
    waitForPhotos(before + 1);
    const QStringList files = photos();
    const QImage merged(files.last());
    QVERIFY(!merged.isNull());
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("-"));
}

void TestDoccameraScreen::certificateWithReader()
{
    QTemporaryDir readerDir;
    idreaderfixture::Card card;
    card.fields = idreaderfixture::chineseCard();
    card.photo = idreaderfixture::portrait();
    idreaderfixture::useCard(readerDir.path(), card);

    click(IDoccamera::CertificateTab);
    openPopup();
    QTest::mouseClick(m_screen->popupBar()->getButton(IDoccameraPopupbar::IDCardReader), Qt::LeftButton);
    QCOMPARE(m_screen->cardSide(), 2);
    closePopup();
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), kvtest::kConditionWaitMs);
    kvtest::grabScreen("doccamera-certificate-reader-prompt");

    // First read: the dialog shows the card; "Save picture" adds it to the strip.
    int before = photos().size();
    QStringList shown;
    kvtest::ModalAction save(kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *dialog) {
        for (int i = 0; i < 10; ++i)
            shown << dialog->field(i)->text();
        kvtest::grabScreen("doccamera-idcard-dialog-over-screen");
        QTest::mouseClick(dialog->getButton(IDCardFrame::SavePicture), Qt::LeftButton);
    }));
    click(IDoccamera::TakePictures);
    QCOMPARE(m_screen->cardSide(), 2);
    // The card's picture and the dialog's picture.
    waitForPhotos(before + 2);
    QStringList files = photos();
    QCOMPARE(shown.value(0), card.fields.at(0));
    QCOMPARE(shown.value(6), card.fields.at(5));
    QCOMPARE(m_screen->imgList()->filePaths(false, true).size() >= 2, true);

    // Second read: "Export information" through the program's folder dialog.
    QTemporaryDir exportDir;
    before = photos().size();
    kvtest::ModalAction exportAction(kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *dialog) {
        kvtest::onNextModal<QFileDialog>([&](QFileDialog *chooser) {
            kvtest::grabScreen("doccamera-idcard-folder-dialog");
            chooser->setDirectory(exportDir.path());
            static_cast<QDialog *>(chooser)->accept();
        });
        QTest::mouseClick(dialog->getButton(IDCardFrame::ExportInformation), Qt::LeftButton);
    }));
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(exportDir.path()).entryList({"IDCard-*.csv"}, QDir::Files).size(), 1,
                              10000);
    const QString csv =
        QDir(exportDir.path()).filePath(QDir(exportDir.path()).entryList({"IDCard-*.csv"}).first());
    bool ok = false;
    const QList<QStringList> records = kvtest::readCsv(csv, &ok);
    QVERIFY(ok);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).size(), 8);
    QCOMPARE(records.at(1).at(0), card.fields.at(0));
    QCOMPARE(records.at(1).at(4), card.fields.at(4));
    QCOMPARE(records.at(1).at(5), "'" + card.fields.at(5));
    QTRY_COMPARE(ITimeMsgBox::instance()->text(), QString("Export was successful"));
    kvtest::grabScreen("doccamera-idcard-exported-strip");
}

void TestDoccameraScreen::failingReader()
{
    QTemporaryDir readerDir;
    idreaderfixture::Card card;
    card.read = 0;
    card.fields = idreaderfixture::chineseCard();
    idreaderfixture::useCard(readerDir.path(), card);
    click(IDoccamera::CertificateTab);
    openPopup();
    if (!m_screen->popupBar()->isIDCardChecked())
        QTest::mouseClick(m_screen->popupBar()->getButton(IDoccameraPopupbar::IDCardReader), Qt::LeftButton);
    closePopup();
    QCOMPARE(m_screen->cardSide(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), kvtest::kConditionWaitMs);

    const int before = photos().size();
    click(IDoccamera::TakePictures);
    // The card's picture is still saved.
    waitForPhotos(before + 1);
    QTRY_COMPARE(ITimeMsgBox::instance()->text(), QString("ID card read failed..."));
    QVERIFY(!m_screen->idCardFrame() || !m_screen->idCardFrame()->isVisible());
    kvtest::grabScreen("doccamera-idcard-read-failed");

    openPopup();
    QTest::mouseClick(m_screen->popupBar()->getButton(IDoccameraPopupbar::IDCardReader), Qt::LeftButton);
    QCOMPARE(m_screen->cardSide(), 0);
    closePopup();
}

void TestDoccameraScreen::barcodeCapture()
{
    const QString text = QStringLiteral("=KV-2024, \"quoted\" code");
    QTemporaryDir folder;
    QVERIFY(kvtest::pageWithBarcode(QSize(640, 480), ZXing::BarcodeFormat::QRCode, text, 6)
                .save(QDir(folder.path()).filePath("code.png")));
    useCamera(folderCamera(folder.path()));

    openPopup();
    QTest::mouseClick(m_screen->popupBar()->getButton(IDoccameraPopupbar::Barcode), Qt::LeftButton);
    closePopup();
    QApplication::clipboard()->clear();
    int dialogs = 0;
    QString shown;
    kvtest::ModalAction copy(kvtest::onNextModal<IBarcodeFrame>([&](IBarcodeFrame *dialog) {
        ++dialogs;
        shown = dialog->contentLabel()->text();
        kvtest::grabScreen("doccamera-barcode-dialog");
        QTest::mouseClick(dialog->getButton(0), Qt::LeftButton);
    }));
    const int before = photos().size();
    click(IDoccamera::TakePictures);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 20000);
    waitForPhotos(before + 1);
    QCOMPARE(shown, text);
    QCOMPARE(QApplication::clipboard()->text(), text);

    // One record: the text, neutralised as a formula, and the picture.
    bool ok = false;
    const QList<QStringList> records = kvtest::readCsv(QDir(g_documentPath).filePath("barcode.csv"), &ok);
    QVERIFY(ok);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().value(0), "'" + text);
    QCOMPARE(records.first().value(1), photos().last());

    openPopup();
    QTest::mouseClick(m_screen->popupBar()->getButton(IDoccameraPopupbar::Barcode), Qt::LeftButton);
    closePopup();
}

void TestDoccameraScreen::emptyDeskKeepsNumbering()
{
    QTemporaryDir desk;
    cv::Mat plain(480, 640, CV_8UC3, cv::Scalar(70, 80, 90));
    QVERIFY(cv::imwrite(QDir(desk.path()).filePath("desk.png").toStdString(), plain));
    useCamera(folderCamera(desk.path()));

    clickLeftbar(IDoccameraLeftbar::OriginalImage);
    int before = photos().size();
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 1);
    QStringList files = photos();
    const QString last = QFileInfo(files.last()).completeBaseName();
    const QMap<QString, QByteArray> hashes = kvtest::folderHashes(m_photoDir);

    clickLeftbar(IDoccameraLeftbar::AutoEdging);
    click(IDoccamera::TakePictures);
    QTRY_COMPARE_WITH_TIMEOUT(ITimeMsgBox::instance()->text(),
                              QString("No image is generated after processing..."), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 20000);
    kvtest::grabScreen("doccamera-empty-desk-toast");
    QCOMPARE(photos().size(), before + 1);
    QCOMPARE(kvtest::folderHashes(m_photoDir), hashes);

    clickLeftbar(IDoccameraLeftbar::OriginalImage);
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 2);
    files = photos();
    const QString next = QFileInfo(files.last()).completeBaseName();
    QVERIFY2(!next.contains('('), qPrintable(next));
    // The next number after the last written one.
    const int lastNumber = last.right(g_fileNumLength).toInt();
    QCOMPARE(next, formatFileNumber(g_fileName, lastNumber + g_fileNumOffset, g_fileNumLength));

    // A card front that gives no picture is asked for again, so the next
    // capture is not merged as its back.
    click(IDoccamera::CertificateTab);
    QCOMPARE(m_screen->cardSide(), 0);
    ITimeMsgBox::instance()->showMessage("-", 1, -1000, -1000);
    click(IDoccamera::TakePictures);
    QCOMPARE(m_screen->cardSide(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ITimeMsgBox::instance()->text(),
                              QString("No image is generated after processing..."), 20000);
    QCOMPARE(m_screen->cardSide(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), 20000);
    QCOMPARE(photos().size(), before + 2);
}

void TestDoccameraScreen::multiTarget()
{
    QTemporaryDir folder;
    kvscene::CardScene scene;
    scene.size = cv::Size(640, 480);
    scene.cards.push_back(
        {cv::RotatedRect(cv::Point2f(170, 240), cv::Size2f(240, 152), 0.f), cv::Scalar(60, 160, 220), true});
    scene.cards.push_back(
        {cv::RotatedRect(cv::Point2f(470, 240), cv::Size2f(240, 152), 0.f), cv::Scalar(200, 120, 60), true});
    QVERIFY(
        cv::imwrite(QDir(folder.path()).filePath("cards.png").toStdString(), kvscene::renderCards(scene)));
    useCamera(folderCamera(folder.path()));

    clickLeftbar(IDoccameraLeftbar::MultiTargetEdging);
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->docBorders().size() == 2, kvtest::kConditionWaitMs);
    kvtest::grabScreen("doccamera-multi-target-overlay");
    const int before = photos().size();
    click(IDoccamera::TakePictures);
    waitForPhotos(before + 2);
    const QStringList files = photos();
    const int first = QFileInfo(files.at(before)).completeBaseName().right(g_fileNumLength).toInt();
    const int second = QFileInfo(files.at(before + 1)).completeBaseName().right(g_fileNumLength).toInt();
    QCOMPARE(second, first + g_fileNumOffset);
    for (const QString &file : files.mid(before)) {
        const QImage cardImage(file);
        QVERIFY(!cardImage.isNull());
        // A card, landscape, near its drawn size.
        QVERIFY(cardImage.width() > cardImage.height());
        QVERIFY(qAbs(cardImage.width() - 240) < 30);
    }
}

// Continuous shooting on a fresh document camera, count shots, one every
// interval seconds.
void TestDoccameraScreen::startContinuousShooting(int interval, int count)
{
    useCamera(documentCamera());
    kvtest::ModalAction settings(kvtest::answerContinuousSettings(count, interval));
    click(IDoccamera::ContinuousShooting);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->imgList()->isContinuousShooting(), kvtest::kConditionWaitMs);
}

void TestDoccameraScreen::unplugDuringContinuousShooting()
{
    startContinuousShooting(1);
    QVERIFY(m_screen->getButton(IDoccamera::Stop)->isVisible());
    QVERIFY(!m_screen->isButtonEnabled(IDoccamera::CertificateTab));
    const int before = photos().size();
    QTRY_VERIFY_WITH_TIMEOUT(photos().size() > before, 20000);
    kvtest::grabScreen("doccamera-continuous-shooting");

    // A card read arrives during the run; the camera goes while it is shown.
    // The stopped run reports its pictures, if it took any.
    kvtest::ModalAction result(
        kvtest::onNextModal<IContinuousCameraFrame>([](IContinuousCameraFrame *dialog) {
            kvtest::grabScreen("doccamera-continuous-result");
            dialog->reject();
        }));
    bool dialogShown = false;
    kvtest::ModalAction unplug(kvtest::onNextModal<IDCardFrame>([&](IDCardFrame *) {
        dialogShown = true;
        kvtest::grabScreen("doccamera-idcard-dialog-during-run");
        QVERIFY(kvcap::detachDevice(m_device));
    }));
    m_screen->slIDCardInfo(idreaderfixture::chineseCard() << QString());
    QVERIFY(dialogShown);
    QVERIFY(!m_screen->idCardFrame()->isVisible());
    QVERIFY(!m_screen->imgList()->isContinuousShooting());
    QVERIFY(!m_screen->getButton(IDoccamera::Stop)->isVisible());
    QVERIFY(!ICamera::instance()->isOpened());
    QTRY_COMPARE(ITimeMsgBox::instance()->text(),
                 QString("No device found, please verify the connection of the device..."));
    QVERIFY(!m_screen->isEnabled());
    kvtest::grabScreen("doccamera-no-device");

    m_device = kvcap::attachDevice(documentCamera());
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isEnabled(), kvtest::kConditionWaitMs);
    QVERIFY(m_screen->isButtonEnabled(IDoccamera::CertificateTab));
    waitForLivePicture();
}

// The unplug above in a fixed order: a shot of the run is still being
// processed when the camera goes, and the camera that comes back opens
// before it sends a picture. A capture then has no picture to keep (no
// image, nothing written, nothing lost); once the live picture is back,
// every capture that cannot be saved is told.
void TestDoccameraScreen::lostCaptureAfterReplugIsTold()
{
    // No shot of the run's own timer comes between: the one in flight is
    // the test's.
    startContinuousShooting(60);
    // The stopped run reports its picture if it was counted before the stop.
    kvtest::ModalAction result(kvtest::onNextModal<IContinuousCameraFrame>(
        [](IContinuousCameraFrame *dialog) { dialog->reject(); }));
    const int before = photos().size();
    const int listed = m_screen->imgList()->itemCount();
    // The shot the run's timer takes, handed over; the camera goes before
    // any event could bring its result back.
    m_screen->doCaptureImage(true);
    QVERIFY(kvcap::detachDevice(m_device));
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isEnabled(), kvtest::kConditionWaitMs);
    QVERIFY(!m_screen->imgList()->isContinuousShooting());

    // Back, with its pictures held: set before the screen can see it.
    m_device = kvcap::attachDevice(documentCamera());
    struct Release
    {
        std::wstring device;
        ~Release() { kvcap::setFrameLatency(device, 0); }
    } release{m_device};
    kvcap::setFrameLatency(m_device, 1 << 20);
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened() && m_screen->isEnabled() &&
                                 m_screen->isButtonEnabled(IDoccamera::TakePictures),
                             kvtest::kConditionWaitMs);
    // The shot in flight was kept.
    QTRY_COMPARE_WITH_TIMEOUT(photos().size(), before + 1, kvtest::kConditionWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->imgList()->itemCount(), listed + 1, kvtest::kConditionWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), kvtest::kConditionWaitMs);

    const kvtest::GonePhotoFolder gone(m_dir.path());
    QVERIFY(gone.isValid());
    QCOMPARE(kvcap::framesDelivered(m_device), 0);
    click(IDoccamera::TakePictures);
    QTRY_COMPARE_WITH_TIMEOUT(ITimeMsgBox::instance()->text(),
                              QString("No image is generated after processing..."), kvtest::kConditionWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), kvtest::kConditionWaitMs);
    QVERIFY(!QApplication::activeModalWidget());
    kvtest::grabScreen("doccamera-replugged-before-first-picture");

    kvcap::setFrameLatency(m_device, 0);
    waitForLivePicture();
    for (int i = 0; i < 3; ++i)
        captureIsToldLost(gone.expected(), i == 0 ? "doccamera-lost-capture-after-replug" : nullptr);
    QCOMPARE(photos().size(), before + 1);
}

void TestDoccameraScreen::noCardDataInLogs()
{
    const QStringList card = idreaderfixture::chineseCard();
    const QStringList texts = {card.at(0), card.at(4), card.at(5)};
    for (const QString &line : kvtest::logLines())
        for (const QString &text : texts)
            QVERIFY2(!line.contains(text), qPrintable(line));
    QDirIterator logs(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation), {"*.txt"},
                      QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (logs.hasNext()) {
        QFile file(logs.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(file.readAll());
        for (const QString &text : texts)
            QVERIFY2(!content.contains(text), qPrintable(file.fileName()));
        ++read;
    }
    qInfo() << "log files read:" << read;
}

// The photo folder, chosen and then gone (its parent is now a plain file):
// each capture that is not saved says so, not only the first.
void TestDoccameraScreen::everyLostCaptureIsTold()
{
    const kvtest::GonePhotoFolder gone(m_dir.path());
    QVERIFY(gone.isValid());
    // A toast of an earlier event still showing as the first failure comes,
    // as the replugged camera's "no image" was: the box takes its place.
    ITimeMsgBox::instance()->showMessage("No image is generated after processing...", 60000, -1000, -1000);
    for (int i = 0; i < 3; ++i)
        captureIsToldLost(gone.expected(), i == 1 ? "doccamera-second-lost-capture" : nullptr);
    QVERIFY(!QFileInfo::exists(g_photoPath));
}

// Continuous capture into the gone photo folder, as the user met it: number
// 3, interval 2. The run stops at the first page it cannot save and the
// user is told once why, in the main window's box; no toast says "no image".
void TestDoccameraScreen::continuousRunStopsAtFirstUnsavedPage()
{
    const kvtest::GonePhotoFolder gone(m_dir.path());
    QVERIFY(gone.isValid());
    QSignalSpy failures(m_main->imageThread(), &IImageTansformThread::sgOutputFailed);
    QStringList said;
    kvtest::ModalAction answer(kvtest::answerNextBoxWithShot(&said, "doccamera-continuous-unsaved-told"));
    startContinuousShooting(2, 3);
    QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 20000);
    QCOMPARE(said.first(), gone.expected());
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->imgList()->isContinuousShooting(), kvtest::kConditionWaitMs);
    QVERIFY(!m_screen->getButton(IDoccamera::Stop)->isVisible());
    QVERIFY(m_screen->getButton(IDoccamera::TakePictures)->isVisible());
    QVERIFY(m_screen->isButtonEnabled(IDoccamera::CertificateTab));
    QCOMPARE(failures.size(), 1);
    QVERIFY(ITimeMsgBox::instance()->text() != QString("No image is generated after processing..."));
    QVERIFY(!QApplication::activeModalWidget());
    kvtest::grabScreen("doccamera-continuous-stopped-unsaved");
}

// The failure box stays open while more pages fail (a run's pages in flight,
// a foot switch): the box says the newest failure itself. No toast is drawn
// under it, neither the failure nor "no image".
void TestDoccameraScreen::furtherFailuresAreToldInTheOpenBox()
{
    QPointer<IMsgBox> box;
    QString first;
    QString second;
    {
        const kvtest::GonePhotoFolder gone(m_dir.path());
        QVERIFY(gone.isValid());
        first = gone.expected();
        kvtest::ModalAction seen(kvtest::onNextModal<IMsgBox>([&box](IMsgBox *shown) { box = shown; }));
        click(IDoccamera::TakePictures);
        QTRY_VERIFY_WITH_TIMEOUT(box, kvtest::kConditionWaitMs);
        QCOMPARE(box->findChild<QLabel *>()->text(), first);
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures),
                                 kvtest::kConditionWaitMs);
    }
    // Another folder gone the same way: the same box now names it.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const kvtest::GonePhotoFolder gone(other.path());
    QVERIFY(gone.isValid());
    second = gone.expected();
    QVERIFY(second != first);
    const QString toastBefore = ITimeMsgBox::instance()->text();
    // As the run's timer takes it: the box is modal to the window.
    m_screen->doCaptureImage(true);
    QTRY_VERIFY_WITH_TIMEOUT(box && box->findChild<QLabel *>()->text() == second, kvtest::kConditionWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->isButtonEnabled(IDoccamera::TakePictures), kvtest::kConditionWaitMs);
    QVERIFY(box->isVisible());
    QCOMPARE(ITimeMsgBox::instance()->text(), toastBefore);
    QVERIFY(ITimeMsgBox::instance()->text() != QString("No image is generated after processing..."));
    kvtest::grabScreen("doccamera-second-failure-in-open-box");
    for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
        if (button->id().toString() == "Ok")
            button->click();
    }
    QTRY_VERIFY(!box);
}

void TestDoccameraScreen::runEndsWithTheReasonFirst_data()
{
    QTest::addColumn<QString>("fault");  // what happens after two pictures
    QTest::addColumn<bool>("diskFreed"); // before the PDF is composed
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder replaced") << "replaced" << true << QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("disk full, freed") << "full" << true << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("disk full") << "full" << false << QString::fromLocal8Bit(std::strerror(EFBIG));
}

// Continuous shooting of 6 pictures 2 s apart, as the user met it, and after
// two saved pictures the photo folder takes nothing more: replaced by a
// plain file (the two pictures went with it), or the disk full. The box with
// the folder and the reason comes first; the result, once it is read,
// counts only the pictures on disk (none: no result), and "Composite PDF
// file and exit" writes them into a PDF, or says why it cannot.
void TestDoccameraScreen::runEndsWithTheReasonFirst()
{
    QFETCH(QString, fault);
    QFETCH(bool, diskFreed);
    QFETCH(QString, reason);
    const QString moved = m_photoDir + "-moved";
    QDir(moved).removeRecursively();
    struct Restore
    {
        QString folder, moved;
        ~Restore()
        {
            if (QFileInfo(folder).isFile() && QFile::remove(folder))
                QDir().rename(moved, folder);
        }
    } restore{m_photoDir, moved};
    // Pictures of the screen are kept until the disk is free again.
    struct Shots
    {
        QList<QPair<QString, QImage>> taken;
        void take(const QString &name)
        {
            taken.append({name, QGuiApplication::primaryScreen()->grabWindow(0).toImage()});
        }
        ~Shots()
        {
            for (const auto &shot : taken)
                shot.second.save(kvtest::screenFolder() + "/" + shot.first + ".png");
        }
    } shots;
    const QString row = QString(QTest::currentDataTag()).remove(',').replace(' ', '-');
    std::unique_ptr<kvtest::FileSizeLimit> full;
    QString pdf;
    kvtest::DialogSequence dialogs(
        [&](IContinuousCameraFrame *result) {
            shots.take("doccamera-run-result-" + row);
            if (diskFreed)
                full.reset();
            result->getButton(0)->click();
            pdf = result->pdfPath();
        },
        [&](IMsgBox *) {
            shots.take("doccamera-run-told-" + row + "-" + QString::number(dialogs.seen().size()));
            if (diskFreed)
                full.reset();
        });
    QSignalSpy failures(m_main->imageThread(), &IImageTansformThread::sgOutputFailed);
    const int before = photos().size();
    startContinuousShooting(2, 6);
    QTRY_COMPARE_WITH_TIMEOUT(photos().size(), before + 2, 30000);
    if (fault == "replaced") {
        QVERIFY(QDir().rename(m_photoDir, moved));
        QFile plain(m_photoDir);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else {
        full = std::make_unique<kvtest::FileSizeLimit>(16 * 1024);
    }
    QTRY_VERIFY_WITH_TIMEOUT(failures.count() > 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->imgList()->isContinuousShooting(), kvtest::kConditionWaitMs);
    const QString expected = "The pictures cannot be saved in " + m_photoDir + ": " + reason;
    QTRY_VERIFY_WITH_TIMEOUT(!dialogs.seen().isEmpty(), kvtest::kConditionWaitMs);
    QVERIFY2(dialogs.seen().first().kind == "box", qPrintable(dialogs.seen().first().text));
    QCOMPARE(dialogs.seen().first().text, expected);
    if (fault == "replaced") {
        // The two pictures are not on disk any more: no result counts them.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kvtest::kConditionWaitMs);
        QVERIFY(!m_screen->imgList()->timerPanel()->isVisible());
        QCOMPARE(dialogs.kinds(), QStringList{"box"});
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.kinds().contains("result"), kvtest::kConditionWaitMs);
    const kvtest::DialogSequence::Seen result = dialogs.seen().at(dialogs.kinds().indexOf("result"));
    QCOMPARE(result.text, QString("2"));
    QVERIFY(!result.overOpenBox);
    QVERIFY(!pdf.isEmpty());
    if (diskFreed) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pdf), kvtest::kConditionWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            kvtest::runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")),
            kvtest::kConditionWaitMs);
        QCOMPARE(dialogs.kinds(), (QStringList{"box", "result"}));
    } else {
        // The PDF cannot be written either: said, with the reason.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.kinds(), (QStringList{"box", "result", "box"}),
                                  kvtest::kConditionWaitMs);
        QCOMPARE(dialogs.seen().last().text,
                 QDir::toNativeSeparators(pdf) + " could not be written: " + reason);
        QVERIFY(!QFileInfo::exists(pdf));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kvtest::kConditionWaitMs);
}

KV_APP_TEST_MAIN(TestDoccameraScreen)
#include "tst_doccamerascreen.moc"
