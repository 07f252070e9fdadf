#include "core/backend/page_recovery.h"

namespace zel {

const char* const kPageGaveUpText =
    "El visor dejó de funcionar y no pudo reiniciarse. Ciérralo y vuelve a abrirlo.\n\n"
    "The viewer stopped working and could not restart. Close it and open it again.";

std::string_view exitReasonName(WebProcessExit why) {
  switch (why) {
    case WebProcessExit::Crashed:
      return "crashed";
    case WebProcessExit::OutOfMemory:
      return "memory";
    case WebProcessExit::Ended:
      break;
  }
  return "ended";
}

std::string restartUrl(std::string_view startUrl, WebProcessExit why) {
  std::string url(startUrl.substr(0, startUrl.find('#')));
  url += url.find('?') == std::string::npos ? '?' : '&';
  url += kRestartedParam;
  url += '=';
  url += exitReasonName(why);
  return url;
}

PageRecovery::PageRecovery(std::string startUrl, size_t maxRestarts, Clock::duration within)
    : startUrl_(std::move(startUrl)), maxRestarts_(maxRestarts), within_(within) {}

std::optional<std::string> PageRecovery::onExit(WebProcessExit why, Clock::time_point now) {
  while (!restarts_.empty() && now - restarts_.front() >= within_) restarts_.pop_front();
  if (restarts_.size() >= maxRestarts_) return std::nullopt;
  restarts_.push_back(now);
  return restartUrl(startUrl_, why);
}

}  // namespace zel
