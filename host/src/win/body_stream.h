#pragma once
// Response bodies as read-only COM streams. The runtime reads a body on a
// thread of its own, so both kinds are agile (IAgileObject, with the
// free-threaded marshaler behind IMarshal) and safe to read from any thread.
#include <objidl.h>

#include <string>

#include "com.h"
#include "core/shell/shell.h"

namespace zel::win {

// The bytes of `span` from its offset to the end of its file, read from the
// file the local file protocol opened and checked, never from its path again;
// nullptr when the span does not run to the end of the file (it is then read
// into memory).
ComPtr<IStream> streamToEnd(const FileSpan& span);

// A stream over bytes in memory (the stream owns them); nullptr for none.
ComPtr<IStream> bytesStream(std::string bytes);

}  // namespace zel::win
