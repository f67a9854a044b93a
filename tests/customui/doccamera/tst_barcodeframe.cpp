// The barcode result dialog: decoded text shown as it is (never as markup),
// copied exactly, a second result while it is open, and "Open Directory".
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include "customui/doccamera/ibarcodeframe.h"
#include "iglobals.h"
#include "logcollector.h"
#include "widgets/iitoolbutton.h"

class TestBarcodeFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_scale = 1.0;
        // Collects the log from the start, which openDirectoryWithoutFolder() needs to find its
        // message.
        qInstallMessageHandler(kvtest::collectLog);
    }
    void textIsShownAndCopiedAsItIs_data();
    void textIsShownAndCopiedAsItIs();
    void secondResultWhileOpen();
    void longTextWrapsAndDialogGrows();
    void openDirectoryWithoutFolder();
};

void TestBarcodeFrame::textIsShownAndCopiedAsItIs_data()
{
    // The same string is expected in the label and on the clipboard, so the tags in the first rows
    // must survive as plain characters.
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
    // Starts with a value other than the expected one, so the test fails if the timer below never
    // runs.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // setResult() does not return until the dialog closes, so the checks are queued first and run
    // inside the dialog's own event loop.
    QTimer::singleShot(0, &frame, [&] {
        QLabel *label = frame.contentLabel();
        format = label->textFormat();
        shown = label->text();
        // Button 0 copies the text and closes the dialog, which lets the setResult() call below
        // return.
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
    // Stays at 1 when the nested setResult() opens no second dialog loop.
    int runs = 0;
    QString shown, folder;
    QTimer::singleShot(0, &frame, [&] {
        ++runs;
        // Returns at once: the open dialog only takes the new text and folder.
        frame.setResult("second", "/second");
        shown = frame.contentLabel()->text();
        folder = frame.folder();
        // Closes the one open dialog and so ends the outer setResult() call. Without it the test
        // would hang.
        frame.reject();
    });
    frame.setResult("first", "/first");
    QCOMPARE(runs, 1);
    QCOMPARE(shown, QString("second"));
    QCOMPARE(folder, QString("/second"));
}

void TestBarcodeFrame::longTextWrapsAndDialogGrows()
{
    IBarcodeFrame frame(nullptr, nullptr);
    QSize shortSize, longSize;
    QTimer::singleShot(0, &frame, [&] {
        // Taken while the dialog is open, after it was sized for its text.
        shortSize = frame.size();
        frame.reject();
    });
    frame.setResult("short", QString());
    // 11 characters repeated 40 times make 440, too long for one line. The same frame is used
    // again, so it has to grow from its earlier size.
    const QString longText = QString("0123456789 ").repeated(40);
    QTimer::singleShot(0, &frame, [&] {
        longSize = frame.size();
        frame.reject();
    });
    frame.setResult(longText, QString());
    QVERIFY(frame.contentLabel()->wordWrap());
    QVERIFY2(longSize.height() > shortSize.height(), qPrintable(QString("%1 -> %2").arg(shortSize.height()).arg(longSize.height())));
}

void TestBarcodeFrame::openDirectoryWithoutFolder()
{
    IBarcodeFrame frame(nullptr, nullptr);
    // Button 1 is "Open Directory". With an empty folder it still closes the dialog, and leaves
    // only a line in the log.
    QTimer::singleShot(0, &frame, [&] { frame.getButton(1)->click(); });
    frame.setResult("text", QString());
    QVERIFY(!frame.isVisible());
    QVERIFY(kvtest::logHas("openUrl is empty."));
}

QTEST_MAIN(TestBarcodeFrame)
#include "tst_barcodeframe.moc"
