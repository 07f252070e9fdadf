#pragma once
// What each platform's file access provides for writing a file the user
// chose: blocking calls, run off the main thread by the service layer.
// Implemented per platform: posix/file_writing_posix.cpp,
// win/file_writing_win.cpp. Failures read "failed to execute API: <OS
// message> (os error N)".
#include <string>

#include "core/result.h"

namespace zel {

// Creates `path`, which must not exist yet, writes `bytes` to it and has the
// system put them on the disc before it returns. `created` tells whether the
// file was made: after a failure it may hold part of the bytes, and the
// caller removes it.
Result<void> writeNewFile(const std::string& path, const std::string& bytes, bool& created);

// Renames `from` to `to` in one step, replacing a file at `to`.
Result<void> replaceFile(const std::string& from, const std::string& to);

// Removes a file; false when it could not be removed (or was not there).
bool removeFile(const std::string& path);

}  // namespace zel
