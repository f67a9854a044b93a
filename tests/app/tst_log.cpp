/*
 * Sends messages through the program's log handler, directly or by Qt's logging calls, and reads
 * the day's file back to check layout, encoding and which levels are written. The handler is
 * installed once for the whole run, while the log folder is deleted before each test and data row,
 * so a test sees only its own records. The file is read straight after the call, so a record has
 * to be written by the time the handler returns.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include "iglobals.h"

class TestLog : public QObject
{
    Q_OBJECT
private:
    QString logFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/log";
    }
    QString logFile() const
    {
        return logFolder() + "/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt";
    }
    // Read without text translation, so the \r\n endings stay visible. A file that cannot be
    // opened reads as empty, which is why tests for absence also check whether it exists.
    QByteArray readLog() const
    {
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    QtMessageHandler m_previous = nullptr;

private slots:
    void initTestCase() { m_previous = qInstallMessageHandler(logMessageHandler); }
    void cleanupTestCase() { qInstallMessageHandler(m_previous); }
    void init() { QDir(logFolder()).removeRecursively(); }

    void recordLayout_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("label");
        QTest::newRow("info has no label") << int(QtInfoMsg) << QString();
        QTest::newRow("debug") << int(QtDebugMsg) << QString("Debug:");
        QTest::newRow("critical") << int(QtCriticalMsg) << QString("Critical:");
    }

    void recordLayout()
    {
        QFETCH(int, level);
        QFETCH(QString, label);
        // A made-up context gives the pattern fixed values for file, line and function.
        const QMessageLogContext context("src/somewhere.cpp", 42, "void Some::where(int)", "default");
        logMessageHandler(QtMsgType(level), context, "hello record");

        const QString text = QString::fromUtf8(readLog());
        // The anchors make the pattern cover the whole file, so a second record would fail it.
        // With an empty label the spaces on either side of it meet, giving ")  hello record".
        const QRegularExpression pattern(
            "^\\(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\d{3}\\) " + QRegularExpression::escape(label) +
            " hello record    File:\\(src/somewhere\\.cpp\\) Line:\\(42\\) Function\\(void "
            "Some::where\\(int\\)\\)\r\n$");
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(text));
        if (label.isEmpty())
            QVERIFY(text.contains(")  hello record"));
    }

    void missingContextLeavesEmptyPlaces()
    {
        const QMessageLogContext context;
        logMessageHandler(QtInfoMsg, context, "bare");
        QVERIFY(QString::fromUtf8(readLog()).endsWith("  bare    File:() Line:() Function()\r\n"));
    }

    void realCallCarriesCallerContext()
    {
        qInfo() << "from qInfo";
        const QString text = QString::fromUtf8(readLog());
        QVERIFY2(text.contains("from qInfo"), qPrintable(text));
        // Only the end of the path is checked, since the directory part depends on how the build
        // names the source. Qt leaves the context out of release builds unless
        // QT_MESSAGELOGCONTEXT is defined.
        QVERIFY(text.contains("tst_log.cpp) Line:("));
    }

    void warningLeavesNoTrace()
    {
        qWarning() << "Another instance is running, exiting.";
        // The folder was removed before the test, so the warning must not even create the file.
        QVERIFY(!QFile::exists(logFile()));
        // A debug record afterwards shows that the handler does write, and that the warning was
        // not merely held back.
        qDebug() << "after";
        QVERIFY(!readLog().contains("Another instance"));
    }

    void deletedFolderIsRecreated()
    {
        qDebug() << "first";
        QVERIFY(QFile::exists(logFile()));
        // A handler that kept its file open would go on writing into the deleted one, and "second"
        // would never appear under this path.
        QVERIFY(QDir(logFolder()).removeRecursively());
        qDebug() << "second";
        QVERIFY(QFile::exists(logFile()));
        QVERIFY(readLog().contains("second"));
    }

    void fileIsUtf8()
    {
        qDebug().noquote() << QString::fromUtf8("简体中文 Русский");
        QVERIFY(readLog().contains(QString::fromUtf8("简体中文 Русский").toUtf8()));
    }

    void threadsNeverInterleave()
    {
        const int perThread = 300;
        auto writer = [](QChar mark) {
            // A body of one repeated letter makes any mixing of the two threads' output show up.
            const QString body(200, mark);
            for (int i = 0; i < perThread; ++i)
                qDebug().noquote() << body;
        };
        QThread *a = QThread::create(writer, QChar('a'));
        QThread *b = QThread::create(writer, QChar('b'));
        a->start();
        b->start();
        // Both threads must have ended before they are deleted and before the file is read.
        a->wait();
        b->wait();
        delete a;
        delete b;

        const QStringList lines = QString::fromUtf8(readLog()).split("\r\n", Qt::SkipEmptyParts);
        // With 300 records from each thread, 600 lines are expected; a lost or split record
        // changes the count.
        QCOMPARE(lines.size(), 2 * perThread);
        const QRegularExpression whole(
            "^\\([^)]*\\) Debug: (a{200}|b{200})    File:\\(.*\\) Line:\\(\\d+\\) Function\\(.*\\)$");
        for (const QString &line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line.left(120)));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
