#include "core/backend/scheme_reply.h"

#include <memory>
#include <mutex>
#include <utility>

namespace zel {
namespace {

// Shared by every copy of the reply; its destructor is the last copy going.
class PendingAnswer {
 public:
  PendingAnswer(std::function<void(std::optional<SchemeResponse>)> answer, MainThread main)
      : answer_(std::move(answer)), main_(std::move(main)) {}
  PendingAnswer(const PendingAnswer&) = delete;
  PendingAnswer& operator=(const PendingAnswer&) = delete;
  ~PendingAnswer() { give(std::nullopt); }

  void give(std::optional<SchemeResponse> response) {
    std::function<void(std::optional<SchemeResponse>)> answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answer = std::exchange(answer_, nullptr);
    }
    if (!answer) return;  // answered already
    if (main_.isCurrent()) {
      answer(std::move(response));
    } else {
      main_.post(
          [answer = std::move(answer), response = std::move(response)]() mutable { answer(std::move(response)); });
    }
  }

 private:
  std::mutex mutex_;
  std::function<void(std::optional<SchemeResponse>)> answer_;
  MainThread main_;
};

}  // namespace

SchemeReply replyOnce(std::function<void(std::optional<SchemeResponse>)> answer, MainThread main) {
  auto pending = std::make_shared<PendingAnswer>(std::move(answer), std::move(main));
  return [pending](std::optional<SchemeResponse> response) { pending->give(std::move(response)); };
}

}  // namespace zel
