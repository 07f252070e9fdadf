# The Windows application: resources, the WebView2 back end, the executable
# in host/out/windows/, and the core's tests (run under Wine when crossed).
set(ZEL_WIN_OUT_DIR ${ZEL_OUT_DIR}/windows)

# Product name and version from the application manifest, the one source.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/src/core/manifest.h ZEL_MANIFEST_TEXT)
string(REGEX MATCH "\\.productName = \"([^\"]+)\"" _ "${ZEL_MANIFEST_TEXT}")
set(ZEL_PRODUCT ${CMAKE_MATCH_1})
string(REGEX MATCH "\\.title = \"([^\"]+)\"" _ "${ZEL_MANIFEST_TEXT}")
set(ZEL_WINDOW_TITLE ${CMAKE_MATCH_1})
string(REGEX MATCH "\\.version = \"([0-9]+)\\.([0-9]+)\\.([0-9]+)\"" _ "${ZEL_MANIFEST_TEXT}")
set(ZEL_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
set(ZEL_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3}")
set(ZEL_VERSION_QUAD "${ZEL_VERSION}.0")
if(ZEL_PRODUCT STREQUAL "" OR CMAKE_MATCH_3 STREQUAL "")
  message(FATAL_ERROR "product name or version not found in src/core/manifest.h")
endif()

add_custom_command(
  OUTPUT ${ZEL_GEN_DIR}/default_icon.ico
  COMMAND zel_asset_pack icon ${ZEL_GEN_DIR}/default_icon.ico
  DEPENDS zel_asset_pack
  COMMENT "Writing the default window icon"
  VERBATIM)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/app.manifest ${ZEL_GEN_DIR}/app.manifest @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/app.rc.in ${ZEL_GEN_DIR}/app.rc @ONLY)
set_source_files_properties(${ZEL_GEN_DIR}/app.rc PROPERTIES OBJECT_DEPENDS
                            "${ZEL_GEN_DIR}/default_icon.ico;${ZEL_GEN_DIR}/app.manifest")

# The WebView2 back end. The loader is loaded at run time, so the program
# imports only system libraries and can report a missing loader or runtime.
file(GLOB ZEL_WIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/win/*.cpp)
list(REMOVE_ITEM ZEL_WIN_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/win/fs_win.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/src/win/file_writing_win.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/win/system_error.cpp)
add_library(zel_win STATIC ${ZEL_WIN_SOURCES})
target_include_directories(zel_win SYSTEM PUBLIC ${ZEL_WEBVIEW2_DIR}/include)
if(MINGW)
  # The SDK names a header "EventToken.h"; mingw-w64 ships it as
  # "eventtoken.h", which a case-sensitive file system does not equate.
  file(WRITE ${ZEL_GEN_DIR}/mingw-case/EventToken.h "#pragma once\n#include <eventtoken.h>\n")
  target_include_directories(zel_win SYSTEM PUBLIC ${ZEL_GEN_DIR}/mingw-case)
endif()
target_compile_definitions(zel_win PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_link_libraries(zel_win PUBLIC zel_embedded zel_core ole32 oleaut32 shell32 shlwapi uuid user32 gdi32)
target_compile_definitions(zel_core PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

add_executable(zel-pacs-offline WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/src/main.cpp ${ZEL_GEN_DIR}/app.rc)
target_link_libraries(zel-pacs-offline PRIVATE zel_win)
set_target_properties(zel-pacs-offline PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZEL_WIN_OUT_DIR})
if(MINGW)
  # No runtime DLLs of the compiler beside the program: only system ones.
  target_link_options(zel-pacs-offline PRIVATE -static -static-libgcc -static-libstdc++ -mwindows)
endif()
add_custom_command(TARGET zel-pacs-offline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZEL_WEBVIEW2_DIR}/x64/WebView2Loader.dll ${ZEL_WIN_OUT_DIR}/
  VERBATIM)

if(ZEL_TESTS)
  enable_testing()
  # The core's portable tests, the tables of the Windows rules, and the
  # Windows services that Wine runs for real (tests/win/). The POSIX file
  # services' own tests stay in the Linux suite.
  file(GLOB ZEL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/*_test.cpp)
  list(REMOVE_ITEM ZEL_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/services_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/file_protocol_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/standard_folders_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/read_bytes_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/shared_files_test.cpp)
  add_executable(zel_tests_win ${ZEL_TEST_SOURCES})
  target_link_libraries(zel_tests_win PRIVATE zel_win GTest::gtest GTest::gtest_main)
  target_compile_definitions(zel_tests_win PRIVATE ZEL_SHARED_CASES="${CMAKE_CURRENT_SOURCE_DIR}/tests/cases/host_rules.json"
                                                 ZEL_CASES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/cases"
                                                 ZEL_WINDOWS_EXE="$<TARGET_FILE:zel-pacs-offline>")
  target_link_libraries(zel_tests_win PRIVATE version)
  add_dependencies(zel_tests_win zel-pacs-offline)
  if(MINGW)
    target_link_options(zel_tests_win PRIVATE -static -static-libgcc -static-libstdc++)
  endif()

  # Wine keeps its state in a prefix of this build; no display is needed.
  set(ZEL_WINE_ENV "WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wineprefix" "WINEDEBUG=-all"
                   "WINEDLLOVERRIDES=mscoree,mshtml=" "DISPLAY=")
  # The stand-in WebView2 runtime the end-to-end tests run the program with.
  add_subdirectory(tests/win/stand_in_runtime)
  add_test(NAME windows-unit COMMAND zel_tests_win)
  set_tests_properties(windows-unit PROPERTIES ENVIRONMENT "${ZEL_WINE_ENV}")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME windows-start-without-runtime
             COMMAND ${CMAKE_COMMAND} -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR} -DEXE=$<TARGET_FILE:zel-pacs-offline>
                     -DPRODUCT=${ZEL_PRODUCT} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/start_without_runtime.cmake)
    set_tests_properties(windows-start-without-runtime PROPERTIES ENVIRONMENT "${ZEL_WINE_ENV}" DEPENDS windows-unit)
    # The same start on a display: the message box that tells the user.
    find_program(ZEL_XVFB_RUN xvfb-run)
    find_program(ZEL_XDOTOOL xdotool)
    if(ZEL_XVFB_RUN AND ZEL_XDOTOOL)
      add_test(NAME windows-runtime-missing-box
               COMMAND ${ZEL_XVFB_RUN} -a -s "-screen 0 1024x768x24" ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/runtime_missing_box.sh
                       ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zel-pacs-offline> ${ZEL_PRODUCT} ${ZEL_WINDOW_TITLE})
      list(FILTER ZEL_WINE_ENV EXCLUDE REGEX "^DISPLAY=")
      set_tests_properties(windows-runtime-missing-box PROPERTIES ENVIRONMENT "${ZEL_WINE_ENV}"
                                                                  DEPENDS windows-start-without-runtime)
    else()
      message(STATUS "windows-runtime-missing-box not set up: it needs xvfb-run and xdotool")
    endif()
  endif()
endif()
