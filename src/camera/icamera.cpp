/*
 * Puts one active camera behind a singleton that the rest of the program talks to. cameras() lists
 * the video devices and matches them to the model table; the open methods choose one and pass it
 * to openCamera(), which closes the current camera, creates the new one and starts it. m_pCamera
 * decides whose signals are passed on and where calls are forwarded, and it is cleared before a
 * camera is stopped. With no camera open, capture, query and control calls return a default or do
 * nothing.
 */
#include "camera/icamera.h"

#include <memory>

#include <QCoreApplication>
#include <QMap>
#include <QMutexLocker>
#include <QPointer>
#include <QStringList>

#include "camera/directshow/idshowthread.h"
#include "camera/icameracontrolsdialog.h"
#include "camera/iabstractcamera.h"
#include "capture/kvcapture.h"
#include "iglobals.h"

using namespace kvcap;

namespace {

// One model as plain literals, which the constructor copies into m_models. openScannerCamera() and
// openDocScanCamera() choose by stillCapture, openDoccameraCamera() by type.
struct ModelRow
{
    const char *pid;
    const char *vid;
    int type;
    bool stillCapture;
    bool laserLines;
};

// The maker's models. Scanner cameras (still pin, most with laser lines)
// first; the 4B56 rows are the ones with interpolated sizes.
const ModelRow kModels[] = {
    {"0101", "4B56", 0, true, false},  {"0102", "4B56", 2, true, true},   {"0103", "4B56", 0, true, false},
    {"0104", "4B56", 0, true, false},  {"0105", "4B56", 0, true, true},   {"0106", "4B56", 1, true, false},
    {"0107", "4B56", 1, true, true},   {"0108", "4B56", 1, true, true},   {"0109", "4B56", 1, true, true},
    {"010A", "4B56", 2, true, true},   {"010B", "4B56", 2, true, true},   {"010C", "4B56", 6, true, false},
    {"1001", "3D7C", 0, false, false}, {"1002", "3D7C", 0, false, false}, {"1003", "3D7C", 0, false, false},
    {"1004", "3D7C", 0, false, false}, {"2101", "4A19", 0, false, false}, {"2102", "4A19", 0, false, false},
    {"2103", "4A19", 0, false, false}, {"3201", "5B2E", 0, false, false}, {"3202", "5B2E", 0, false, false},
    {"3203", "5B2E", 0, false, false}, {"4301", "6C83", 0, false, false}, {"4302", "6C83", 0, false, false},
    {"4303", "6C83", 0, false, false}, {"1002", "3D7C", 0, false, false}, {"4304", "6C83", 0, false, false},
    {"5401", "7F05", 3, false, false}, {"5402", "7F05", 3, false, false}, {"5403", "7F05", 3, false, false},
    {"5404", "7F05", 3, false, false}, {"0C01", "1D4B", 4, false, false}, {"0C02", "1D4B", 5, false, false},
};

// The 4 characters after the first occurrence of key, as the path spells them.
QString idAfter(const QString &path, const QString &key)
{
    // The key is matched case-sensitively: with "pid_", a path containing "vid_4b56&pid_010a"
    // gives "010a". A path without the key gives a null string.
    const int at = path.indexOf(key);
    return at < 0 ? QString() : path.mid(at + key.size(), 4);
}

} // namespace

ICamera *ICamera::instance()
{
    static ICamera camera;
    return &camera;
}

// Runs as a Qt post routine while the application object is being destroyed. Unlike closeCamera()
// it neither waits with delayMSec() nor emits sgRunCopyImage.
void ICamera::closeAtExit()
{
    ICamera *facade = instance();
    // Qt calls a post routine once, so clearing the flag lets openCamera() register it again under
    // a later application object.
    facade->m_bExitRoutine = false;
    IAbstractCamera *camera = facade->m_pCamera;
    facade->m_pCamera = nullptr;
    if (camera) {
        camera->stop();
        delete camera;
    }
}

ICamera::ICamera()
{
    for (const ModelRow &row : kModels) {
        ICameraModel model;
        model.pid = QLatin1String(row.pid);
        model.vid = QLatin1String(row.vid);
        model.type = row.type;
        model.stillCapture = row.stillCapture;
        model.laserLines = row.laserLines;
        m_models.append(model);
    }
}

ICamera::~ICamera() = default;

bool ICamera::isOpened()
{
    return m_pCamera != nullptr;
}

IAbstractCamera *ICamera::createCamera(bool standalone)
{
    // Created without a parent, because a QObject that has one cannot be moved to another thread.
    // Whoever holds the pointer has to delete it; a standalone camera also gets none of the
    // connections below.
    IAbstractCamera *camera = new IDShowThread;
    if (!standalone) {
        // The camera emits on its own thread: these arrive queued on ours,
        // possibly after the camera was closed or replaced. Only the active
        // camera speaks for the facade; the guard also outlives the object,
        // so a new camera at the old address is not mistaken for it.
        const QPointer<IAbstractCamera> source(camera);
        const auto active = [this, source] { return source && source.data() == m_pCamera; };
        connect(camera, &IAbstractCamera::sgResult, this, [this, active](IResult result) {
            if (active())
                emit sgResult(result);
        });
        connect(camera, &IAbstractCamera::sgStillImage, this, [this, active](QImage image) {
            if (active())
                emit sgStillImage(image);
        });
        connect(camera, &IAbstractCamera::sgAutoScanner, this, [this, active] {
            if (active())
                emit sgAutoScanner();
        });
        connect(camera, &IAbstractCamera::sgCaptureImage, this, [this, active](QImage image) {
            if (active())
                emit sgCaptureImage(image);
        });
        connect(camera, &IAbstractCamera::sgPreviewImage, this, [this, active](QImage image) {
            if (active())
                emit sgPreviewImage(image);
        });
    }
    return camera;
}

// Returns true once the camera has been told to start, which does not prove that the device
// delivers pictures.
bool ICamera::openCamera(ICameraInfo info, bool stillCapture)
{
    // Has to come before the record is written, since closing resets g_cameraInfo.
    closeCamera();
    {
        QMutexLocker locker(&g_currentResolutionLock);
        g_cameraInfo = info;
    }
    IAbstractCamera *camera = createCamera(false);
    // Set before init(), so that signals from the starting camera already pass the active check.
    m_pCamera = camera;
    // The camera's thread works with the program's services, which end with
    // the program's statics: a camera still open when the application
    // object goes is closed then, before anything it uses is gone.
    if (!m_bExitRoutine && QCoreApplication::instance()) {
        qAddPostRoutine(&ICamera::closeAtExit);
        m_bExitRoutine = true;
    }
    // The size is handed over before init() starts the camera.
    camera->setResolution(info.resolution);
    camera->init(QVariant(info.devicePath), stillCapture);
    return true;
}

bool ICamera::openCameraByInfo(const ICameraInfo &info)
{
    return openCamera(info, false);
}

bool ICamera::closeCamera()
{
    // Let go of the camera and of its record before waiting: the wait runs
    // the event loop, and a plug event or a camera choice may open the next
    // camera meanwhile, which must neither see this one nor be undone.
    IAbstractCamera *camera = m_pCamera;
    m_pCamera = nullptr;
    {
        QMutexLocker locker(&g_currentResolutionLock);
        // The last resolution survives the reset; the other fields of the record go back to their
        // defaults.
        const CameraResolution resolution = g_cameraInfo.resolution;
        g_cameraInfo = ICameraInfo();
        g_cameraInfo.resolution = resolution;
    }
    if (camera) {
        // The preview is switched off first and the wait lets queued events run. Pictures that
        // still arrive from this camera are dropped, because m_pCamera no longer points to it.
        camera->setPreview(false);
        delayMSec(200);
        emit sgRunCopyImage();
        // The camera works on its own thread, so it is stopped before the object is deleted.
        camera->stop();
        delete camera;
    }
    return true;
}

// Only the size is replaced; the other resolution fields stay as they are in info.
void ICamera::openAtSize(ICameraInfo info, const QSize &size, bool stillCapture)
{
    info.resolution.size = size;
    openCamera(info, stillCapture);
}

// Opens the first camera whose model has still capture. Returns 0 when one was chosen, -1 when
// there are no cameras and -2 when none of them qualifies; in the last two cases the current
// camera stays open.
int ICamera::openScannerCamera(const QSize &size)
{
    const QList<ICameraInfo> list = cameras();
    if (list.isEmpty())
        return -1;
    for (const ICameraInfo &info : list) {
        if (info.model.stillCapture) {
            openAtSize(info, size, true);
            return 0;
        }
    }
    return -2;
}

// Takes the first listed device whatever its model, and always without still capture.
bool ICamera::openVisualizerCamera(const QSize &size)
{
    const QList<ICameraInfo> list = cameras();
    if (list.isEmpty())
        return false;
    openAtSize(list.first(), size, false);
    return true;
}

// Takes the first device that is not of type 3. If there is none, it returns false and leaves the
// current camera open.
bool ICamera::openDoccameraCamera(const QSize &size)
{
    for (const ICameraInfo &info : cameras()) {
        if (info.model.type != 3) {
            openAtSize(info, size, false);
            return true;
        }
    }
    return false;
}

// A still-capture model is opened at 1600 x 1200 and the requested size is ignored; other models
// use the requested size.
bool ICamera::openDocScanCamera(const QSize &size)
{
    const QList<ICameraInfo> list = cameras();
    if (list.isEmpty())
        return false;
    const ICameraInfo &info = list.first();
    // Recorded globally before the camera opens, so code running during the opening already sees
    // the new mode.
    g_stillCaptureMode = info.model.stillCapture;
    openAtSize(info, info.model.stillCapture ? QSize(1600, 1200) : size, info.model.stillCapture);
    return true;
}

// A null image may simply mean that no camera is open.
QImage ICamera::captureImage(const bool &async)
{
    return m_pCamera ? m_pCamera->captureImage(async) : QImage();
}

QList<AutoEdgeData> ICamera::docBorders()
{
    return m_pCamera ? m_pCamera->docBorders() : QList<AutoEdgeData>();
}

ICameraProperties ICamera::cameraProperties()
{
    return m_pCamera ? m_pCamera->cameraProperties() : ICameraProperties();
}

QList<CameraResolution> ICamera::resolutions()
{
    return m_pCamera ? m_pCamera->resolutions() : QList<CameraResolution>();
}

// False means either that no camera is open or that the camera refused; the control setters below
// combine the two cases in the same way.
bool ICamera::setResolution(const CameraResolution &resolution)
{
    return m_pCamera && m_pCamera->setResolution(resolution);
}

void ICamera::setPreview(const bool &on)
{
    if (m_pCamera)
        m_pCamera->setPreview(on);
}

void ICamera::triggerStillCapture()
{
    if (m_pCamera)
        m_pCamera->triggerStillCapture();
}

void ICamera::setFlipMode(int mode)
{
    if (m_pCamera)
        m_pCamera->setFlipMode(mode);
}

int ICamera::flipMode()
{
    return m_pCamera ? m_pCamera->flipMode() : IAbstractCamera::FlipNone;
}

void ICamera::setZoomFlag(const bool &on)
{
    if (m_pCamera)
        m_pCamera->setZoomFlag(on);
}

void ICamera::setDocBorderFlags(const bool &border, const bool &multi)
{
    if (m_pCamera)
        m_pCamera->setDocBorderFlags(border, multi);
}

void ICamera::setAutoScannerFlag(const bool &on)
{
    if (m_pCamera)
        m_pCamera->setAutoScannerFlag(on);
}

bool ICamera::setBrightness(const QVariant &value)
{
    return m_pCamera && m_pCamera->setBrightness(value);
}

bool ICamera::setContrast(const QVariant &value)
{
    return m_pCamera && m_pCamera->setContrast(value);
}

bool ICamera::setSaturation(const QVariant &value)
{
    return m_pCamera && m_pCamera->setSaturation(value);
}

bool ICamera::setExposure(const QVariant &value)
{
    return m_pCamera && m_pCamera->setExposure(value);
}

bool ICamera::setExposureAuto()
{
    return m_pCamera && m_pCamera->setExposureAuto();
}

bool ICamera::setFocus(const QVariant &value)
{
    return m_pCamera && m_pCamera->setFocus(value);
}

bool ICamera::setFocusAuto()
{
    return m_pCamera && m_pCamera->setFocusAuto();
}

// Unlike the other forwarders this one acts without a camera too: the dialog is then run with a
// null camera.
bool ICamera::videoCaptureFilter(QWidget *parent)
{
    if (!m_pCamera)
        return ICameraControlsDialog::run(nullptr, parent);
    return m_pCamera->videoCaptureFilter(parent);
}

// Works in two passes: the first reads name, path and ids from the devices, the second attaches
// the model rows. A failure to create the enumerators gives an empty list, the same as having no
// cameras.
QList<ICameraInfo> ICamera::cameras()
{
    QList<ICameraInfo> list;

    std::shared_ptr<SystemDeviceEnum> devices;
    std::shared_ptr<EnumMoniker> monikers;
    if (failed(createSystemDeviceEnum(&devices)) || !devices)
        return list;
    // Compared with S_OK instead of tested with succeeded(), because DirectShow answers an empty
    // category with S_FALSE, which counts as success.
    if (devices->createClassEnumerator(kCategoryVideoInput, &monikers, 0) != S_OK || !monikers)
        return list;

    monikers->reset();
    QMap<QString, int> nameCount;
    int index = 0;
    std::shared_ptr<Moniker> moniker;
    while (monikers->next(&moniker) == S_OK && moniker) {
        std::shared_ptr<PropertyBag> bag;
        if (succeeded(moniker->bindToStorage(&bag)) && bag) {
            ICameraInfo info;
            info.index = index;
            std::wstring text;
            if (succeeded(bag->read(L"FriendlyName", &text))) {
                const QString name = QString::fromStdWString(text);
                // Devices of the same name are numbered in the order found: two called "USB
                // Camera" become "USB Camera #1" and "USB Camera #2". A single one also gets "#1".
                const int count = ++nameCount[name];
                info.name = name + QStringLiteral(" #%1").arg(count);
            }
            text.clear();
            if (succeeded(bag->read(L"DevicePath", &text))) {
                info.devicePath = QString::fromStdWString(text);
                info.pid = idAfter(info.devicePath, QStringLiteral("pid_"));
                info.vid = idAfter(info.devicePath, QStringLiteral("vid_"));
                info.instanceId = instanceId(info.vid, info.pid);
            }
            // A device whose name or path could not be read is still listed with those fields
            // unset; only one whose properties cannot be opened is left out. If that is the second
            // of three, the list holds indexes 0 and 2.
            list.append(info);
        }
        // A device that could not be read still used up its index.
        ++index;
        moniker.reset();
    }

    for (ICameraInfo &info : list) {
        for (const ICameraModel &model : qAsConst(m_models)) {
            // The table spells its ids in upper case while a path may use lower case, so case is
            // ignored. The first matching row wins, and a device without a row keeps the default
            // model.
            if (model.vid.compare(info.vid, Qt::CaseInsensitive) == 0 &&
                model.pid.compare(info.pid, Qt::CaseInsensitive) == 0) {
                info.model = model;
                break;
            }
        }
    }
    return list;
}

// Returns the last part of the first matching device id. For vid 4b56 and pid 0105, the id
// "USB\VID_4B56&PID_0105\6&1A2B&0&1" gives "6&1A2B&0&1"; if nothing matches, the result is a null
// string.
QString ICamera::instanceId(const QString &vid, const QString &pid)
{
    // The closing backslash requires the id to end right after the pid, so one that continues with
    // "&MI_00" does not match.
    const QString pattern =
        QStringLiteral("\\VID_") + vid + QStringLiteral("&PID_") + pid + QLatin1Char('\\');

    std::shared_ptr<DeviceInfoSet> set;
    if (failed(getPresentDevices(&set)) || !set)
        return QString();
    // The loop has no count to go by: it ends at a match or at the first member number the set
    // cannot supply.
    for (int member = 0;; ++member) {
        std::wstring id;
        if (failed(set->instanceId(member, &id)))
            break;
        const QString text = QString::fromStdWString(id);
        if (text.contains(pattern, Qt::CaseInsensitive))
            return text.split(QLatin1Char('\\')).last();
    }
    return QString();
}
