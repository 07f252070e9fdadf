#include "runtime_missing_win.h"

#include <windows.h>

#include "core/manifest.h"
#include "wide.h"

namespace zel {

const wchar_t* const kRuntimeMissingText =
    L"Falta el componente WebView2 Runtime de Microsoft, que el visor necesita para mostrar su ventana.\n"
    L"Descargue e instale la versión «Evergreen» desde la página oficial de Microsoft:\n"
    L"https://developer.microsoft.com/microsoft-edge/webview2/\n"
    L"Después vuelva a abrir el visor.\n\n"
    L"The Microsoft WebView2 Runtime, which the viewer needs to show its window, is missing.\n"
    L"Download and install the Evergreen runtime from Microsoft's page:\n"
    L"https://developer.microsoft.com/microsoft-edge/webview2/\n"
    L"Then open the viewer again.";

void tellRuntimeMissing() {
  const std::wstring title = win::widen(kManifest.windows.front().title);
  ::MessageBoxW(nullptr, kRuntimeMissingText, title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace zel
