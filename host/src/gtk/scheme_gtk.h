#pragma once
// The GTK back end's scheme plumbing: a WebKit scheme request handed to a
// SchemeHandler of the core, and its answer handed back to WebKit.
#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>

#include "core/backend/shell_base.h"

namespace zel::gtk {

// What a registered scheme's callback is given: the shell that dispatches
// its requests, and the scheme's name.
struct SchemeRoute {
  ShellBase* shell = nullptr;
  std::string scheme;
};

// Registers every scheme of the shell with the context.
void registerSchemes(ShellBase& shell, WebKitWebContext* context);

// The URI-scheme callback WebKit calls for every request of a registered
// scheme; `route` is the SchemeRoute* registered with it. The shell's rules
// apply (core/backend/shell_base.h): answered once, on the main loop; a
// request never answered fails.
void onSchemeRequest(WebKitURISchemeRequest* request, gpointer route);

// A stream of the span's bytes from `offset` to the end of its file, read
// from the file the span carries (a duplicate of its descriptor, positioned
// at the offset); nullptr when the span does not run to the end of the file
// or the descriptor cannot be duplicated.
GInputStream* streamToEnd(const FileSpan& span);

}  // namespace zel::gtk
