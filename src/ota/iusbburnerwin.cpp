#include "ota/iusbburnerwin.h"

#include "capture/kvcapture.h"
#include "fwflash.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

#include <system_error>
#include <thread>

namespace {

constexpr int kIdentityAddress = 0x40000;
constexpr int kIdentityRead = 1024;
constexpr int kIdentitySize = 306;
constexpr int kProject = 6, kVid = 38, kPid = 40;
// String fields of the identity block: product, serial, video and audio
// interface associations, 66 bytes each.
constexpr int kProduct = 42, kSerial = 108, kVideo = 174, kAudio = 240;
constexpr int kStringField = 66;
constexpr int kPollMs = 30;

uint16_t be16(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
}

// A field that holds a proper USB string descriptor (empty otherwise).
bool wellFormed(const QByteArray &b, int at)
{
    const int length = uint8_t(b[at]);
    return length % 2 == 0 && length >= 4 && length <= kStringField && uint8_t(b[at + 1]) == 3;
}

std::wstring fieldText(const QByteArray &b, int at)
{
    QString s;
    const int length = uint8_t(b[at]);
    for (int i = 2; i + 1 < length; i += 2)
        s += QChar(uint16_t(uint8_t(b[at + i]) | uint8_t(b[at + i + 1]) << 8));
    return s.toStdWString();
}

QString fieldQString(const QByteArray &b, int at)
{
    return QString::fromStdWString(fieldText(b, at));
}

} // namespace

struct IUsbBurnerWin::BurnContext
{
    Camera camera;
    std::vector<uint8_t> image;
    float progress = 0.0f;     // written by the library on the burn thread
    std::atomic<int> state{0}; // 0 prepared, 1 running, 3 succeeded, 4 failed
};

IUsbBurnerWin::IUsbBurnerWin()
    : m_pollTimer(new QTimer(this)), m_threadRunning(std::make_shared<std::atomic<bool>>(false))
{
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &IUsbBurnerWin::onPollTimer);
}

IUsbBurnerWin *IUsbBurnerWin::instance()
{
    static IUsbBurnerWin *burner = new IUsbBurnerWin;
    return burner;
}

int IUsbBurnerWin::findDevices(std::vector<Camera> *cameras, int maximum)
{
    cameras->clear();
    // A running burn owns the camera: a check now would disturb its writing.
    if (m_threadRunning->load())
        return 0;
    kvcap::coInitialize();
    std::shared_ptr<kvcap::SystemDeviceEnum> devices;
    std::shared_ptr<kvcap::EnumMoniker> list;
    if (kvcap::failed(kvcap::createSystemDeviceEnum(&devices)) ||
        devices->createClassEnumerator(kvcap::kCategoryVideoInput, &list, 0) != kvcap::S_OK) {
        kvcap::coUninitialize();
        return -1;
    }
    std::shared_ptr<kvcap::Moniker> moniker;
    while (int(cameras->size()) < maximum && list->next(&moniker) == kvcap::S_OK) {
        std::shared_ptr<kvcap::PropertyBag> bag;
        std::wstring path;
        if (kvcap::failed(moniker->bindToStorage(&bag)) || kvcap::failed(bag->read(L"DevicePath", &path)))
            continue;
        if (!QString::fromStdWString(path).left(255).toUpper().contains("\\\\?\\USB"))
            continue;
        Camera camera;
        camera.moniker = moniker;
        if (kvcap::failed(moniker->bindToObject(&camera.filter)) ||
            TRV_Device_Check(moniker.get(), camera.filter.get(), &camera.node) != 0)
            continue;
        QByteArray block;
        if (readIdentityBlock(camera, &block) != 0)
            continue;
        cameras->push_back(camera);
    }
    kvcap::coUninitialize();
    return int(cameras->size());
}

int IUsbBurnerWin::readIdentityBlock(const Camera &camera, QByteArray *block)
{
    if (!camera.filter)
        return -1;
    QByteArray b(kIdentityRead, 0);
    if (TRV_FlashCtrl_Read(camera.filter.get(), camera.node, b.data(), kIdentityAddress, kIdentityRead) != 0)
        return -2;
    // Folded sum of the 304 bytes after the sum: a carry adds back in.
    unsigned sum = 0;
    for (int i = 2; i < kIdentitySize; ++i) {
        sum += uint8_t(b[i]);
        if (sum >= 256)
            sum = (sum & 0xFF) + 1;
    }
    if (uint8_t(b[2]) != 0x01 || uint8_t(b[3]) != 0x32 || be16(b, 4) != 0x0100 || be16(b, 0) != sum)
        return -2;
    *block = b;
    return 0;
}

bool IUsbBurnerWin::getDeviceInfo(OtaDeviceInfo &info)
{
    std::vector<Camera> cameras;
    if (findDevices(&cameras, 1) <= 0)
        return false;
    const Camera &camera = cameras.front();
    int version = 0;
    info.fwVersion = TRV_Device_Version_Get(camera.filter.get(), camera.node, &version) == 0
                         ? "v" + QString::number(unsigned(version), 16)
                         : QString("v0");
    char board[32] = {};
    const int v = TRV_Device_BoardStr_Get(camera.filter.get(), camera.node, board) == 0
                      ? QString::fromLatin1(board).lastIndexOf('V')
                      : -1;
    info.hwVersion = v >= 0 ? "v" + QString::fromLatin1(board).mid(v + 1) : QString("v1");
    QByteArray block;
    if (readIdentityBlock(camera, &block) != 0)
        return false;
    info.vid = QString("0x%1").arg(be16(block, kVid), 4, 16, QChar('0'));
    info.pid = QString("0x%1").arg(be16(block, kPid), 4, 16, QChar('0'));
    info.deviceName = QString::fromLatin1(block.mid(kProject, 32).constData()).toLower();
    return true;
}

bool IUsbBurnerWin::isDeviceConnected()
{
    std::vector<Camera> cameras;
    return findDevices(&cameras, 1) > 0;
}

void IUsbBurnerWin::dumpDeviceInfo()
{
    std::vector<Camera> cameras;
    if (findDevices(&cameras, 1) <= 0) {
        qDebug() << "[Dump] Device not found";
        return;
    }
    const Camera &camera = cameras.front();
    QByteArray b;
    if (readIdentityBlock(camera, &b) != 0) {
        qDebug() << "[Dump] KV_DeviceInfo_Get failed";
        return;
    }
    auto hex = [](unsigned v) { return QString("0x%1").arg(v, 4, 16, QChar('0')); };
    qDebug() << "========== DeviceInfo Dump ==========";
    qDebug() << "u16CheckSum   :" << hex(be16(b, 0));
    qDebug() << "u16Len        :" << be16(b, 2);
    qDebug() << "u16Ver        :" << hex(be16(b, 4));
    qDebug() << "strProject    :" << QString::fromLatin1(b.mid(kProject, 32).constData());
    qDebug() << "u16Vid        :" << hex(be16(b, kVid));
    qDebug() << "u16Pid        :" << hex(be16(b, kPid));
    const std::pair<const char *, int> strings[] = {{"usbstrProduct :", kProduct},
                                                    {"usbstrSn      :", kSerial},
                                                    {"usbstrUsbVideo:", kVideo},
                                                    {"usbstrUsbAudio:", kAudio}};
    for (const auto &s : strings)
        if (wellFormed(b, s.second))
            qDebug() << s.first << fieldQString(b, s.second);
    int version = 0;
    if (TRV_Device_Version_Get(camera.filter.get(), camera.node, &version) == 0)
        qDebug() << "DeviceVersion :" << QString("0x%1").arg(unsigned(version), 0, 16).toUpper();
    char board[32] = {};
    if (TRV_Device_BoardStr_Get(camera.filter.get(), camera.node, board) == 0)
        qDebug() << "DeviceBoardStr:" << board;
    qDebug() << "====================================";
}

void IUsbBurnerWin::fail(const QString &text)
{
    m_context.reset();
    emit burnFailed(text);
}

bool IUsbBurnerWin::prepareBurn(const QString &firmwarePath)
{
    m_context = std::make_shared<BurnContext>();
    QFile file(firmwarePath);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (content.isEmpty() || content.size() != file.size()) {
        fail(tr("Failed to read firmware"));
        return false;
    }
    std::vector<uint8_t> &image = m_context->image;
    image.assign(content.begin(), content.end());
    std::vector<Camera> cameras;
    if (findDevices(&cameras, 1) <= 0) {
        fail(tr("Can't find device"));
        return false;
    }
    m_context->camera = cameras.front();
    QByteArray id;
    if (readIdentityBlock(m_context->camera, &id) != 0)
        return true; // burned as it came

    // The camera keeps its identity: its ids and strings go into the image's
    // identity record and descriptor blocks before the image is written.
    const unsigned size = unsigned(image.size());
    const uint16_t vid = be16(id, kVid), pid = be16(id, kPid);
    TRV_DeviceInfo_SetUsbVidPid(image.data(), size, vid, pid);
    using ImageSetter = int (*)(void *, unsigned, const wchar_t *);
    using BlockSetter = int (*)(void *, const wchar_t *);
    const struct
    {
        int field;
        ImageSetter image;
        BlockSetter block;
    } strings[] = {{kSerial, TRV_DeviceInfo_SetUsbSnStr, TRV_UsbDescFlash_SetUsbSnStr},
                   {kProduct, TRV_DeviceInfo_SetUsbProductStr, TRV_UsbDescFlash_SetProductStr},
                   {kVideo, TRV_DeviceInfo_SetUsbVideoIadStr, TRV_UsbDescFlash_SetUsbVideoIadStr},
                   {kAudio, TRV_DeviceInfo_SetUsbAudioIadStr, TRV_UsbDescFlash_SetUsbAudioIadStr}};
    for (const auto &s : strings)
        if (wellFormed(id, s.field))
            s.image(image.data(), size, fieldText(id, s.field).c_str());
    for (int index = 0; index < 2; ++index) {
        void *block = nullptr;
        if (TRV_Firmware_ToFlashUsbDesc(image.data(), size, &block, index) != 0)
            break;
        TRV_UsbDescFlash_SetVid(block, vid);
        TRV_UsbDescFlash_SetPid(block, pid);
        for (const auto &s : strings)
            if (wellFormed(id, s.field))
                s.block(block, fieldText(id, s.field).c_str());
        TRV_UsbDescFlash_CheckSet(block);
    }
    // Once after all patching, also for an image without descriptor blocks:
    // the library refuses a container whose sums are stale.
    TRV_Firmware_CheckSet(image.data(), int(size));
    return true;
}

bool IUsbBurnerWin::startBurn(const QString &firmwarePath)
{
    if (m_burning || m_threadRunning->load()) {
        emit burnFailed(tr("Burn already in progress"));
        return false;
    }
    if (!prepareBurn(firmwarePath))
        return false;
    m_burning = true;
    m_lastProgress = 0.0f;
    m_verifying = false;
    std::shared_ptr<BurnContext> context = m_context;
    std::shared_ptr<std::atomic<bool>> running = m_threadRunning;
    running->store(true);
    try {
        // The thread holds the context until the library returns, so a
        // cancelled burn's context is freed only when its writing is over.
        std::thread([context, running] {
            context->state = 1;
            const HRESULT hr =
                TRV_Upgrade(context->camera.moniker.get(), context->camera.filter.get(), context->camera.node,
                            context->image.data(), int(context->image.size()), 1, &context->progress);
            context->state = hr == 0 ? 3 : 4;
            running->store(false);
        }).detach();
    } catch (const std::system_error &) {
        running->store(false);
        m_burning = false;
        fail(tr("Failed to create upgrade thread"));
        return false;
    }
    m_pollTimer->start();
    return true;
}

bool IUsbBurnerWin::verifyingAfter(float last, float now, bool verifying)
{
    // Within a pass the fraction only grows, so any fall is the start of
    // the read-back. (Waiting for a fall below one half missed it when the
    // first poll of that pass came late, or when the unread 0xFF block alone
    // carried the fraction past half.)
    return verifying || now < last;
}

void IUsbBurnerWin::onPollTimer()
{
    if (!m_context) {
        m_pollTimer->stop();
        return;
    }
    // The state first: once the burn has ended, the fraction read after it is final.
    const int state = m_context->state.load();
    float now = 0.0f;
    __atomic_load(&m_context->progress, &now, __ATOMIC_RELAXED);
    m_verifying = verifyingAfter(m_lastProgress, now, m_verifying);
    // A finished burn has done its read-back, even if no poll fell inside it
    // (a slow poll on a busy machine can miss the whole pass).
    if (state == 3)
        m_verifying = true;
    m_lastProgress = now;
    emit burnProgress(int(now * 100), m_verifying);
    if (state != 3 && state != 4)
        return;
    m_pollTimer->stop();
    m_burning = false;
    m_context.reset();
    if (state == 3)
        emit burnCompleted();
    else
        emit burnFailed(tr("Upgrade failed"));
}

void IUsbBurnerWin::cancelBurn()
{
    if (!m_burning)
        return;
    m_pollTimer->stop();
    m_burning = false;
    m_context.reset(); // the burn thread keeps its own until it ends
    qWarning() << "[IUsbBurnerWin] Cancel requested";
}

bool IUsbBurnerWin::isBurning()
{
    return m_burning;
}
