#include "core/channel/invocation_keys.h"

#include <random>

namespace zel {

uint32_t InvocationKeys::issue() {
  std::lock_guard lock(mutex_);
  // random_device draws from the kernel's generator, so keys cannot be
  // predicted from earlier ones.
  static std::random_device device;
  const uint32_t key = device();
  keys_.insert(key);
  return key;
}

bool InvocationKeys::isValid(uint32_t key) const {
  std::lock_guard lock(mutex_);
  return keys_.count(key) != 0;
}

std::string replaceKeyPlaceholder(std::string text, uint32_t key) {
  const size_t at = text.find(kKeyPlaceholder);
  if (at != std::string::npos) text.replace(at, kKeyPlaceholder.size(), std::to_string(key));
  return text;
}

}  // namespace zel
