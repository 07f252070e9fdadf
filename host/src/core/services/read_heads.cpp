/*
 * Answers a request for the first bytes of several files with one JSON array. parseHeadsRequest
 * checks types and caps before a file is opened; readHeads then calls readHead for each path in
 * turn, so answer i belongs to path i. A file that cannot be read puts an object with an "error"
 * text in its slot, while a malformed request yields a single Error instead of an array. The bytes
 * travel as base64 because JSON strings hold text, not arbitrary bytes.
 */
#include "core/services/read_heads.h"

#include <memory>

#include "core/files/fs_services.h"
#include "core/files/native_file.h"
#include "core/files/read_errors.h"
#include "core/paths/windows_paths.h"

namespace zel {
namespace {

using nlohmann::json;

Error invalid(const std::string& why) { return Error{std::string(kApiError) + "invalid args for readHeads: " + why}; }

json failed(const char* text) { return json{{"error", text}}; }

const char* openFailureText(OpenFailure why) {
  switch (why) {
    case OpenFailure::Missing:
      return read_bytes_error::kMissing;
    case OpenFailure::NoPermission:
      return read_bytes_error::kNoPermission;
    case OpenFailure::NotRegular:
      return read_bytes_error::kNotRegular;
    case OpenFailure::Other:
      break;
  }
  return read_bytes_error::kUnreadable;
}

}  // namespace

std::string base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for an empty or one-byte input.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts through unsigned char keep bytes from 0x80 up from sign-extending over their
    // neighbours. "Man" gives 0x4D616E, whose six-bit groups 19, 22, 5 and 46 become "TWFu".
    const auto n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                   static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                   static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += kDigits[(n >> 6) & 63];
    out += kDigits[n & 63];
  }
  // One or two bytes are left over, and the missing low bits count as zero: "M" gives "TQ==" and
  // "Ma" gives "TWE=".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const auto n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                   (two ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0);
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += two ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

Result<HeadsRequest> parseHeadsRequest(const json& args) {
  if (!args.is_object()) return invalid("`paths` must be a list of strings");
  const auto paths = args.find("paths");
  if (paths == args.end() || !paths->is_array()) return invalid("`paths` must be a list of strings");
  if (paths->size() > kMaxHeadFiles) {
    return invalid("at most " + std::to_string(kMaxHeadFiles) + " files in one request");
  }
  const auto length = args.find("length");
  // The JSON parser keeps a whole number without a sign as unsigned, so -1 and 4.0 are both
  // refused here.
  if (length == args.end() || !length->is_number_unsigned()) {
    return invalid("`length` must be a whole number of bytes");
  }
  HeadsRequest request;
  request.length = length->get<uint64_t>();
  if (request.length > kMaxHeadBytes) {
    return invalid("at most " + std::to_string(kMaxHeadBytes) + " bytes of each file");
  }
  for (const auto& p : *paths) {
    if (!p.is_string()) return invalid("`paths` must be a list of strings");
    request.paths.push_back(p.get<std::string>());
  }
  return request;
}

json readHead(const std::string& path, uint64_t length, PathStyle style) {
  if (path.find('\0') != std::string::npos) return failed(read_bytes_error::kContainsNul);
  // A relative path would depend on the host's working folder.
  if (!isAbsolutePath(path, style)) return failed(read_bytes_error::kNotAbsolute);
  auto opened = NativeFile::openRegularOrWhy(path);
  if (!opened) return failed(openFailureText(opened.error()));
  const std::unique_ptr<NativeFile>& file = opened.value();
  const uint64_t size = file->size();
  std::string bytes;
  // Never asks past the end: with length 4096 a 100-byte file is read for 100 bytes. The answer's
  // "size" is the whole file's, so the page can tell when "bytes" is only a part.
  const uint64_t want = length < size ? length : size;
  if (!file->readAt(0, want, bytes)) return failed(read_bytes_error::kUnreadable);
  return json{{"size", size}, {"bytes", base64(bytes)}};
}

json readHeads(const HeadsRequest& request, PathStyle style) {
  json answers = json::array();
  for (const std::string& path : request.paths) answers.push_back(readHead(path, request.length, style));
  return answers;
}

}  // namespace zel
