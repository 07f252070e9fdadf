#include "core/protocols/file_protocol.h"

#include <algorithm>
#include <memory>

#include "core/files/native_file.h"
#include "core/paths/windows_paths.h"
#include "core/protocols/content_type.h"
#include "core/protocols/ranges.h"
#include "core/urls/percent_decode.h"

namespace zel {
namespace {

constexpr std::string_view kPrefix = "asset://localhost";
// Bytes read from the start of the body to recognise its signature.
constexpr uint64_t kSniffBytes = 8192;

void addCorsHeaders(SchemeResponse& r) {
  r.headers.emplace_back("Access-Control-Allow-Origin", "*");
  // Without this the page cannot read the headers of a cross-origin answer.
  r.headers.emplace_back("Access-Control-Expose-Headers",
                         "Access-Control-Allow-Origin, Content-Type, Content-Length, Content-Range, Accept-Ranges");
}

SchemeResponse notFound() {
  SchemeResponse r;
  r.status = 404;
  addCorsHeaders(r);
  return r;
}

SchemeResponse rangeNotSatisfiable(uint64_t size) {
  SchemeResponse r;
  r.status = 416;
  addCorsHeaders(r);
  r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
  return r;
}

// The body of an answer. Up to kMemoryBodyBytes it is read here, off the
// main thread, and handed over in memory: the engine then takes it in 8 KiB
// reads that complete at once, where a file stream would hop to a thread pool
// for each. Larger bodies are left to the back end to stream from the same
// open file, so memory stays bounded. `head` holds the first bytes of the span.
bool fillBody(SchemeResponse& r, const std::shared_ptr<NativeFile>& file, uint64_t offset, uint64_t length,
              std::string& head) {
  if (length <= kMemoryBodyBytes) {
    if (!file->readAt(offset, length, r.body)) return false;
    if (r.body.size() != length) return false;  // the file shrank under us
    head.assign(r.body, 0, std::min(length, kSniffBytes));
    return true;
  }
  if (!file->readAt(offset, kSniffBytes, head)) return false;
  r.file = FileSpan{file, offset, length};
  return true;
}

}  // namespace

std::string assetUrlToPath(std::string_view url, PathStyle style) {
  if (style == PathStyle::Posix) {
    if (url.substr(0, kPrefix.size()) == kPrefix) url.remove_prefix(kPrefix.size());
    return percentDecodeUtf8(url);
  }
  // Windows: the path follows the origin and its slash ("asset://localhost/D:/x");
  // every occurrence of that text is removed, nothing else.
  const std::string_view origin = "asset://localhost/";
  std::string rest;
  rest.reserve(url.size());
  for (size_t i = 0; i < url.size();) {
    if (url.substr(i, origin.size()) == origin) {
      i += origin.size();
    } else {
      rest.push_back(url[i++]);
    }
  }
  return percentDecodeUtf8(rest);
}

SchemeResponse unreadableFileAnswer() { return notFound(); }

bool isServablePath(std::string_view path, PathStyle style) {
  return isAbsolutePath(path, style) && path.find('\0') == std::string_view::npos;
}

SchemeResponse answerAssetRequest(const SchemeRequest& request, PathStyle style) {
  const std::string path = assetUrlToPath(request.url, style);
  if (!isServablePath(path, style)) return notFound();

  // Only regular files are served (a folder, device or socket answers 404).
  // Opened once: the checks, the size and every byte sent come from this one
  // open file, whatever happens to the path afterwards.
  const std::shared_ptr<NativeFile> file = NativeFile::openRegular(path);
  if (!file) return notFound();
  const uint64_t size = file->size();

  std::vector<ByteRange> ranges;
  const auto header = request.headers.find("range");
  if (header != request.headers.end()) {
    Result<std::vector<ByteRange>, RangeError> parsed = parseRangeHeader(header->second, size);
    if (!parsed) return rangeNotSatisfiable(size);
    ranges = std::move(parsed).value();
  }

  SchemeResponse r;
  addCorsHeaders(r);
  std::string head;
  if (ranges.empty()) {
    if (!fillBody(r, file, 0, size, head)) return notFound();
    r.status = 200;
    r.headers.emplace_back("Content-Type", contentTypeFor(path, head));
    return r;
  }

  const ByteRange served = rangeToServe(ranges.front(), size);
  if (!fillBody(r, file, served.start, served.length, head)) return notFound();
  r.status = 206;
  r.headers.emplace_back("Connection", "Keep-Alive");
  r.headers.emplace_back("Accept-Ranges", "bytes");
  r.headers.emplace_back("Content-Length", std::to_string(served.length));
  r.headers.emplace_back("Content-Range", "bytes " + std::to_string(served.start) + "-" +
                                              std::to_string(served.start + served.length - 1) + "/" +
                                              std::to_string(size));
  r.headers.emplace_back("Content-Type", contentTypeFor(path, head));
  return r;
}

void registerAssetProtocol(Shell& shell) {
  shell.registerScheme("asset", [&shell](const SchemeRequest& request, SchemeReply reply) {
    auto response = std::make_shared<SchemeResponse>();
    shell.runInBackground(
        [request, response]() {
          try {
            *response = answerAssetRequest(request);
          } catch (const std::exception&) {
            *response = notFound();  // e.g. out of memory: still answer once
          }
          return Outcome::success(nullptr);
        },
        [response, reply = std::move(reply)](const Outcome&) { reply(std::move(*response)); });
  });
}

}  // namespace zel
