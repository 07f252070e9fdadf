#pragma once
// Why a local file cannot be read for the page, in the words the page sees:
// the fast byte path, the batch of heads and the Node stand-in use the same
// texts (packages/host/src/readBytes.ts).

namespace zel::read_bytes_error {

inline constexpr const char* kNotAbsolute = "not an absolute path";
inline constexpr const char* kContainsNul = "the path contains a NUL character";
inline constexpr const char* kMissing = "no such file";
inline constexpr const char* kNotRegular = "not a regular file";
inline constexpr const char* kNoPermission = "permission denied";
inline constexpr const char* kOffsetBeyondEnd = "offset beyond the end of the file";
inline constexpr const char* kUnreadable = "the file cannot be read";

}  // namespace zel::read_bytes_error
