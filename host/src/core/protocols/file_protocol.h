#pragma once
// The "asset" scheme: serves any local file to the page under
// asset://localhost/<absolute path>, with byte ranges.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "core/shell/shell.h"

namespace zel {

// Answers up to this size are read whole and served from memory; larger ones
// are streamed from the file.
inline constexpr uint64_t kMemoryBodyBytes = uint64_t{16} << 20;

// The file path named by a request URL, percent-decoded (invalid UTF-8
// becomes U+FFFD). POSIX: the leading "asset://localhost" is removed, which
// leaves the absolute path. Windows: every "asset://localhost/" is removed,
// which leaves "D:/..." (slashes serve as separators there).
std::string assetUrlToPath(std::string_view url, PathStyle style = kHostPathStyle);

// True for a decoded path the protocol may open: absolute for `style`
// (anything else would depend on the host's working folder; on Windows a
// drive path or a UNC path) and free of NUL (which would cut the path short
// and open another file).
bool isServablePath(std::string_view path, PathStyle style = kHostPathStyle);

// Answers one request. Blocking (opens and reads the file): run it off the
// main thread. Whole files and large ranges come back as a FileSpan for the
// back end to stream. A path that is not absolute for `style` answers 404.
SchemeResponse answerAssetRequest(const SchemeRequest& request, PathStyle style = kHostPathStyle);

// The answer to a request for a file that cannot be read: 404, an empty
// body, the CORS headers. Also the answer when a span handed to the back end
// cannot be read in the end (see ShellBase).
SchemeResponse unreadableFileAnswer();

// Registers the "asset" scheme on the shell; files are read in the background.
void registerAssetProtocol(Shell& shell);

}  // namespace zel
