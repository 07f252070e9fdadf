#pragma once
// Saving bytes the page made (an exported image) to a file the user chooses
// in the save dialog: the page names no path, only a suggested file name.
// The file appears whole or not at all: the bytes go to a temporary file
// beside the chosen one, which is renamed over it once they are on the disc.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/channel/service_registry.h"
#include "core/result.h"
#include "core/shell/shell.h"

namespace zel {

// The most bytes one save takes (decoded); a larger request is refused
// before the dialog shows.
inline constexpr size_t kMaxSavedFileBytes = size_t{64} << 20;

// A file name the dialog may offer for `requested`: characters no file name
// may hold on either system become "_", leading and trailing spaces and dots
// go, a device name of Windows gets a "_" before it, the name is cut to 120
// bytes (whole characters), "imagen" stands for an empty one, and it ends in
// "." + extension.
std::string suggestedFileName(std::string_view requested, std::string_view extension);

// Standard base64 (RFC 4648, with padding); std::nullopt for anything else.
std::optional<std::string> decodeBase64(std::string_view text);

// The temporary file beside `target` the bytes are written to first:
// ".<name>.<nonce in hex>.part" in the same folder.
std::string temporaryPathBeside(const std::string& target, uint64_t nonce);

// The file access a save goes through; the tests give failing ones.
struct FileWriter {
  // Creates the file (it must not exist) and writes the bytes to the disc;
  // `created` tells whether a file was made, whatever the outcome.
  std::function<Result<void>(const std::string& path, const std::string& bytes, bool& created)> writeNew;
  std::function<Result<void>(const std::string& from, const std::string& to)> replace;
  std::function<bool(const std::string& path)> remove;
};
FileWriter nativeFileWriter();

// Writes `bytes` to a temporary file beside `target` and renames it over
// `target`; on any failure the temporary file is removed and `target` is as
// it was.
Result<void> saveWhole(const std::string& target, const std::string& bytes, const FileWriter& files, uint64_t nonce);

// Registers Dialog.savePng: {bytes: base64 text, name: suggested file name}
// → the path written, or null when the user cancelled the dialog.
void registerSaveFile(ServiceRegistry& registry, Shell& shell, FileWriter files = nativeFileWriter());

}  // namespace zel
