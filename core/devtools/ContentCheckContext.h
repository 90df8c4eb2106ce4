#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/devtools/ContentChecker.h"

namespace mk::content {

using Json = nlohmann::json;

// Kinds of JSON values a record field may hold.
enum class Kind { Text, Int, Number, Bool, Array, Object, KeyValueList, IntList, TextList };

struct FieldSpec {
  const char* name;
  Kind kind;
  bool required = true;
};

// The three numbers of an item id "type_kind_level".
using ItemKey = std::array<int, 3>;
std::optional<ItemKey> ParseItemId(const std::string& id);
// A text of three decimal integers joined by "_", as task ids are.
bool IsThreeNumberId(const std::string& id);
std::optional<long long> ParseInt(const std::string& text);

// Safe reads of one field: the fallback when the field is absent or of another kind.
std::string TextOf(const Json& record, const char* field);
int IntOf(const Json& record, const char* field, int fallback = 0);
const Json& ListOf(const Json& record, const char* field);

// The loaded tables, the item index and the problem list shared by every check.
class ContentCheckContext {
 public:
  explicit ContentCheckContext(std::filesystem::path dataDir);

  // The parsed table of a key; reports a missing file, a parse error or a
  // root of the wrong shape once and then answers null.
  const Json* Table(const std::string& key, bool wantArray);
  const Json* Localization();
  // The table "localization/<code>.json" of another language, reported and
  // null like Localization() when it is missing or not one JSON object.
  const Json* Translation(const std::string& code);

  void Report(const std::string& table, const std::string& path, const std::string& message);
  const std::vector<ContentProblem>& Problems() const { return problems_; }

  // Field checks: report a missing required field, a field of the wrong kind
  // and, for strict records, a field the record does not have.
  void CheckRecord(const std::string& table, const std::string& path, const Json& record,
                   const std::vector<FieldSpec>& fields, bool strict = true);

  // A record table (an object at its root) with these fields.
  void CheckRecordTable(const std::string& key, const std::vector<FieldSpec>& fields);
  // The English text `textKey` must be present and non-empty; `why` names its use.
  void NeedText(const std::string& textKey, const std::string& why);

  // Reward keys: one of the allowed named keys, or the id of an item row.
  void CheckRewardKey(const std::string& table, const std::string& path, const std::string& key,
                      const std::set<std::string>& namedKeys);
  // A KeyValue list of rewards or conditions whose values are counts of at least 1.
  void CheckKeyValueCounts(const std::string& table, const std::string& path, const Json& list,
                           const std::set<std::string>& namedKeys);

  // Item index over "Item_Data" (built by the item checks).
  std::map<std::string, const Json*> items;
  // Chains by item type id, each in level order.
  std::map<int, std::vector<std::string>> chains;
  bool HasItem(const std::string& id) const { return items.count(id) > 0; }
  const Json* Item(const std::string& id) const;

  // Items the player can get, by player level: what the first game gives and
  // the rewards of every finished level, closed under drops and merges.
  std::set<std::string> ObtainableAtLevel(int level);

 private:
  std::filesystem::path dataDir_;
  std::map<std::string, std::optional<Json>> tables_;
  std::optional<std::optional<Json>> localization_;
  std::map<std::string, std::optional<Json>> translations_;
  std::vector<ContentProblem> problems_;
  std::map<int, std::set<std::string>> obtainable_;
};

std::string At(const std::string& path, size_t index);
std::string Dot(const std::string& path, const std::string& field);

// Core's checks; the other folders keep theirs next to their table lists.
// The item checks build the item index every other check looks ids up in.
void CheckItemTables(ContentCheckContext& ctx);
void CheckWallet(ContentCheckContext& ctx);
void CheckPlayerSegments(ContentCheckContext& ctx);
void CheckVersionData(ContentCheckContext& ctx);
void CheckRemoteCmp(ContentCheckContext& ctx);
void CheckNewUpdate(ContentCheckContext& ctx);
void CheckShowPackForIos(ContentCheckContext& ctx);
void CheckTestIds(ContentCheckContext& ctx);
// The texts of the items, currencies and level panel; after every table check.
void CheckTexts(ContentCheckContext& ctx);
// Every offered language's table has each English text with its placeholders.
void CheckTranslations(ContentCheckContext& ctx);

inline const std::set<std::string> kCurrencyKeys = {"Coin", "Gem", "Energy"};

}  // namespace mk::content
