// Exported C interface of the Wirelink library. Everything not marked
// WIRELINK_API is hidden.
#pragma once

#if defined(Wirelink_BUILDING)
#define WIRELINK_API extern "C" __attribute__((visibility("default")))
#else
#define WIRELINK_API extern "C"
#endif
