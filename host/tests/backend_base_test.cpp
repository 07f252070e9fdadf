// The rules both back ends share (core/backend): where the view may go and
// what becomes of an address it may not load; a scheme request shaped by its
// method and answered exactly once on the main thread, even when nobody
// answers it, with the answer built whole (a file span streamed, read, or
// answered as unreadable) before the back end carries it out; background jobs that stop cleanly at exit; whose page
// messages are taken; how script dialogs and leaving the page are answered; the drop script's notices.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/backend/job_runner.h"
#include "core/backend/page_rules.h"
#include "core/backend/scheme_reply.h"
#include "core/backend/shell_base.h"
#include "core/files/native_file.h"
#include "fake_shell.h"

namespace zel {
namespace {

// A back end with nothing of a platform: posted functions wait until drain().
class QueueShell final : public ShellBase {
 public:
  QueueShell() : ShellBase("https://zel.localhost") {}
  ~QueueShell() override { closeDown(); }

  Result<void> createWindow(const WindowConfig&, const std::string&, const std::string&) override { return {}; }
  void evaluateScript(const std::string&) override {}
  void run() override {}
  void postToMain(std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(fn));
  }
  std::optional<std::string> specialDir(SpecialDir) override { return std::nullopt; }
  void pickFolder(std::function<void(std::optional<std::string>)> done) override { done(std::nullopt); }
  void pickSaveFile(const SaveDialogOptions&, std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }
  Result<void> openUrl(const std::string& url) override {
    opened.push_back(url);
    return {};
  }
  void messageDialog(const std::string& text) override { shown.push_back(text); }
  bool confirmDialog(const std::string& text) override {
    shown.push_back(text);
    return true;
  }

  size_t drain() {
    size_t ran = 0;
    while (true) {
      std::function<void()> fn;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (posted_.empty()) return ran;
        fn = std::move(posted_.front());
        posted_.pop_front();
      }
      fn();
      ++ran;
    }
  }
  void close() { closeDown(); }

  std::vector<std::string> shown;
  std::vector<std::string> opened;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
};

SchemeResponse fileAnswer() {
  SchemeResponse r;
  r.headers.emplace_back("Access-Control-Allow-Origin", "*");
  r.headers.emplace_back("Content-Type", "application/dicom");
  r.body = std::string(500, 'd');
  return r;
}

// The engine's side of one request: how the base had it answered.
class Answers final : public SchemeExchange {
 public:
  Answers(const ShellBase& shell, bool streams) : shell_(shell), streams_(streams) {}

  void respond(SchemeResponse response) override { record("respond", std::move(response)); }
  bool respondStreaming(const SchemeResponse& response) override {
    if (!streams_) return false;
    record("stream", response);
    return true;
  }
  void fail() override { record("fail", std::nullopt); }

  int calls = 0;
  std::string how;  // "respond", "stream" or "fail"
  std::optional<SchemeResponse> last;
  bool onMain = false;

 private:
  void record(const char* way, std::optional<SchemeResponse> response) {
    ++calls;
    how = way;
    last = std::move(response);
    onMain = shell_.onMainThread();
  }
  const ShellBase& shell_;
  bool streams_;
};

std::shared_ptr<Answers> answers(const ShellBase& shell, bool streams = true) {
  return std::make_shared<Answers>(shell, streams);
}

std::optional<std::string> header(const SchemeResponse& r, const std::string& name) {
  for (const auto& [n, v] : r.headers)
    if (n == name) return v;
  return std::nullopt;
}

TEST(SchemeRequests, TheMethodShapesTheAnswer) {
  struct Case {
    const char* method;
    int status;
    size_t bodyBytes;
    bool handlerCalled;
  } cases[] = {{"GET", 200, 500, true}, {"POST", 200, 500, true}, {"HEAD", 200, 0, true}, {"OPTIONS", 204, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    QueueShell shell;
    bool called = false;
    shell.registerScheme("asset", [&](const SchemeRequest&, SchemeReply reply) {
      called = true;
      reply(fileAnswer());
    });
    auto a = answers(shell);
    SchemeRequest request{"asset://localhost/C:/x", {{"access-control-request-headers", "range"}}, c.method};
    shell.dispatchSchemeRequest("asset", request, a);
    EXPECT_EQ(called, c.handlerCalled);
    ASSERT_EQ(a->calls, 1);
    ASSERT_TRUE(a->last);
    EXPECT_EQ(a->last->status, c.status);
    EXPECT_EQ(a->last->body.size(), c.bodyBytes);
    EXPECT_EQ(header(*a->last, "Access-Control-Allow-Origin"), "*");
    if (std::string(c.method) == "HEAD") {
      EXPECT_EQ(header(*a->last, "Content-Length"), "500");
    }
    if (std::string(c.method) == "OPTIONS") {
      EXPECT_EQ(header(*a->last, "Access-Control-Allow-Headers"), "range");
      EXPECT_EQ(header(*a->last, "Access-Control-Allow-Methods"), "GET, HEAD, OPTIONS");
    }
  }
}

TEST(SchemeRequests, AnUnknownSchemeFails) {
  QueueShell shell;
  auto a = answers(shell);
  shell.dispatchSchemeRequest("ftp", SchemeRequest{"ftp://x/", {}}, a);
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(a->how, "fail");
}

TEST(SchemeRequests, ARequestNobodyAnswersFailsOnceInsteadOfWaitingForever) {
  QueueShell shell;
  SchemeReply kept;
  shell.registerScheme("zel", [&](const SchemeRequest&, SchemeReply reply) { kept = std::move(reply); });
  auto a = answers(shell);
  shell.dispatchSchemeRequest("zel", SchemeRequest{"zel://localhost/", {}}, a);
  EXPECT_EQ(a->calls, 0);  // still held
  kept = nullptr;          // the last copy dropped, unanswered
  ASSERT_EQ(a->calls, 1);
  EXPECT_FALSE(a->last);  // "no response": the load fails
  EXPECT_TRUE(a->onMain);
}

TEST(SchemeRequests, AReplyIsAppliedOnceAndOnTheMainThread) {
  QueueShell shell;
  SchemeReply kept;
  shell.registerScheme("asset", [&](const SchemeRequest&, SchemeReply reply) { kept = std::move(reply); });
  auto a = answers(shell);
  shell.dispatchSchemeRequest("asset", SchemeRequest{"asset://localhost/x", {}}, a);
  std::thread worker([reply = std::move(kept)] {
    reply(fileAnswer());
    reply(std::nullopt);  // a second answer is ignored
  });
  worker.join();
  EXPECT_EQ(a->calls, 0);  // not on the worker: posted to the main thread
  EXPECT_EQ(shell.drain(), 1u);
  ASSERT_EQ(a->calls, 1);
  ASSERT_TRUE(a->last);
  EXPECT_EQ(a->last->status, 200);
  EXPECT_TRUE(a->onMain);
}

TEST(SchemeRequests, NoAnswerReachesABackEndThatIsClosingDown) {
  QueueShell shell;
  SchemeReply kept;
  shell.registerScheme("asset", [&](const SchemeRequest&, SchemeReply reply) { kept = std::move(reply); });
  auto a = answers(shell);
  shell.dispatchSchemeRequest("asset", SchemeRequest{"asset://localhost/x", {}}, a);
  shell.close();
  kept(fileAnswer());
  kept = nullptr;
  shell.drain();
  EXPECT_EQ(a->calls, 0);
}

// A file as the local file protocol opened it: `measured` is its size at
// opening; fewer bytes than that means it shrank since.
class HeldFile final : public NativeFile {
 public:
  HeldFile(std::string bytes, uint64_t measured, bool readable = true)
      : bytes_(std::move(bytes)), measured_(measured), readable_(readable) {}
  uint64_t size() const override { return measured_; }
  bool readAt(uint64_t offset, uint64_t want, std::string& out) override {
    if (!readable_) return false;
    out = offset < bytes_.size() ? bytes_.substr(offset, want) : std::string();
    return true;
  }

 private:
  std::string bytes_;
  uint64_t measured_;
  bool readable_;
};

// The base's answer to a handler that answers with a span of `file`, once
// the engine (streaming or not) has it.
std::shared_ptr<Answers> spanAnswered(std::shared_ptr<NativeFile> file, uint64_t offset, uint64_t length,
                                      bool engineStreams) {
  QueueShell shell;
  shell.registerScheme("asset", [&](const SchemeRequest&, SchemeReply reply) {
    SchemeResponse r;
    r.status = 206;
    r.headers.emplace_back("Access-Control-Allow-Origin", "*");
    r.headers.emplace_back("Content-Range", "bytes");
    r.file = FileSpan{std::move(file), offset, length};
    reply(std::move(r));
  });
  auto a = answers(shell, engineStreams);
  shell.dispatchSchemeRequest("asset", SchemeRequest{"asset://localhost/x", {{"range", "bytes=2-"}}}, a);
  while (a->calls == 0) {
    shell.drain();
    std::this_thread::yield();
  }
  shell.drain();
  return a;
}

TEST(SchemeRequests, AFileSpanIsStreamedOrReadOrAnsweredAsUnreadableTheSameOnEveryBackEnd) {
  const std::string bytes = "0123456789";
  struct Case {
    const char* name;
    std::shared_ptr<NativeFile> file;
    uint64_t offset, length;
    bool engineStreams;
    const char* how;
    int status;
    std::string body;
  } cases[] = {
      {"to the end, streamed", std::make_shared<HeldFile>(bytes, 10), 2, 8, true, "stream", 206, ""},
      {"to the end, the engine cannot stream", std::make_shared<HeldFile>(bytes, 10), 2, 8, false, "respond", 206,
       "23456789"},
      {"short of the end", std::make_shared<HeldFile>(bytes, 10), 2, 3, true, "respond", 206, "234"},
      {"the file shrank", std::make_shared<HeldFile>(bytes.substr(0, 4), 10), 2, 3, true, "respond", 404, ""},
      {"a read error", std::make_shared<HeldFile>(bytes, 10, false), 2, 3, true, "respond", 404, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<Answers> a = spanAnswered(c.file, c.offset, c.length, c.engineStreams);
    ASSERT_EQ(a->calls, 1);
    EXPECT_TRUE(a->onMain);
    EXPECT_EQ(a->how, c.how);
    ASSERT_TRUE(a->last);
    EXPECT_EQ(a->last->status, c.status);
    EXPECT_EQ(header(*a->last, "Access-Control-Allow-Origin"), "*");
    if (a->how == std::string("stream")) {
      ASSERT_TRUE(a->last->file);
      EXPECT_EQ(a->last->file->offset, c.offset);
      EXPECT_EQ(a->last->file->length, c.length);
      continue;
    }
    EXPECT_FALSE(a->last->file);  // what the engine is handed is whole
    EXPECT_EQ(a->last->body, c.body);
    EXPECT_EQ(header(*a->last, "Content-Range").has_value(), c.status == 206);
  }
}

TEST(SchemeRequests, AFilteredRequestReachesItsSchemeInItsOwnForm) {
  struct Case {
    const char* url;
    const char* scheme;  // nullptr: the request fails
    const char* seen;
  } cases[] = {
      {"https://asset.localhost/C:/Studies/IM1", "asset", "asset://localhost/C:/Studies/IM1"},
      {"HTTPS://Asset.LocalHost/C:/x?y#z", "asset", "asset://localhost/C:/x?y#z"},
      {"https://zel.localhost/", "zel", "zel://localhost/"},
      {"https://asset.localhost.example/C:/x", nullptr, nullptr},
      {"https://asset.localhost:8443/C:/x", nullptr, nullptr},
      {"https://ftp.localhost/x", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    QueueShell shell;
    std::string seenScheme, seenUrl;
    for (const char* scheme : {"asset", "zel"}) {
      shell.registerScheme(scheme, [&, scheme](const SchemeRequest& request, SchemeReply reply) {
        seenScheme = scheme;
        seenUrl = request.url;
        reply(fileAnswer());
      });
    }
    auto a = answers(shell);
    shell.dispatchFilteredRequest(SchemeRequest{c.url, {}}, a);
    ASSERT_EQ(a->calls, 1);
    if (!c.scheme) {
      EXPECT_EQ(a->how, "fail");
      EXPECT_EQ(seenScheme, "");
      continue;
    }
    EXPECT_EQ(a->how, "respond");
    EXPECT_EQ(seenScheme, c.scheme);
    EXPECT_EQ(seenUrl, c.seen);
  }
}

TEST(Navigation, TheBaseDecidesAndHandsWebAddressesToTheBrowser) {
  struct Case {
    const char* url;
    NavigationSource source;
    bool loads;
    bool toBrowser;
  } cases[] = {
      {"https://zel.localhost/viewer", NavigationSource::MainFrame, true, false},
      {"about:blank", NavigationSource::Subframe, true, false},
      {"https://example.org/help", NavigationSource::MainFrame, false, true},
      {"https://example.org/help", NavigationSource::NewWindow, false, true},
      {"https://example.org/help", NavigationSource::Subframe, false, false},
      {"https://zel.localhost/viewer", NavigationSource::NewWindow, false, false},
      {"https://asset.localhost/C:/x.html", NavigationSource::MainFrame, false, false},
      {"file:///etc/passwd", NavigationSource::MainFrame, false, false},
      {"zel://localhost/", NavigationSource::MainFrame, false, false},  // another origin than this shell's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    QueueShell shell;
    EXPECT_EQ(shell.navigationStarting(c.url, c.source), c.loads);
    EXPECT_EQ(shell.opened, c.toBrowser ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
}

TEST(BackgroundJobs, CompletionsComeBackThroughTheMainThread) {
  QueueShell shell;
  std::atomic<int> worked{0};
  std::thread::id workedOn;
  std::vector<int> completed;
  for (int i = 0; i < 20; ++i) {
    shell.background(
        [&worked, &workedOn, i] {
          if (i == 0) workedOn = std::this_thread::get_id();
          ++worked;
        },
        [&completed, &shell, i] {
          EXPECT_TRUE(shell.onMainThread());
          completed.push_back(i);
        });
  }
  while (completed.size() < 20) {
    shell.drain();
    std::this_thread::yield();
  }
  EXPECT_EQ(worked, 20);
  EXPECT_NE(workedOn, std::this_thread::get_id());
}

TEST(BackgroundJobs, AJobStillRunningAtExitIsWaitedForAndPostsNothing) {
  std::atomic<int> posted{0};
  JobRunner runner([&posted](std::function<void()>) { ++posted; }, 1);
  std::mutex m;
  std::condition_variable cv;
  bool started = false, release = false, doneRan = false, queuedRan = false;
  runner.run(
      [&] {
        std::unique_lock<std::mutex> lock(m);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
      },
      [&] { doneRan = true; });
  runner.run([&] { queuedRan = true; }, [&] { doneRan = true; });  // waits behind the first: never starts
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return started; });
  }
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    runner.stop();
    stopped = true;
  });
  while (!runner.stopping()) std::this_thread::yield();  // the job finishes while stop() waits for it
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  stopper.join();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(queuedRan);
  EXPECT_EQ(posted, 0);
  EXPECT_FALSE(doneRan);
  // After stop a job is dropped at once.
  bool lateRan = false;
  runner.run([&] { lateRan = true; }, [&] { lateRan = true; });
  EXPECT_FALSE(lateRan);
  EXPECT_EQ(posted, 0);
}

TEST(BackgroundJobs, AThrowingJobStillCompletesWithAnError) {
  QueueShell shell;
  std::optional<Outcome> outcome;
  shell.runInBackground([]() -> Outcome { throw std::runtime_error("disk on fire"); },
                        [&](Outcome o) { outcome = std::move(o); });
  while (!outcome) {
    shell.drain();
    std::this_thread::yield();
  }
  ASSERT_FALSE(*outcome);
  EXPECT_EQ(outcome->error().text, "disk on fire");
}

TEST(PageMessages, OnlyTheInterfacesOriginIsHeard) {
  struct Case {
    const char* source;
    const char* origin;
    bool taken;
  } cases[] = {
      {"https://zel.localhost/", "https://zel.localhost", true},
      {"https://zel.localhost/viewer?x=1", "https://zel.localhost", true},
      {"https://zel.localhost", "https://zel.localhost", true},
      {"zel://localhost/", "zel://localhost", true},
      {"https://zel.localhost.evil.example/", "https://zel.localhost", false},
      {"https://zel.localhost:8443/", "https://zel.localhost", false},
      {"https://asset.localhost/C:/x.html", "https://zel.localhost", false},
      {"https://example.org/", "zel://localhost", false},
      {"about:blank", "zel://localhost", false},
      {"", "zel://localhost", false},
      {"zel://localhost/", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptsPageMessage(c.source, c.origin), c.taken) << c.source;

  QueueShell shell;
  std::vector<std::string> heard;
  shell.onMessage([&](const std::string& m) { heard.push_back(m); });
  shell.deliverPageMessage("https://evil.example/", "forged");
  shell.deliverPageMessage("https://zel.localhost/", "ours");
  EXPECT_EQ(heard, std::vector<std::string>{"ours"});
}

TEST(ScriptDialogs, AlertConfirmPromptAndLeavingThePage) {
  struct Case {
    ScriptDialogKind kind;
    bool userSaysYes;
    bool pageGetsYes;
    const char* shown;  // nullptr: no dialog
  } cases[] = {
      {ScriptDialogKind::Alert, false, true, "hello"},
      {ScriptDialogKind::Confirm, true, true, "hello"},
      {ScriptDialogKind::Confirm, false, false, "hello"},
      {ScriptDialogKind::BeforeUnload, true, true, kLeavePageText},
      {ScriptDialogKind::BeforeUnload, false, false, kLeavePageText},
      {ScriptDialogKind::Prompt, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FakeShell shell;
    shell.confirmAnswer = c.userSaysYes;
    EXPECT_EQ(answerScriptDialog(shell, c.kind, "hello"), c.pageGetsYes);
    if (c.shown) {
      EXPECT_EQ(shell.shown, std::vector<std::string>{c.shown});
    } else {
      EXPECT_TRUE(shell.shown.empty());
    }
  }
}

TEST(DropNotices, OnlyTheDropScriptsOwnShape) {
  struct Case {
    const char* message;
    std::optional<DropKind> kind;
  } cases[] = {
      {R"({"zelDrop":"hover"})", DropKind::Hover},
      {R"({"zelDrop":"drop"})", DropKind::Drop},
      {R"({"zelDrop":"cancelled"})", DropKind::Cancelled},
      {R"({"zelDrop":"explode"})", std::nullopt},
      {R"({"zelDrop":1})", std::nullopt},
      {R"({"zelDrop":"drop","paths":["C:\\x"]})", std::nullopt},  // paths never travel in the message
      {R"(["zelDrop"])", std::nullopt},
      {R"({"module":"Fs","cmd":"readDir","args":{"path":"zelDrop"}})", std::nullopt},
      {"zelDrop", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dropNotice(c.message), c.kind) << c.message;
}

}  // namespace
}  // namespace zel
