#pragma once
// The user messages between the web-process extension and the host that make
// up one read of the page's __ZEL_READ_BYTES__:
//   extension → host  kReadBytesRequest  (ayt)  path bytes, offset
//   host → extension  kReadBytesRequest  (t)    file size, with one read-only
//                                               descriptor in the message's fd list
//                     kReadBytesError    (s)    why the file cannot be read

namespace zel {

inline constexpr const char* kReadBytesRequest = "zel.read-bytes";
inline constexpr const char* kReadBytesError = "zel.read-bytes.error";

}  // namespace zel
