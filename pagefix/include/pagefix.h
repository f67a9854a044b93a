// Exported C interface of the Pagefix library. Everything not marked
// PAGEFIX_API is hidden.
#pragma once

#if defined(Pagefix_BUILDING)
#define PAGEFIX_API extern "C" __attribute__((visibility("default")))
#else
#define PAGEFIX_API extern "C"
#endif
