// Capture-device layer: what the camera code and the register transport
// expect from the operating system's capture stack (device enumeration,
// capture graph, camera controls, still trigger, device instance ids and
// plug notices), served on Linux by two device families behind the same
// objects: real USB video-class cameras through V4L2 (video nodes, libudev
// for their USB ids and plug notices), and virtual devices that live in
// this shared library. Which devices exist, and how tests drive them, is in
// kvcapturehooks.h.
//
// Which family is listed follows KV_VIRTUAL_CAMERA, read at first use:
//   unset or empty   real cameras; the built-in virtual camera only while
//                    no real camera is attached
//   "real"           real cameras only, never the virtual camera
//   "virtual"        the built-in virtual camera only (tests)
//   a JSON file      its virtual devices only (kvcapturehooks.h)
//   "none"           no camera at all
// A real camera's still picture is taken from its stream (V4L2 seldom
// reaches a camera's still pipe): the stream switches to the still size
// when it differs, one frame is taken and the stream switches back.
//
// Conventions kept from the stack the camera code was written against:
// - Results are HResult values: S_OK (0) and S_FALSE (1) succeed, every
//   negative value is a failure. Outputs are only valid on success.
// - Objects are shared: a std::shared_ptr is a counted reference, reset()
//   is a release. Interfaces are reached from an object with query<T>().
// - Threads: every call may come from any thread (the camera thread, the
//   GUI thread); the layer locks its own state. Sample-grabber callbacks run
//   on a streaming thread owned by the layer.
//
// The default virtual device (built in, or from the JSON file named in
// KV_VIRTUAL_CAMERA, see kvcapturehooks.h) is a laser book scanner:
//   USB id vid_4b56&pid_0102, friendly name "Kestavon Book Scanner",
//   model type 2 (laser, cross line, bridge light, still pin),
//   MJPG 640x480 1280x960 1600x1200 2048x1536 2592x1944 (4:3) and
//   1280x720 1920x1080 3840x2160 (16:9),
//   YUY2 640x480 1280x960, still MJPG 2592x1944 1600x1200, 15 frames/s.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#define KVCAPTURE_API __attribute__((visibility("default")))

namespace kvcap {

// ---------------------------------------------------------------- results
using HResult = int32_t;

constexpr HResult S_OK = 0;
constexpr HResult S_FALSE = 1;
constexpr HResult E_NOTIMPL = HResult(0x80004001u);
constexpr HResult E_NOINTERFACE = HResult(0x80004002u);
constexpr HResult E_POINTER = HResult(0x80004003u);
constexpr HResult E_FAIL = HResult(0x80004005u);
constexpr HResult E_UNEXPECTED = HResult(0x8000FFFFu);
constexpr HResult E_ACCESSDENIED = HResult(0x80070005u);
constexpr HResult E_HANDLE = HResult(0x80070006u);
constexpr HResult E_OUTOFMEMORY = HResult(0x8007000Eu);
constexpr HResult E_INVALIDARG = HResult(0x80070057u);
// The device is in use (another program streams from it).
constexpr HResult E_BUSY = HResult(0x800700AAu);
constexpr HResult E_MORE_DATA = HResult(0x800700EAu);
constexpr HResult E_NO_MORE_ITEMS = HResult(0x80070103u);
constexpr HResult E_NOT_FOUND = HResult(0x80070490u);
// The device was unplugged: every call on its objects fails with this.
constexpr HResult E_DEVICE_REMOVED = HResult(0x8007048Fu);
// A control or property id the device does not have.
constexpr HResult E_PROP_ID_UNSUPPORTED = HResult(0x80070492u);
// Graph errors.
constexpr HResult E_ALREADY_CONNECTED = HResult(0x80040204u);
constexpr HResult E_NOT_CONNECTED = HResult(0x80040209u);
constexpr HResult E_CANNOT_CONNECT = HResult(0x80040217u);
constexpr HResult E_TYPE_NOT_ACCEPTED = HResult(0x8004022Au);
constexpr HResult E_WRONG_STATE = HResult(0x80040227u);
constexpr HResult E_NOT_IN_GRAPH = HResult(0x8004025Fu);
// COM already entered on this thread in the other apartment model.
constexpr HResult E_CHANGED_MODE = HResult(0x80010106u);

inline bool failed(HResult hr)
{
    return hr < 0;
}
inline bool succeeded(HResult hr)
{
    return hr >= 0;
}

// ------------------------------------------------------------------ GUIDs
struct Guid {
    uint32_t d1 = 0;
    uint16_t d2 = 0;
    uint16_t d3 = 0;
    uint8_t d4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    bool isNull() const { return *this == Guid(); }
    friend bool operator==(const Guid& a, const Guid& b)
    {
        if (a.d1 != b.d1 || a.d2 != b.d2 || a.d3 != b.d3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.d4[i] != b.d4[i])
                return false;
        return true;
    }
    friend bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }
    friend bool operator<(const Guid& a, const Guid& b)
    {
        if (a.d1 != b.d1)
            return a.d1 < b.d1;
        if (a.d2 != b.d2)
            return a.d2 < b.d2;
        if (a.d3 != b.d3)
            return a.d3 < b.d3;
        for (int i = 0; i < 8; ++i)
            if (a.d4[i] != b.d4[i])
                return a.d4[i] < b.d4[i];
        return false;
    }
};
// "{65e8773d-8f56-11d0-a3b9-00a0c9223196}": braces, lower case.
KVCAPTURE_API std::string guidToString(const Guid& g);
KVCAPTURE_API std::wstring guidToWString(const Guid& g);

// Device categories.
KVCAPTURE_API extern const Guid kCategoryVideoInput; // class enumerator category of cameras
KVCAPTURE_API extern const Guid kCategoryCapture;    // {65e8773d-8f56-11d0-a3b9-00a0c9223196}
// Major types, subtypes and format type of media types.
KVCAPTURE_API extern const Guid kMediaTypeVideo;
KVCAPTURE_API extern const Guid kMediaTypeInterleaved;
KVCAPTURE_API extern const Guid kSubtypeMJPG;
KVCAPTURE_API extern const Guid kSubtypeYUY2;
KVCAPTURE_API extern const Guid kSubtypeRGB32;
KVCAPTURE_API extern const Guid kFormatVideoInfo;
// Pin categories.
KVCAPTURE_API extern const Guid kPinCategoryCapture;
KVCAPTURE_API extern const Guid kPinCategoryStill;

// ------------------------------------------------------------ media types
struct Rect32 {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct BitmapHeader { // 40 bytes
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0; // positive: rows bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0; // FourCC of the subtype, 0 for RGB
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};

struct VideoInfoHeader { // 88 bytes, the video-info format block
    Rect32 source;
    Rect32 target;
    uint32_t bitRate = 0;
    uint32_t bitErrorRate = 0;
    int64_t avgTimePerFrame = 0; // 100 ns units
    BitmapHeader bmiHeader;
};
static_assert(sizeof(BitmapHeader) == 40, "bitmap header layout");
static_assert(sizeof(VideoInfoHeader) == 88, "video-info layout");

struct KVCAPTURE_API MediaType {
    Guid majorType;
    Guid subtype;
    Guid formatType;
    bool fixedSizeSamples = false;
    uint32_t sampleSize = 0;
    std::vector<uint8_t> format; // the format block (a VideoInfoHeader for video info)

    // The video-info block, or null when the format type is not video info
    // or the block is shorter than 88 bytes.
    const VideoInfoHeader* videoInfo() const;
    VideoInfoHeader* videoInfo();
};

// A video-info media type of the given subtype and size.
KVCAPTURE_API MediaType makeVideoInfoType(const Guid& subtype, int width, int height,
                                          double framesPerSecond = 30.0);

// --------------------------------------------------------------- COM-like
// COM is only bookkeeping here: a per-thread count, so the callers' pairing
// of initialise and uninitialise can be checked. Nothing requires it.
enum : int32_t { COINIT_MULTITHREADED = 0, COINIT_APARTMENTTHREADED = 2 };
// S_OK the first time on a thread, S_FALSE when already entered in the same
// model, E_CHANGED_MODE when entered in the other model (count unchanged).
KVCAPTURE_API HResult coInitializeEx(int32_t model);
KVCAPTURE_API HResult coInitialize(); // apartment-threaded
KVCAPTURE_API void coUninitialize();
KVCAPTURE_API void coFreeUnusedLibraries();
KVCAPTURE_API int coInitCount(); // of the calling thread

class KVCAPTURE_API Unknown {
public:
    virtual ~Unknown();
    // S_OK and the asked interface of this object, or E_NOINTERFACE.
    virtual HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out);
};

// Every interface class below has a static iid().
template <class T, class From>
HResult query(const std::shared_ptr<From>& from, std::shared_ptr<T>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    if (!from)
        return E_POINTER;
    std::shared_ptr<Unknown> u;
    const HResult hr = from->queryInterface(T::iid(), &u);
    if (failed(hr))
        return hr;
    *out = std::static_pointer_cast<T>(u);
    return *out ? S_OK : E_NOINTERFACE;
}

// ------------------------------------------------------ device enumeration
class BaseFilter;

class KVCAPTURE_API PropertyBag : public Unknown {
public:
    static const Guid& iid();
    // Reads a text property: "FriendlyName", "DevicePath", "Description".
    // E_INVALIDARG when the device has no such property.
    virtual HResult read(const std::wstring& name, std::wstring* value) = 0;
};

class KVCAPTURE_API Moniker : public Unknown {
public:
    static const Guid& iid();
    virtual HResult bindToStorage(std::shared_ptr<PropertyBag>* bag) = 0;
    // A new capture filter of the device, outside any graph.
    virtual HResult bindToObject(std::shared_ptr<BaseFilter>* filter) = 0;
    // "@device:pnp:" + the device path (holds the USB id text and the
    // capture category GUID).
    virtual HResult getDisplayName(std::wstring* name) = 0;
};

class KVCAPTURE_API EnumMoniker : public Unknown {
public:
    static const Guid& iid();
    // S_OK and the next device, or S_FALSE (null moniker) past the last one.
    // The list is a snapshot taken when the enumerator was made.
    virtual HResult next(std::shared_ptr<Moniker>* moniker) = 0;
    virtual HResult reset() = 0;
};

class KVCAPTURE_API SystemDeviceEnum : public Unknown {
public:
    static const Guid& iid();
    // S_OK and an enumerator; S_FALSE and no enumerator when the category
    // holds no device; a failure otherwise. flags must be 0.
    virtual HResult createClassEnumerator(const Guid& category, std::shared_ptr<EnumMoniker>* out,
                                          uint32_t flags) = 0;
};
KVCAPTURE_API HResult createSystemDeviceEnum(std::shared_ptr<SystemDeviceEnum>* out);

// Device instance ids of present devices of every class that exposes device
// interfaces, e.g. "USB\VID_4B56&PID_0102\KV0001" for a virtual camera and
// "USB\VID_4B56&PID_0102&MI_00\7&2B1C0D5&0&0000" for its video interface.
class KVCAPTURE_API DeviceInfoSet : public Unknown {
public:
    static const Guid& iid();
    // S_OK and the id of member index, E_NO_MORE_ITEMS past the last one.
    virtual HResult instanceId(int index, std::wstring* id) = 0;
};
KVCAPTURE_API HResult getPresentDevices(std::shared_ptr<DeviceInfoSet>* out);

// ------------------------------------------------------------------ graph
enum class PinDirection { Input, Output };
enum class FilterState { Stopped, Paused, Running };

class KVCAPTURE_API Pin : public Unknown {
public:
    static const Guid& iid();
    virtual PinDirection direction() const = 0;
    virtual std::wstring name() const = 0;
    // kPinCategoryCapture or kPinCategoryStill for capture-filter outputs,
    // a null Guid for other pins.
    virtual Guid category() const = 0;
    virtual std::shared_ptr<BaseFilter> filter() const = 0;
    virtual bool isConnected() const = 0;
    // E_NOT_CONNECTED when the pin has no peer.
    virtual HResult connectedTo(std::shared_ptr<Pin>* peer) = 0;
    virtual HResult connectionMediaType(MediaType* type) = 0;
    // The media types this pin offers (outputs of capture filters: one
    // video-info type per subtype and size).
    virtual HResult enumMediaTypes(std::vector<MediaType>* types) = 0;
};

// A capture filter answers query<> for StreamConfig (its capture pin's),
// CameraControl, VideoProcAmp and VideoControl; its pins answer for
// StreamConfig. A sample grabber filter answers for SampleGrabber.
// No filter offers property pages here.
class KVCAPTURE_API BaseFilter : public Unknown {
public:
    static const Guid& iid();
    // The name it was added to a graph with; empty outside a graph.
    virtual std::wstring name() const = 0;
    // Pins in a fixed order: inputs first, then outputs.
    virtual HResult enumPins(std::vector<std::shared_ptr<Pin>>* pins) = 0;
    virtual FilterState state() const = 0;
};

class KVCAPTURE_API StreamConfig : public Unknown {
public:
    static const Guid& iid();
    virtual HResult getFormat(MediaType* type) = 0;
    // Accepts a video-info type whose subtype and bitmap size the pin offers;
    // E_TYPE_NOT_ACCEPTED otherwise, E_WRONG_STATE while the graph runs.
    virtual HResult setFormat(const MediaType& type) = 0;
    virtual HResult getNumberOfCapabilities(int* count) = 0;
    virtual HResult getStreamCaps(int index, MediaType* type) = 0;
};

enum : int32_t {
    CameraControl_Pan = 0,
    CameraControl_Tilt = 1,
    CameraControl_Roll = 2,
    CameraControl_Zoom = 3,
    CameraControl_Exposure = 4,
    CameraControl_Iris = 5,
    CameraControl_Focus = 6,
};
enum : int32_t { CameraControl_Flags_Auto = 0x1, CameraControl_Flags_Manual = 0x2 };

enum : int32_t {
    VideoProcAmp_Brightness = 0,
    VideoProcAmp_Contrast = 1,
    VideoProcAmp_Hue = 2,
    VideoProcAmp_Saturation = 3,
    VideoProcAmp_Sharpness = 4,
    VideoProcAmp_Gamma = 5,
    VideoProcAmp_ColorEnable = 6,
    VideoProcAmp_WhiteBalance = 7,
    VideoProcAmp_BacklightCompensation = 8,
    VideoProcAmp_Gain = 9,
    VideoProcAmp_PowerLineFrequency = 13, // 0 off, 1 50 Hz, 2 60 Hz, 3 auto
};
enum : int32_t { VideoProcAmp_Flags_Auto = 0x1, VideoProcAmp_Flags_Manual = 0x2 };

// Camera-control properties of the virtual devices: exposure and focus
// (and, on a register device, roll). A set outside the range, or of a
// property the device lacks, fails (E_INVALIDARG, E_PROP_ID_UNSUPPORTED).
//
// Register channel of a scanner camera (hooks: registerChannel): a set of
// roll selects a register address (any 32-bit value, passed on as given)
// and arms the channel for ONE focus access: the next focus set writes the
// selected register (the value's low 16 bits; values above 0xFFFF fail),
// the next focus get reads it (flags reported: the device's
// focusReadFlags). A focus access without a fresh roll selection is a lens
// command: the scanner keeps fixed focus, so it is checked against the
// focus range and stored, and has no register effect. That way the focus
// setting of the camera settings never lands in a register, while a roll +
// focus pair from the register transport always does (and two unserialised
// pairs from two threads redirect each other, as on the real device).
class KVCAPTURE_API CameraControl : public Unknown {
public:
    static const Guid& iid();
    virtual HResult getRange(int32_t property, int32_t* min, int32_t* max, int32_t* step,
                             int32_t* defaultValue, int32_t* capsFlags) = 0;
    virtual HResult get(int32_t property, int32_t* value, int32_t* flags) = 0;
    virtual HResult set(int32_t property, int32_t value, int32_t flags) = 0;
};

// Brightness, contrast, saturation, white balance (and hue, sharpness,
// gamma, gain, power line frequency). Brightness, contrast and saturation
// change the picture.
//
// On a real camera every property maps to the V4L2 control of the same
// meaning, with the auto flag on its auto control where it has one. Units
// are the ones callers expect here: exposure as log2 seconds (-6 is 1/64 s),
// pan and tilt in degrees; every other value passes unchanged, so roll and
// focus carry a scanner's register channel as they are. Roll is only there
// when the driver exposes a roll control.
class KVCAPTURE_API VideoProcAmp : public Unknown {
public:
    static const Guid& iid();
    virtual HResult getRange(int32_t property, int32_t* min, int32_t* max, int32_t* step,
                             int32_t* defaultValue, int32_t* capsFlags) = 0;
    virtual HResult get(int32_t property, int32_t* value, int32_t* flags) = 0;
    virtual HResult set(int32_t property, int32_t value, int32_t flags) = 0;
};

enum : int32_t {
    VideoControlFlag_FlipHorizontal = 0x1,
    VideoControlFlag_FlipVertical = 0x2,
    VideoControlFlag_ExternalTriggerEnable = 0x4,
    VideoControlFlag_Trigger = 0x8,
};

// setMode(still pin, VideoControlFlag_Trigger) makes a running device deliver
// one still picture (a JPEG buffer at the still pin's format) on the still
// pin. E_WRONG_STATE while the graph is not running; E_INVALIDARG for a pin
// that is not this filter's still pin.
class KVCAPTURE_API VideoControl : public Unknown {
public:
    static const Guid& iid();
    virtual HResult getCaps(const std::shared_ptr<Pin>& pin, int32_t* caps) = 0;
    virtual HResult setMode(const std::shared_ptr<Pin>& pin, int32_t mode) = 0;
    virtual HResult getMode(const std::shared_ptr<Pin>& pin, int32_t* mode) = 0;
};

// Callback of a sample grabber. Not reference counted: its owner keeps it
// alive until the callback was cleared or the graph stopped.
class KVCAPTURE_API SampleGrabberCallback {
public:
    virtual ~SampleGrabberCallback();
    // Unused by the layer (only buffer callbacks are delivered).
    virtual HResult sampleCB(double sampleTime, void* sample);
    // buffer is valid only during the call. Preview buffers of an RGB32
    // connection are width x height x 4 bytes, rows bottom-up, B G R and a
    // fourth byte of 255. sampleTime is when the frame's exposure began, in
    // seconds on the clock of sampleClock(): a frame that reaches the
    // callback late (queued in the driver, or behind a busy consumer) still
    // tells when its picture was taken.
    virtual HResult bufferCB(double sampleTime, uint8_t* buffer, long length) = 0;
};

// Now, in seconds, on the clock of the sample times (the system's monotonic
// clock). A caller that reads it right after switching a light knows that
// frames with a later sample time were exposed with the light switched.
KVCAPTURE_API double sampleClock();

// A transform filter with one input and one output pin. Its input accepts
// the types matching setMediaType (null Guids match anything); connecting a
// camera pin to it through GraphBuilder::connect converts MJPG/YUY2 to
// RGB32 when RGB32 is asked for.
class KVCAPTURE_API SampleGrabber : public Unknown {
public:
    static const Guid& iid();
    virtual HResult setMediaType(const MediaType& type) = 0;
    virtual HResult getConnectedMediaType(MediaType* type) = 0; // E_NOT_CONNECTED
    virtual HResult setBufferSamples(bool on) = 0;
    virtual HResult setOneShot(bool on) = 0;
    // which: 1 = buffer callback (the only kind delivered; 0 gives
    // E_NOTIMPL). null clears it. Returns only after a callback running on
    // the streaming thread has finished: afterwards none runs.
    virtual HResult setCallback(SampleGrabberCallback* callback, int which) = 0;
    // With buffer samples on: the last sample. size in: capacity (or null
    // buffer to ask the size).
    virtual HResult getCurrentBuffer(long* size, uint8_t* buffer) = 0;
};
KVCAPTURE_API HResult createSampleGrabber(std::shared_ptr<BaseFilter>* out);
KVCAPTURE_API HResult createNullRenderer(std::shared_ptr<BaseFilter>* out);

class KVCAPTURE_API MediaControl : public Unknown {
public:
    static const Guid& iid();
    // Starts one streaming thread per connected capture pin, delivering at
    // the device's frame rate. Fails when a capture filter's device is gone.
    virtual HResult run() = 0;
    virtual HResult pause() = 0;
    // Returns after every streaming thread of the graph has ended: no
    // grabber callback of this graph runs afterwards.
    virtual HResult stop() = 0;
    virtual HResult getState(int32_t timeoutMs, FilterState* state) = 0;
};

class KVCAPTURE_API VideoWindow : public Unknown {
public:
    static const Guid& iid();
    virtual HResult setOwner(intptr_t owner) = 0;
    virtual HResult setVisible(bool visible) = 0;
    virtual HResult visible(bool* visible) = 0;
};

// The filter graph; answers query<> for MediaControl and VideoWindow.
class KVCAPTURE_API GraphBuilder : public Unknown {
public:
    static const Guid& iid();
    virtual HResult addFilter(const std::shared_ptr<BaseFilter>& filter, const std::wstring& name) = 0;
    virtual HResult removeFilter(const std::shared_ptr<BaseFilter>& filter) = 0;
    virtual HResult findFilterByName(const std::wstring& name, std::shared_ptr<BaseFilter>* filter) = 0;
    virtual HResult enumFilters(std::vector<std::shared_ptr<BaseFilter>>* filters) = 0;
    // Intelligent connect: connects an output pin to an input pin of filters
    // of this graph, with the conversion the input asks for.
    virtual HResult connect(const std::shared_ptr<Pin>& out, const std::shared_ptr<Pin>& in) = 0;
    // Breaks the connection of this pin, on this side only (disconnect both
    // ends, as the stack requires). S_FALSE when it was not connected.
    virtual HResult disconnect(const std::shared_ptr<Pin>& pin) = 0;
};
KVCAPTURE_API HResult createFilterGraph(std::shared_ptr<GraphBuilder>* out);

class KVCAPTURE_API CaptureGraphBuilder : public Unknown {
public:
    static const Guid& iid();
    virtual HResult setFiltergraph(const std::shared_ptr<GraphBuilder>& graph) = 0;
    virtual HResult getFiltergraph(std::shared_ptr<GraphBuilder>* graph) = 0;
    // Looks for the interface iid on the pin of the given category (null:
    // any) and major type (null: any; kMediaTypeInterleaved is offered by no
    // virtual device), then on the filter itself when category is null.
    virtual HResult findInterface(const Guid* category, const Guid* majorType,
                                  const std::shared_ptr<BaseFilter>& filter, const Guid& iid,
                                  std::shared_ptr<Unknown>* out) = 0;
    // The index-th pin of the filter with that direction and category.
    virtual HResult findPin(const std::shared_ptr<BaseFilter>& filter, PinDirection direction,
                            const Guid* category, bool unconnectedOnly, int index,
                            std::shared_ptr<Pin>* pin) = 0;
    // Connects source's pin of the category through intermediate (may be
    // null) into sink; all filters must be in the graph.
    virtual HResult renderStream(const Guid* category, const Guid* majorType,
                                 const std::shared_ptr<BaseFilter>& source,
                                 const std::shared_ptr<BaseFilter>& intermediate,
                                 const std::shared_ptr<BaseFilter>& sink) = 0;
};
KVCAPTURE_API HResult createCaptureGraphBuilder(std::shared_ptr<CaptureGraphBuilder>* out);

// ------------------------------------------------- kernel-streaming nodes
// A capture filter answers query<> for KsTopologyInfo and KsControl. Its
// nodes are the units of the camera's video function; a vendor's extension
// unit is a node of type kNodeTypeDevSpecific, reached by node property
// requests on its property set (kvextensionunit.h holds ours).
KVCAPTURE_API extern const Guid kNodeTypeCameraTerminal;
KVCAPTURE_API extern const Guid kNodeTypeProcessing;
KVCAPTURE_API extern const Guid kNodeTypeDevSpecific;

class KVCAPTURE_API KsTopologyInfo : public Unknown {
public:
    static const Guid& iid();
    virtual HResult numNodes(uint32_t* count) = 0;
    // E_INVALIDARG for an index at or beyond the count.
    virtual HResult nodeType(uint32_t index, Guid* type) = 0;
};

enum : uint32_t {
    KSPROPERTY_TYPE_GET = 0x00000001,
    KSPROPERTY_TYPE_SET = 0x00000002,
    KSPROPERTY_TYPE_TOPOLOGY = 0x10000000,
};

// A node property request (32 bytes): property set, control selector,
// GET or SET together with the topology flag, node id.
struct KsPropertyNode {
    Guid set;
    uint32_t id = 0;
    uint32_t flags = 0;
    uint32_t nodeId = 0;
    uint32_t reserved = 0;
};
static_assert(sizeof(KsPropertyNode) == 32, "node property request layout");

class KVCAPTURE_API KsControl : public Unknown {
public:
    static const Guid& iid();
    // SET sends dataLength bytes of data; GET fills data and reports the
    // byte count in *bytesReturned. A GET with no data and length 0 asks
    // for the control's length: it fails with E_MORE_DATA and reports the
    // length in *bytesReturned. Unknown sets, selectors or nodes give
    // E_PROP_ID_UNSUPPORTED or E_NOT_FOUND.
    virtual HResult ksProperty(const KsPropertyNode* property, uint32_t propertyLength, void* data,
                               uint32_t dataLength, uint32_t* bytesReturned) = 0;
};

// --------------------------------------------------------------------- log
// Where the layer's few log lines go (a camera node that cannot be opened,
// frames dropped by a faulty driver); by default to stderr. Called on any
// thread; null restores the default.
KVCAPTURE_API void setLogHandler(std::function<void(const std::string& line)> handler);

// ------------------------------------------------------------ plug notices
// Called when a device interface of the given class arrives (true) or is
// removed (false), with the device path that the enumerator reports for it.
// The callback runs synchronously on the thread that attached or detached
// the device (tests, the JSON start-up) or on the layer's udev monitor
// thread (real cameras), never under a layer lock: a Qt receiver posts it to
// its own thread (QMetaObject::invokeMethod with Qt::QueuedConnection).
// Notices follow the listing: when the first real camera arrives while the
// virtual camera stands in, the virtual camera's removal is noticed too, and
// its arrival again when the last real camera leaves.
using DeviceChangeCallback = std::function<void(bool arrived, const std::wstring& devicePath)>;
// A handle above 0, or 0 when the registration failed.
KVCAPTURE_API int registerDeviceNotification(const Guid& interfaceClass, DeviceChangeCallback callback);
KVCAPTURE_API bool unregisterDeviceNotification(int handle);

} // namespace kvcap
