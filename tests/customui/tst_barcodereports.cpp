// One answer per captured picture, whatever number of decoding reports the
// pipeline sends for it.
#include <QtTest>

#include "customui/barcodereports.h"

using Outcomes = QList<int>;

// Runs made-up report sequences through report() and expire(). The paths are bare strings and no
// picture is written, so a case is fully described by its data row.
class TestBarcodeReports : public QObject
{
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void secondReportNeverCame();
};

void TestBarcodeReports::reports_data()
{
    QTest::addColumn<int>("perPicture");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Outcomes>("outcomes");
    using B = BarcodeReports;
    QTest::newRow("found twice: one answer")
        << 2 << QStringList{"a", "a"} << QStringList{"x", "x"} << Outcomes{B::Found, B::Ignore};
    QTest::newRow("found on the second")
        << 2 << QStringList{"a", "a"} << QStringList{"", "x"} << Outcomes{B::Wait, B::Found};
    QTest::newRow("both empty: failed once")
        << 2 << QStringList{"a", "a"} << QStringList{"", ""} << Outcomes{B::Wait, B::Failed};
    // The empty second report of "a" is ignored and does not count towards "b", which still waits
    // for its own two.
    QTest::newRow("two pictures") << 2 << QStringList{"a", "a", "b", "b"} << QStringList{"x", "", "", "y"}
                                  << Outcomes{B::Found, B::Ignore, B::Wait, B::Found};
    // Two reports complete a picture, so the third "a" starts a new count: its empty text gives
    // Wait, where a leftover answer would give Ignore.
    QTest::newRow("a picture seen again later is new")
        << 2 << QStringList{"a", "a", "a", "a"} << QStringList{"x", "x", "", ""}
        << Outcomes{B::Found, B::Ignore, B::Wait, B::Failed};
    // With one report per picture an empty text is already the last word: Failed comes at once,
    // without Wait.
    QTest::newRow("one report each") << 1 << QStringList{"a", "b"} << QStringList{"", "y"}
                                     << Outcomes{B::Failed, B::Found};
}

void TestBarcodeReports::reports()
{
    QFETCH(int, perPicture);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, texts);
    QFETCH(Outcomes, outcomes);
    BarcodeReports reports(perPicture);
    Outcomes got;
    // One object takes the whole sequence in order, since each outcome depends on the reports
    // before it.
    for (int i = 0; i < paths.size(); ++i)
        got << reports.report(paths.at(i), texts.at(i));
    QCOMPARE(got, outcomes);
}

void TestBarcodeReports::secondReportNeverCame()
{
    BarcodeReports reports(2);
    QCOMPARE(reports.report("a", ""), BarcodeReports::Wait);
    // Giving up on a waiting picture counts once as its answer; the second call finds nothing
    // open.
    QVERIFY(reports.expire("a"));
    QVERIFY(!reports.expire("a"));
    // Late after all: already answered.
    QCOMPARE(reports.report("a", "x"), BarcodeReports::Ignore);
    // Found has answered "b", so there is nothing left to expire.
    QCOMPARE(reports.report("b", "y"), BarcodeReports::Found);
    QVERIFY(!reports.expire("b"));
}

QTEST_MAIN(TestBarcodeReports)
#include "tst_barcodereports.moc"
