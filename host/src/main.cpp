// Start-up: everything comes from the manifest compiled into the program; the
// command line is ignored.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/assets/asset_table.h"
#include "core/assets/init_scripts.h"
#include "core/backend/page_recovery.h"
#include "core/backend/startup.h"
#include "core/channel/invocation_keys.h"
#include "core/channel/message_channel.h"
#include "core/channel/service_registry.h"
#include "core/manifest.h"
#include "core/paths/windows_paths.h"
#include "core/protocols/file_protocol.h"
#include "core/protocols/ui_scheme.h"
#include "core/services/services.h"
#include "core/shell/shell.h"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "error while running %s: %s\n", std::string(zel::kManifest.productName).c_str(), why.c_str());
  return 1;
}

}  // namespace

int main() {
  using namespace zel;
  try {
    Result<std::unique_ptr<Shell>> platform = makePlatformShell();
    if (!platform) return fail(platform.error().text);
    const std::unique_ptr<Shell> shell = std::move(platform).value();
    InvocationKeys keys;
    ServiceRegistry registry;
    const AssetTable assets(embeddedAssets());
    const EvaluateScript evaluate = [s = shell.get()](const std::string& script) { s->evaluateScript(script); };

    registerUiScheme(*shell, assets, keys);
    registerChannelModules(registry, *shell, evaluate);
    registerHostServices(registry, *shell);
    registerAssetProtocol(*shell);
    forwardFileDrops(*shell);
    for (const std::string& source : prepareInitScripts(initScripts(), keys)) shell->addInitScript(source);
    const MessageChannel channel(registry, keys, evaluate);
    shell->onMessage([&channel](const std::string& message) { channel.handle(message); });

    const std::string id(kManifest.identifier);
    std::string dataDir;
    if (const auto local = shell->localAppDataDir()) {
      dataDir = local->empty() ? "" : joinEntryPath(*local, id, kHostPathStyle);
    } else {
      shell->setCacheDir(userFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"), ".cache", id));
      dataDir = userFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share", id);
    }
    // A page process that dies takes the interface with it: load it again,
    // telling the page to say so, unless it keeps dying.
    PageRecovery recovery(startUrlFor(kManifest.windows.front().url));
    shell->onWebProcessGone([&recovery, s = shell.get()](WebProcessExit why) -> std::optional<std::string> {
      std::optional<std::string> url = recovery.onExit(why, PageRecovery::Clock::now());
      if (!url) s->postToMain([s] { s->messageDialog(kPageGaveUpText); });
      return url;
    });
    for (const WindowConfig& window : kManifest.windows) {
      if (const Result<void> created = shell->createWindow(window, dataDir, startUrlFor(window.url)); !created) {
        return fail(created.error().text);
      }
    }
    shell->run();
    return 0;
  } catch (const std::exception& e) {
    return fail(e.what());  // nothing the host reports on purpose: out of memory and the like
  }
}
