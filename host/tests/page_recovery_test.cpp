// Reloading the interface after its page process died.
#include "core/backend/page_recovery.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using std::chrono::seconds;

TEST(PageRecovery, RestartAddressNamesTheReason) {
  EXPECT_EQ(restartUrl("zel://localhost/", WebProcessExit::Crashed), "zel://localhost/?restarted=crashed");
  EXPECT_EQ(restartUrl("zel://localhost/", WebProcessExit::OutOfMemory), "zel://localhost/?restarted=memory");
  EXPECT_EQ(restartUrl("zel://localhost/", WebProcessExit::Ended), "zel://localhost/?restarted=ended");
  EXPECT_EQ(restartUrl("zel://localhost/viewer?a=1#top", WebProcessExit::Crashed),
            "zel://localhost/viewer?a=1&restarted=crashed");
}

TEST(PageRecovery, RestartsUntilThePageDiesTooOftenThenAgainLater) {
  PageRecovery recovery("zel://localhost/", 3, seconds(60));
  const auto t0 = PageRecovery::Clock::time_point{} + seconds(1000);
  EXPECT_EQ(recovery.onExit(WebProcessExit::Crashed, t0), "zel://localhost/?restarted=crashed");
  EXPECT_TRUE(recovery.onExit(WebProcessExit::OutOfMemory, t0 + seconds(10)));
  EXPECT_TRUE(recovery.onExit(WebProcessExit::Crashed, t0 + seconds(20)));
  // A fourth death within a minute of the first: no more restarts.
  EXPECT_EQ(recovery.onExit(WebProcessExit::Crashed, t0 + seconds(30)), std::nullopt);
  // Once the first restart is a minute old, one more is allowed.
  EXPECT_TRUE(recovery.onExit(WebProcessExit::Crashed, t0 + seconds(60)));
  EXPECT_EQ(recovery.onExit(WebProcessExit::Crashed, t0 + seconds(61)), std::nullopt);
}

}  // namespace
}  // namespace zel
