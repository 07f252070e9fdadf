// Files dropped onto the page. The runtime keeps its own drop target on its
// window, so the page's drop script (host/src/init/50-drops.js) takes the
// drag and posts the dropped File objects beside its notice
// (postMessageWithAdditionalObjects); their paths are read here and raised
// as the same drop events as on every system. A page cannot see a path
// before the drop, so a hover carries none.
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

using win::ComPtr;

std::vector<std::string> droppedPaths(ICoreWebView2WebMessageReceivedEventArgs* args) {
  std::vector<std::string> paths;
  ComPtr<ICoreWebView2WebMessageReceivedEventArgs2> args2;
  args->QueryInterface(IID_ICoreWebView2WebMessageReceivedEventArgs2, reinterpret_cast<void**>(args2.put()));
  if (!args2) return paths;
  ComPtr<ICoreWebView2ObjectCollectionView> objects;
  if (FAILED(args2->get_AdditionalObjects(objects.put())) || !objects) return paths;
  UINT32 count = 0;
  objects->get_Count(&count);
  for (UINT32 i = 0; i < count; ++i) {
    ComPtr<IUnknown> object;
    if (FAILED(objects->GetValueAtIndex(i, object.put())) || !object) continue;
    const auto file = object.as<ICoreWebView2File>(IID_ICoreWebView2File);
    LPWSTR path = nullptr;
    if (file && SUCCEEDED(file->get_Path(&path)) && path) {
      std::string text = win::takeString(path);
      if (!text.empty()) paths.push_back(std::move(text));
    }
  }
  return paths;
}

}  // namespace

void WinShell::onDropNotice(DropKind kind, ICoreWebView2WebMessageReceivedEventArgs* args) {
  if (!fileDrops_) return;
  if (kind != DropKind::Drop) {
    postToMain([this, kind] { reportDrop(kind, {}); });
    return;
  }
  std::vector<std::string> paths = droppedPaths(args);
  const DropKind reported = paths.empty() ? DropKind::Cancelled : DropKind::Drop;
  postToMain([this, reported, paths = std::move(paths)] { reportDrop(reported, paths); });
}

}  // namespace zel
