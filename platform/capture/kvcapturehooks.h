// Virtual devices of the capture layer and the hooks that tests use to drive
// them: attach and detach devices, inject failures, read the history of
// control and register accesses; and the calls through which the layer
// reaches real cameras, which a test replaces with a scripted device.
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
#include <poll.h>
#include <thread>

namespace kvcap {

struct FrameSize {
    int width = 0;
    int height = 0;
};

enum class SceneKind { Book, Document, Folder };

// The bridge chip with its flash that a virtual device may carry; the
// firmware flashing library reaches it through the extension unit
// (kvextensionunit.h). JSON: "flashChip": { "chip": "A".."F",
//   "flashSize": 524288, "controlLength": 512, "version": 256,
//   "board": "...", "platform": "...", "project": "...", "item12": 21056,
//   "bootRom": 0 | 1, "bootRomIds": "4b56:0fee" }   or "flashChip": false.
struct KVCAPTURE_API FlashChipConfig {
    bool present = false;
    int chip = 3;                 // index into xu::kChips, 0 = chip A .. 5 = chip F
    uint32_t flashSize = 0x80000; // NOR flash, erased in its chip's units
    uint32_t controlLength = 512; // length of the data and information controls
    // The firmware that flash holds at the start (ignored with bootRom).
    uint32_t version = 0x0100;
    std::string board = "KVB-D2 V2.0";
    std::string platform = "kv-vision-d";
    // Identity block at 0x40000: project name; ids, product and serial
    // come from the device.
    std::string project = "kvbookcam";
    // >= 0: the firmware answers the mode word with its chip word and
    // information item 12 with this value.
    int item12 = -1;
    // Flash without firmware: the chip comes up in its boot ROM.
    bool bootRom = false;
    // USB ids in the boot ROM; 0 0: the chip's own pair.
    uint16_t bootRomVid = 0, bootRomPid = 0;
    bool devSpecificNode = true;   // false: no device-specific node at all
    bool foreignNodeFirst = false; // another vendor's device-specific node before ours
};

struct KVCAPTURE_API VirtualDeviceConfig {
    std::wstring friendlyName = L"Kestavon Book Scanner";
    bool hasFriendlyName = true; // false: the property bag lacks "FriendlyName"
    bool hasDevicePath = true;   // false: the property bag lacks "DevicePath"
    uint16_t vendorId = 0x4b56;
    uint16_t productId = 0x0102;
    // Instance-id tail of the USB device; made unique when empty.
    std::wstring serial;
    // "\\?\usb#vid_4b56&pid_0102&mi_00#<n>&<hex>&0&0000#{65e8773d-...}\global"
    // (characters 8 to 24 are the USB id text) when empty.
    std::wstring devicePath;
    int modelType = 2;           // calibration set of the scene camera and laser: 0, 1 or 2
    bool laser = true;           // registers 0x70 0x72 0x73 change the picture
    bool registerChannel = true; // roll + focus carry the register channel
    bool stillPin = true;
    std::vector<FrameSize> mjpgSizes;
    std::vector<FrameSize> yuy2Sizes;
    std::vector<FrameSize> stillSizes; // MJPG sizes of the still pin
    double frameRate = 15.0;
    SceneKind scene = SceneKind::Book;
    std::string sceneFolder;           // SceneKind::Folder: images played in name order
    std::map<int, uint16_t> registers; // initial register values
    int32_t focusReadFlags = 0;        // flags a register read reports
    // The capture filter has no camera-control interface at all.
    bool hasCameraControl = true;
    bool hasVideoProcAmp = true;
    FlashChipConfig flashChip;
};

// The built-in default: see the comment at the top of kvcapture.h. It
// carries a flash chip D with firmware 0x0100.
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
    EnumNext, // the enumerator's next() fails
    BindToStorage,
    BindToObject,
    GetDisplayName,
    ReadProperty, // PropertyBag::read
    CreateFilterGraph,
    CreateCaptureGraphBuilder,
    CreateSampleGrabber,
    CreateNullRenderer,
    AddFilter,
    QueryMediaControl,
    QueryStreamConfig,
    GetFormat,
    SetFormat,
    Connect, // GraphBuilder::connect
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
    StillTrigger, // VideoControl::setMode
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

// Preview frames reach the grabber this many frame periods after they were
// exposed (0: at once), carrying the time they were exposed: what a consumer
// sees of a camera that keeps buffers queued, or of its own thread falling
// behind on a busy machine. Frames held back when the stream stops are lost.
KVCAPTURE_API void setFrameLatency(const std::wstring& devicePath, int frames);

// ----------------------------------------------------------- observation
enum class ControlInterface { CameraControl, VideoProcAmp };
enum class ControlOp { GetRange, Get, Set };

struct ControlAccess {
    ControlInterface iface = ControlInterface::CameraControl;
    ControlOp op = ControlOp::Get;
    int32_t property = 0;
    int32_t value = 0; // value set, or value reported by a get
    int32_t flags = 0; // flags set, or flags reported by a get
    HResult result = S_OK;
    std::thread::id thread;
};

struct RegisterAccess {
    bool write = false;           // false: a read
    int32_t address = 0;          // as the roll set gave it (0x8000 arrives as -32768)
    int32_t value = 0;            // written or read value
    int32_t flags = 0;            // flags of the focus access
    std::thread::id thread;       // thread of the focus access
    std::thread::id selectThread; // thread of the roll set that selected it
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
// Whether the device's stream is between its plug check and counting what
// it delivered: the callback of a frame may still be running.
KVCAPTURE_API bool deliveringFrame(const std::wstring& devicePath);

// A page turn in the device's scene: movement over the page for movingMs,
// then rest on the next page.
KVCAPTURE_API void startPageTurn(const std::wstring& devicePath, int movingMs = 1500);
// The same turn spread over the next movingFrames preview frames the device
// delivers, however far apart they come: a consumer that judges motion by
// frames sees the same turn on a busy machine as on an idle one (a turn in
// milliseconds shrinks to a few frames when they come slowly).
KVCAPTURE_API void startPageTurnOverFrames(const std::wstring& devicePath, int movingFrames);

// The upright picture (B G R, 3 bytes per pixel, rows top-down) the device
// shows now at the given size, with its lights as they are.
KVCAPTURE_API std::vector<uint8_t> renderPicture(const std::wstring& devicePath, int width, int height);

// Ground truth of the book scene: per laser stripe (top to bottom) and image
// column, the row where the model's calibration puts the stripe centre, -1
// where it is hidden. Empty for devices without laser or book scene.
KVCAPTURE_API std::vector<std::vector<float>> laserStripeRows(const std::wstring& devicePath, int width,
                                                              int height);

// ------------------------------------------------------ virtual flash chip
// Every hook below takes any device path the chip has had: a chip keeps its
// flash across re-enumeration (reboot, power loss), when it may come back
// under other USB ids and so another path.

// One request on the extension unit, as the device saw it.
struct ExtensionUnitRequest {
    enum Direction { Set, Get, LengthQuery };
    uint32_t selector = 0;
    Direction direction = Set;
    uint32_t length = 0; // bytes sent or asked for
    HResult result = S_OK;
    // Selector 5: the decoded command header.
    bool header = false;
    uint8_t type = 0;
    uint32_t address = 0;
    uint32_t transferLength = 0;
    bool checkByteOk = false;
    int tag = 0; // what the request tag probe returned then
};
KVCAPTURE_API std::vector<ExtensionUnitRequest> extensionUnitHistory(const std::wstring& devicePath);
KVCAPTURE_API void clearExtensionUnitHistory(const std::wstring& devicePath);
// One request on the chip's extension unit, past its device's filter: how
// a scripted real camera (a test's KernelCalls) carries a virtual chip.
// Events follow as through the filter (a reboot re-enumerates the device).
KVCAPTURE_API HResult extensionUnitRequest(const std::wstring& anyPathOfChip, uint32_t selector,
                                           ExtensionUnitRequest::Direction direction, uint8_t* data,
                                           uint32_t length, uint32_t* returned);
// Called at every request to tag it (tests pass the upgrade step of the
// flashing library); null: tag 0.
KVCAPTURE_API void setExtensionUnitTagProbe(std::function<int()> probe);

// Direct flash access, past the protocol and the erase rules.
KVCAPTURE_API std::vector<uint8_t> readFlash(const std::wstring& devicePath, uint32_t address,
                                             uint32_t length);
KVCAPTURE_API bool writeFlash(const std::wstring& devicePath, uint32_t address,
                              const std::vector<uint8_t>& data);
// The device path the chip has now; empty while it is unplugged.
KVCAPTURE_API std::wstring flashChipPath(const std::wstring& anyPathOfIt);
// Whether the chip is in its boot ROM (mode word 1), and whether a valid
// boot loader is in its RAM.
KVCAPTURE_API bool flashChipInBootRom(const std::wstring& devicePath);
KVCAPTURE_API bool flashChipBootLoaderLoaded(const std::wstring& devicePath);
// Bytes programmed into flash since the chip was made.
KVCAPTURE_API uint64_t flashChipProgrammedBytes(const std::wstring& devicePath);

enum class ChipFault {
    // Power fails after `value` more bytes are written to RAM or flash: the
    // device drops off in the middle of the chunk (the request fails with
    // E_DEVICE_REMOVED, a removal notice is sent) until restoreChipPower.
    PowerLossAfterBytes,
    // The same after `value` more data bytes moved either way (reads count).
    PowerLossAfterTransferredBytes,
    ChipWord,            // the chip word answers `value`
    LengthQuerySucceeds, // a control-length query returns S_OK
    WrongUnlockAnswer,   // the unlock answer is not the expected one
    FailRequest,         // request number `value` from now (1 = the next) fails with E_FAIL
    WeakCell,            // the byte at flash address `value` fails to program once
};
KVCAPTURE_API bool injectChipFault(const std::wstring& devicePath, ChipFault fault, int64_t value = 0);
KVCAPTURE_API void clearChipFaults(const std::wstring& devicePath);
// Plugs a chip that lost power in again; it enumerates in the state its
// flash implies. Returns its new device path (empty: no such chip).
KVCAPTURE_API std::wstring restoreChipPower(const std::wstring& devicePath);

// Blocks in the layouts the chip keeps in flash, for the virtual chip's
// start-up flash and for test images. Texts are UTF-16.
struct UsbDescriptorSpec {
    int format = 1;            // 1: version 0x0100; 2: version `version`
    uint16_t version = 0x0102; // format 2 only
    uint16_t vid = 0x4b56, pid = 0x0102;
    std::u16string manufacturer, product, serial, videoIad, audioIad;
    bool videoAssociation = true; // the configuration has a video interface association
    bool audioAssociation = true;
    uint32_t blockSize = 8192;
};
KVCAPTURE_API std::vector<uint8_t> makeUsbDescriptorBlock(const UsbDescriptorSpec& spec);
// The 306-byte identity record the chip keeps at 0x40000.
KVCAPTURE_API std::vector<uint8_t> makeIdentityBlock(const std::string& project, uint16_t vid, uint16_t pid,
                                                     const std::u16string& product,
                                                     const std::u16string& serial,
                                                     const std::u16string& videoIad,
                                                     const std::u16string& audioIad);
// A 4096-byte customer memory block holding data (at most 4088 bytes).
KVCAPTURE_API std::vector<uint8_t> makeCustomerMemoryBlock(const std::vector<uint8_t>& data);

// ------------------------------------------------------------ real cameras
// The only way the layer reaches real cameras: the kernel's calls on video
// nodes and udev's view of them. By default the system's; a test installs a
// scripted device with setKernelCalls. Devices and filters made before a
// change keep the calls they were made with.

// A video4linux node as udev describes it, with its USB parents.
struct VideoNode {
    std::string devnode; // "/dev/video0"
    int index = 0;       // the node's index on its device (sysfs "index")
    bool usb = false;    // whether a USB device is its parent; others are not listed
    uint16_t vendorId = 0, productId = 0;
    std::string serial;      // the USB device's serial number; may be empty
    std::string usbPath;     // the USB device's place on the bus, "1-1.4"
    int interfaceNumber = 0; // bInterfaceNumber of the node's USB interface
};

struct VideoNodeEvent {
    enum Action { Added, Removed, Changed };
    Action action = Changed;
    std::string devnode;
};

class KVCAPTURE_API KernelCalls {
public:
    virtual ~KernelCalls();
    // As the system calls: -1 (mmap: MAP_FAILED) and errno on failure.
    virtual int open(const std::string& path, int flags) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual void* mmap(size_t length, int prot, int flags, int fd, int64_t offset) = 0;
    virtual int munmap(void* address, size_t length) = 0;
    virtual int poll(pollfd* fds, nfds_t count, int timeoutMs) = 0;
    // The present nodes of the video4linux subsystem.
    virtual std::vector<VideoNode> videoNodes() = 0;
    // The plug monitor of the video4linux subsystem: a descriptor that polls
    // readable while an event waits (-1: none), one event per read, and its
    // end. One monitor at a time.
    virtual int openMonitor() = 0;
    virtual bool readMonitor(VideoNodeEvent* event) = 0;
    virtual void closeMonitor() = 0;
    // The raw descriptors of the node's USB device (its device descriptor,
    // then its configurations with their class-specific descriptors), as
    // sysfs gives them; empty when they cannot be read.
    virtual std::vector<uint8_t> usbDescriptors(const VideoNode& node);
};
// The system's calls (libudev and the kernel).
KVCAPTURE_API std::shared_ptr<KernelCalls> systemKernelCalls();
// Replaces the calls (null: the system's) and forgets the real devices seen
// so far; a running plug monitor moves to the new calls.
KVCAPTURE_API void setKernelCalls(std::shared_ptr<KernelCalls> calls);

// The units of a real camera's video function, as its descriptors give
// them, and how its roll control stands (a scanner's register channel rides
// on roll and focus; uvcvideo shows roll only once it is mapped).
struct ExtensionUnitInfo {
    int unitId = 0;
    Guid guid;
    int controlCount = 0;
};
struct RealCameraUnits {
    std::string devnode;
    bool descriptorsRead = false; // false: its descriptors could not be read
    std::vector<ExtensionUnitInfo> extensionUnits;
    bool rollAdvertised = false; // the camera terminal has a roll control
    bool rollMapped = false;     // a V4L2 control carries it
};
// Whether the layer tried to map the roll control of this real camera and
// was refused: its register channel (a scanner's lights and laser) cannot
// be driven.
KVCAPTURE_API bool rollMappingRefused(const std::wstring& devicePath);
// false when the path is no real camera present now.
KVCAPTURE_API bool realCameraUnits(const std::wstring& devicePath, RealCameraUnits* out);
// Asks uvcvideo to show the camera terminal's roll control of the camera at
// the node as a V4L2 control (UVCIOC_CTRL_MAP), through the system's calls:
// 0, or the errno of the refusal (EEXIST: it is there already).
KVCAPTURE_API int mapRollControl(const std::string& devnode);

// Frames a device's stream dropped: short, corrupt or overlong buffers and
// buffers the driver flagged as faulty. Any device, virtual or real.
KVCAPTURE_API int framesDropped(const std::wstring& devicePath);

} // namespace kvcap
