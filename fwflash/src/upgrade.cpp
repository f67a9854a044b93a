#include "upgrade.h"

#include "bootloaders.h"
#include "capture/kvextensionunit.h"
#include "chipflash.h"
#include "chipidentification.h"
#include "fwflash.h"
#include "firmwareimage.h"

#include <algorithm>
#include <utility>

int enUpgradeStep = 0;

namespace fwflash {

using namespace kvcap;

namespace {

constexpr uint32_t kBootSector = xu::kBootSectorSize;

void setProgress(float* progress, float value)
{
    if (progress)
        __atomic_store(progress, &value, __ATOMIC_RELAXED);
}

void advance(Transfer& t, uint32_t bytes)
{
    t.done += bytes;
    setProgress(t.progress, t.total ? float(double(t.done) / double(t.total)) : 1.0f);
}

HResult dataControlLength(XuTransport& transport, uint32_t* n)
{
    const HResult hr = transport.controlLength(xu::kSelectorData, n);
    if (failed(hr))
        return hr;
    return *n > 0 ? S_OK : E_UNEXPECTED;
}

HResult writeSection(XuTransport& transport, Transfer& t, const Section& s)
{
    uint32_t n = 0;
    HResult hr = dataControlLength(transport, &n);
    const uint32_t size = uint32_t(s.data.size());
    if (failed(hr) || failed(hr = transport.command(uint8_t(s.type), s.address, roundUpTo(size, n))))
        return hr;
    hr = transport.sendChunks(s.data.data(), size, n, 0, [&t](uint32_t count) { advance(t, count); });
    return failed(hr) ? hr : transport.endCode();
}

HResult readBackSection(XuTransport& transport, Transfer& t, const Section& s)
{
    const uint32_t size = uint32_t(s.data.size());
    if (s.type != kFlashSection || !s.verify) {
        advance(t, size);
        return S_OK;
    }
    uint32_t n = 0;
    HResult hr = dataControlLength(transport, &n);
    if (failed(hr) ||
        failed(hr = transport.command(uint8_t(s.type | xu::kCommandReadBack), s.address, roundUpTo(size, n))))
        return hr;
    hr = transport.receiveChunks(size, n, [&](const uint8_t* chunk, uint32_t offset, uint32_t count) {
        if (!std::equal(chunk, chunk + count, s.data.begin() + offset))
            return E_UNEXPECTED;
        advance(t, count);
        return S_OK;
    });
    return failed(hr) ? hr : transport.endCode();
}

// A read-back found the flash different from the image, after the real
// first 64 KB were written: blank them again so the chip comes up in its
// boot ROM, ready for another upgrade, instead of starting a bad image.
void blankBootSector(XuTransport& transport)
{
    Transfer scratch;
    Section blank;
    blank.data.assign(kBootSector, 0xFF);
    writeSection(transport, scratch, blank);
}

uint32_t totalSize(const Transfer& t)
{
    uint64_t total = 0;
    for (const Section& s : t.sections)
        total += s.data.size();
    return uint32_t(total);
}

} // namespace

void setUpgradeStep(int step)
{
    __atomic_store_n(&enUpgradeStep, step, __ATOMIC_RELAXED);
}

bool reorderBootSector(std::vector<Section>* sections)
{
    std::vector<Section>& list = *sections;
    const auto first = std::find_if(list.begin(), list.end(), [](const Section& s) {
        return s.type == kFlashSection && s.address == 0 && !s.data.empty();
    });
    if (first == list.end())
        return true;
    const size_t p = size_t(first - list.begin());
    const bool split = list[p].data.size() > kBootSector;
    if (list.size() > (split ? kMaxTransferSections - 2 : kMaxTransferSections - 1))
        return false;
    Section boot = std::move(list[p]);
    std::vector<Section> tail;
    if (split) {
        Section rest;
        rest.address = kBootSector;
        rest.type = kFlashSection;
        rest.verify = boot.verify;
        rest.data.assign(boot.data.begin() + kBootSector, boot.data.end());
        boot.data.resize(kBootSector);
        tail.push_back(std::move(rest));
    }
    // The 0xFF block goes where the run of flash sections before the boot
    // section began; that run moves one place on.
    size_t q = p;
    while (q > 0 && list[q - 1].type == kFlashSection)
        --q;
    Section blank;
    blank.data.assign(kBootSector, 0xFF);
    std::vector<Section> out;
    for (size_t i = 0; i < q; ++i)
        out.push_back(std::move(list[i]));
    out.push_back(std::move(blank));
    for (size_t i = q; i < list.size(); ++i)
        if (i != p)
            out.push_back(std::move(list[i]));
    for (auto& s : tail)
        out.push_back(std::move(s));
    out.push_back(std::move(boot));
    list = std::move(out);
    return true;
}

HResult runTransfer(XuTransport& transport, Transfer& t)
{
    setUpgradeStep(8);
    t.total = totalSize(t);
    t.done = 0;
    setProgress(t.progress, 0.0f);
    HResult hr = S_OK;
    for (size_t i = 0; i < t.sections.size(); ++i) {
        setUpgradeStep(100 + int(i));
        if (failed(hr = writeSection(transport, t, t.sections[i])))
            return hr;
    }
    if (t.verify) {
        t.done = 0;
        setProgress(t.progress, 0.0f);
        for (size_t j = 0; j < t.sections.size(); ++j) {
            setUpgradeStep(300 + int(j));
            if (failed(hr = readBackSection(transport, t, t.sections[j]))) {
                if (hr == E_UNEXPECTED)
                    blankBootSector(transport);
                return hr;
            }
        }
    }
    setUpgradeStep(500);
    if (t.reboot)
        transport.send(xu::kSelectorWake, &xu::kRebootCode, 1);
    return S_OK;
}

namespace {

Section bootLoaderSection(int chipIndex)
{
    Section s;
    s.type = kRamSection;
    s.address = 0;
    s.data = bootLoaderBuffer(chipIndex);
    return s;
}

} // namespace

HResult deviceCheck(Moniker* device, Unknown* captureFilter, int* nodeIndex)
{
    if (!device || !captureFilter || !nodeIndex)
        return E_POINTER;
    std::shared_ptr<Unknown> unknown;
    HResult hr = captureFilter->queryInterface(KsTopologyInfo::iid(), &unknown);
    if (failed(hr) || !unknown)
        return failed(hr) ? hr : E_NOINTERFACE;
    auto topology = std::static_pointer_cast<KsTopologyInfo>(unknown);
    uint32_t count = 0;
    if (failed(hr = topology->numNodes(&count)))
        return hr;
    int node = -1;
    HResult last = E_FAIL;
    for (uint32_t i = 0; i < count && node < 0; ++i) {
        Guid type;
        if (failed(topology->nodeType(i, &type)) || type != kNodeTypeDevSpecific)
            continue;
        XuTransport candidate(captureFilter, int(i));
        last = candidate.open();
        if (succeeded(last))
            node = int(i);
    }
    if (node < 0)
        return last;
    *nodeIndex = node;
    XuTransport transport(captureFilter, node);
    int chipId = 0;
    if (failed(hr = identifyChip(device, transport, &chipId)))
        return hr;
    const int chip = xu::chipIndex(uint32_t(chipId));
    if (chip < 0)
        return E_UNEXPECTED;
    uint16_t mode = 0;
    if (failed(hr = transport.modeWord(&mode)) || mode != xu::kModeBootRom)
        return hr;
    // Boot ROM: load the boot loader so the chip takes flash commands.
    if (failed(hr = transport.open()))
        return hr;
    float progress = 0.0f;
    Transfer t;
    t.progress = &progress;
    t.sections.push_back(bootLoaderSection(chip));
    return runTransfer(transport, t);
}

HResult upgrade(Moniker* device, Unknown* captureFilter, int node, const uint8_t* image, size_t imageSize,
                bool verify, float* progress)
{
    setUpgradeStep(0);
    Transfer t;
    t.progress = progress;
    t.verify = verify;
    t.reboot = true;
    XuTransport transport(captureFilter, node);
    setUpgradeStep(1);
    HResult hr = transport.open();
    if (failed(hr))
        return hr;
    setUpgradeStep(2);
    uint16_t mode = 0;
    if (failed(hr = transport.modeWord(&mode)))
        return hr;
    setUpgradeStep(3);
    int deviceChip = 0;
    if (failed(hr = identifyChip(device, transport, &deviceChip)))
        return hr;
    // An id outside the six has no boot loader to go with it.
    const int chip = xu::chipIndex(uint32_t(deviceChip));
    if (chip < 0)
        return E_UNEXPECTED;

    setUpgradeStep(4);
    FirmwareImage f(image, imageSize);
    ImageInfo info;
    // A container must also carry its image checksum: a damaged download
    // is refused before anything is written.
    if (f.parse(&info) != 0 || (f.isContainer() && !f.containerChecksumRight()))
        return -2;
    // Bytes past the last whole word of a container lie outside its sum, so
    // they could be changed unnoticed; a raw image has no sum at all, so a
    // cut or padded one is told only by its size.
    if (f.isContainer() ? imageSize % 4 != 0 : imageSize != kRawImageSize)
        return -2;
    // Sections that overlap, in the file or in what their writes reach in
    // the flash, that reach past the flash's end, or that take their bytes
    // from the container's own header, or a boot sector the chip would not
    // start, would be written and leave the chip without firmware: the
    // whole layout is held against this chip's chunks, erase units and
    // flash size before any write. A raw image is split where neither part's
    // write reaches the other's bytes, or refused where it cannot be.
    FlashGeometry flash;
    flash.eraseUnit = xu::kChips[chip].eraseUnit;
    flash.size = kChipFlashSize[chip];
    if (failed(hr = dataControlLength(transport, &flash.chunk)))
        return hr;
    const uint32_t rawBoot = f.isContainer() ? 0 : f.rawBootPart(flash);
    if (f.isContainer() ? !f.sectionLayoutSound(flash) || !f.bootSectorStarts(flash) : rawBoot == 0)
        return -2;
    setUpgradeStep(5);
    if (info.chipId != deviceChip)
        return E_FAIL;

    setUpgradeStep(6);
    if (mode == xu::kModeBootRom)
        t.sections.push_back(bootLoaderSection(chip));
    if (f.isContainer()) {
        const std::vector<ImageSection> list = f.sections();
        if (list.size() + t.sections.size() > kMaxTransferSections)
            return -1;
        for (const ImageSection& s : list) {
            if (s.size == 0 || uint64_t(s.offset) + s.size > imageSize)
                return -1;
            Section section;
            section.address = s.address;
            section.data.assign(image + s.offset, image + s.offset + s.size);
            section.verify = verify;
            t.sections.push_back(std::move(section));
        }
    } else {
        // The first part is moved to the end with the boot sector.
        for (const auto& [from, to] : {std::pair<size_t, size_t>{0, rawBoot}, {rawBoot, imageSize}}) {
            Section section;
            section.address = uint32_t(from);
            section.data.assign(image + from, image + to);
            section.verify = verify;
            t.sections.push_back(std::move(section));
        }
    }
    setUpgradeStep(7);
    if (!reorderBootSector(&t.sections))
        return -1;
    if (failed(hr = runTransfer(transport, t)))
        return hr;
    setUpgradeStep(501);
    return S_OK;
}

} // namespace fwflash
