#pragma once
// The "asset" scheme: serves any local file to the page under
// asset://localhost/<absolute path>, with byte ranges.
#include <string>
#include <string_view>

#include "shell.h"

namespace zel {

// The file path named by a request URL: the leading "asset://localhost" is
// removed and the rest percent-decoded (invalid UTF-8 becomes U+FFFD).
std::string assetUrlToPath(std::string_view url);

// True for a decoded path the protocol may open: absolute (anything else would
// depend on the host's working folder) and free of NUL (which would cut the
// path short and open another file).
bool isServablePath(std::string_view path);

// Answers one request. Blocking (opens and reads the file): run it off the
// main thread. Whole files and large ranges come back as a FileSpan for the
// back end to stream.
SchemeResponse answerAssetRequest(const SchemeRequest& request);

// Registers the "asset" scheme on the shell; files are read in the background.
void registerAssetProtocol(Shell& shell);

}  // namespace zel
