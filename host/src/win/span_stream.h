#pragma once
// A read-only COM stream over a span of a file the local file protocol has
// already opened and checked: the web view reads the answer's body from that
// same open file, never from its path again.
#include <objidl.h>

#include "com.h"
#include "core/backend/shell.h"

namespace zel::win {

// The bytes of `span` from its offset to the end of its file, or nullptr when
// the span does not run to the end of the file (it is then read into memory).
ComPtr<IStream> streamToEnd(const FileSpan& span);

}  // namespace zel::win
