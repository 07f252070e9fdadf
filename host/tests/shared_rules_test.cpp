// The rules the native host shares with its Node stand-in, run from the one
// table of cases both suites read (host/tests/cases/host_rules.json). The
// stand-in follows the Linux host, so the path rules are the POSIX ones here
// on every platform; the Windows forms have their own tables.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/backend/navigation.h"
#include "core/protocols/file_protocol.h"
#include "core/urls/origins.h"

using nlohmann::json;

namespace {

const json& cases() {
  static const json table = [] {
    std::ifstream in(ZEL_SHARED_CASES);
    if (!in) throw std::runtime_error("cannot read " ZEL_SHARED_CASES);
    return json::parse(in);
  }();
  return table;
}

zel::NavigationVerdict verdictNamed(const std::string& name) {
  if (name == "allow") return zel::NavigationVerdict::Allow;
  if (name == "browser") return zel::NavigationVerdict::OpenInBrowser;
  if (name == "refuse") return zel::NavigationVerdict::Refuse;
  throw std::invalid_argument("unknown verdict " + name);
}

}  // namespace

TEST(SharedRules, WebUrl) {
  ASSERT_FALSE(cases().at("webUrl").empty());
  for (const json& row : cases().at("webUrl")) {
    const auto url = row.at("url").get<std::string>();
    EXPECT_EQ(zel::isWebUrl(url), row.at("web").get<bool>()) << json(url).dump();
  }
}

TEST(SharedRules, Navigation) {
  ASSERT_FALSE(cases().at("navigation").empty());
  for (const json& row : cases().at("navigation")) {
    const auto url = row.at("url").get<std::string>();
    EXPECT_EQ(zel::decideNavigation(url, row.at("newWindow").get<bool>()),
              verdictNamed(row.at("verdict").get<std::string>()))
        << json(url).dump() << " newWindow=" << row.at("newWindow");
  }
}

TEST(SharedRules, AssetUrlToPath) {
  ASSERT_FALSE(cases().at("assetUrlToPath").empty());
  for (const json& row : cases().at("assetUrlToPath")) {
    const auto url = row.at("url").get<std::string>();
    EXPECT_EQ(zel::assetUrlToPath(url, zel::PathStyle::Posix), row.at("path").get<std::string>()) << url;
  }
  for (const json& row : cases().at("servedPath")) {
    const auto url = row.at("url").get<std::string>();
    const std::string path = zel::assetUrlToPath(url, zel::PathStyle::Posix);
    EXPECT_EQ(zel::isServablePath(path, zel::PathStyle::Posix), row.at("served").get<bool>()) << url;
  }
}
