#pragma once
// The set of invocation keys the host has issued. A page request is executed
// only when it carries one of them. Keys are never withdrawn.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace zel {

// The word every stored script carries where its invocation key belongs.
inline constexpr std::string_view kKeyPlaceholder = "__ZEL_KEY_PLACEHOLDER_5f1c9e__";
inline constexpr std::string_view kKeyConstant = "__ZEL_INVOKE_KEY__";

// Replaces the first occurrence of the key placeholder by the key in decimal.
std::string replaceKeyPlaceholder(std::string text, uint32_t key);

class InvocationKeys {
 public:
  // A fresh random 32-bit key, recorded before it is returned.
  uint32_t issue();
  bool isValid(uint32_t key) const;

 private:
  mutable std::mutex mutex_;
  std::set<uint32_t> keys_;
};

}  // namespace zel
