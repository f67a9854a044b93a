// Exported C interface of the Fwflash library. Everything not marked
// FWFLASH_API is hidden.
#pragma once

#if defined(Fwflash_BUILDING)
#define FWFLASH_API extern "C" __attribute__((visibility("default")))
#else
#define FWFLASH_API extern "C"
#endif
