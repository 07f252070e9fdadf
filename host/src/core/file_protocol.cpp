#include "file_protocol.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "content_type.h"
#include "percent_decode.h"
#include "ranges.h"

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

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `want` bytes at `offset`; false on a read error.
bool readAt(int fd, uint64_t offset, uint64_t want, std::string& out) {
  out.resize(want);
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd, out.data() + got, want - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

// The body of an answer: small bodies are kept in memory, the rest is left to
// the back end to stream from the file. `head` holds the first bytes of the span.
bool fillBody(SchemeResponse& r, int fd, const std::string& path, uint64_t offset, uint64_t length,
              std::string& head) {
  if (!readAt(fd, offset, std::min(length, kSniffBytes), head)) return false;
  if (length <= kSniffBytes) {
    if (head.size() != length) return false;  // the file shrank under us
    r.body = head;
  } else {
    r.file = FileSpan{path, offset, length};
  }
  return true;
}

}  // namespace

std::string assetUrlToPath(std::string_view url) {
  if (url.substr(0, kPrefix.size()) == kPrefix) url.remove_prefix(kPrefix.size());
  return percentDecodeUtf8(url);
}

bool isServablePath(std::string_view path) {
  return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos;
}

SchemeResponse answerAssetRequest(const SchemeRequest& request) {
  const std::string path = assetUrlToPath(request.url);
  if (!isServablePath(path)) return notFound();

  // Non-blocking open so that a FIFO cannot stall the worker; only regular
  // files are served (a folder, device or socket answers 404).
  Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (fd.fd < 0) return notFound();
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return notFound();
  const auto size = static_cast<uint64_t>(st.st_size);

  std::vector<ByteRange> ranges;
  const auto header = request.headers.find("range");
  if (header != request.headers.end()) {
    RangeParse parsed = parseRangeHeader(header->second, size);
    if (parsed.status != RangeStatus::Ranges) return rangeNotSatisfiable(size);
    ranges = std::move(parsed.ranges);
  }

  SchemeResponse r;
  addCorsHeaders(r);
  std::string head;
  if (ranges.empty()) {
    if (!fillBody(r, fd.fd, path, 0, size, head)) return notFound();
    r.status = 200;
    r.headers.emplace_back("Content-Type", contentTypeFor(path, head));
    return r;
  }

  const ByteRange served = rangeToServe(ranges.front(), size);
  if (!fillBody(r, fd.fd, path, served.start, served.length, head)) return notFound();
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
