/*
 * Binds the page's service names to handlers that check their JSON arguments, call the shell or
 * the file and path helpers, and answer through done. Quick requests are answered directly, while
 * directory listing and file reading go through inBackground, which turns exceptions into
 * failures. Folder and save dialogs answer later, from the shell's callback. Events travel the
 * other way: forwardFileDrops and the listing notice build script text and have the shell evaluate
 * it. The handlers hold the shell by reference, so it must outlive the registry's use of them.
 */
#include "core/services/services.h"

#include <memory>
#include <optional>

#include "core/channel/message_channel.h"
#include "core/files/fs_services.h"
#include "core/paths/path_resolve.h"
#include "core/paths/windows_paths.h"
#include "core/platform.h"
#include "core/services/read_heads.h"
#include "core/services/save_file.h"
#include "core/urls/origins.h"

namespace zel {
namespace {

using nlohmann::json;

Outcome apiFailure(const std::string& reason) { return Outcome::failure(std::string(kApiError) + reason); }

// A missing argument, one of another type and arguments that are not an object all give nullopt,
// so callers report them alike.
std::optional<std::string> stringArg(const json& args, const char* name) {
  if (!args.is_object()) return std::nullopt;
  const auto it = args.find(name);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

Outcome missingArg(const char* cmd, const char* name) {
  return apiFailure(std::string("invalid args for ") + cmd + ": `" + name + "` must be a string");
}

// The folder is looked up on each request rather than at registration. An empty answer from the
// shell is treated like none, since adding a separator to it would not name the folder.
Handler standardFolder(Shell& shell, SpecialDir which) {
  return [&shell, which](const json&, const Complete& done) {
    std::optional<std::string> dir = shell.specialDir(which);
    if (!dir || dir->empty()) {
      done(apiFailure("Path Error: unable to determine base dir path"));
      return;
    }
    done(Outcome::success(withTrailingSeparator(*dir, kHostPathStyle)));
  };
}

Outcome resolve(const json& args) {
  std::vector<std::string> paths;
  // Arguments that are not an object take the end iterator, so one test below covers them and a
  // missing "paths".
  const auto it = args.is_object() ? args.find("paths") : args.end();
  if (it == args.end() || !it->is_array()) {
    return apiFailure("invalid args for resolve: `paths` must be a list of strings");
  }
  for (const auto& p : *it) {
    if (!p.is_string()) return apiFailure("invalid args for resolve: `paths` must be a list of strings");
    paths.push_back(p.get<std::string>());
  }
  // The process's current directory is the starting point handed to the resolver along with the
  // page's segments, which keep their order.
  const Result<std::string> cwd = currentDirectory();
  if (!cwd) return cwd.error();
  const std::string& start = cwd.value();
  return Outcome::success(kHostPathStyle == PathStyle::Windows ? resolveWindowsPath(start, paths)
                                                               : resolvePath(start, paths));
}

// Runs blocking work off the main thread; an escaping exception still
// completes the request.
void inBackground(Shell& shell, std::function<Outcome()> work, Complete done) {
  shell.runInBackground(
      [work = std::move(work)]() -> Outcome {
        // Covers the work only, not done; exceptions derived from std::exception become an error
        // carrying their what() text.
        try {
          return work();
        } catch (const std::exception& e) {
          return apiFailure(e.what());
        }
      },
      std::move(done));
}

}  // namespace

std::string leftOutNotice(const std::string& dir, size_t count) {
  return "Left out of the listing of " + dir + ": " + std::to_string(count) +
         (count == 1 ? " entry whose name is" : " entries whose names are") + " not valid UTF-8";
}

// Folder and text are passed as encoded arguments instead of being pasted into the function's
// body. The set of folders already reported hangs on window, so it starts empty again when the
// page is reloaded.
std::string listingNoticeScript(const std::string& folder, const std::string& text) {
  return "(function (folder, text) {"
         " var seen = window.__ZEL_LISTING_NOTICES__ || (window.__ZEL_LISTING_NOTICES__ = new Set());"
         " if (!seen.has(folder)) { seen.add(folder); console.warn(text); }"
         " })(" +
         scriptJson(folder) + ", " + scriptJson(text) + ");";
}

std::string fileDropScript(DropKind kind, const std::vector<std::string>& paths) {
  const char* name = kind == DropKind::Hover  ? "file-drop-hover"
                     : kind == DropKind::Drop ? "file-drop"
                                              : "file-drop-cancelled";
  // A cancelled drag carries null instead of a list. A drop of one file gives
  // window.__ZEL_EVENTS__.emit("file-drop", ["/a/b.png"]);
  json payload = nullptr;
  if (kind != DropKind::Cancelled) payload = paths;
  // File names need not be valid UTF-8, and dump throws on such bytes by default; the replace
  // handler puts U+FFFD in their place, so the event still reaches the page.
  return std::string("window.__ZEL_EVENTS__.emit(\"") + name + "\", " +
         payload.dump(-1, ' ', false, json::error_handler_t::replace) + ");";
}

void forwardFileDrops(Shell& shell) {
  shell.onFileDrop([&shell](DropKind kind, const std::vector<std::string>& paths) {
    shell.evaluateScript(fileDropScript(kind, paths));
  });
}

void registerHostServices(ServiceRegistry& registry, Shell& shell) {
  registry.add("Path", "downloadDir", standardFolder(shell, SpecialDir::Downloads));
  registry.add("Path", "documentDir", standardFolder(shell, SpecialDir::Documents));
  registry.add("Path", "desktopDir", standardFolder(shell, SpecialDir::Desktop));
  registry.add("Path", "homeDir", standardFolder(shell, SpecialDir::Home));
  registry.add("Path", "resolve", [](const json& args, const Complete& done) { done(resolve(args)); });

  registry.add("Fs", "readDir", [&shell](const json& args, Complete done) {
    auto path = stringArg(args, "path");
    if (!path) return done(missingArg("readDir", "path"));
    // Carries the count from the work to the completion, beside the Outcome that holds only the
    // entries. The work writes it before the completion reads it, so it needs no lock, and it
    // stays 0 when the listing fails.
    auto leftOut = std::make_shared<size_t>(0);
    inBackground(
        shell,
        [p = *path, leftOut]() -> Outcome {
          Result<Listing> listing = listDirectory(p);
          if (!listing) return listing.error();
          *leftOut = listing->leftOut;
          return std::move(listing->entries);
        },
        [&shell, p = *path, leftOut, done = std::move(done)](Outcome outcome) {
          // A line in the page's console, where the scan's other notices go.
          if (*leftOut > 0) shell.evaluateScript(listingNoticeScript(p, leftOutNotice(p, *leftOut)));
          // The notice is sent first, but the listing is answered whether or not entries were left
          // out.
          done(std::move(outcome));
        });
  });
  registry.add("Fs", "readTextFile", [&shell](const json& args, Complete done) {
    auto path = stringArg(args, "path");
    if (!path) return done(missingArg("readTextFile", "path"));
    inBackground(
        shell,
        [p = std::move(*path)]() -> Outcome {
          Result<std::string> text = readUtf8File(p);
          if (!text) return text.error();
          return Outcome::success(std::move(text).value());
        },
        std::move(done));
  });

  registry.add("Fs", "readHeads", [&shell](const json& args, Complete done) {
    // Checked before going to the background, so a malformed request is refused without starting
    // any work.
    Result<HeadsRequest> request = parseHeadsRequest(args);
    if (!request) return done(request.error());
    inBackground(
        shell, [request = std::move(request).value()]() -> Outcome { return readHeads(request); }, std::move(done));
  });

  registry.add("Os", "type", [](const json&, const Complete& done) { done(Outcome::success(std::string(kOsType))); });

  registry.add("Dialog", "open", [&shell](const json& args, Complete done) {
    const json* options = nullptr;
    if (args.is_object()) {
      const auto it = args.find("options");
      if (it != args.end() && it->is_object()) options = &*it;
    }
    // Only the JSON value true counts; a missing option, the number 1 or the text "true" leads to
    // the error below.
    const bool directory = options && options->contains("directory") && (*options)["directory"] == true;
    if (!directory) {
      done(Outcome::failure("dialog error: only folder selection is supported (options.directory must be true)"));
      return;
    }
    shell.pickFolder([done = std::move(done)](std::optional<std::string> folder) {
      // null tells the page that the user cancelled, which is not an error.
      done(folder ? Outcome::success(*folder) : Outcome::success(nullptr));
    });
  });

  registerSaveFile(registry, shell);

  registry.add("Shell", "open", [&shell](const json& args, const Complete& done) {
    auto url = stringArg(args, "path");
    // Keeps file paths and other schemes from reaching the desktop's default handler, which might
    // open or start something local.
    if (!url || !isWebUrl(*url)) {
      done(apiFailure("shell error: not an http or https URL"));
      return;
    }
    if (const Result<void> opened = shell.openUrl(*url); !opened) {
      done(apiFailure("shell error: failed to open: " + opened.error().text));
      return;
    }
    done(Outcome::success(nullptr));
  });
}

}  // namespace zel
