// The Fs services and the local file protocol's file access on Windows.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/fs_services.h"
#include "core/files/native_file.h"
#include "core/paths/windows_paths.h"
#include "core/urls/percent_decode.h"
#include "wide.h"

namespace zel {
namespace {

Error winFailure(DWORD code) { return Error{std::string(kApiError) + win::systemErrorText(code)}; }

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

// Attributes of the entry's target: a link or junction is followed; nullopt
// when the target cannot be reached (a broken link).
std::optional<DWORD> targetAttributes(const std::wstring& path, DWORD own) {
  if (!(own & FILE_ATTRIBUTE_REPARSE_POINT)) return own;
  win::UniqueHandle h(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  return info.dwFileAttributes;
}

// The identity of the folder at `path`, links and junctions followed: the
// volume's serial number and the file index, which together name one folder
// whatever path reaches it. nullopt when the folder cannot be opened.
std::optional<std::string> folderIdentity(const std::wstring& path) {
  win::UniqueHandle h(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index);
}

struct FindCloser {
  HANDLE h;
  ~FindCloser() {
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  }
};

class WinFile final : public NativeFile {
 public:
  WinFile(win::UniqueHandle h, uint64_t size) : h_(std::move(h)), size_(size) {}

  uint64_t size() const override { return size_; }

  bool readAt(uint64_t offset, uint64_t want, std::string& out) override {
    out.resize(want);
    uint64_t got = 0;
    while (got < want) {
      OVERLAPPED at{};
      const uint64_t pos = offset + got;
      at.Offset = static_cast<DWORD>(pos & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(pos >> 32);
      const DWORD chunk = static_cast<DWORD>(std::min<uint64_t>(want - got, 1u << 30));
      DWORD n = 0;
      if (!::ReadFile(h_.get(), out.data() + got, chunk, &n, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) break;
        return false;
      }
      if (n == 0) break;
      got += n;
    }
    out.resize(got);
    return true;
  }

 private:
  win::UniqueHandle h_;
  uint64_t size_;
};

}  // namespace

std::string osErrorText(int err) { return win::systemErrorText(static_cast<DWORD>(err)); }

Result<Listing> listDirectory(const std::string& dir) {
  if (dir.empty()) return winFailure(ERROR_PATH_NOT_FOUND);
  if (hasNul(dir)) return winFailure(ERROR_INVALID_NAME);
  const std::wstring wdir = win::widen(dir);
  const std::wstring pattern = win::widen(joinEntryPath(dir, "*", PathStyle::Windows));
  WIN32_FIND_DATAW found{};
  FindCloser find{::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH)};
  Listing listing;
  if (find.h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    // A drive root holds no "." or "..": when it is empty nothing matches.
    if (err == ERROR_FILE_NOT_FOUND) {
      const DWORD attrs = ::GetFileAttributesW(wdir.c_str());
      if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return listing;
    }
    return winFailure(err);
  }
  do {
    const std::wstring_view wname(found.cFileName);
    if (wname == L"." || wname == L"..") continue;
    const std::optional<std::string> name = win::narrow(wname);
    // A name that is not valid UTF-16 cannot be named in the page's text:
    // left out and counted; the rest of the folder stays.
    if (!name) {
      ++listing.leftOut;
      continue;
    }
    const std::string path = joinEntryPath(dir, *name, PathStyle::Windows);
    const std::wstring wpath = win::widen(path);
    const std::optional<DWORD> attrs = targetAttributes(wpath, found.dwFileAttributes);
    if (!attrs) continue;  // broken link or unreachable target
    nlohmann::json entry = {{"path", path}, {"name", *name}};
    if (*attrs & FILE_ATTRIBUTE_DIRECTORY) {
      entry["children"] = nlohmann::json::array();
      if (std::optional<std::string> id = folderIdentity(wpath)) entry["folderId"] = *id;
    }
    listing.entries.push_back(std::move(entry));
  } while (::FindNextFileW(find.h, &found));
  const DWORD err = ::GetLastError();
  if (err != ERROR_NO_MORE_FILES) return winFailure(err);
  return listing;
}

Result<std::string> currentDirectory() {
  std::wstring buf(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0) return winFailure(::GetLastError());
    if (n < buf.size()) {
      buf.resize(n);
      return win::narrowLossy(buf);
    }
    buf.resize(n);
  }
}

Result<std::string> readUtf8File(const std::string& path) {
  if (hasNul(path)) return winFailure(ERROR_INVALID_NAME);
  win::UniqueHandle h(::CreateFileW(win::widen(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return winFailure(::GetLastError());
  std::string text;
  std::vector<char> buf(size_t{64} * 1024);
  while (true) {
    DWORD n = 0;
    if (!::ReadFile(h.get(), buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) {
      return winFailure(::GetLastError());
    }
    if (n == 0) break;
    text.append(buf.data(), n);
  }
  if (utf8Lossy(text) != text) return Error{std::string(kApiError) + "stream did not contain valid UTF-8"};
  return text;
}

Result<std::unique_ptr<NativeFile>, OpenFailure> NativeFile::openRegularOrWhy(const std::string& path) {
  const std::wstring wpath = win::widen(path);
  // A folder cannot be opened without backup semantics: it is told apart first.
  const DWORD attrs = ::GetFileAttributesW(wpath.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return OpenFailure::NotRegular;
  win::UniqueHandle h(::CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME) {
      return OpenFailure::Missing;
    }
    if (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION) return OpenFailure::NoPermission;
    return OpenFailure::Other;
  }
  if (::GetFileType(h.get()) != FILE_TYPE_DISK) return OpenFailure::NotRegular;
  FILE_STANDARD_INFO info{};
  if (!::GetFileInformationByHandleEx(h.get(), FileStandardInfo, &info, sizeof info)) return OpenFailure::Other;
  if (info.Directory) return OpenFailure::NotRegular;
  return std::unique_ptr<NativeFile>(
      std::make_unique<WinFile>(std::move(h), static_cast<uint64_t>(info.EndOfFile.QuadPart)));
}

std::unique_ptr<NativeFile> NativeFile::openRegular(const std::string& path) {
  auto opened = openRegularOrWhy(path);
  return opened ? std::move(opened).value() : nullptr;
}

}  // namespace zel
