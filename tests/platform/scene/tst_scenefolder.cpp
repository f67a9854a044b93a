// Playing a folder of pictures as the camera scene.
#include "kvscene.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>

#include <fstream>

using namespace kvscene;

class TestSceneFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsPicturesInNameOrder();
    void fitsEachPictureIntoTheFrame();
    void cyclesAndPassesOverBrokenFiles();
    void emptyOrMissingFolder();

private:
    std::string m_dir;
};

void TestSceneFolder::initTestCase()
{
    const QByteArray tmp = qgetenv("KV_TEST_TMP");
    QVERIFY(!tmp.isEmpty());
    m_dir = tmp.toStdString() + "/pictures";
    QVERIFY(QDir().mkpath(QString::fromStdString(m_dir)));
    // b: wide blue, c: tall green (upper-case extension), a: broken file, notes.txt: no picture.
    QVERIFY(cv::imwrite(m_dir + "/b.png", cv::Mat(100, 200, CV_8UC3, cv::Scalar(255, 0, 0))));
    QVERIFY(cv::imwrite(m_dir + "/c.PNG", cv::Mat(300, 100, CV_8UC3, cv::Scalar(0, 255, 0))));
    std::ofstream(m_dir + "/a.jpg") << "not a picture";
    std::ofstream(m_dir + "/notes.txt") << "text";
}

void TestSceneFolder::listsPicturesInNameOrder()
{
    FolderScene s(m_dir);
    QCOMPARE(s.count(), size_t(3));
    QVERIFY(QString::fromStdString(s.files()[0]).endsWith("a.jpg"));
    QVERIFY(QString::fromStdString(s.files()[1]).endsWith("b.png"));
    QVERIFY(QString::fromStdString(s.files()[2]).endsWith("c.PNG"));
}

void TestSceneFolder::fitsEachPictureIntoTheFrame()
{
    FolderScene s(m_dir);
    // 200x100 into 400x400: scaled to 400x200, centred on rows 100..299.
    const cv::Mat wide = s.frame(1, {400, 400});
    QCOMPARE(wide.size(), cv::Size(400, 400));
    QCOMPARE(wide.type(), CV_8UC3);
    QCOMPARE(wide.at<cv::Vec3b>(200, 200), cv::Vec3b(255, 0, 0));
    QCOMPARE(wide.at<cv::Vec3b>(101, 5), cv::Vec3b(255, 0, 0));
    QVERIFY(wide.at<cv::Vec3b>(97, 200)[0] < 60);
    QVERIFY(wide.at<cv::Vec3b>(302, 200)[0] < 60);
    // 100x300 into 600x300: full height, columns 250..349.
    const cv::Mat tall = s.frame(2, {600, 300});
    QCOMPARE(tall.at<cv::Vec3b>(150, 300), cv::Vec3b(0, 255, 0));
    QVERIFY(tall.at<cv::Vec3b>(150, 246)[1] < 60);
    QVERIFY(tall.at<cv::Vec3b>(150, 353)[1] < 60);
}

void TestSceneFolder::cyclesAndPassesOverBrokenFiles()
{
    FolderScene s(m_dir);
    const cv::Size sz(64, 48);
    // Index 0 is the broken file: the next readable picture stands in.
    QCOMPARE(s.frame(0, sz).at<cv::Vec3b>(24, 32), cv::Vec3b(255, 0, 0));
    QCOMPARE(s.frame(4, sz).at<cv::Vec3b>(24, 32), cv::Vec3b(255, 0, 0));
    QCOMPARE(s.frame(5, sz).at<cv::Vec3b>(24, 32), cv::Vec3b(0, 255, 0));
    // Two seconds each: t = 2.5 shows b, t = 4.0 shows c, t = 6.0 wraps to a (-> b).
    QCOMPARE(s.frameAt(2.5, 2.0, sz).at<cv::Vec3b>(24, 32), cv::Vec3b(255, 0, 0));
    QCOMPARE(s.frameAt(4.0, 2.0, sz).at<cv::Vec3b>(24, 32), cv::Vec3b(0, 255, 0));
    QCOMPARE(s.frameAt(6.0, 2.0, sz).at<cv::Vec3b>(24, 32), cv::Vec3b(255, 0, 0));
}

void TestSceneFolder::emptyOrMissingFolder()
{
    const std::string empty = m_dir + "/../nothing";
    QVERIFY(QDir().mkpath(QString::fromStdString(empty)));
    FolderScene e(empty);
    QVERIFY(e.isEmpty());
    QVERIFY(e.frame(0, {64, 48}).empty());
    FolderScene missing(m_dir + "/no/such/folder");
    QVERIFY(missing.isEmpty());
    QVERIFY(missing.frameAt(1.0, 1.0, {64, 48}).empty());
    // Only unreadable files: no frame either.
    const std::string broken = m_dir + "/../broken";
    QVERIFY(QDir().mkpath(QString::fromStdString(broken)));
    std::ofstream(broken + "/x.png") << "nope";
    FolderScene b(broken);
    QCOMPARE(b.count(), size_t(1));
    QVERIFY(b.frame(0, {64, 48}).empty());
}

QTEST_GUILESS_MAIN(TestSceneFolder)
#include "tst_scenefolder.moc"
