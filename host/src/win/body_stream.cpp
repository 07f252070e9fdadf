#include "body_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace zel::win {
namespace {

// IStream as far as a web view reads a response body: Read, Seek and Stat,
// over a source of `size` bytes. Reads keep the stream's own position.
class BodyStream : public ComObject<IStream> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out && IsEqualIID(riid, IID_IMarshal) && marshaler_) return marshaler_->QueryInterface(riid, out);
    return ComObject<IStream>::QueryInterface(riid, out);
  }

  HRESULT STDMETHODCALLTYPE Read(void* into, ULONG want, ULONG* got) override {
    if (got) *got = 0;
    if (!into) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t left = position_ < size_ ? size_ - position_ : 0;
    const auto take = static_cast<ULONG>(std::min<uint64_t>(want, left));
    if (take == 0) return want == 0 ? S_OK : S_FALSE;  // S_FALSE: nothing left to read
    const ULONG read = readAt(position_, take, static_cast<char*>(into));
    if (read == 0) return STG_E_READFAULT;
    position_ += read;
    if (got) *got = read;
    return S_OK;  // bytes were read, however few
  }

  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* at) override {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(position_);
        break;
      case STREAM_SEEK_END:
        base = static_cast<int64_t>(size_);
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    const int64_t target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(target);
    if (at) at->QuadPart = static_cast<ULONGLONG>(target);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = size_;
    stat->grfMode = STGM_READ;
    return S_OK;
  }

  // A read-only stream: nothing else is offered.
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

 protected:
  explicit BodyStream(uint64_t size) : size_(size) {
    ::CoCreateFreeThreadedMarshaler(static_cast<IStream*>(this), marshaler_.put());
  }
  // Copies up to `want` bytes from `offset` into `into`; the count copied, 0 on failure.
  virtual ULONG readAt(uint64_t offset, ULONG want, char* into) = 0;

 private:
  bool answers(REFIID riid) const override {
    return IsEqualIID(riid, IID_IStream) || IsEqualIID(riid, IID_ISequentialStream) ||
           IsEqualIID(riid, IID_IAgileObject);
  }

  std::mutex mutex_;
  ComPtr<IUnknown> marshaler_;
  uint64_t size_;
  uint64_t position_ = 0;
};

// Bytes of an open file from `start`, at explicit offsets.
class SpanStream final : public BodyStream {
 public:
  SpanStream(std::shared_ptr<NativeFile> file, uint64_t start, uint64_t length)
      : BodyStream(length), file_(std::move(file)), start_(start) {}

 private:
  ULONG readAt(uint64_t offset, ULONG want, char* into) override {
    std::string bytes;
    if (!file_->readAt(start_ + offset, want, bytes)) return 0;
    std::copy(bytes.begin(), bytes.end(), into);
    return static_cast<ULONG>(bytes.size());
  }

  std::shared_ptr<NativeFile> file_;
  uint64_t start_;
};

class BytesStream final : public BodyStream {
 public:
  explicit BytesStream(std::string bytes) : BodyStream(bytes.size()), bytes_(std::move(bytes)) {}

 private:
  ULONG readAt(uint64_t offset, ULONG want, char* into) override {
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), want, into);
    return want;
  }

  std::string bytes_;
};

}  // namespace

ComPtr<IStream> streamToEnd(const FileSpan& span) {
  if (!span.file || span.offset + span.length != span.file->size()) return nullptr;
  return ComPtr<IStream>::adopt(new SpanStream(span.file, span.offset, span.length));
}

ComPtr<IStream> bytesStream(std::string bytes) {
  if (bytes.empty()) return nullptr;
  return ComPtr<IStream>::adopt(new BytesStream(std::move(bytes)));
}

}  // namespace zel::win
