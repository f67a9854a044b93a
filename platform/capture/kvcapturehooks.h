// Virtual devices of the capture layer and the hooks that tests use to drive
// them: attach and detach devices, inject failures, read the history of
// control and register accesses.
//
// Start-up: on first use the registry attaches the devices of the JSON file
// named in the environment variable KV_VIRTUAL_CAMERA, or, without it, the
// built-in default scanner camera (defaultScannerCamera()). The value "none"
// starts with no device. JSON form (every key optional):
//   { "devices": [ { "name": "Kestavon Book Scanner", "vid": "4b56",
//       "pid": "0102", "serial": "KV0001", "modelType": 2, "laser": 1,
//       "registerChannel": 1, "stillPin": 1, "frameRate": 15,
//       "mjpg": [[640,480],[2592,1944]], "yuy2": [[640,480]],
//       "still": [[2592,1944]], "scene": "book" | "document" | "folder",
//       "folder": "/path/to/images", "pageSize": 1,
//       "firmware": [1, 2, 3, 4] } ] }
//
// Register map of a scanner camera (laser true): 0x70 laser line (1 on),
// 0x72 bridge light, 0x73 cross line change the picture; 0x82 page size,
// 0x90 end of operation and the firmware parts 0xFD 0xFC 0xE4 0xE5 hold
// values; any other address reads 0 and holds what is written.
#pragma once

#include "capture/kvcapture.h"

#include <map>
#include <thread>

namespace kvcap {

struct FrameSize {
    int width = 0;
    int height = 0;
};

enum class SceneKind { Book, Document, Folder };

struct KVCAPTURE_API VirtualDeviceConfig {
    std::wstring friendlyName = L"Kestavon Book Scanner";
    bool hasFriendlyName = true;     // false: the property bag lacks "FriendlyName"
    bool hasDevicePath = true;       // false: the property bag lacks "DevicePath"
    uint16_t vendorId = 0x4b56;
    uint16_t productId = 0x0102;
    // Instance-id tail of the USB device; made unique when empty.
    std::wstring serial;
    // "\\?\usb#vid_4b56&pid_0102&mi_00#<n>&<hex>&0&0000#{65e8773d-...}\global"
    // (characters 8 to 24 are the USB id text) when empty.
    std::wstring devicePath;
    int modelType = 2;               // calibration set of the scene camera and laser: 0, 1 or 2
    bool laser = true;               // registers 0x70 0x72 0x73 change the picture
    bool registerChannel = true;     // roll + focus carry the register channel
    bool stillPin = true;
    std::vector<FrameSize> mjpgSizes;
    std::vector<FrameSize> yuy2Sizes;
    std::vector<FrameSize> stillSizes;   // MJPG sizes of the still pin
    double frameRate = 15.0;
    SceneKind scene = SceneKind::Book;
    std::string sceneFolder;         // SceneKind::Folder: images played in name order
    std::map<int, uint16_t> registers;   // initial register values
    int32_t focusReadFlags = 0;      // flags a register read reports
    // The capture filter has no camera-control interface at all.
    bool hasCameraControl = true;
    bool hasVideoProcAmp = true;
};

// The built-in default: see the comment at the top of kvcapture.h.
KVCAPTURE_API VirtualDeviceConfig defaultScannerCamera();
// A plain camera: no registers, no laser, no still pin, MJPG and YUY2
// 640x480 and 1280x720, 30 frames/s, a document scene.
KVCAPTURE_API VirtualDeviceConfig plainWebcam(uint16_t vendorId, uint16_t productId,
                                              const std::wstring& name);
// Parses the JSON text described above; false and a message on bad input.
KVCAPTURE_API bool parseDeviceConfig(const std::string& json, std::vector<VirtualDeviceConfig>* devices,
                                     std::string* error);

// Attaches a device at the end of the enumeration order and sends its
// arrival notice. Returns its device path.
KVCAPTURE_API std::wstring attachDevice(const VirtualDeviceConfig& config);
// Unplugs the device: it leaves the enumeration, its running streams end,
// every later call on its objects fails with E_DEVICE_REMOVED, and the
// removal notice is sent. false when no such device is attached.
KVCAPTURE_API bool detachDevice(const std::wstring& devicePath);
// Detaches every device (notices only when notify) and stops further
// loading of the start-up configuration.
KVCAPTURE_API void detachAllDevices(bool notify = false);
// Replaces all devices by those of the start-up configuration.
KVCAPTURE_API void loadStartupDevices();
KVCAPTURE_API std::vector<std::wstring> attachedDevices();

// ---------------------------------------------------------------- failures
enum class FailPoint {
    CreateDeviceEnum,
    CreateClassEnumerator,
    EnumNext,                 // the enumerator's next() fails
    BindToStorage,
    BindToObject,
    GetDisplayName,
    ReadProperty,             // PropertyBag::read
    CreateFilterGraph,
    CreateCaptureGraphBuilder,
    CreateSampleGrabber,
    CreateNullRenderer,
    AddFilter,
    QueryMediaControl,
    QueryStreamConfig,
    GetFormat,
    SetFormat,
    Connect,                  // GraphBuilder::connect
    RenderStream,
    GrabberSetMediaType,
    GetConnectedMediaType,
    SetCallback,
    Run,
    Stop,
    QueryCameraControl,
    CameraControlGetRange,
    CameraControlGet,
    CameraControlSet,
    QueryVideoProcAmp,
    ProcAmpGetRange,
    ProcAmpGet,
    ProcAmpSet,
    QueryVideoControl,
    StillTrigger,             // VideoControl::setMode
    GetPresentDevices,
    DeviceInstanceId,
    RegisterNotification,
};

// The next `times` calls at the point (every call when times < 0) fail with
// hr. devicePath limits it to one device (empty: any; ignored at points
// that are not tied to a device), property to one control property id
// (-1: any; only at the control points).
KVCAPTURE_API void injectFailure(FailPoint point, HResult hr = E_FAIL, int times = -1,
                                 const std::wstring& devicePath = std::wstring(), int32_t property = -1);
KVCAPTURE_API void clearFailures();

// Preview buffers of the device are delivered this many bytes longer
// (negative: shorter) than the connected type says.
KVCAPTURE_API void setBufferLengthError(const std::wstring& devicePath, int bytes);

// ----------------------------------------------------------- observation
enum class ControlInterface { CameraControl, VideoProcAmp };
enum class ControlOp { GetRange, Get, Set };

struct ControlAccess {
    ControlInterface iface = ControlInterface::CameraControl;
    ControlOp op = ControlOp::Get;
    int32_t property = 0;
    int32_t value = 0;        // value set, or value reported by a get
    int32_t flags = 0;        // flags set, or flags reported by a get
    HResult result = S_OK;
    std::thread::id thread;
};

struct RegisterAccess {
    bool write = false;       // false: a read
    int32_t address = 0;      // as the roll set gave it (0x8000 arrives as -32768)
    int32_t value = 0;        // written or read value
    int32_t flags = 0;        // flags of the focus access
    std::thread::id thread;   // thread of the focus access
    std::thread::id selectThread;   // thread of the roll set that selected it
};

KVCAPTURE_API std::vector<ControlAccess> controlHistory(const std::wstring& devicePath);
KVCAPTURE_API std::vector<RegisterAccess> registerHistory(const std::wstring& devicePath);
KVCAPTURE_API void clearHistory(const std::wstring& devicePath);
// -1 for an address never written and without an initial value.
KVCAPTURE_API int registerValue(const std::wstring& devicePath, int32_t address);
KVCAPTURE_API void setRegisterValue(const std::wstring& devicePath, int32_t address, uint16_t value);

// Frames and stills the device has delivered to grabber callbacks.
KVCAPTURE_API int framesDelivered(const std::wstring& devicePath);
KVCAPTURE_API int stillsDelivered(const std::wstring& devicePath);

// A page turn in the device's scene: movement over the page for movingMs,
// then rest on the next page.
KVCAPTURE_API void startPageTurn(const std::wstring& devicePath, int movingMs = 1500);

// The upright picture (B G R, 3 bytes per pixel, rows top-down) the device
// shows now at the given size, with its lights as they are.
KVCAPTURE_API std::vector<uint8_t> renderPicture(const std::wstring& devicePath, int width, int height);

// Ground truth of the book scene: per laser stripe (top to bottom) and image
// column, the row where the model's calibration puts the stripe centre, -1
// where it is hidden. Empty for devices without laser or book scene.
KVCAPTURE_API std::vector<std::vector<float>> laserStripeRows(const std::wstring& devicePath, int width,
                                                              int height);

} // namespace kvcap
