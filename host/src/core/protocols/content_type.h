#pragma once
// Content type of a served body: a file-signature table first, then the
// path's suffix. Used by the UI scheme and by the local file protocol.
#include <string>
#include <string_view>

namespace zel {

// The type recognised from the leading bytes, or "" when no signature
// matches. A signature whose type is "text/plain" (text byte-order marks) is
// reported as "text/plain"; callers treat that as no match.
std::string sniffSignature(std::string_view bytes);

// The type of the suffix table: the text after the path's last "." (the whole
// path when it has none), compared case-sensitively; unknown → "text/html".
std::string typeForSuffix(std::string_view decodedPath);

// The full rule: a path ending in ".svg" (letter case counting) skips
// sniffing; otherwise a signature match other than "text/plain" decides; the
// suffix table decides when nothing matched.
std::string contentTypeFor(const std::string& decodedPath, std::string_view bytes);

}  // namespace zel
