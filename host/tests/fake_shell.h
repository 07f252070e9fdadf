#pragma once
// The one stand-in shell of the host's tests: it records what the core asks
// of the platform and answers from fields the test sets. Background work and
// posted functions wait in a queue until drain(), so a test sees what went
// through runInBackground; with runInline set they run at once.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/shell.h"

namespace zel {

class FakeShell : public Shell {
 public:
  void registerScheme(const std::string& scheme, SchemeHandler handler) override {
    schemes[scheme] = std::move(handler);
  }
  void addInitScript(const std::string& source) override { initScripts.push_back(source); }
  void onMessage(MessageHandler handler) override { message = std::move(handler); }
  void onFileDrop(DropHandler handler) override { drop = std::move(handler); }
  void onWebProcessGone(WebProcessHandler handler) override { webProcessGone = std::move(handler); }
  Result<void> createWindow(const WindowConfig&, const std::string&, const std::string&) override {
    return failureOr(createWindowError);
  }
  void evaluateScript(const std::string& script) override { scripts.push_back(script); }
  void run() override {}
  void runInBackground(std::function<Outcome()> work, Complete done) override {
    postToMain([work = std::move(work), done = std::move(done)] { done(work()); });
  }
  void postToMain(std::function<void()> fn) override {
    if (runInline) {
      fn();
    } else {
      queue.push_back(std::move(fn));
    }
  }
  std::optional<std::string> specialDir(SpecialDir which) override {
    if (specialDirSource) return specialDirSource(which);
    const auto it = dirs.find(which);
    return it == dirs.end() ? std::nullopt : it->second;
  }
  void pickFolder(std::function<void(std::optional<std::string>)> done) override {
    ++pickerShown;
    done(picked);
  }
  void pickSaveFile(const SaveDialogOptions& options, std::function<void(std::optional<std::string>)> done) override {
    saveDialogs.push_back(options);
    done(savePicked);
  }
  Result<void> openUrl(const std::string& url) override {
    opened.push_back(url);
    return failureOr(openError);
  }
  void messageDialog(const std::string& text) override { shown.push_back(text); }
  bool confirmDialog(const std::string& text) override {
    shown.push_back(text);
    return confirmAnswer;
  }

  // Runs the queued work and posted functions, in order, until none is left.
  void drain() {
    while (!queue.empty()) {
      auto fn = std::move(queue.front());
      queue.pop_front();
      fn();
    }
  }

  // What the test sets.
  bool runInline = false;
  std::map<SpecialDir, std::optional<std::string>> dirs;
  std::function<std::optional<std::string>(SpecialDir)> specialDirSource;  // takes precedence over dirs
  std::optional<std::string> picked;
  std::optional<std::string> savePicked;  // the save dialog's answer
  std::optional<std::string> openError;
  std::optional<std::string> createWindowError;
  bool confirmAnswer = false;

  // What the core did.
  std::deque<std::function<void()>> queue;
  std::map<std::string, SchemeHandler> schemes;
  std::vector<std::string> initScripts;
  MessageHandler message;
  DropHandler drop;
  WebProcessHandler webProcessGone;
  std::vector<std::string> scripts;
  std::vector<std::string> opened;
  std::vector<std::string> shown;
  int pickerShown = 0;
  std::vector<SaveDialogOptions> saveDialogs;

 private:
  static Result<void> failureOr(const std::optional<std::string>& error) {
    if (error) return Error{*error};
    return {};
  }
};

}  // namespace zel
