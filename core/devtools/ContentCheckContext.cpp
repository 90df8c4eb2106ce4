/*
 * Loads the JSON tables on demand, caches them and gives the content checks their shared helpers
 * and problem list. A check asks for a table, walks its records with the field readers and the
 * Check methods, and every broken rule ends in Report, so checking goes on after a bad record. A
 * table that cannot be used is cached as an empty result: it is reported once and later callers
 * just get null. Reward and reachability checks also read the public item index, which must be
 * filled before they run.
 */
#include "core/devtools/ContentCheckContext.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "platform/JsonLimits.h"

namespace mk::content {

// The whole text must be one number: "12" gives 12, while "", "12a", " 12" and a value too large
// for long long give nothing.
std::optional<long long> ParseInt(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Splits at "_" and wants exactly three parts: "204_4_1" gives {204, 4, 1}, "204_4" fails for want
// of a second separator, and "204_4_1_2" fails because the third part still contains one.
std::optional<ItemKey> ParseItemId(const std::string& id) {
  ItemKey key{};
  size_t start = 0;
  for (int part = 0; part < 3; ++part) {
    size_t end = id.find('_', start);
    if ((part < 2) != (end != std::string::npos)) return std::nullopt;
    std::string piece = id.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto value = ParseInt(piece);
    // The digit test catches what the sign test cannot: "-0" parses to 0, which is not negative,
    // but it is no valid part of an id.
    if (!value || *value < 0 || piece.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    key[part] = static_cast<int>(*value);
    start = end + 1;
  }
  return key;
}

std::string TextOf(const Json& record, const char* field) {
  if (!record.is_object()) return {};
  auto it = record.find(field);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int IntOf(const Json& record, const char* field, int fallback) {
  if (!record.is_object()) return fallback;
  auto it = record.find(field);
  return it != record.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// Returns a reference into the record, or to one shared empty array, so a loop over the result
// needs no null test. The record must outlive the reference; don't pass a temporary.
const Json& ListOf(const Json& record, const char* field) {
  static const Json empty = Json::array();
  if (!record.is_object()) return empty;
  auto it = record.find(field);
  return it != record.end() && it->is_array() ? *it : empty;
}

bool IsThreeNumberId(const std::string& id) { return ParseItemId(id).has_value(); }

std::string At(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }
std::string Dot(const std::string& path, const std::string& field) { return path + "." + field; }

ContentCheckContext::ContentCheckContext(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

// `path` starts as the table's root name and comes back naming the place of a
// number beyond the range of a double or of nesting past the limit.
static std::optional<Json> ReadJson(const std::filesystem::path& file, std::string& path,
                                    std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the built-in table is missing (" + file.filename().string() + ")";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // The parser below runs only on text that passed this scan. For problems other than syntax
  // errors, the first character of the reported path is dropped because the table's name already
  // stands for the root.
  if (auto problem = engine::FindJsonProblem(body)) {
    // A syntax error is placed by the byte offset in its message.
    if (problem->kind != engine::JsonProblem::Kind::Syntax) path += problem->path.substr(1);
    error = "the table does not parse (" + std::string(engine::ToString(problem->kind)) +
            "): " + problem->message;
    return std::nullopt;
  }
  return Json::parse(body);
}

// The root's shape is tested only on the first load, so all callers of one key must pass the same
// wantArray; a later call gets the cached answer whatever it asks for.
const Json* ContentCheckContext::Table(const std::string& key, bool wantArray) {
  auto found = tables_.find(key);
  if (found == tables_.end()) {
    std::string error;
    std::string path = key;
    auto parsed = ReadJson(dataDir_ / TableFileName(key), path, error);
    if (!parsed) {
      Report(key, path, error);
    } else if (wantArray != parsed->is_array()) {
      Report(key, key,
             wantArray ? "the table must be a bare JSON array"
                       : "the table must be a JSON object (its reader cannot read a bare array)");
      parsed.reset();
    }
    // A failed load is stored too, as an empty optional, which is what keeps the file from being
    // read and reported again. Map nodes do not move when other tables are added, so the pointers
    // handed out, including those in the item index, stay valid as long as the context.
    found = tables_.emplace(key, std::move(parsed)).first;
  }
  return found->second ? &*found->second : nullptr;
}

const Json* ContentCheckContext::Localization() {
  // The outer optional tells whether a load was tried, the inner one whether it gave a usable
  // object.
  if (!localization_) {
    std::string error;
    std::string path = "en";
    auto parsed = ReadJson(dataDir_ / "localization" / "en.json", path, error);
    if (!parsed) {
      Report("localization/en", path, error);
    } else if (!parsed->is_object()) {
      Report("localization/en", "en", "the English texts must be one JSON object of text key to text");
      parsed.reset();
    }
    localization_ = std::move(parsed);
  }
  return *localization_ ? &**localization_ : nullptr;
}

const Json* ContentCheckContext::Translation(const std::string& code) {
  // Works like Table, with one cache entry per language code, so a bad language file is also
  // reported only once.
  auto found = translations_.find(code);
  if (found == translations_.end()) {
    const std::string table = "localization/" + code;
    std::string error;
    std::string path = code;
    auto parsed = ReadJson(dataDir_ / "localization" / (code + ".json"), path, error);
    if (!parsed) {
      Report(table, path, error);
    } else if (!parsed->is_object()) {
      Report(table, code, "the texts must be one JSON object of text key to text");
      parsed.reset();
    }
    found = translations_.emplace(code, std::move(parsed)).first;
  }
  return found->second ? &*found->second : nullptr;
}

void ContentCheckContext::CheckRecordTable(const std::string& key, const std::vector<FieldSpec>& fields) {
  if (const Json* table = Table(key, false)) CheckRecord(key, key, *table, fields);
}

void ContentCheckContext::NeedText(const std::string& textKey, const std::string& why) {
  const Json* texts = Localization();
  // The unusable table was already reported by Localization, so one missing file does not turn
  // into a problem for every text.
  if (!texts) return;
  const std::string table = "localization/en";
  auto it = texts->find(textKey);
  if (it == texts->end())
    Report(table, "en." + textKey, "missing English text (" + why + ")");
  else if (!it->is_string() || it->get<std::string>().empty())
    Report(table, "en." + textKey, "must be a non-empty text");
}

void ContentCheckContext::Report(const std::string& table, const std::string& path,
                                 const std::string& message) {
  problems_.push_back({table, path, message});
}

static bool IsKind(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::Text:
      return value.is_string();
    case Kind::Int:
      // A number written as 1.0 is a floating-point value in this library and fails here, though
      // it passes as Kind::Number.
      return value.is_number_integer();
    case Kind::Number:
      return value.is_number();
    case Kind::Bool:
      return value.is_boolean();
    case Kind::Array:
      return value.is_array();
    case Kind::Object:
      return value.is_object();
    case Kind::KeyValueList:
      if (!value.is_array()) return false;
      for (const auto& entry : value) {
        // The size test makes an entry with a third field fail even when Key and Value are right.
        // An empty list passes; checks that need entries must test for that themselves.
        if (!entry.is_object() || entry.size() != 2 || !entry.contains("Key") || !entry.contains("Value") ||
            !entry["Key"].is_string() || !entry["Value"].is_string())
          return false;
      }
      return true;
    case Kind::IntList:
      if (!value.is_array()) return false;
      for (const auto& entry : value)
        if (!entry.is_number_integer()) return false;
      return true;
    case Kind::TextList:
      if (!value.is_array()) return false;
      for (const auto& entry : value)
        if (!entry.is_string()) return false;
      return true;
  }
  return false;
}

static const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "a text";
    case Kind::Int:
      return "an integer";
    case Kind::Number:
      return "a number";
    case Kind::Bool:
      return "true or false";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
    case Kind::KeyValueList:
      return "a list of {\"Key\": text, \"Value\": text}";
    case Kind::IntList:
      return "a list of integers";
    case Kind::TextList:
      return "a list of texts";
  }
  return "?";
}

// Reports every bad field rather than stopping at the first. A field that is present but null
// counts as the wrong kind, not as missing, and an optional field is still checked for its kind
// when it is there.
void ContentCheckContext::CheckRecord(const std::string& table, const std::string& path, const Json& record,
                                      const std::vector<FieldSpec>& fields, bool strict) {
  if (!record.is_object()) {
    Report(table, path, "must be a JSON object");
    return;
  }
  for (const auto& field : fields) {
    auto it = record.find(field.name);
    if (it == record.end()) {
      if (field.required) Report(table, Dot(path, field.name), "missing field");
    } else if (!IsKind(*it, field.kind)) {
      Report(table, Dot(path, field.name), std::string("must be ") + KindName(field.kind));
    }
  }
  if (!strict) return;
  // Finds misspelt names: with a spec for "Cost", a record holding "cost" gets two problems, a
  // missing "Cost" and an unknown "cost".
  for (const auto& [name, value] : record.items()) {
    bool known = false;
    for (const auto& field : fields) known = known || name == field.name;
    if (!known) Report(table, Dot(path, name), "unknown field (field names are case-sensitive)");
  }
}

// Named keys are tried first, since a key such as "Coin" is no item id. The last test needs the
// item index; before it is built, every item id would be reported as having no row.
void ContentCheckContext::CheckRewardKey(const std::string& table, const std::string& path,
                                         const std::string& key, const std::set<std::string>& namedKeys) {
  if (namedKeys.count(key)) return;
  if (!ParseItemId(key)) {
    Report(table, path, "\"" + key + "\" is neither an allowed key nor an item id");
  } else if (!HasItem(key)) {
    Report(table, path, "item \"" + key + "\" has no row in Item_Data");
  }
}

void ContentCheckContext::CheckKeyValueCounts(const std::string& table, const std::string& path,
                                              const Json& list, const std::set<std::string>& namedKeys) {
  // A value that is no list is passed over without a report, so its kind has to be checked
  // separately, for example by CheckRecord.
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.is_object() || !entry.contains("Key") || !entry["Key"].is_string() ||
        !entry.contains("Value") || !entry["Value"].is_string()) {
      Report(table, At(path, i), "must be {\"Key\": text, \"Value\": text}");
      continue;
    }
    CheckRewardKey(table, Dot(At(path, i), "Key"), entry["Key"].get<std::string>(), namedKeys);
    // The count is stored as text: "3" passes, while "0", "-1" and "1.5" are reported.
    auto count = ParseInt(entry["Value"].get<std::string>());
    if (!count || *count < 1) Report(table, Dot(At(path, i), "Value"), "must be a whole count of at least 1");
  }
}

const Json* ContentCheckContext::Item(const std::string& id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : it->second;
}

static void AddKeys(std::set<std::string>& into, const Json* list, const char* keyField = "Key") {
  if (!list || !list->is_array()) return;
  for (const auto& entry : *list)
    if (entry.is_object() && entry.contains(keyField) && entry[keyField].is_string())
      into.insert(entry[keyField].get<std::string>());
}

// Collects the seeds handed out before this level, then follows what they drop and merge into. The
// answer is cached by level, so the item index must be complete before the first call, or a set
// without those follow-ups would be kept. Currency keys among the rewards stay in the set as well.
std::set<std::string> ContentCheckContext::ObtainableAtLevel(int level) {
  auto cached = obtainable_.find(level);
  if (cached != obtainable_.end()) return cached->second;

  std::set<std::string> seeds;
  if (const Json* board = Table(TableKeys::First_Board_Data, true))
    for (const auto& rec : *board)
      if (rec.is_object() && rec.contains("ID") && rec["ID"].is_string())
        seeds.insert(rec["ID"].get<std::string>());
  // Task rows are matched to a level through the level table's lists, so this map has to be filled
  // before the tasks are read. A task that no level lists gives no seeds.
  std::map<std::string, int> taskLevel;
  if (const Json* levels = Table(TableKeys::Level_Data, true)) {
    for (const auto& row : *levels) {
      if (!row.is_object() || !row.contains("Level") || !row["Level"].is_number_integer()) continue;
      int rowLevel = row["Level"].get<int>();
      if (row.contains("TaskRequire") && row["TaskRequire"].is_array())
        for (const auto& id : row["TaskRequire"])
          if (id.is_string()) taskLevel[id.get<std::string>()] = rowLevel;
      // Only finished levels count: for level 3, the rewards of levels 1 and 2 are seeds and those
      // of level 3 are not.
      if (rowLevel < level && row.contains("Rewards")) AddKeys(seeds, &row["Rewards"]);
    }
  }
  if (const Json* tasks = Table(TableKeys::task_data, true)) {
    for (const auto& task : *tasks) {
      if (!task.is_object() || !task.contains("TaskID") || !task["TaskID"].is_string()) continue;
      auto it = taskLevel.find(task["TaskID"].get<std::string>());
      if (it != taskLevel.end() && it->second < level && task.contains("Rewards"))
        AddKeys(seeds, &task["Rewards"]);
    }
  }
  if (const Json* milestones = Table(TableKeys::Milestones_Data, true)) {
    for (const auto& row : *milestones) {
      if (!row.is_object() || !row.contains("LevelRequire") || !row["LevelRequire"].is_array()) continue;
      // Every required level must lie below the asked one. An empty list leaves this true, so such
      // a milestone counts from the start.
      bool claimable = true;
      for (const auto& required : row["LevelRequire"])
        claimable = claimable && required.is_number_integer() && required.get<int>() < level;
      if (claimable && row.contains("Rewards")) AddKeys(seeds, &row["Rewards"]);
    }
  }

  // Close under what items turn into: drops, auto-drops, merges, last drops.
  std::set<std::string> reached;
  std::vector<std::string> open(seeds.begin(), seeds.end());
  while (!open.empty()) {
    std::string id = open.back();
    open.pop_back();
    // Each id is expanded once, which ends the walk even when items drop each other in a circle.
    if (!reached.insert(id).second) continue;
    const Json* row = Item(id);
    // Ids without a row, such as currencies, stay in the result but lead nowhere.
    if (!row) continue;
    std::set<std::string> next;
    AddKeys(next, row->contains("DropItem") ? &(*row)["DropItem"] : nullptr);
    AddKeys(next, row->contains("SubTypeDrop") ? &(*row)["SubTypeDrop"] : nullptr);
    for (const char* field : {"MergeID", "DropItemLastID"}) {
      if (row->contains(field) && (*row)[field].is_string()) {
        std::string to = (*row)[field].get<std::string>();
        // These three values name no item to follow, so they must not enter the set as if they
        // could be obtained.
        if (!to.empty() && to != "0" && to != "999_999_999") next.insert(to);
      }
    }
    for (const auto& n : next)
      if (!reached.count(n)) open.push_back(n);
  }
  obtainable_[level] = reached;
  return reached;
}

}  // namespace mk::content
