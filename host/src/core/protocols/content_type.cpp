#include "core/protocols/content_type.h"

#include <array>
#include <cctype>

namespace zel {
namespace {

struct Signature {
  size_t offset;
  std::string_view magic;
  std::string_view type;
};

using namespace std::string_view_literals;

// Plain prefix signatures, checked in order after the special cases below.
// One a line, kept by hand: a byte string is split where a hex escape ends.
// clang-format off
constexpr std::array kSignatures = {
    // images
    Signature{0, "\x89PNG\r\n\x1A\n"sv, "image/png"sv},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Signature{0, "\x00\x00\x02\x00"sv, "image/x-icon"sv},  // cursor
    Signature{0, "II*\x00"sv, "image/tiff"sv},
    Signature{0, "MM\x00*"sv, "image/tiff"sv},
    Signature{0, "\x00\x00\x00\x0CjP  \r\n\x87\n"sv, "image/jp2"sv},
    Signature{0, "\xFF\x4F\xFF\x51"sv, "image/j2c"sv},
    Signature{0, "icns"sv, "image/x-icns"sv},
    Signature{0, "8BPS"sv, "image/vnd.adobe.photoshop"sv},
    // fonts
    Signature{0, "wOFF"sv, "font/woff"sv},
    Signature{0, "wOF2"sv, "font/woff2"sv},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"sv},
    Signature{0, "OTTO"sv, "font/otf"sv},
    Signature{0, "ttcf"sv, "font/collection"sv},
    // audio and video
    Signature{0, "ID3"sv, "audio/mpeg"sv},
    Signature{0, "OggS"sv, "audio/ogg"sv},
    Signature{0, "fLaC"sv, "audio/flac"sv},
    Signature{0, "MThd"sv, "audio/midi"sv},
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"sv},
    Signature{0, "FLV\x01"sv, "video/x-flv"sv},
    // archives and compressed data
    Signature{0, "PK\x03\x04"sv, "application/zip"sv},
    Signature{0, "PK\x05\x06"sv, "application/zip"sv},
    Signature{0, "\x1F\x8B\x08"sv, "application/gzip"sv},
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"sv},
    Signature{0, "Rar!\x1A\x07"sv, "application/vnd.rar"sv},
    Signature{0, "BZh"sv, "application/x-bzip2"sv},
    Signature{0, "\xFD" "7zXZ\x00"sv, "application/x-xz"sv},
    Signature{0, "\x28\xB5\x2F\xFD"sv, "application/zstd"sv},
    Signature{257, "ustar"sv, "application/x-tar"sv},
    // documents
    Signature{0, "%PDF-"sv, "application/pdf"sv},
    Signature{0, "%!PS-Adobe-"sv, "application/postscript"sv},
    Signature{0, "{\\rtf"sv, "application/rtf"sv},
    Signature{0, "SQLite format 3\x00"sv, "application/vnd.sqlite3"sv},
    // executables and code
    Signature{0, "\x00" "asm"sv, "application/wasm"sv},
    Signature{0, "\x7F" "ELF"sv, "application/x-executable"sv},
    Signature{0, "MZ"sv, "application/vnd.microsoft.portable-executable"sv},
    Signature{0, "\xCA\xFE\xBA\xBE"sv, "application/java-vm"sv},
    Signature{0, "#!"sv, "text/x-shellscript"sv},
    // markup
    Signature{0, "<?xml"sv, "text/xml"sv},
    // text byte-order marks: plain text, which callers treat as no match
    Signature{0, "\xEF\xBB\xBF"sv, "text/plain"sv},
    Signature{0, "\xFE\xFF"sv, "text/plain"sv},
    Signature{0, "\xFF\xFE"sv, "text/plain"sv},
};
// clang-format on

// Tags that mark a document as HTML when they open it (after white space),
// compared without regard to case and followed by a space or ">".
constexpr std::array kHtmlPrefixes = {
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv,  "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv,   "<DIV"sv, "<FONT"sv,
    "<TABLE"sv,         "<A"sv,    "<STYLE"sv, "<TITLE"sv,  "<B"sv,      "<BODY"sv, "<BR"sv,  "<P"sv,
    "<!--"sv,
};

bool hasAt(std::string_view bytes, size_t offset, std::string_view magic) {
  return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

bool isHtml(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() &&
         (bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\f' || bytes[i] == '\r' || bytes[i] == ' ')) {
    ++i;
  }
  const std::string_view rest = bytes.substr(i);
  for (std::string_view prefix : kHtmlPrefixes) {
    if (rest.size() <= prefix.size()) continue;  // needs the terminating byte too
    bool same = true;
    for (size_t k = 0; k < prefix.size() && same; ++k) {
      same = std::toupper(static_cast<unsigned char>(rest[k])) == static_cast<unsigned char>(prefix[k]);
    }
    if (same && (rest[prefix.size()] == ' ' || rest[prefix.size()] == '>')) return true;
  }
  return false;
}

}  // namespace

std::string sniffSignature(std::string_view bytes) {
  // DICOM files (DICOM PS3.10): a 128-byte preamble (of any content) then "DICM".
  if (bytes.size() > 131 && bytes.substr(128, 4) == "DICM") return "application/dicom";

  // RIFF containers: the form type at offset 8 names the content.
  if (hasAt(bytes, 0, "RIFF")) {
    if (hasAt(bytes, 8, "WEBP")) return "image/webp";
    if (hasAt(bytes, 8, "WAVE")) return "audio/wav";
    if (hasAt(bytes, 8, "AVI ")) return "video/x-msvideo";
  }
  // ISO base media files: "ftyp" at offset 4, then the major brand.
  if (hasAt(bytes, 4, "ftyp") && bytes.size() >= 12) {
    const std::string_view brand = bytes.substr(8, 4);
    if (brand == "avif" || brand == "avis") return "image/avif";
    if (brand == "heic" || brand == "heix" || brand == "mif1") return "image/heic";
    if (brand == "qt  ") return "video/quicktime";
    if (brand.substr(0, 3) == "M4A") return "audio/mp4";
    return "video/mp4";
  }
  // Windows bitmap: "BM", then a file header whose reserved words are zero.
  if (hasAt(bytes, 0, "BM") && bytes.size() >= 26 && bytes.substr(6, 4) == std::string_view("\0\0\0\0", 4)) {
    return "image/bmp";
  }
  for (const Signature& sig : kSignatures) {
    if (hasAt(bytes, sig.offset, sig.magic)) return std::string(sig.type);
  }
  if (isHtml(bytes)) return "text/html";
  return {};
}

std::string typeForSuffix(std::string_view path) {
  const size_t dot = path.rfind('.');
  const std::string_view suffix = dot == std::string_view::npos ? path : path.substr(dot + 1);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kSuffixes = {{
      {"js", "text/javascript"},
      {"css", "text/css"},
      {"csv", "text/csv"},
      {"ico", "image/vnd.microsoft.icon"},
      {"svg", "image/svg+xml"},
      {"rtf", "application/rtf"},
      {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"html", "text/html"},
  }};
  for (const auto& [s, type] : kSuffixes) {
    if (suffix == s) return std::string(type);
  }
  return "text/html";
}

std::string contentTypeFor(const std::string& decodedPath, std::string_view bytes) {
  const bool svg = decodedPath.size() >= 4 && decodedPath.compare(decodedPath.size() - 4, 4, ".svg") == 0;
  if (!svg) {
    std::string sniffed = sniffSignature(bytes);
    if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
  }
  return typeForSuffix(decodedPath);
}

}  // namespace zel
