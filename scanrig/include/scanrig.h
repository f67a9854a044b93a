// Exported C interface of the Scanrig library. Everything not marked
// SCANRIG_API is hidden.
#pragma once

#if defined(Scanrig_BUILDING)
#define SCANRIG_API extern "C" __attribute__((visibility("default")))
#else
#define SCANRIG_API extern "C"
#endif
