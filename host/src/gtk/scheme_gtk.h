#pragma once
// The GTK back end's scheme plumbing: a WebKit scheme request handed to a
// SchemeHandler of the core, and its answer handed back to WebKit.
#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "core/backend/shell.h"

namespace zel::gtk {

// The URI-scheme callback WebKit calls for every request of a registered
// scheme; `handler` is the SchemeHandler* registered with it. The request is
// answered exactly once, on the main loop, whenever and from whichever thread
// the handler replies.
void onSchemeRequest(WebKitURISchemeRequest* request, gpointer handler);

// A stream of the span's bytes from `offset` to the end of its file, read
// from the file the span carries (a duplicate of its descriptor, positioned
// at the offset); nullptr when the span does not run to the end of the file
// or the descriptor cannot be duplicated.
GInputStream* streamToEnd(const FileSpan& span);

}  // namespace zel::gtk
