/*
 * Takes base64 image text from the page, asks the user for a target and writes the bytes there by
 * way of a temporary file. The savePng handler validates and decodes first, so a malformed or
 * oversized request fails before a dialog opens. Once the user has chosen, saveWhole runs through
 * runInBackground and its outcome goes to done. File access passes through the FileWriter, which
 * is copied into the callbacks, whereas the shell is captured by reference and has to outlive the
 * registered handler.
 */
#include "core/services/save_file.h"

#include <array>
#include <memory>
#include <random>
#include <utility>

#include "core/files/file_writing.h"
#include "core/files/fs_services.h"
#include "core/platform.h"

namespace zel {
namespace {

using nlohmann::json;

constexpr size_t kMaxNameBytes = 120;

// Bytes from 0x80 up pass, so UTF-8 letters survive; the parameter is unsigned because a signed
// char would make them negative and thus "below 0x20".
bool isForbiddenInName(unsigned char c) {
  static constexpr std::string_view kForbidden = "<>:\"/\\|?*";
  return c < 0x20 || c == 0x7f || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Windows opens the device, not a file, for these names whatever follows the first dot.
bool isWindowsDeviceName(std::string_view name) {
  // Without a dot, find returns npos and substr yields the whole name.
  const std::string_view stem = name.substr(0, name.find('.'));
  for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
    if (equalsIgnoringCase(stem, device)) return true;
  }
  return stem.size() == 4 &&
         (equalsIgnoringCase(stem.substr(0, 3), "COM") || equalsIgnoringCase(stem.substr(0, 3), "LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 character.
std::string cutToBytes(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be dropped. If it is a continuation byte, the cut falls inside
  // a character, so the cut moves back to that character's first byte: "abé" is four bytes, and a
  // limit of 3 leaves "ab".
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

std::string trimSpacesAndDots(const std::string& text) {
  const size_t first = text.find_first_not_of(" .");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" .") - first + 1);
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

size_t lastSeparator(const std::string& path) {
  return kHostPathStyle == PathStyle::Windows ? path.find_last_of("/\\") : path.rfind('/');
}

Outcome apiFailure(const std::string& reason) { return Outcome::failure(std::string(kApiError) + reason); }

uint64_t randomNonce() {
  std::random_device device;
  // Each draw fills 32 bits, so two are combined for the 64-bit nonce.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::string suggestedFileName(std::string_view requested, std::string_view extension) {
  std::string name;
  for (const char c : requested) name.push_back(isForbiddenInName(static_cast<unsigned char>(c)) ? '_' : c);
  // Appended rather than joined with operator+, over which GCC 12 warns wrongly (-Wrestrict).
  std::string suffix(1, '.');
  suffix += extension;
  // An extension already present is taken off, whatever its case, and added back below: "scan.PNG"
  // with "png" becomes "scan.png", not "scan.PNG.png".
  if (name.size() >= suffix.size() &&
      equalsIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()), suffix)) {
    name.resize(name.size() - suffix.size());
  }
  // The suffix's bytes are set aside before the cut, leaving 116 for the name with "png", so the
  // extension is never cut off. The second trim is needed because the cut can expose a new
  // trailing space or dot.
  name = trimSpacesAndDots(cutToBytes(trimSpacesAndDots(name), kMaxNameBytes - suffix.size()));
  if (name.empty()) name = "imagen";
  // Tested without the suffix, on the part before the first dot, so "con" is offered as
  // "_con.png".
  std::string offered = isWindowsDeviceName(name) ? "_" : "";
  offered += name;
  offered += suffix;
  return offered;
}

std::optional<std::string> decodeBase64(std::string_view text) {
  // Empty text passes and decodes to an empty string.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::array<int, 4> v{};
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding only ends the text: "x===" and "xy=z" are not base64.
      if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
        ++padding;
        v[k] = 0;
        continue;
      }
      v[k] = base64Value(c);
      if (v[k] < 0) return std::nullopt;
    }
    // "QUI=" has the values 16, 20, 8 and 0, which make 0x414200. With one padding character the
    // third byte is dropped, leaving "AB".
    const uint32_t word = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out.push_back(static_cast<char>(word >> 16));
    if (padding < 2) out.push_back(static_cast<char>((word >> 8) & 0xFF));
    if (padding < 1) out.push_back(static_cast<char>(word & 0xFF));
  }
  return out;
}

std::string temporaryPathBeside(const std::string& target, uint64_t nonce) {
  const size_t cut = lastSeparator(target);
  // The separator stays with the folder, so the parts can be joined as they are; a bare file name
  // gives an empty folder.
  const std::string folder = cut == std::string::npos ? "" : target.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? target : target.substr(cut + 1);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  // Fills from the right and keeps leading zeros: nonce 0x2f for "/d/a.png" gives
  // "/d/.a.png.000000000000002f.part".
  for (int i = 15; i >= 0; --i, nonce >>= 4) hex[i] = kHex[nonce & 0xF];
  return folder + "." + name + "." + hex + ".part";
}

FileWriter nativeFileWriter() { return FileWriter{writeNewFile, replaceFile, removeFile}; }

Result<void> saveWhole(const std::string& target, const std::string& bytes, const FileWriter& files, uint64_t nonce) {
  const std::string temporary = temporaryPathBeside(target, nonce);
  bool created = false;
  if (Result<void> written = files.writeNew(temporary, bytes, created); !written) {
    // Removes the file only if this call made it; when writeNew fails because the name is already
    // taken, that file belongs to someone else.
    if (created) files.remove(temporary);
    return written.error();
  }
  if (Result<void> renamed = files.replace(temporary, target); !renamed) {
    files.remove(temporary);
    return renamed.error();
  }
  return {};
}

void registerSaveFile(ServiceRegistry& registry, Shell& shell, FileWriter files) {
  registry.add("Dialog", "savePng", [&shell, files = std::move(files)](const json& args, Complete done) {
    const json* encoded = args.is_object() && args.contains("bytes") ? &args["bytes"] : nullptr;
    if (!encoded || !encoded->is_string())
      return done(apiFailure("invalid args for savePng: `bytes` must be base64 text"));
    const std::string& text = encoded->get_ref<const std::string&>();
    // Refused before decoding: four characters of text per three bytes.
    if (text.size() / 4 * 3 > kMaxSavedFileBytes + 2) {
      return done(apiFailure("the image is larger than the " + std::to_string(kMaxSavedFileBytes >> 20) +
                             " MiB a saved file may hold"));
    }
    std::optional<std::string> decoded = decodeBase64(text);
    if (!decoded) return done(apiFailure("invalid args for savePng: `bytes` must be base64 text"));
    // The check on the text length is only an upper bound. 64 MiB is 67108864 bytes, and unpadded
    // text for 67108866 bytes still gets past it, so the exact size is tested here.
    if (decoded->size() > kMaxSavedFileBytes) {
      return done(apiFailure("the image is larger than the " + std::to_string(kMaxSavedFileBytes >> 20) +
                             " MiB a saved file may hold"));
    }
    // A missing or non-string name is no error: the empty text is offered as "imagen.png".
    const json* name = args.contains("name") && args["name"].is_string() ? &args["name"] : nullptr;
    SaveDialogOptions options{suggestedFileName(name ? name->get_ref<const std::string&>() : "", "png"), "PNG", "png"};
    // Shared because std::function copies its closure; copies then hold a pointer rather than up
    // to 64 MiB each. The callbacks use this and not `args`, which is only a reference to the
    // caller's object.
    auto bytes = std::make_shared<std::string>(std::move(*decoded));
    shell.pickSaveFile(options,
                       [&shell, files, bytes, done = std::move(done)](std::optional<std::string> chosen) mutable {
                         // Cancelling counts as success with null, so the page can tell it from a
                         // failed save.
                         if (!chosen) return done(Outcome::success(nullptr));
                         shell.runInBackground(
                             [files, bytes, target = *chosen]() -> Outcome {
                               if (Result<void> saved = saveWhole(target, *bytes, files, randomNonce()); !saved)
                                 return saved.error();
                               return Outcome::success(target);
                             },
                             std::move(done));
                       });
  });
}

}  // namespace zel
