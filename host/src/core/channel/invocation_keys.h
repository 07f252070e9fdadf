#pragma once
// The set of invocation keys the host has issued. A page request is executed
// only when it carries one of them. Keys are never withdrawn.
#include <cstdint>
#include <mutex>
#include <set>

namespace zel {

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
