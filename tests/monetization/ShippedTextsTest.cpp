#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace mk {
namespace {

nlohmann::json Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(MK_SOURCE_DATA_DIR) / name);
  return nlohmann::json::parse(in, nullptr, false);
}

// The shop shows a pack by its English name: words a player reads, not the
// pack's id ("Coinpack1", "Daily1 1"); and an item worth one says so in the singular.
TEST(ShippedTexts, PacksHaveReadableNamesAndOneIsSingular) {
  const nlohmann::json english = Shipped("localization/en.json");
  const nlohmann::json iap = Shipped("IAP_Config.json");
  ASSERT_TRUE(english.is_object());
  ASSERT_TRUE(iap.contains("packs"));
  const std::regex glued("[A-Za-z][0-9]|[a-z]{4,}(pack|offer|corner|pass)\\b", std::regex::icase);
  for (const auto& pack : iap["packs"]) {
    const std::string key = pack.value("PackName", "");
    SCOPED_TRACE(key);
    ASSERT_TRUE(english.contains(key));
    const std::string name = english[key];
    EXPECT_FALSE(std::regex_search(name, glued)) << name;
  }
  const std::regex pluralOne("\\b1 (coins|gems|seconds)\\b");
  for (const auto& [key, text] : english.items())
    EXPECT_FALSE(std::regex_search(text.get<std::string>(), pluralOne)) << key << ": " << text;
}

}  // namespace
}  // namespace mk
