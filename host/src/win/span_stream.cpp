#include "span_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace zel::win {
namespace {

// IStream as far as a web view reads a response body: Read, Seek and Stat.
// Reads go through the open file at explicit offsets, so the stream keeps its
// own position.
class SpanStream final : public ComObject<IStream> {
 public:
  SpanStream(std::shared_ptr<NativeFile> file, uint64_t start, uint64_t end)
      : file_(std::move(file)), start_(start), end_(end), position_(start) {}

  HRESULT STDMETHODCALLTYPE Read(void* into, ULONG want, ULONG* got) override {
    if (got) *got = 0;
    if (!into) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t left = position_ < end_ ? end_ - position_ : 0;
    const auto take = static_cast<ULONG>(std::min<uint64_t>(want, left));
    if (take == 0) return S_FALSE;
    std::string bytes;
    if (!file_->readAt(position_, take, bytes)) return STG_E_READFAULT;
    std::memcpy(into, bytes.data(), bytes.size());
    position_ += bytes.size();
    if (got) *got = static_cast<ULONG>(bytes.size());
    return bytes.size() == want ? S_OK : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* at) override {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(position_ - start_);
        break;
      case STREAM_SEEK_END:
        base = static_cast<int64_t>(end_ - start_);
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    const int64_t target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position_ = start_ + static_cast<uint64_t>(target);
    if (at) at->QuadPart = static_cast<ULONGLONG>(target);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = end_ - start_;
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

 private:
  bool answers(REFIID riid) const override {
    return IsEqualIID(riid, IID_IStream) || IsEqualIID(riid, IID_ISequentialStream);
  }

  std::mutex mutex_;
  std::shared_ptr<NativeFile> file_;
  uint64_t start_, end_, position_;
};

}  // namespace

ComPtr<IStream> streamToEnd(const FileSpan& span) {
  if (!span.file || span.offset + span.length != span.file->size()) return nullptr;
  return ComPtr<IStream>::adopt(new SpanStream(span.file, span.offset, span.offset + span.length));
}

}  // namespace zel::win
