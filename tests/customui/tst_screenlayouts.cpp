// Layouts of the camera screens on a 1920 x 1080 display, in the real main
// window with the virtual camera: widgets inside their parents and apart
// from each other, texts inside their labels, the live picture inside the
// board however it is turned. Screenshots of the X screen stay in
// build/test-screens.
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QToolButton>

#include "apprig.h"
#include "board/iboard.h"
#include "board/model/iscanneritem.h"
#include "camera/icamera.h"
#include "customui/docscan/idocscan.h"
#include "customui/docscan/idocscanleftbar.h"
#include "customui/docscan/itoolbox.h"
#include "customui/docscan/itoolboxitem.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/ipopupbutton.h"
#include "customui/utils/irecordvideoframe.h"
#include "customui/utils/itimerwidget.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/icomparewidget.h"
#include "customui/visualizer/ivisualizer.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "iimagetansformthread.h"
#include "modalwatch.h"
#include "screenrig.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"

namespace {

// Screen coordinates, so that widgets with different parents can be compared directly.
QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString describe(const QWidget *w)
{
    const QRect r = globalRect(w);
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(w->metaObject()->className(), w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Shared edges count as inside: a child exactly as large as its parent passes.
bool inside(const QWidget *child, const QWidget *parent)
{
    return globalRect(parent).contains(globalRect(child));
}

// Touching is allowed: a widget whose last column is 99 is apart from one that starts at column
// 100.
bool apart(const QWidget *a, const QWidget *b)
{
    return !globalRect(a).intersects(globalRect(b));
}

// The label's text in one line fits the room the label gives it.
bool textFits(const QLabel *label)
{
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width();
}

// Soft letter edges blend into the black canvas and drop out: 220,40,40 counts as red, the
// half-blended 110,20,20 does not.
bool isPromptRed(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

} // namespace

// The tests share one main window and one camera. A test that resizes the window or fills the
// strip therefore undoes it, through a scope guard where a failed check could return early.
class TestScreenLayouts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cardPromptInsideTheBoard_data();
    void cardPromptInsideTheBoard();
    void stripBesideTheComparison_data();
    void stripBesideTheComparison();
    void hoveredResolutionIsReadable_data();
    void hoveredResolutionIsReadable();
    void rotatedPictureFits_data();
    void rotatedPictureFits();
    void pausedRecordingSaysSo();

private:
    IVisualizer *visualizer() const { return m_frame->visualizer(); }
    IViewImglist *strip() const { return visualizer()->imgList(); }
    void showVisualizer();

    // Receives the photos, documents and videos of the run through the paths written to the
    // settings file, and is removed with the test object.
    QTemporaryDir m_dir;
    MainFrame *m_frame = nullptr;
    std::wstring m_camera;
};

void TestScreenLayouts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    {
        // The block ends the QSettings object, which writes the values to disk before the main
        // window is asked for below.
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", m_dir.filePath("photos") + "/");
        ini.setValue("path/document", m_dir.filePath("documents") + "/");
        ini.setValue("path/video", m_dir.filePath("videos") + "/");
        ini.setValue("file/createfolder_bydate", false);
    }
    // The window sizes and screenshots assume this display, so any other size stops the run here
    // instead of failing single layouts.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
    qputenv("KV_VIRTUAL_CAMERA", "none");
    kvtest::forceBuildVariant(8);
    kvcap::detachAllDevices();
    // The variant and the camera are in place before the main window is fetched, and the old
    // devices are detached first so that this one is the only choice.
    m_camera = kvcap::attachDevice(kvtest::screenDocumentCamera(L"Kestavon Layout Test", 0x0107));
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame);
    // As maximised on a desktop: the test display has no window manager.
    m_frame->setGeometry(QGuiApplication::primaryScreen()->geometry());
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

// Leaves the screen of the last test before the camera is taken away.
void TestScreenLayouts::cleanupTestCase()
{
    m_frame->switchMode(PageDocument, true);
    kvcap::detachAllDevices(false);
}

// Common start of the visualizer tests. The camera opens asynchronously, so the waits follow its
// progress: device open, first frame size known, capture button enabled. Only then are the tools
// and the view reset, which gives each caller an unrotated board with a live picture.
void TestScreenLayouts::showVisualizer()
{
    m_frame->switchMode(PageVisualizer, true);
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!visualizer()->board()->videoFrameSize().isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(visualizer()->getButton(IVisualizer::TakePictures)->isEnabled(), 10000);
    // Whatever a failed check left open is closed.
    visualizer()->resetTools();
    visualizer()->board()->resetView();
}

void TestScreenLayouts::cardPromptInsideTheBoard_data()
{
    QTest::addColumn<bool>("smallest");
    QTest::newRow("maximised") << false;
    // A window that is not maximised (no window manager) starts this small.
    QTest::newRow("smallest window") << true;
}

// Card mode on the document-scan screen: its prompt lies inside the live
// picture, as many lines as it takes.
void TestScreenLayouts::cardPromptInsideTheBoard()
{
    QFETCH(bool, smallest);
    const QRect full = QGuiApplication::primaryScreen()->geometry();
    // The smallest size keeps the screen's top left corner, so the window stays wholly on the
    // display.
    m_frame->setGeometry(smallest ? QRect(full.topLeft(), m_frame->minimumSize()) : full);
    // A failed check returns from the function at once; the guard still gives the next row the
    // full-size window.
    const auto restore = qScopeGuard([this, full] { m_frame->setGeometry(full); });
    m_frame->switchMode(PageDocScan, true);
    IDocScan *screen = m_frame->docScan();
    QTRY_VERIFY_WITH_TIMEOUT(screen->isCameraOpen(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!screen->board()->videoFrameSize().isEmpty(), 20000);
    IToolBox *box = screen->leftBar()->toolBox();
    // The mode is chosen by a click on the tool box header, as a user does it, so the path from
    // the left bar to the board is tested too.
    QTest::mouseClick(box->item(IDocScanLeftBar::indexOfMode(ScannerModeCertificate))->header(),
                      Qt::LeftButton);
    // The cast gives null if the board holds another kind of item, hence the check before use.
    auto *item = dynamic_cast<IScannerItem *>(screen->board()->scannerItem());
    QVERIFY(item);
    QTRY_COMPARE(item->mode(), int(ScannerModeCertificate));
    // The item has to catch up with the picture's present size, or the canvas below would be
    // measured from an old one. Whole pixels are compared because the rectangles hold fractions.
    QTRY_COMPARE(item->boundingRect().size().toSize(), screen->board()->videoRect().size().toSize());
    kvtest::grabScreen(smallest ? "layout-docscan-card-mode-small" : "layout-docscan-card-mode");

    // The prompt as the item paints it. Painting stops at the picture's
    // edges: a prompt that does not fit runs into them, cut off.
    const QRect area = item->boundingRect().toRect();
    // The item paints in its own coordinates and the painter is not moved, so canvas and picture
    // match as long as the bounding rectangle starts at 0,0. The black fill never counts as prompt
    // red.
    QImage canvas(area.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
    }
    const int edge = 3;
    // Leaves out a band of 3 pixels on each side: on a 640 x 480 canvas the inner part spans x 3
    // to 636 and y 3 to 476. Red in the band means that the text reached an edge.
    const QRect inner = canvas.rect().adjusted(edge, edge, -edge, -edge);
    int in = 0;
    int atEdge = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            // The conditional picks the counter to raise: each red pixel is counted once, either
            // inside or in the band.
            if (isPromptRed(line[x]))
                ++(inner.contains(x, y) ? in : atEdge);
        }
    }
    // Without this check a prompt that was not painted at all would pass the next one.
    QVERIFY2(in > 0, "no prompt painted");
    QVERIFY2(atEdge == 0, qPrintable(QStringLiteral("the prompt runs into the edges of the %1 x %2 picture")
                                         .arg(area.width())
                                         .arg(area.height())));
}

void TestScreenLayouts::stripBesideTheComparison_data()
{
    QTest::addColumn<bool>("smallest");
    QTest::newRow("maximised") << false;
    QTest::newRow("smallest window") << true;
}

// Six captures and the comparison view: the strip stays over the live
// picture, its rows above its own bar, and everything inside the screen.
void TestScreenLayouts::stripBesideTheComparison()
{
    QFETCH(bool, smallest);
    showVisualizer();
    const QRect full = QGuiApplication::primaryScreen()->geometry();
    // Resized after the camera is running, so the small row also covers the live board adapting to
    // a new window size.
    m_frame->setGeometry(smallest ? QRect(full.topLeft(), m_frame->minimumSize()) : full);
    // Closes the comparison and empties the strip as well as restoring the size, since the next
    // test uses the same widgets.
    const auto restore = qScopeGuard([this, full] {
        visualizer()->resetTools();
        strip()->clearItems(false);
        m_frame->setGeometry(full);
    });
    strip()->clearItems(false);
    QImage thumb(300, 225, QImage::Format_RGB32);
    thumb.fill(QColor(90, 140, 200));
    for (int i = 0; i < 6; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("shot%1.png").arg(i));
        // The thumbnails are saved as real files, so the paths given to the strip exist.
        QVERIFY(thumb.save(path));
        strip()->addItem(thumb, path);
    }
    visualizer()->leftBar()->getButton(IVisualizerLeftbar::Comparison)->click();
    ICompareWidget *compare = visualizer()->compareWidget();
    QTRY_VERIFY(compare->isVisible());
    // Board and comparison share the width in halves. The layout has settled once they differ by
    // at most 2 pixels: 959 and 961 pass, 958 and 961 do not yet.
    QTRY_VERIFY(qAbs(visualizer()->board()->width() - compare->width()) <= 2);
    QCoreApplication::processEvents();
    kvtest::grabScreen(smallest ? "layout-visualizer-comparison-strip-small"
                                : "layout-visualizer-comparison-strip");

    QVERIFY2(strip()->isVisible(), "strip hidden");
    QVERIFY2(apart(strip(), compare), qPrintable(describe(strip()) + " over " + describe(compare)));
    QVERIFY2(inside(strip(), visualizer()), qPrintable(describe(strip())));
    // Top to bottom order of the strip. Each part must be visible and inside it; after that only
    // neighbours are checked for overlap, header against list and list against bar.
    QWidget *parts[] = {strip()->header(), strip()->list(), strip()->bar()};
    for (QWidget *part : parts) {
        QVERIFY2(part->isVisible(), qPrintable(describe(part)));
        QVERIFY2(inside(part, strip()), qPrintable(describe(part) + " outside " + describe(strip())));
    }
    QVERIFY2(apart(strip()->header(), strip()->list()), qPrintable(describe(strip()->list())));
    QVERIFY2(apart(strip()->list(), strip()->bar()),
             qPrintable(describe(strip()->list()) + " over " + describe(strip()->bar())));
    // The capture controls float over the live picture, so they have to keep clear of both the
    // comparison and the strip.
    for (int id : {IVisualizer::TakePictures, IVisualizer::ScreenRecording, IVisualizer::Timelapse}) {
        QWidget *button = visualizer()->getButton(id);
        QVERIFY2(apart(button, compare), qPrintable(describe(button)));
        QVERIFY2(apart(button, strip()), qPrintable(describe(button)));
    }
    for (QLabel *label : strip()->header()->findChildren<QLabel *>())
        QVERIFY2(label->text().isEmpty() || textFits(label), qPrintable(label->text()));
}

void TestScreenLayouts::hoveredResolutionIsReadable_data()
{
    QTest::addColumn<int>("state");
    // The flags travel as a plain int, a type the data table knows already, and are turned back
    // into QStyle::State when the entry is painted.
    QTest::newRow("hovered") << int(QStyle::State_MouseOver);
    // The popup makes the entry under the mouse its current one too.
    QTest::newRow("hovered and current") << int(QStyle::State_MouseOver | QStyle::State_Selected);
}

// The hovered entry of the title bar's resolution list can be read: its
// text stands out from the hover colour. The entry is painted as the list
// paints it in that state.
void TestScreenLayouts::hoveredResolutionIsReadable()
{
    QFETCH(int, state);
    showVisualizer();
    QComboBox *combo = m_frame->editTitle()->resolutionCombo();
    QVERIFY(combo->isVisible());
    QVERIFY(combo->count() >= 1);
    // The list must be open before the entry is measured: visualRect() is useful only once the
    // view is laid out.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex first = view->model()->index(0, 0);
    const QRect itemRect = view->visualRect(first);
    QVERIFY(!itemRect.isEmpty());

    QStyleOptionViewItem option;
    // Palette and basic state come from the viewport; naming the view as the widget lets its style
    // rules apply. The rectangle is moved to 0,0 because the image holds this one entry alone.
    option.initFrom(view->viewport());
    option.widget = view;
    option.font = view->font();
    option.rect = QRect(QPoint(0, 0), itemRect.size());
    option.state |= QStyle::State_Enabled | QStyle::State_Active | QStyle::State(state);
    QImage entry(itemRect.size(), QImage::Format_RGB32);
    // The delegate may leave parts unpainted, so they get the list's own base colour instead of
    // random memory.
    entry.fill(view->viewport()->palette().color(QPalette::Base));
    {
        QPainter painter(&entry);
        view->itemDelegate()->paint(&painter, option, first);
    }
    // Saved before the checks, so a failing entry can be looked at. Spaces become hyphens:
    // "hovered and current" ends in hovered-and-current.png.
    entry.save(kvtest::screenFolder() +
               QStringLiteral("/layout-resolution-entry-%1.png")
                   .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    // Closed before the check below can return early and leave the popup open over the next row.
    combo->hidePopup();

    // The hover colour is the commonest colour of the entry; the text is
    // what differs from it clearly in brightness.
    QMap<QRgb, int> counts;
    for (int y = 0; y < entry.height(); ++y)
        for (int x = 0; x < entry.width(); ++x)
            ++counts[entry.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Strictly greater: on a tie the colour that comes first in the map's key order stays.
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The comparison yields 0 or 1, so the sum is a pixel count. On a hover colour of 90,140,200,
    // whose grey is 132, white text differs by 123 and counts; grey text of 200 differs by 68 and
    // does not.
    int standing = 0;
    for (int y = 0; y < entry.height(); ++y)
        for (int x = 0; x < entry.width(); ++x)
            standing += qAbs(qGray(entry.pixel(x, y)) - qGray(background)) > 100;
    // A few stray pixels are not a text; at least 20 have to stand out.
    QVERIFY2(standing >= 20, qPrintable(QStringLiteral("%1 text pixels stand out from the hover colour %2")
                                            .arg(standing)
                                            .arg(QColor(background).name())));
}

void TestScreenLayouts::rotatedPictureFits_data()
{
    // Number of clicks on Rotate, a quarter turn each.
    QTest::addColumn<int>("turns");
    QTest::newRow("90") << 1;
    QTest::newRow("180") << 2;
    QTest::newRow("270") << 3;
}

// Turned by the left bar's Rotate, the live picture stays whole on the board
// and the capture controls stay in view.
void TestScreenLayouts::rotatedPictureFits()
{
    QFETCH(int, turns);
    showVisualizer();
    IBoard *board = visualizer()->board();
    // The turns add up from the present angle, so the comparison with 90 * turns needs a start at
    // 0.
    board->resetView();
    for (int i = 0; i < turns; ++i)
        visualizer()->leftBar()->getButton(IVisualizerLeftbar::Rotate)->click();
    QCOMPARE(board->rotation(), 90 * turns);
    QCoreApplication::processEvents();
    kvtest::grabScreen(QStringLiteral("layout-visualizer-rotated-%1").arg(90 * turns));

    const QRect picture = board->videoScreenRect().toRect();
    // One pixel of slack on each side, because rounding the picture's fractional rectangle can
    // push an edge just past the board.
    const QRect shown = globalRect(board->viewport()).adjusted(-1, -1, 1, 1);
    QVERIFY2(shown.contains(picture), qPrintable(QStringLiteral("picture %1,%2 %3x%4 on a board %5x%6")
                                                     .arg(picture.x())
                                                     .arg(picture.y())
                                                     .arg(picture.width())
                                                     .arg(picture.height())
                                                     .arg(shown.width())
                                                     .arg(shown.height())));
    // Turned on its side, the picture keeps its shape.
    const QSizeF frame = board->videoFrameSize();
    // An odd number of quarter turns swaps the sides: a 1600 x 1200 frame has a ratio of 1.33
    // upright and 0.75 on its side, so a picture of 810 x 1080 is right after one turn.
    const double aspect = turns % 2 ? frame.height() / frame.width() : frame.width() / frame.height();
    QVERIFY(qAbs(double(picture.width()) / picture.height() - aspect) < 0.02);
    // A tall picture must not push these controls out of the window or hide them.
    for (int id : {IVisualizer::TakePictures, IVisualizer::ScreenRecording, IVisualizer::Timelapse,
                   IVisualizer::SeeMoreFeatures, IVisualizer::MoreSettings}) {
        QWidget *button = visualizer()->getButton(id);
        QVERIFY2(button->isVisible(), qPrintable(describe(button)));
        QVERIFY2(inside(button, visualizer()), qPrintable(describe(button)));
    }
    board->resetView();
}

// A paused screen recording shows that it is paused, in a label it fits.
void TestScreenLayouts::pausedRecordingSaysSo()
{
    showVisualizer();
    visualizer()->getButton(IVisualizer::ScreenRecording)->click();
    QVERIFY(strip()->isRecording());
    ITimerWidget *panel = strip()->timerPanel();
    const QList<QLabel *> labels = panel->findChildren<QLabel *>();
    // The status label is picked by position, so the count is checked before at(1), and its text
    // afterwards confirms that it is the right one.
    QCOMPARE(labels.size(), 2);
    QLabel *status = labels.at(1);
    QCOMPARE(status->text(), QString("Recording..."));

    visualizer()->getButton(IVisualizer::Pause)->click();
    // Pausing brings up Resume, which is needed further down to go on.
    QVERIFY(visualizer()->getButton(IVisualizer::Resume)->isVisible());
    QCOMPARE(status->text(), QString("Paused"));
    QCoreApplication::processEvents();
    kvtest::grabScreen("layout-visualizer-recording-paused");
    // Checked while paused, so both the time and the "Paused" text are measured in the room they
    // really get.
    for (QLabel *label : labels) {
        QVERIFY2(textFits(label), qPrintable(label->text()));
        QVERIFY2(inside(label, panel), qPrintable(describe(label)));
    }
    QVERIFY2(inside(panel, visualizer()), qPrintable(describe(panel)));

    visualizer()->getButton(IVisualizer::Resume)->click();
    QCOMPARE(status->text(), QString("Recording..."));
    bool shown = false;
    // Set up before Stop is clicked, so the dialog meets a waiting answer whenever it opens. The
    // flag is captured by reference and declared first, so it outlives the action.
    kvtest::ModalAction answer(kvtest::onNextModal<IRecordVideoFrame>([&shown](IRecordVideoFrame *dialog) {
        shown = true;
        dialog->accept();
    }));
    visualizer()->getButton(IVisualizer::Stop)->click();
    // Finishing the video takes time, hence the long wait for the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    // Leaves no entry of this recording behind in the shared strip.
    strip()->clearItems(false);
}

KV_APP_TEST_MAIN(TestScreenLayouts)
#include "tst_screenlayouts.moc"
