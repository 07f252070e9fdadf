#include "core/files/fs_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/urls/percent_decode.h"

namespace zel {
namespace {

Error osFailure(int err) { return Error{std::string(kApiError) + osErrorText(err)}; }

bool isValidUtf8(const std::string& s) { return utf8Lossy(s) == s; }

// Closes the descriptor on every return path.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string osErrorText(int err) {
  char buf[256];
  // GNU strerror_r: returns a pointer to the message (possibly a static one).
  const char* msg = strerror_r(err, buf, sizeof buf);
  return std::string(msg) + " (os error " + std::to_string(err) + ")";
}

namespace {

std::string folderIdText(const struct stat& st) {
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

}  // namespace

Result<Listing> listDirectory(const std::string& dir) {
  // The system calls would stop at an embedded NUL and name another folder.
  if (dir.find('\0') != std::string::npos) return osFailure(EINVAL);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return osFailure(errno);
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{d};

  const bool hasSeparator = !dir.empty() && dir.back() == '/';
  Listing listing;
  while (true) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      if (errno != 0) return osFailure(errno);
      break;
    }
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;

    std::string path = dir;
    if (!hasSeparator) path.push_back('/');
    path += name;

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;  // broken link, vanished or unreadable entry

    // The page receives JSON text: a name that is not UTF-8 cannot be named in
    // it, so the entry is left out and counted; the rest of the folder stays.
    if (!isValidUtf8(name)) {
      ++listing.leftOut;
      continue;
    }
    nlohmann::json entry = {{"path", path}, {"name", name}};
    if (S_ISDIR(st.st_mode)) {
      entry["children"] = nlohmann::json::array();
      entry["folderId"] = folderIdText(st);
    }
    listing.entries.push_back(std::move(entry));
  }
  return listing;
}

Result<std::string> currentDirectory() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return osFailure(errno);
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

Result<std::string> readUtf8File(const std::string& path) {
  if (path.find('\0') != std::string::npos) return osFailure(EINVAL);
  Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fd.fd < 0) return osFailure(errno);

  std::string text;
  struct stat st {};
  if (::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(static_cast<size_t>(st.st_size));
  }
  char buf[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return osFailure(errno);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  if (!isValidUtf8(text)) return Error{std::string(kApiError) + "stream did not contain valid UTF-8"};
  return text;
}

}  // namespace zel
