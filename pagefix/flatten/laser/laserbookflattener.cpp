/*
 * Builds the one process-wide laser engine, starting on calibration set 0, with the processor
 * check run once and its answer kept in useAvx. Later calls may switch the calibration, test
 * picture sizes against it or drop the kept pictures; dropping them leaves calibration and useAvx
 * as they are.
 */
#include "laserbookflattener.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define KV_HAVE_CPUID 1
#endif

LaserBookFlattener g_laserBookFlattener;

LaserBookFlattener::LaserBookFlattener() : workScale(0.0f), trimCuts{0, 0}, useAvx(false)
{
    setMachine(0);
    useAvx = detectAvx(nullptr) > 0;
}

LaserBookFlattener::~LaserBookFlattener() = default;

void LaserBookFlattener::setMachine(int type)
{
    surfaceModel.setMachine(type);
}

void LaserBookFlattener::releaseWorkingPictures()
{
    workImage.release();
    // A fresh capture also puts the spans and trim flags back to their defaults, not just the
    // pictures.
    capture = LaserCapture();
    frameStore.release();
    hsvStore.release();
    pairStore.release();
    turnedStore.release();
    canvasStore.release();
}

bool LaserBookFlattener::inputsUsable(cv::Size photo, cv::Size plainFrame, cv::Size laserFrame) const
{
    // The calibration pictures are 4:3.
    const double calibrationAspect = 4.0 / 3.0;
    const double widest = 4.0;
    const double height = surfaceModel.workHeight;
    const double calibrationWidth = height * calibrationAspect;
    for (const cv::Size &s : {photo, plainFrame, laserFrame}) {
        if (s.width <= 0 || s.height <= 0)
            return false;
        // The working height cancels out, so only the aspect decides: width over height must lie
        // within 1/3 to 16/3. A 3000 x 1000 picture passes (3), 6000 x 1000 fails (6).
        const double width = height / s.height * s.width;
        if (width > widest * calibrationWidth || width * widest < calibrationWidth)
            return false;
    }
    return true;
}

int LaserBookFlattener::detectAvx(int *level)
{
    int found = 0;
    bool osSavesAvx = false;
#ifdef KV_HAVE_CPUID
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        const bool avx = (ecx >> 28) & 1u;
        const bool osxsave = (ecx >> 27) & 1u;
        if (avx) {
            found = 1;
            unsigned int a7 = 0, b7 = 0, c7 = 0, d7 = 0;
            if (__get_cpuid_count(7, 0, &a7, &b7, &c7, &d7) && ((b7 >> 5) & 1u))
                found = 2;
        }
        // CPUID only says what the processor could save; XCR0 says what the
        // system actually enabled. Running AVX without it faults.
        if (osxsave) {
            unsigned int xcr0Low = 0, xcr0High = 0;
            __asm__ volatile("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
            // Bits 1 (SSE) and 2 (AVX) must both be set; 0x2 alone gives false.
            osSavesAvx = (xcr0Low & 0x6u) == 0x6u;
        }
    }
#endif
    if (level)
        *level = found;
    return osSavesAvx ? found : 0;
}
