/*
 * Fills in the device operations of IAbstractCamera with stubs, so a test can create a camera and
 * call its frame code directly. process() and store() both end in the base class's m_docBorders,
 * the first after a real border search, the second with borders the test made up. feed() passes
 * one angle to the motion test and returns its verdict.
 */
#ifndef BARECAMERA_H
#define BARECAMERA_H

#include <QMutexLocker>

#include "camera/iabstractcamera.h"

// The base camera's own behaviour without a device, with its state in
// reach, fed frame by frame as the capture thread feeds it.
class BareCamera : public IAbstractCamera
{
public:
    void init(const QVariant &, bool) override {}
    void stop() override {}
    void triggerStillCapture() override {}
    QImage captureImage(const bool &) override { return QImage(); }
    long setPreview(const bool &) override { return 0; }
    bool setResolution(const CameraResolution &) override { return true; }

    QList<AutoEdgeData> process(cv::Mat &frame)
    {
        // The search runs before the lock is taken, so m_mutex is held just while m_docBorders is
        // replaced.
        const QList<AutoEdgeData> borders = detectDocBorders(frame);
        QMutexLocker locker(&m_mutex);
        m_docBorders = borders;
        return borders;
    }
    void store(const QList<AutoEdgeData> &borders)
    {
        QMutexLocker locker(&m_mutex);
        m_docBorders = borders;
    }
    bool feed(float angle) { return motionTest(angle); }

    bool docBorderFlag() const { return m_bDocBorder; }
    bool multiBorderFlag() const { return m_bMultiBorder; }
    bool autoScanner() const { return m_bAutoScanner; }
    int borderCount() const { return m_nBorderCount; }
    void armAutoScanner(bool on) { m_bAutoScanner = on; }
    void setBorderCount(int n) { m_nBorderCount = n; }
};

#endif // BARECAMERA_H
