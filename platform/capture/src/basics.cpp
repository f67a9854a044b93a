// GUIDs, media types, the COM bookkeeping and the interface ids.
#include "capture/kvcapture.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace kvcap {

// Supplies the ids that categories, subtypes and interfaces are told apart by, builds video media
// types, and keeps a COM-style initialisation count for each thread. Apart from kCategoryCapture,
// the ids come from own() or fourcc(), whose different tails keep the two kinds from colliding. A
// media type stores its VideoInfoHeader as raw bytes: makeVideoInfoType() writes them, and
// videoInfo() checks the format id and the size before giving a typed view. The COM functions
// share two thread-local variables, so each thread balances its own calls.
double sampleClock()
{
    // The clock V4L2 drivers stamp their buffers with.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string guidToString(const Guid& g)
{
    // The text is 36 characters and two braces, so with the terminator it takes 39 of the 40
    // bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", g.d1, g.d2, g.d3,
                  g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4], g.d4[5], g.d4[6], g.d4[7]);
    return buf;
}

std::wstring guidToWString(const Guid& g)
{
    const std::string s = guidToString(g);
    // Widening character by character is enough here because the text holds only hex digits,
    // dashes and braces.
    return std::wstring(s.begin(), s.end());
}

namespace {
// Ids of our own: a fixed tail, the first field tells them apart.
constexpr Guid own(uint32_t n)
{
    return Guid{n, 0x4b56, 0x11ee, {0x9a, 0x3c, 0x4b, 0x56, 0x63, 0x61, 0x70, 0x00}};
}
// Media subtypes carry their FourCC in the first field.
constexpr Guid fourcc(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, so "YUY2" gives 0x32595559. Going through
    // uint8_t keeps a negative char from spreading its sign into the higher bytes.
    return Guid{uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
                    uint32_t(uint8_t(d)) << 24,
                0x4b56,
                0x11ee,
                {0x9a, 0x3c, 0x4b, 0x56, 0x73, 0x75, 0x62, 0x00}};
}
} // namespace

const Guid kCategoryVideoInput = own(0x0100);
const Guid kCategoryCapture = {0x65e8773d, 0x8f56, 0x11d0, {0xa3, 0xb9, 0x00, 0xa0, 0xc9, 0x22, 0x31, 0x96}};
const Guid kMediaTypeVideo = own(0x0200);
const Guid kMediaTypeInterleaved = own(0x0201);
const Guid kSubtypeMJPG = fourcc('M', 'J', 'P', 'G');
const Guid kSubtypeYUY2 = fourcc('Y', 'U', 'Y', '2');
const Guid kSubtypeRGB32 = own(0x0300);
const Guid kFormatVideoInfo = own(0x0400);
const Guid kPinCategoryCapture = own(0x0500);
const Guid kPinCategoryStill = own(0x0501);
const Guid kNodeTypeCameraTerminal = own(0x0600);
const Guid kNodeTypeProcessing = own(0x0601);
const Guid kNodeTypeDevSpecific = own(0x0602);

// The id is a function-local static, so it is ready even if iid() is first called while another
// file's globals are being set up. Each class needs its own n, since own() varies nothing else.
#define KV_IID(Class, n)                                                                                     \
    const Guid& Class::iid()                                                                                 \
    {                                                                                                        \
        static const Guid id = own(n);                                                                       \
        return id;                                                                                           \
    }
KV_IID(PropertyBag, 0x1001)
KV_IID(Moniker, 0x1002)
KV_IID(EnumMoniker, 0x1003)
KV_IID(SystemDeviceEnum, 0x1004)
KV_IID(DeviceInfoSet, 0x1005)
KV_IID(Pin, 0x1010)
KV_IID(BaseFilter, 0x1011)
KV_IID(StreamConfig, 0x1012)
KV_IID(CameraControl, 0x1013)
KV_IID(VideoProcAmp, 0x1014)
KV_IID(VideoControl, 0x1015)
KV_IID(SampleGrabber, 0x1016)
KV_IID(MediaControl, 0x1017)
KV_IID(VideoWindow, 0x1018)
KV_IID(GraphBuilder, 0x1019)
KV_IID(CaptureGraphBuilder, 0x101a)
KV_IID(KsTopologyInfo, 0x101b)
KV_IID(KsControl, 0x101c)
#undef KV_IID

Unknown::~Unknown() = default;

HResult Unknown::queryInterface(const Guid&, std::shared_ptr<Unknown>* out)
{
    if (out)
        out->reset();
    return E_NOINTERFACE;
}

SampleGrabberCallback::~SampleGrabberCallback() = default;

HResult SampleGrabberCallback::sampleCB(double, void*)
{
    return S_OK;
}

const VideoInfoHeader* MediaType::videoInfo() const
{
    // Both tests have to pass before the cast: the id says what the bytes mean, and the size keeps
    // reads inside the block.
    if (formatType != kFormatVideoInfo || format.size() < sizeof(VideoInfoHeader))
        return nullptr;
    return reinterpret_cast<const VideoInfoHeader*>(format.data());
}

VideoInfoHeader* MediaType::videoInfo()
{
    return const_cast<VideoInfoHeader*>(static_cast<const MediaType*>(this)->videoInfo());
}

MediaType makeVideoInfoType(const Guid& subtype, int width, int height, double framesPerSecond)
{
    MediaType mt;
    mt.majorType = kMediaTypeVideo;
    mt.subtype = subtype;
    mt.formatType = kFormatVideoInfo;
    mt.format.assign(sizeof(VideoInfoHeader), 0);
    VideoInfoHeader vih;
    vih.bmiHeader.width = width;
    vih.bmiHeader.height = height;
    if (subtype == kSubtypeRGB32) {
        vih.bmiHeader.bitCount = 32;
        vih.bmiHeader.imageSize = uint32_t(width) * uint32_t(height) * 4;
        mt.fixedSizeSamples = true;
        mt.sampleSize = vih.bmiHeader.imageSize;
    } else if (subtype == kSubtypeYUY2) {
        vih.bmiHeader.bitCount = 16;
        vih.bmiHeader.compression = subtype.d1;
        vih.bmiHeader.imageSize = uint32_t(width) * uint32_t(height) * 2;
        mt.fixedSizeSamples = true;
        mt.sampleSize = vih.bmiHeader.imageSize;
    } else {
        // Any other subtype counts as compressed: the size is a budget of three bytes per pixel
        // (6220800 for 1920x1080), and fixedSizeSamples is not set.
        vih.bmiHeader.bitCount = 24;
        vih.bmiHeader.compression = subtype.d1;
        vih.bmiHeader.imageSize = uint32_t(width) * uint32_t(height) * 3;
        mt.sampleSize = vih.bmiHeader.imageSize;
    }
    // Frame time in units of 100 ns, rounded to nearest: 60 frames per second gives 166667. A rate
    // of zero or less skips the division and keeps the header's default.
    if (framesPerSecond > 0)
        vih.avgTimePerFrame = int64_t(10000000.0 / framesPerSecond + 0.5);
    std::memcpy(mt.format.data(), &vih, sizeof vih);
    return mt;
}

// --------------------------------------------------------------------- COM
namespace {
thread_local int t_comCount = 0;
thread_local int32_t t_comModel = -1;
} // namespace

HResult coInitializeEx(int32_t model)
{
    // A repeated call with the same model returns S_FALSE but still counts, so it needs its own
    // coUninitialize(). A call refused for another model is not counted.
    if (t_comCount > 0) {
        if (model != t_comModel)
            return E_CHANGED_MODE;
        ++t_comCount;
        return S_FALSE;
    }
    t_comModel = model;
    t_comCount = 1;
    return S_OK;
}

HResult coInitialize()
{
    return coInitializeEx(COINIT_APARTMENTTHREADED);
}

void coUninitialize()
{
    // Surplus calls are ignored, and the last balanced one forgets the model, so the thread may
    // then choose another.
    if (t_comCount > 0 && --t_comCount == 0)
        t_comModel = -1;
}

void coFreeUnusedLibraries() {}

int coInitCount()
{
    return t_comCount;
}

} // namespace kvcap
