// The screens and tabs of this build: the CMake option KV_BUILD_VARIANT.
#include "iglobals.h"

#ifndef KV_BUILD_VARIANT
#error "KV_BUILD_VARIANT is set by the build (src/CMakeLists.txt)"
#endif

int compiledBuildVariant()
{
    return KV_BUILD_VARIANT;
}
