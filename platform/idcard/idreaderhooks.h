// Test hooks of the ID-card reader of idreader.h: how often each call was
// made, and a fresh start. Process-wide, callable from any thread.
//
// The reader a session plays is described by the JSON file that
// KV_VIRTUAL_IDREADER names, read afresh by every InitCommExt, so a test
// changes the card or the answers by rewriting the file or the variable.
#pragma once

#include "idcard/idreader.h"

namespace kvidreader::hooks {

constexpr char kConfigVariable[] = "KV_VIRTUAL_IDREADER";

enum class Call { Open, Authenticate, Read, Close };

// Calls since the library was loaded or last reset.
IDREADER_API int calls(Call call);
// Between an InitCommExt that opened the reader and CloseComm.
IDREADER_API bool isOpen();
// Counts back to zero, reader closed.
IDREADER_API void reset();

} // namespace kvidreader::hooks
