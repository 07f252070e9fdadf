#pragma once
// WebKit's painting on a machine whose only OpenGL is a software one.

namespace zel {

// Asks WebKit to paint on the CPU (WEBKIT_SKIA_ENABLE_CPU_RENDERING, which
// its web processes inherit) when the display's OpenGL renderer is a software
// one. A choice already made in the environment stands, and so does
// WebKit's default wherever the renderer cannot be learnt. Call it before
// the first web context is made.
void paintOnCpuWhereOpenGlIsSoftware();

}  // namespace zel
