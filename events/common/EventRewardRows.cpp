/*
 * Reads reward rows from JSON, grants them, and shows them on an overlay. Of turns a row into
 * entries, and At and Limits build on it, so a row that passes the check is one that yields at
 * least one reward. Grant and AsKeyValues scale the entries by the same factor, one for the game
 * data and one for the display. The layer is built once, hidden, and then filled again by each
 * Show.
 */
#include "events/common/EventRewardRows.h"

#include <charconv>

#include "core/store/DataController.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;

constexpr float kRewardLayerAlpha = 230.f / 255.f;

// Accepts "5" and 5 alike by turning both into text first. Zero, negatives, "5x", fractions and
// values beyond int give 0, which callers read as no amount; a JSON type not handled here leaves
// the text empty and also ends at 0.
int PositiveWhole(const nlohmann::json& value) {
  std::string text;
  if (value.is_string())
    text = value.get<std::string>();
  else if (value.is_number_integer())
    text = std::to_string(value.get<long long>());
  int out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0 ? out : 0;
}

}  // namespace

// Bad entries are dropped one by one rather than failing the row: a "coin" of "5" beside a "gem"
// of 0 yields only the coin. A missing Value reads as null and so as 0.
std::vector<RewardEntry> EventRewardRows::Of(const nlohmann::json& row) {
  std::vector<RewardEntry> out;
  if (!row.is_object()) return out;
  auto it = row.find("Rewards");
  if (it == row.end() || !it->is_array()) return out;
  for (const auto& kv : *it) {
    if (!kv.is_object() || !kv.contains("Key") || !kv["Key"].is_string()) continue;
    const auto key = kv["Key"].get<std::string>();
    const int amount = PositiveWhole(kv.value("Value", nlohmann::json()));
    if (!key.empty() && amount > 0) out.emplace_back(key, amount);
  }
  return out;
}

// An index outside the table gives an empty list, so callers can pass a saved index without
// checking it first.
std::vector<RewardEntry> EventRewardRows::At(const nlohmann::json& table, int index) {
  if (!table.is_array() || index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  return Of(table[static_cast<std::size_t>(index)]);
}

std::string EventRewardRows::Limits(const nlohmann::json& table, std::size_t minRows) {
  if (!table.is_array()) return "is not a list of rows";
  if (table.size() < minRows)
    return "has " + std::to_string(table.size()) + " rows, needs " + std::to_string(minRows);
  // One readable reward is enough for a row to pass, even if others in it are dropped. Row numbers
  // in the message count from 0.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (Of(table[i]).empty()) return "row " + std::to_string(i) + " holds no reward";
  return {};
}

void EventRewardRows::Grant(const std::vector<RewardEntry>& rewards, int times) {
  std::vector<RewardEntry> scaled;
  for (const auto& r : rewards) scaled.emplace_back(r.id, r.amount * times);
  RewardGrantOptions options;
  options.RefreshQueue = RewardGrantOptions::Refresh::AtOnce;
  // Saving is left to the caller, which suits EventClaimJournal::Claim: its grant step must not
  // save before the claim's key has been added.
  options.Save = RewardGrantOptions::SaveMode::None;
  options.SaveAfterUnlimitedEnergy = false;
  options.AnnounceData = RewardGrantOptions::Announce::AtEnd;
  RewardGrantHelper::GrantRewards(scaled, options);
}

// Uses the same multiplication as Grant, so passing the same times keeps the shown count equal to
// the granted one: 5 taken twice shows as "10".
std::vector<KeyValue> EventRewardRows::AsKeyValues(const std::vector<RewardEntry>& rewards, int times) {
  std::vector<KeyValue> out;
  for (const auto& r : rewards) out.push_back(KeyValue{r.id, std::to_string(r.amount * times)});
  return out;
}

EventRewardLayer EventRewardLayer::Build(GameObject* panel, const std::string& title) {
  EventRewardLayer layer;
  // The dim starts fully transparent because Show fades from the colour's present alpha.
  auto* dim = ui::MakeFill(panel, "RewardLayer", Color{0.f, 0.f, 0.f, 0.f});
  layer.root = dim->gameObject();
  auto* box = ui::MakeImage(layer.root, "Content", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {},
                            {860.f, 720.f});
  box->type = engine::ui::Image::Type::Sliced;
  layer.content = box->gameObject();
  popup::Label(layer.content, "TxtTitle", title, 56.f, {0.f, 270.f}, {800.f, 90.f})->bold = true;
  layer.slots = engine::ui::RectTransform::Create("Slots", layer.content)->gameObject();
  layer.slots->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.f, 60.f});
  // Hidden until Show; Hide relies on this state too, as it does nothing on an inactive root.
  layer.root->SetActive(false);
  return layer;
}

void EventRewardLayer::Show(const std::vector<KeyValue>& rewards) const {
  if (!root) return;
  for (int i = 0; i < slots->ChildCount(); ++i) {
    // Old icons are switched off as well as destroyed, so they do not appear beside the new ones.
    slots->Child(i)->SetActive(false);
    engine::Destroy(slots->Child(i));
  }
  const float step = 200.f;
  // Centres the row around x = 0: three rewards sit at -200, 0 and 200, two at -100 and 100.
  float x = -step * static_cast<float>(rewards.size() - 1) / 2.f;
  for (std::size_t i = 0; i < rewards.size(); ++i, x += step) {
    auto* icon = ui::MakeImage(slots, "Slot_" + std::to_string(i), DisplayItem::kIconAtlas,
                               "icon_" + rewards[i].Key, {0.5f, 0.5f}, {x, 20.f}, {150.f, 150.f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    popup::Label(icon->gameObject(), "TxtCount", "x" + rewards[i].Value, 44.f, {0.f, -110.f}, {190.f, 60.f})
        ->bold = true;
  }
  root->SetActive(true);
  auto* image = root->GetComponent<engine::ui::Image>();
  engine::Ref<engine::ui::Image> img(image);
  engine::Tween::Value<float>(image->color.a, kRewardLayerAlpha, 0.3f,
                              [img](float a) {
                                if (auto* i = img.Get()) i->color.a = a;
                              })
      .SetTarget(root)
      .SetUpdate(true);
  // The box is put back to zero size so that it grows from nothing each time, whatever scale the
  // last Hide or Show left.
  content->transform().SetLocalScale({0.f, 0.f});
  engine::Tween::Scale(content->transform(), 1.f, 0.3f).SetTarget(content).SetUpdate(true);
}

void EventRewardLayer::Hide() const {
  if (!root || !root->activeSelf()) return;
  auto* image = root->GetComponent<engine::ui::Image>();
  engine::Ref<engine::ui::Image> img(image);
  engine::Ref<GameObject> obj(root);
  engine::Tween::Value<float>(image->color.a, 0.f, 0.3f,
                              [img](float a) {
                                if (auto* i = img.Get()) i->color.a = a;
                              })
      .SetTarget(root)
      .SetUpdate(true);
  // The root is switched off when the shrink ends, which takes the same 0.3 seconds as the fade,
  // so neither is cut short. The Ref covers a root destroyed in the meantime.
  engine::Tween::Scale(content->transform(), 0.f, 0.3f).SetTarget(content).SetUpdate(true).OnComplete([obj] {
    if (auto* o = obj.Get()) o->SetActive(false);
  });
}

}  // namespace mk
