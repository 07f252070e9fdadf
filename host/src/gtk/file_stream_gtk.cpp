#include "file_stream_gtk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// A GInputStream over [offset, offset + remaining) of an open file. WebKit
// reads it asynchronously; GInputStream's default async read runs read_fn
// on a worker thread, so the main loop never waits for the disk.
struct ZelSpanStream {
  GInputStream parent;
  int fd;
  guint64 offset;
  guint64 remaining;
};
struct ZelSpanStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(ZelSpanStream, zel_span_stream, G_TYPE_INPUT_STREAM)

gssize spanRead(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto* self = reinterpret_cast<ZelSpanStream*>(stream);
  count = static_cast<gsize>(std::min<guint64>(count, self->remaining));
  if (count == 0) return 0;
  ssize_t n;
  do {
    n = ::pread(self->fd, buffer, count, static_cast<off_t>(self->offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int err = errno;
    g_set_error_literal(error, G_IO_ERROR, g_io_error_from_errno(err), g_strerror(err));
    return -1;
  }
  if (n == 0) {
    self->remaining = 0;  // the file shrank: end here
    return 0;
  }
  self->offset += static_cast<guint64>(n);
  self->remaining -= static_cast<guint64>(n);
  return n;
}

gboolean spanClose(GInputStream* stream, GCancellable*, GError**) {
  auto* self = reinterpret_cast<ZelSpanStream*>(stream);
  if (self->fd >= 0) ::close(self->fd);
  self->fd = -1;
  return TRUE;
}

void spanFinalize(GObject* object) {
  auto* self = reinterpret_cast<ZelSpanStream*>(object);
  if (self->fd >= 0) ::close(self->fd);
  self->fd = -1;
  G_OBJECT_CLASS(zel_span_stream_parent_class)->finalize(object);
}

void zel_span_stream_class_init(ZelSpanStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = spanFinalize;
  G_INPUT_STREAM_CLASS(klass)->read_fn = spanRead;
  G_INPUT_STREAM_CLASS(klass)->close_fn = spanClose;
}

void zel_span_stream_init(ZelSpanStream* self) {
  self->fd = -1;
  self->offset = 0;
  self->remaining = 0;
}

}  // namespace

namespace zel {

GInputStream* openFileSpanStream(const FileSpan& span, std::string& error) {
  const int fd = ::open(span.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = g_strerror(errno);
    return nullptr;
  }
  auto* self = static_cast<ZelSpanStream*>(g_object_new(zel_span_stream_get_type(), nullptr));
  self->fd = fd;
  self->offset = span.offset;
  self->remaining = span.length;
  return G_INPUT_STREAM(self);
}

}  // namespace zel
