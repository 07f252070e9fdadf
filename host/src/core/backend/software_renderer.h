#pragma once
// Which OpenGL renderers draw on the CPU. WebKitGTK paints through OpenGL
// by default; where the only OpenGL is a software one (a machine or virtual
// machine without a usable GPU, or a virtual X display), painting through it
// is slower than WebKit's own CPU painting, and the page waits on it: closing
// a modal with a soft shadow held the page's main thread for 300-580 ms.
#include <string_view>

namespace zel {

// Whether the renderer named `glRenderer` (GL_RENDERER) rasterises on the
// CPU: Mesa's llvmpipe, softpipe and swrast, SwiftShader, Windows' basic
// render driver. Hardware drivers whose names mention LLVM (radeonsi) are not.
bool isSoftwareRenderer(std::string_view glRenderer);

}  // namespace zel
