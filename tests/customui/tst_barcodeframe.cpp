// The barcode result dialog: decoded text shown as it is (never as markup),
// copied exactly, a long text wrapped and scrolled within the screen, a
// second result while it is open, and "Open Directory". Pictures of the
// dialog land in build/test-screens.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "customui/ibarcodeframe.h"
#include "iglobals.h"
#include "logcollector.h"
#include "screenshots.h"
#include "widgets/iitoolbutton.h"

class TestBarcodeFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_scale = 1.0;
        qInstallMessageHandler(kvtest::collectLog);
    }
    void textIsShownAndCopiedAsItIs_data();
    void textIsShownAndCopiedAsItIs();
    void secondResultWhileOpen();
    void longTextWrapsAndDialogGrows_data();
    void longTextWrapsAndDialogGrows();
    void hintIsWhole();
    void openDirectoryWithoutFolder();
};

void TestBarcodeFrame::textIsShownAndCopiedAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<b>x</b>";
    QTest::newRow("link") << "<a href=\"http://example.com\">y</a>";
    QTest::newRow("plain with quotes") << "say \"hi\", then =1+2";
    QTest::newRow("chinese") << QString::fromUtf8("条码 内容");
}

void TestBarcodeFrame::textIsShownAndCopiedAsItIs()
{
    QFETCH(QString, text);
    IBarcodeFrame frame(nullptr, nullptr);
    QApplication::clipboard()->clear();
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, &frame, [&] {
        QLabel *label = frame.contentLabel();
        format = label->textFormat();
        shown = label->text();
        frame.getButton(0)->click();
    });
    frame.setResult(text, "/tmp");
    QVERIFY(!frame.isVisible());
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
    QCOMPARE(QApplication::clipboard()->text(), text);
}

void TestBarcodeFrame::secondResultWhileOpen()
{
    IBarcodeFrame frame(nullptr, nullptr);
    int runs = 0;
    QString shown, folder;
    QTimer::singleShot(0, &frame, [&] {
        ++runs;
        // Returns at once: the open dialog only takes the new text and folder.
        frame.setResult("second", "/second");
        shown = frame.contentLabel()->text();
        folder = frame.folder();
        frame.reject();
    });
    frame.setResult("first", "/first");
    QCOMPARE(runs, 1);
    QCOMPARE(shown, QString("second"));
    QCOMPARE(folder, QString("/second"));
}

void TestBarcodeFrame::longTextWrapsAndDialogGrows_data()
{
    QStringList segments;
    for (int i = 1; i <= 24; ++i)
        segments << QString("segment%1").arg(i);
    const QString url = ("https://example.com/" + segments.join('/') + "?q=").leftJustified(240, 'x');
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<QString>("shot");
    QTest::newRow("words") << QString("0123456789 ").repeated(40).trimmed() << false << QString();
    QTest::newRow("240-character URL") << url << false << "barcode-dialog-long-url";
    QTest::newRow("taller than the screen")
        << QString("x").repeated(6000) << true << "barcode-dialog-scrolls";
}

void TestBarcodeFrame::longTextWrapsAndDialogGrows()
{
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    QFETCH(QString, shot);
    IBarcodeFrame frame(nullptr, nullptr);
    QSize shortSize;
    QTimer::singleShot(0, &frame, [&] {
        shortSize = frame.size();
        frame.reject();
    });
    frame.setResult("short", QString());

    QLabel *label = frame.contentLabel();
    QScrollArea *area = frame.contentArea();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QSize longSize;
    QRect wrapped;
    QRect onScreen;
    bool barShown = false;
    QApplication::clipboard()->clear();
    QTimer::singleShot(0, &frame, [&] {
        longSize = frame.size();
        onScreen = frame.frameGeometry();
        // Where the label's own wrapping puts the text.
        wrapped = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1 << 24), Qt::TextWordWrap,
                                                    label->text());
        // The scroll bar comes with the area's next layout.
        const auto barVisible = [area] { return area->verticalScrollBar()->isVisible(); };
        barShown = scrolls ? QTest::qWaitFor(barVisible, 30000) : barVisible();
        if (!shot.isEmpty())
            kvtest::screenshot(&frame, shot);
        frame.getButton(0)->click();
    });
    frame.setResult(text, QString());
    QVERIFY(label->wordWrap());
    // Every character is on a line of the label: nothing runs out on the right.
    QVERIFY2(wrapped.width() <= label->width(),
             qPrintable(QString("%1 > %2").arg(wrapped.width()).arg(label->width())));
    QVERIFY(wrapped.height() <= label->height());
    QVERIFY(label->width() <= 600);
    QVERIFY2(longSize.height() > shortSize.height(),
             qPrintable(QString("%1 -> %2").arg(shortSize.height()).arg(longSize.height())));
    // The dialog stays on the screen; a taller text scrolls inside it.
    QVERIFY2(screen.contains(onScreen), qPrintable(QString("%1,%2 %3x%4")
                                                       .arg(onScreen.x())
                                                       .arg(onScreen.y())
                                                       .arg(onScreen.width())
                                                       .arg(onScreen.height())));
    QCOMPARE(barShown, scrolls);
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, scrolls);
    if (!scrolls)
        QCOMPARE(area->viewport()->height(), label->height());
    // The break chances are the label's: the text copied is the decoded one.
    QCOMPARE(QApplication::clipboard()->text(), text);
    QCOMPARE(frame.text(), text);
}

void TestBarcodeFrame::hintIsWhole()
{
    IBarcodeFrame frame(nullptr, nullptr);
    QString hint;
    int shownWidth = 0;
    int neededWidth = 0;
    QTimer::singleShot(0, &frame, [&] {
        QLabel *label = frame.hintLabel();
        hint = label->text();
        shownWidth = label->width();
        neededWidth = label->fontMetrics().horizontalAdvance(hint);
        kvtest::screenshot(&frame, "barcode-dialog-hint");
        frame.reject();
    });
    frame.setResult("https://example.com/a", QString());
    // The label is as wide as its text: every letter of the hint is shown.
    QVERIFY2(shownWidth >= neededWidth, qPrintable(QString("%1 < %2").arg(shownWidth).arg(neededWidth)));
    QCOMPARE(hint, QString("The barcode content has been saved to exce"));
}

void TestBarcodeFrame::openDirectoryWithoutFolder()
{
    IBarcodeFrame frame(nullptr, nullptr);
    QTimer::singleShot(0, &frame, [&] { frame.getButton(1)->click(); });
    frame.setResult("text", QString());
    QVERIFY(!frame.isVisible());
    QVERIFY(kvtest::logHas("openUrl is empty."));
}

QTEST_MAIN(TestBarcodeFrame)
#include "tst_barcodeframe.moc"
