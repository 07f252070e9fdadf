#pragma once
// Streams a byte span of a file into a scheme response without holding it
// whole in memory.
#include <gio/gio.h>

#include <string>

#include "core/shell.h"

namespace zel {

// A stream of exactly span.length bytes from span.offset (fewer if the file
// shrinks meanwhile). nullptr with `error` set when the file cannot be opened.
GInputStream* openFileSpanStream(const FileSpan& span, std::string& error);

}  // namespace zel
