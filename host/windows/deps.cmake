# Libraries of the Windows build. A cross build takes them from sources that
# windows/fetch-deps.sh restored into ZEL_DEPS_DIR (zstd from Debian's source
# package) and from Debian's googletest and nlohmann-json packages; a native
# MSVC build finds installed packages (CMAKE_PREFIX_PATH, e.g. vcpkg).
set(ZEL_DEPS_DIR "${CMAKE_CURRENT_SOURCE_DIR}/out/windows-deps" CACHE PATH "What windows/fetch-deps.sh restored")
set(ZEL_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest's source tree (Debian: /usr/src/googletest)")

# zstd: built from its source when present, as a static library.
set(ZEL_ZSTD_SOURCE_DIR "${ZEL_DEPS_DIR}/zstd")
if(EXISTS "${ZEL_ZSTD_SOURCE_DIR}/lib/zstd.h")
  file(GLOB ZEL_ZSTD_SOURCES ${ZEL_ZSTD_SOURCE_DIR}/lib/common/*.c ${ZEL_ZSTD_SOURCE_DIR}/lib/compress/*.c
       ${ZEL_ZSTD_SOURCE_DIR}/lib/decompress/*.c)
  add_library(zel_zstd STATIC ${ZEL_ZSTD_SOURCES})
  target_include_directories(zel_zstd SYSTEM PUBLIC ${ZEL_ZSTD_SOURCE_DIR}/lib)
  # The assembly fast path is written for ELF and System V calls.
  target_compile_definitions(zel_zstd PRIVATE ZSTD_DISABLE_ASM ZSTD_MULTITHREAD=0)
  target_compile_options(zel_zstd PRIVATE $<$<NOT:$<C_COMPILER_ID:MSVC>>:-w>)
else()
  find_package(zstd CONFIG REQUIRED)
  add_library(zel_zstd INTERFACE)
  target_link_libraries(zel_zstd INTERFACE $<IF:$<TARGET_EXISTS:zstd::libzstd_static>,zstd::libzstd_static,zstd::libzstd_shared>)
endif()

# nlohmann-json is header-only: a cross build copies the build machine's
# headers (and only them) into the build tree.
find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND)
  set(ZEL_JSON_HEADERS /usr/include/nlohmann)
  if(NOT EXISTS "${ZEL_JSON_HEADERS}/json.hpp")
    message(FATAL_ERROR "nlohmann-json is missing (Debian: nlohmann-json3-dev)")
  endif()
  file(COPY ${ZEL_JSON_HEADERS} DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/json-include)
  add_library(nlohmann_json INTERFACE)
  target_include_directories(nlohmann_json SYSTEM INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/json-include)
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
endif()

if(ZEL_TESTS)
  if(ZEL_GTEST_SOURCE_DIR AND EXISTS "${ZEL_GTEST_SOURCE_DIR}/CMakeLists.txt")
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${ZEL_GTEST_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

# The WebView2 SDK (headers and loader), restored from NuGet at the version
# that windows/webview2-sdk.csproj pins.
file(GLOB ZEL_WEBVIEW2_DIRS LIST_DIRECTORIES true "${ZEL_DEPS_DIR}/nuget/microsoft.web.webview2/*/build/native")
list(SORT ZEL_WEBVIEW2_DIRS)
list(POP_BACK ZEL_WEBVIEW2_DIRS ZEL_WEBVIEW2_DIR)
if(NOT ZEL_WEBVIEW2_DIR OR NOT EXISTS "${ZEL_WEBVIEW2_DIR}/include/WebView2.h")
  message(FATAL_ERROR "the WebView2 SDK is missing under ${ZEL_DEPS_DIR}/nuget: run windows/fetch-deps.sh")
endif()
