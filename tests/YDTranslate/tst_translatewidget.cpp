// The photo-translation panel on a real display with a stand-in service:
// its languages, its three states, failures, the exit button, the language
// codes it sends, and g_dialogOpen and the panel's own life across nested
// and abandoned requests. Screenshots of each state are kept.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include "YDTranslate/httputil.h"
#include "YDTranslate/itranslatewidget.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "translationpeer.h"
#include "widgets/itimemsgbox.h"

using kvtest::TranslationPeer;

namespace {

const QString kFailure = "Photo translation failed, please check if the network connection is normal";
const QString kPrompt = "Click snap button for AI picture translation";

// The ink colour tells one answer's picture from another's. The margin of 40 pixels stays in the
// paper colour, which states samples near the lower edge.
QImage rendering(const QColor &ink)
{
    QImage image(800, 500, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter painter(&image);
    painter.setPen(ink);
    painter.setFont(QFont("Liberation Sans", 36));
    painter.drawText(image.rect().adjusted(40, 40, -40, -40), Qt::AlignLeft | Qt::TextWordWrap,
                     "Translated page\nThe quick brown fox jumps over the lazy dog.");
    return image;
}

QString shotFolder()
{
    // A sibling of the temporary folder, so the pictures survive when that is removed: with
    // KV_TEST_TMP at /tmp/run they go to /tmp/kv-shots-translatewidget.
    const QString folder =
        QDir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath())).filePath("../kv-shots-translatewidget");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

// The panel with the toast over it where it shows on screen (a window of its
// own, which Xvfb without a compositor does not blend).
void screenshot(QWidget *panel, const QString &name)
{
    QImage shot = panel->grab().toImage();
    ITimeMsgBox *toast = ITimeMsgBox::instance();
    if (toast->isVisible()) {
        QPainter painter(&shot);
        // The difference of the two screen positions is the toast's place within the panel: a
        // toast at (800, 500) over a panel at (260, 140) is drawn at (540, 360).
        painter.drawPixmap(toast->mapToGlobal(QPoint()) - panel->mapToGlobal(QPoint()), toast->grab());
    }
    const QString path = shotFolder() + "/" + name + ".png";
    shot.save(path);
    qInfo() << "screenshot" << path;
}

} // namespace

// Each test gets a fresh panel from init, while the peer, the settings, the toast and g_dialogOpen
// are shared. translate returns only when its request has ended, so whatever must be seen or done
// during the wait is queued with a zero timer beforehand and runs in the event loop inside that
// call.
class TestTranslateWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languages_data();
    void languages();
    void states();
    void failures_data();
    void failures();
    void exitButton();
    void languageCodes_data();
    void languageCodes();
    void nestedRequests_data();
    void nestedRequests();
    void panelDeletedWhileWaiting_data();
    void panelDeletedWhileWaiting();

private:
    QLabel *view() const { return m_panel->findChild<QLabel *>("translateView"); }
    QList<QComboBox *> boxes() const { return m_panel->findChildren<QComboBox *>(); }
    // Empty when no toast is visible, so a text left over in the hidden instance does not count.
    QString shownToast() const
    {
        ITimeMsgBox *toast = ITimeMsgBox::instance();
        return toast->isVisible() ? toast->text() : QString();
    }

    QTemporaryDir m_dir;
    TranslationPeer m_peer;
    QString m_capture;
    // Turns null when the panel is deleted, which panelDeletedWhileWaiting checks and cleanup
    // relies on.
    QPointer<ITranslateWidget> m_panel;
};

void TestTranslateWidget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    g_scale = 1.0;
    QVERIFY(m_peer.start());
    {
        // Destroyed at the end of the block, which writes the values to the file before
        // readConfigure reads it.
        QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
        s.setValue("translate/url", m_peer.url());
        s.setValue("translate/app_key", "0a4ae15e6f029f45");
        s.setValue("translate/app_secret", "Qz95Gt15Hm58Ix66Ch91Ae81Pr39Tm58");
    }
    IConfigureService::instance()->readConfigure();
    m_capture = m_dir.filePath("capture.png");
    QVERIFY(rendering(Qt::black).save(m_capture));
    // In milliseconds. A held answer has to be released within this time, or the request fails
    // while the test still counts on it.
    HttpUtil::instance()->setTransferTimeout(2000);
}

void TestTranslateWidget::init()
{
    m_peer.clear();
    m_peer.setAnswers({{200, "application/json; charset=utf-8",
                        TranslationPeer::renderedAnswer(rendering(Qt::blue)), false}});
    // The flag and the toast outlive the panel, so the traces of an earlier test are cleared
    // before the new panel is built.
    g_dialogOpen = false;
    ITimeMsgBox::instance()->hide();
    m_panel = new ITranslateWidget(nullptr, nullptr);
    // Centred on the screen, like the centred toast without a main window.
    m_panel->resize(1400, 800);
    // Half of 1400 x 800 added to this corner gives (960, 540), the middle of a 1920 x 1080
    // screen.
    m_panel->move(260, 140);
    m_panel->showFrame(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void TestTranslateWidget::cleanup()
{
    // Runs after failed tests too. If the test has already deleted the panel the pointer is null,
    // and deleting null does nothing.
    delete m_panel;
}

// clang-format off
void TestTranslateWidget::languages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    // Rows from the start, the middle and the end: an entry added or lost between two of them
    // would shift the later ones away from their index.
    QTest::newRow("first") << 0 << "Auto" << "auto";
    QTest::newRow("simplified chinese") << 1 << QString::fromUtf8("简体中文") << "zh-CHS";
    QTest::newRow("traditional chinese") << 2 << QString::fromUtf8("繁体中文") << "zh-CHT";
    QTest::newRow("hawaiian") << 42 << "Hawaiian" << "haw";
    QTest::newRow("serbian cyrillic") << 86 << "Serbian (Cyrillic)" << "sr-Cyrl";
    QTest::newRow("last") << 102 << "Zulu" << "zu";
}
// clang-format on

void TestTranslateWidget::languages()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(boxes().size(), 2);
    for (QComboBox *box : boxes()) {
        // Index 102, the last row of the data, is the final one of 103.
        QCOMPARE(box->count(), 103);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->itemText(index), name);
        QCOMPARE(box->itemData(index).toString(), code);
        QCOMPARE(box->itemData(index, Qt::ForegroundRole).value<QColor>(), QColor(100, 100, 100));
    }
}

void TestTranslateWidget::states()
{
    QCOMPARE(m_panel->state(), int(ITranslateWidget::Idle));
    QCOMPARE(view()->text(), kPrompt);
    screenshot(m_panel, "1-prompt");

    // The final true holds the answer until release, which keeps the panel in its loading state
    // for as long as the checks need.
    m_peer.setAnswers(
        {{200, "application/json", TranslationPeer::renderedAnswer(rendering(Qt::blue)), true}});
    // Queued before translate is called, as that call blocks. Should a check in here fail, the
    // lambda returns without the release and the transfer timeout ends the request.
    QTimer::singleShot(0, this, [this] {
        QTRY_COMPARE(m_peer.requests().size(), 1);
        QCOMPARE(m_panel->state(), int(ITranslateWidget::Loading));
        QVERIFY(view()->text().isEmpty());
        // The label must play the panel's own movie, not a second one.
        QCOMPARE(view()->movie(), m_panel->findChild<QMovie *>());
        QCOMPARE(view()->movie()->state(), QMovie::Running);
        QVERIFY(g_dialogOpen);
        // A few frames of the animation, so the screenshot shows it drawn.
        QSignalSpy frames(view()->movie(), &QMovie::frameChanged);
        QTRY_VERIFY(frames.count() >= 3);
        screenshot(m_panel, "2-loading");
        // Lets the first request's answer go, after which the translate call below can return.
        m_peer.release(0);
    });
    m_panel->translate(m_capture);

    QCOMPARE(m_panel->state(), int(ITranslateWidget::Result));
    QVERIFY(!g_dialogOpen);
    QCOMPARE(m_panel->findChild<QMovie *>()->state(), QMovie::NotRunning);
    const QPixmap shown = view()->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    // Scaled into the view, aspect kept: 800 x 500 fills its width or height.
    const QSize fitted = QSize(800, 500).scaled(view()->size(), Qt::KeepAspectRatio);
    QCOMPARE(shown.size(), fitted);
    const QImage shownImage = shown.toImage();
    // Two rows above the lower edge, in the blank margin, so the colour has to match the paper
    // exactly even after scaling.
    const QColor middle = shownImage.pixelColor(shownImage.width() / 2, shownImage.height() - 2);
    QCOMPARE(middle, QColor(250, 248, 240));
    // Runs the event loop for a moment, so pending layout and paint events are handled before the
    // screenshot.
    QTest::qWait(50);
    screenshot(m_panel, "3-result");

    // Hiding, as the tool does, goes back to the prompt.
    m_panel->showFrame(false);
    QVERIFY(!m_panel->isVisible());
    QCOMPARE(m_panel->state(), int(ITranslateWidget::Idle));
    QCOMPARE(view()->text(), kPrompt);
}

void TestTranslateWidget::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no network") << "refused";
    QTest::newRow("no render_image") << "error answer";
    QTest::newRow("unreadable picture") << "missing file";
}

void TestTranslateWidget::failures()
{
    QFETCH(QString, kind);
    QString capture = m_capture;
    if (kind == "refused") {
        // The settings keep the address of the stopped peer, so connecting to it fails.
        m_peer.stop();
    } else {
        // Valid JSON without a render_image. The missing file gets this answer too, as its request
        // is sent all the same.
        m_peer.setAnswers({{200, "application/json", R"({"errorCode":"202"})", false}});
        if (kind == "missing file")
            capture = m_dir.filePath("gone.png");
    }

    m_panel->translate(capture);

    QCOMPARE(m_panel->state(), int(ITranslateWidget::Idle));
    QCOMPARE(view()->text(), kPrompt);
    // The loading animation must be gone from the label, not just stopped.
    QCOMPARE(view()->movie(), nullptr);
    QCOMPARE(shownToast(), kFailure);
    QVERIFY(!g_dialogOpen);
    if (kind == "refused") {
        screenshot(m_panel, "4-failure-toast");
        // The peer is started again for the tests that follow. It may get another port, so its
        // address is written to the settings and read anew.
        QVERIFY(m_peer.start());
        QSettings(IConfigureService::configurePath(), QSettings::IniFormat)
            .setValue("translate/url", m_peer.url());
        IConfigureService::instance()->readConfigure();
    } else if (kind == "missing file") {
        // Still sent, signed over the empty picture.
        QCOMPARE(m_peer.requests().size(), 1);
        QVERIFY(m_peer.requests().first().field("q").isEmpty());
    }
}

void TestTranslateWidget::exitButton()
{
    QVERIFY(m_panel->getButton(ITranslateWidget::ExitId));
    QCOMPARE(m_panel->getButton(ITranslateWidget::ExitId)->text(), QString("Exit AI photo translation"));
    // A picture is shown first, so that Idle after the click is a real change and not the state
    // the panel started in.
    m_panel->translate(m_capture);
    QCOMPARE(m_panel->state(), int(ITranslateWidget::Result));

    QTest::mouseClick(m_panel->getButton(ITranslateWidget::ExitId), Qt::LeftButton);

    QVERIFY(!m_panel->isVisible());
    QCOMPARE(m_panel->state(), int(ITranslateWidget::Idle));
    // Choices survive hiding and showing.
    boxes().at(1)->setCurrentIndex(3);
    m_panel->showFrame(true);
    QCOMPARE(boxes().at(1)->currentIndex(), 3);
}

// clang-format off
void TestTranslateWidget::languageCodes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("Auto to Auto") << 0 << 0 << "auto" << "auto";
    QTest::newRow("simplified chinese to english") << 1 << 3 << "zh-CHS" << "en";
    // 87 is the entry right after Serbian (Cyrillic), so a list off by one would send the wrong
    // script.
    QTest::newRow("serbian latin to zulu") << 87 << 102 << "sr-Latn" << "zu";
}
// clang-format on

void TestTranslateWidget::languageCodes()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QList<QComboBox *> both = boxes();
    // The source box comes first in the row.
    QVERIFY(both.at(0)->x() < both.at(1)->x());
    both.at(0)->setCurrentIndex(source);
    both.at(1)->setCurrentIndex(target);

    m_panel->translate(m_capture);

    QCOMPARE(m_peer.requests().size(), 1);
    QCOMPARE(m_peer.requests().first().field("from"), from);
    QCOMPARE(m_peer.requests().first().field("to"), to);
}

void TestTranslateWidget::nestedRequests_data()
{
    QTest::addColumn<bool>("openBefore"); // a file dialog already open
    QTest::newRow("nothing open") << false;
    QTest::newRow("a dialog open") << true;
}

// A capture during a pending request starts a second one inside the first's
// wait; the inner one ends first.
void TestTranslateWidget::nestedRequests()
{
    QFETCH(bool, openBefore);
    // Set before translate, as a file dialog would have done; this is the value expected back at
    // the end.
    g_dialogOpen = openBefore;
    const QImage outer = rendering(Qt::darkGreen);
    const QImage inner = rendering(Qt::red);
    // Answers go out in the order the requests arrive: green to the outer one, red to the inner.
    // Both are held, so the test decides which ends first.
    m_peer.setAnswers({{200, "application/json", TranslationPeer::renderedAnswer(outer), true},
                       {200, "application/json", TranslationPeer::renderedAnswer(inner), true}});
    bool stillOpenAfterInner = false;
    // The order is: the outer translate waits, this lambda runs inside that wait and starts the
    // inner translate, and the second lambda runs inside the inner wait. There release(1) ends the
    // inner call, and only then does release(0) end the outer one.
    QTimer::singleShot(0, this, [&] {
        QTRY_COMPARE(m_peer.requests().size(), 1);
        QTimer::singleShot(0, this, [&] {
            QTRY_COMPARE(m_peer.requests().size(), 2);
            m_peer.release(1);
        });
        m_panel->translate(m_capture); // returns once the inner answer is in
        QCOMPARE(m_panel->state(), int(ITranslateWidget::Result));
        // The outer request is still waiting here, so the flag must still be set. An inner call
        // that simply cleared it when done would fail the check below.
        stillOpenAfterInner = g_dialogOpen;
        m_peer.release(0);
    });
    m_panel->translate(m_capture);

    QVERIFY(stillOpenAfterInner);
    // Back to what it was before the first call: with a dialog already open it has to stay true,
    // not be cleared.
    QCOMPARE(bool(g_dialogOpen), openBefore);
    QCOMPARE(m_panel->state(), int(ITranslateWidget::Result));
    // The outer request ended last, so its picture is the one shown.
    const QImage shown = view()->pixmap(Qt::ReturnByValue).toImage();
    bool green = false;
    for (int y = 0; y < shown.height() && !green; ++y)
        for (int x = 0; x < shown.width() && !green; ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Qt::darkGreen is (0, 128, 0) and passes. The paper (250, 248, 240) and the inner
            // picture's red (255, 0, 0) fail on their red part. The bounds leave room for the
            // blended edges of scaled text.
            green = c.green() > 80 && c.red() < 60 && c.blue() < 60;
        }
    QVERIFY(green);
}

void TestTranslateWidget::panelDeletedWhileWaiting_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("answer arrives") << true;
    QTest::newRow("request fails") << false;
}

void TestTranslateWidget::panelDeletedWhileWaiting()
{
    QFETCH(bool, succeeds);
    // With status 500 the request fails even though the body holds a picture.
    m_peer.setAnswers({{succeeds ? 200 : 500, "application/json",
                        TranslationPeer::renderedAnswer(rendering(Qt::blue)), true}});
    QTimer::singleShot(0, this, [this] {
        QTRY_COMPARE(m_peer.requests().size(), 1);
        // translate is still on the stack at this point. When its wait ends, it may no longer
        // touch any member of the panel.
        delete m_panel; // the screen goes while the request waits
        m_peer.release(0);
    });
    // This plain pointer dangles once the call returns, so the checks after it look only at
    // m_panel, which has become null.
    ITranslateWidget *panel = m_panel;
    panel->translate(m_capture);

    QVERIFY(m_panel.isNull());
    // The flag is global and must be reset even though the panel that set it is gone.
    QVERIFY(!g_dialogOpen);
    // Holds for the failing row as well: with no panel left, the failure is not announced.
    QCOMPARE(shownToast(), QString());
}

// The moc file follows because the Q_OBJECT class above lives in this source file.
QTEST_MAIN(TestTranslateWidget)
#include "tst_translatewidget.moc"
