#pragma once
// What the host does when the web view's page process dies: it loads the
// interface again, at its start address with a flag that tells the page to
// show the user that the viewer had to restart. A page that keeps dying right
// after each restart is not restarted forever.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/shell.h"

namespace zel {

// The query parameter the page reads; its value names the reason.
inline constexpr std::string_view kRestartedParam = "restarted";

// "crashed", "memory" or "ended".
std::string_view exitReasonName(WebProcessExit why);

// The start address with "?restarted=<reason>" (or "&..." when it has a query).
std::string restartUrl(std::string_view startUrl, WebProcessExit why);

class PageRecovery {
 public:
  using Clock = std::chrono::steady_clock;

  // At most maxRestarts restarts within any span of `within`.
  PageRecovery(std::string startUrl, size_t maxRestarts = 3, Clock::duration within = std::chrono::seconds(60));

  // The address to load after the page died at `now`, or std::nullopt when
  // it died too often to try again.
  std::optional<std::string> onExit(WebProcessExit why, Clock::time_point now);

 private:
  std::string startUrl_;
  size_t maxRestarts_;
  Clock::duration within_;
  std::deque<Clock::time_point> restarts_;
};

// The text shown when the host gives up restarting the page (the page, which
// holds the interface's texts, is gone by then).
extern const char* const kPageGaveUpText;

}  // namespace zel
