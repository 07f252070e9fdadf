#pragma once
// The interface's files, compiled into the executable: a read-only table
// sorted by asset key, each entry one zstd frame.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zel {

struct AssetEntry {
  std::string_view key;    // "/static/js/main.1234.js"
  std::string_view frame;  // one zstd frame
};

class AssetTable {
 public:
  // entries must be sorted by key (byte order) and outlive the table.
  explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

  // The decompressed bytes of the entry, or nullopt when the key is absent or
  // its frame does not decompress.
  std::optional<std::string> get(std::string_view key) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

// Decompresses one frame (no content size needed); nullopt on any error or
// trailing data.
std::optional<std::string> decompressFrame(std::string_view frame);

// The table generated from the interface's build output (asset_table.gen.cpp).
std::span<const AssetEntry> embeddedAssets();

}  // namespace zel
