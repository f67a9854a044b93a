// The virtual ID-card reader: where each text lands in the record and in
// which encoding, texts cut on a character boundary at their width, the
// photo, and the answers to calls out of order or without a reader.
#include <QtTest>

#include <QTemporaryDir>
#include <QTextCodec>

#include <vector>

#include "idcard/idreader.h"
#include "idcard/idreaderhooks.h"
#include "idreaderfixture.h"

using namespace idreaderfixture;

class TestIdReader : public QObject
{
    Q_OBJECT

private slots:
    void init() { kvidreader::hooks::reset(); }
    void cleanupTestCase() { noReader(); }

    void recordLayout_data();
    void recordLayout();
    void photo();
    void outOfOrder_data();
    void outOfOrder();

private:
    QTemporaryDir m_dir;
};

void TestIdReader::recordLayout_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // what lands at offset, then a zero byte unless full

    QTextCodec *gb = QTextCodec::codecForName("GB18030");
    const QString name = QString::fromUtf8("张伟明");
    QTest::newRow("name at 0") << 0 << 0 << name << gb->fromUnicode(name);
    QTest::newRow("sex at 32") << 1 << 32 << QString::fromUtf8("女") << QByteArray("\xc5\xae");
    QTest::newRow("birthday at 60") << 3 << 60 << QString("19870623") << QByteArray("19870623");
    QTest::newRow("address fills 72 bytes at 72")
        << 4 << 72 << fullWidthAddress() << gb->fromUnicode(fullWidthAddress());
    // 37 characters: the last one no longer fits and is left out whole.
    const QString tooLong = fullWidthAddress() + QString::fromUtf8("楼");
    QTest::newRow("address cut at its width") << 4 << 72 << tooLong << gb->fromUnicode(fullWidthAddress());
    QTest::newRow("number at 144") << 5 << 144 << QString("11010819870623271X")
                                   << QByteArray("11010819870623271X");
    QTest::newRow("valid to at 208") << 8 << 208 << QString("20350701") << QByteArray("20350701");
    // A character outside the two-byte range takes four bytes.
    const QString rare = QString::fromUtf8("𠀀");
    QTest::newRow("four-byte character") << 0 << 0 << rare << QByteArray("\x95\x32\x82\x36");
}

void TestIdReader::recordLayout()
{
    QFETCH(int, field);
    QFETCH(int, offset);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QStringList fields = emptyCard();
    fields[field] = text;
    useCard(m_dir.filePath("layout"), {1001, 1, fields, QImage(), 0});
    QCOMPARE(InitCommExt(), 1001);
    std::vector<unsigned char> record(IDREADER_RECORD_SIZE, 0xee);
    QCOMPARE(ReadBaseFPMsgData(1, QFile::encodeName(m_dir.path()).constData(), record.data()), 1);
    CloseComm();

    const QByteArray got(reinterpret_cast<const char *>(record.data()) + offset, bytes.size());
    QCOMPARE(got.toHex(), bytes.toHex());
    const int width = kIdReaderFieldOffsets[field + 1] - offset;
    for (int i = offset + bytes.size(); i < offset + width; ++i)
        QCOMPARE(int(record[size_t(i)]), 0);
    // Nothing outside the field is touched by it: the other fields are empty.
    QCOMPARE(int(record[0 == offset ? 32 : 0]), 0);
}

void TestIdReader::photo()
{
    const QString folder = m_dir.filePath("photo-out");
    QDir().mkpath(folder);
    useCard(m_dir.filePath("photo"), {1001, 1, chineseCard(), portrait(), 0});
    QCOMPARE(InitCommExt(), 1001);
    std::vector<unsigned char> record(IDREADER_RECORD_SIZE, 0);
    // No separator at the end: the reader adds it.
    QCOMPARE(ReadBaseFPMsgData(1, QFile::encodeName(folder).constData(), record.data()), 1);
    CloseComm();

    QFile file(folder + "/photo.bmp");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("BM"));
    const QImage photo(file.fileName());
    QCOMPARE(photo.size(), portrait().size());
    QCOMPARE(photo.pixelColor(50, 60), QColor(60, 90, 150));
}

void TestIdReader::outOfOrder_data()
{
    QTest::addColumn<QString>("setup"); // "none", "broken", "1000", "closed"
    QTest::addColumn<int>("openAnswer");

    QTest::newRow("no reader") << "none" << 0;
    QTest::newRow("unreadable description") << "broken" << 0;
    QTest::newRow("opening refused") << "1000" << 1000;
    QTest::newRow("closed before the read") << "closed" << 1001;
}

void TestIdReader::outOfOrder()
{
    QFETCH(QString, setup);
    QFETCH(int, openAnswer);

    const QString folder = m_dir.filePath("order-" + setup);
    if (setup == "none") {
        noReader();
    } else if (setup == "broken") {
        useCard(folder, {});
        QFile file(folder + "/reader.json");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
    } else {
        useCard(folder, {setup == "1000" ? 1000 : 1001, 1, chineseCard(), portrait(), 0});
    }

    QCOMPARE(InitCommExt(), openAnswer);
    if (setup == "closed")
        CloseComm();
    QVERIFY(!kvidreader::hooks::isOpen());
    std::vector<unsigned char> record(IDREADER_RECORD_SIZE, 0xee);
    QCOMPARE(ReadBaseFPMsgData(1, QFile::encodeName(folder).constData(), record.data()), -1);
    QCOMPARE(int(record[0]), 0xee);
    QVERIFY(!QFile::exists(folder + "/photo.bmp"));
}

QTEST_GUILESS_MAIN(TestIdReader)
#include "tst_idreader.moc"
