// Files dragged onto the window: an OLE drop target that reads the paths of
// the dragged items (CF_HDROP) and reports hover, drop and leave.
#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "com.h"
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

std::vector<std::string> droppedPaths(IDataObject* data) {
  std::vector<std::string> paths;
  if (!data) return paths;
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return paths;
  if (auto* drop = static_cast<HDROP>(::GlobalLock(medium.hGlobal))) {
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
      std::wstring path(length + 1, L'\0');
      ::DragQueryFileW(drop, i, path.data(), length + 1);
      path.resize(length);
      paths.push_back(win::narrowLossy(path));
    }
    ::GlobalUnlock(medium.hGlobal);
  }
  ::ReleaseStgMedium(&medium);
  return paths;
}

class DropTarget final : public win::ComObject<IDropTarget> {
 public:
  explicit DropTarget(WinShell& shell) : shell_(shell) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    const std::vector<std::string> paths = droppedPaths(data);
    accepting_ = !paths.empty();
    *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (accepting_ && shell_.dropHandler()) shell_.dropHandler()(DropKind::Hover, paths);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    if (accepting_ && shell_.dropHandler()) shell_.dropHandler()(DropKind::Cancelled, {});
    accepting_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    const std::vector<std::string> paths = droppedPaths(data);
    *effect = paths.empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    if (shell_.dropHandler()) {
      shell_.dropHandler()(paths.empty() ? DropKind::Cancelled : DropKind::Drop, paths);
    }
    accepting_ = false;
    return S_OK;
  }

 private:
  bool answers(REFIID riid) const override { return IsEqualIID(riid, IID_IDropTarget); }

  WinShell& shell_;
  bool accepting_ = false;
};

}  // namespace

win::ComPtr<IDropTarget> makeDropTarget(WinShell& shell) {
  return win::ComPtr<IDropTarget>::adopt(new DropTarget(shell));
}

}  // namespace zel
