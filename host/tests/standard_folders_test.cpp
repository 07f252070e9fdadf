#include "core/paths/standard_folders.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

struct Case {
  SpecialDir which;
  const char* configured;
  const char* home;
  std::optional<std::string> expected;
};

TEST(StandardFolders, ConfiguredFolderOrTheUsualNameBelowHome) {
  const Case cases[] = {
      {SpecialDir::Downloads, "/home/ana/Descargas", "/home/ana", "/home/ana/Descargas"},
      {SpecialDir::Downloads, nullptr, "/home/ana", "/home/ana/Downloads"},
      {SpecialDir::Documents, "", "/home/ana/", "/home/ana/Documents"},
      {SpecialDir::Desktop, nullptr, "/", "/Desktop"},
      {SpecialDir::Documents, nullptr, nullptr, std::nullopt},
      {SpecialDir::Downloads, nullptr, "", std::nullopt},
      {SpecialDir::Home, "/home/ana", nullptr, "/home/ana"},
      {SpecialDir::Home, nullptr, "/home/ana", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standardFolderOrDefault(c.which, c.configured, c.home), c.expected)
        << static_cast<int>(c.which) << " " << (c.configured ? c.configured : "(null)") << " "
        << (c.home ? c.home : "(null)");
  }
}

}  // namespace
}  // namespace zel
