// Response bodies as the runtime reads them: from its own thread (so both
// stream kinds must be agile), in chunks, with S_OK for every read that gave
// bytes and S_FALSE only for the empty read at the end.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/files/native_file.h"
#include "win/body_stream.h"
#include "win/wide.h"

namespace zel {
namespace {

constexpr char kBody[] = "0123456789abcdefghij";  // 20 bytes

class BodyStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    wchar_t name[MAX_PATH];
    ASSERT_NE(::GetTempFileNameW(temp, L"zbs", 0, name), 0u);
    path_ = win::narrowLossy(name);
    std::ofstream(std::filesystem::path(name), std::ios::binary) << "head:" << kBody;
  }
  void TearDown() override { ::DeleteFileW(win::widen(path_).c_str()); }

  // Each kind of body stream over kBody.
  std::vector<std::pair<const char*, win::ComPtr<IStream>>> streams() {
    std::shared_ptr<NativeFile> file = NativeFile::openRegular(path_);
    EXPECT_TRUE(file);
    std::vector<std::pair<const char*, win::ComPtr<IStream>>> out;
    out.emplace_back("file span", file ? win::streamToEnd(FileSpan{file, 5, 20}) : nullptr);
    out.emplace_back("bytes", win::bytesStream(kBody));
    return out;
  }

  std::string path_;
};

TEST_F(BodyStreams, EveryReadThatGivesBytesSucceedsAndOnlyTheEmptyOneAtTheEndIsFalse) {
  for (auto& [kind, stream] : streams()) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(stream);
    std::string read;
    std::vector<std::pair<HRESULT, ULONG>> calls;
    char chunk[7];
    for (int i = 0; i < 4; ++i) {
      ULONG got = 99;
      const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
      calls.emplace_back(hr, got);
      read.append(chunk, got);
    }
    const std::vector<std::pair<HRESULT, ULONG>> expected{{S_OK, 7}, {S_OK, 7}, {S_OK, 6}, {S_FALSE, 0}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(read, kBody);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 20u);
  }
}

TEST_F(BodyStreams, AreAgileAndMarshalFreeThreaded) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  for (auto& [kind, stream] : streams()) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(stream);
    win::ComPtr<IUnknown> agile;
    EXPECT_EQ(stream->QueryInterface(IID_IAgileObject, reinterpret_cast<void**>(agile.put())), S_OK);
    win::ComPtr<IUnknown> marshal;
    EXPECT_EQ(stream->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(marshal.put())), S_OK);
    // Handed to a thread of another apartment, as the runtime's reader is,
    // the free-threaded marshaler gives that thread the very same object.
    IStream* carrier = nullptr;
    ASSERT_EQ(::CoMarshalInterThreadInterfaceInStream(IID_IStream, stream.get(), &carrier), S_OK);
    IStream* received = nullptr;
    HRESULT unmarshalled = E_FAIL;
    std::thread reader([&] {
      ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      unmarshalled = ::CoGetInterfaceAndReleaseStream(carrier, IID_IStream, reinterpret_cast<void**>(&received));
      ::CoUninitialize();
    });
    reader.join();
    ASSERT_EQ(unmarshalled, S_OK);
    EXPECT_EQ(received, stream.get());
    if (received) received->Release();
  }
  ::CoUninitialize();
}

TEST_F(BodyStreams, AnEmptyBodyHasNoStream) { EXPECT_FALSE(win::bytesStream("")); }

}  // namespace
}  // namespace zel
