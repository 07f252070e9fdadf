#include "cpu_painting_gtk.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/backend/software_renderer.h"

namespace zel {
namespace {

constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// The EGL objects of one probe, released in reverse order of creation.
class EglProbe {
 public:
  EglProbe() = default;
  EglProbe(const EglProbe&) = delete;
  EglProbe& operator=(const EglProbe&) = delete;
  ~EglProbe() {
    if (display_ == EGL_NO_DISPLAY) return;
    if (current_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
  }

  // The GL_RENDERER of an OpenGL ES context on the default display; nothing
  // when any step fails (no display, no driver, no configuration).
  std::optional<std::string> renderer() {
    // Its own connection to the display: the one WebKit opens later is not
    // this one, so terminating this one leaves WebKit's alone.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return std::nullopt;
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return std::nullopt;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return std::nullopt;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) return std::nullopt;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE) return std::nullopt;
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) return std::nullopt;
    current_ = true;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return std::nullopt;
    return std::string(name);
  }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool current_ = false;
};

}  // namespace

void paintOnCpuWhereOpenGlIsSoftware() {
  if (std::getenv(kCpuPainting)) return;
  const std::optional<std::string> renderer = EglProbe().renderer();
  if (renderer && isSoftwareRenderer(*renderer)) setenv(kCpuPainting, "1", 0);
}

}  // namespace zel
