/*
 * Joins the furniture table with the player's saved furniture states and carries out the changes
 * to them. LoadData comes first: it fills the table that row lookups, unlocks and purchases read,
 * and gives each row a state in DataController's game data. In a state's skin list a negative
 * entry is locked, 0 is owned and a positive one is active. Skin changes and requests to focus a
 * piece go out over the message bus, and two routines wait for the Decoration scene before they
 * ask for focus.
 */
#include "progression/DecorationDataController.h"

#include <charconv>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "core/tables/TableKeys.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

// The whole text must be one number that fits an int: "-3" passes, while "", "12a", "+3" and an
// overflowing value give nothing.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// "1_100_1" gives restaurant 1, furniture 100 and skin 1. In "1__2" the furniture id is absent but
// the skin is still 2, and parts after the third are ignored.
FurnitureText FurnitureText::Parse(const std::string& text) {
  FurnitureText parsed;
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  while (true) {
    const auto at = rest.find('_');
    parts.push_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  if (text.empty()) return parsed;
  parsed.restaurant = WholeNumber(parts[0]);
  if (parts.size() >= 2) parsed.furnitureId = WholeNumber(parts[1]);
  if (parts.size() >= 3) parsed.skin = WholeNumber(parts[2]);
  return parsed;
}

void DecorationDataController::OnRegistration() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }

void DecorationDataController::Start() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

// Undoes the subscription made in Start, so the bus does not keep a pointer to a destroyed
// handler.
void DecorationDataController::OnDestroy() {
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

// OnLoadingCompleted is the one type subscribed to here, so the message is not examined; clearing
// the flag ends the wait in ShowTaskDetailRoutine.
void DecorationDataController::Handle(const Message&) { waitForLoading = false; }

DecorationState DecorationDataController::Reconcile(const DecorationState& saved, const DecorationData& row) {
  DecorationState fresh(row);
  // The skin count is the only sign of a table change: with equal counts the saved state is
  // returned as it is.
  if (saved.skins.size() == fresh.skins.size()) return saved;
  const int oldActive = saved.Skin();
  // A result of 0 from Skin() does not prove that a skin was active, so entry 0 is checked itself.
  const bool hadActive = oldActive > 0 || (!saved.skins.empty() && saved.skins[0] > 0);
  for (std::size_t k = 0; k < fresh.skins.size() && k < saved.skins.size(); ++k)
    fresh.skins[k] = saved.skins[k];
  // The old active skin was dropped from the table: the lowest owned real
  // skin takes its place, so the piece keeps a look it owns.
  bool anyActive = false;
  for (int v : fresh.skins) anyActive = anyActive || v > 0;
  if (hadActive && !anyActive) {
    // Saved {0, 0, 0, 1} cut to three skins becomes {0, 0, 0} and then {0, 1, 0}. Entry 0 is not a
    // candidate, and if no later skin is owned the piece is left with none active.
    for (std::size_t k = 1; k < fresh.skins.size(); ++k) {
      if (fresh.skins[k] == 0) {
        fresh.skins[k] = 1;
        break;
      }
    }
  }
  return fresh;
}

void DecorationDataController::LoadData() {
  try {
    dataDecorationCollection = FirebaseServiceController::Instance()->Read(TableKeys::decoration_data);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("decoration_data cannot be read: {}", e.what());
    // With an empty table the loop below does nothing, so a read failure leaves the saved states
    // as they were.
    dataDecorationCollection = {};
  }
  auto* data = DataController::Instance();
  // Without a loaded save only the table is filled; the states need another call once game data
  // exists.
  if (!data->gameData) return;
  auto& states = data->gameData->decorationStates;
  for (const auto& row : dataDecorationCollection.decorationsCollection) {
    bool found = false;
    for (auto& state : states) {
      if (state.id != row.id) continue;
      found = true;
      state = Reconcile(state, row);
    }
    // States whose id has left the table are not removed.
    if (!found) states.emplace_back(row);
  }
}

// The pointer leads into the saved list, so do not hold it across LoadData, which may grow that
// list. Null when there is no save or no such id.
DecorationState* DecorationDataController::GetDecorationState(int id) {
  auto* data = DataController::Instance();
  if (!data->gameData) return nullptr;
  for (auto& state : data->gameData->decorationStates) {
    if (state.id == id) return &state;
  }
  return nullptr;
}

const DecorationData* DecorationDataController::GetDecorationData(int id) const {
  for (const auto& row : dataDecorationCollection.decorationsCollection) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

void DecorationDataController::UnlockDecoration(int id) {
  auto* state = GetDecorationState(id);
  const auto* row = GetDecorationData(id);
  if (!state || !row) return;
  for (std::size_t k = 0; k < state->skins.size(); ++k) {
    // Prices {0, 0, 500} turn {-1, -1, -1} into {0, 0, -1}. A skin beyond the end of the price
    // list is not free and stays locked.
    const bool free = k < row->skinPrices.size() && row->skinPrices[k] <= 0;
    if (free && state->skins[k] < 0) state->skins[k] = 0;
  }
}

void DecorationDataController::SetDecorationSkin(int id, int skin, bool isTaskDecoration) {
  auto* state = GetDecorationState(id);
  if (!state) return;
  state->SetSkin(skin);
  if (auto* bus = MessageManager::Instance()) {
    // The third value tells a real change (true) from Focus, which sends the same message with
    // false and skin -1.
    bus->SendMessage(
        Message(WexelMessageType::OnChangeFurnitureSkin,
                {MessageValue(id), MessageValue(skin), MessageValue(true), MessageValue(isTaskDecoration)}));
  }
  DataController::Instance()->SaveData(true);
  const std::string first = std::string(FIRST_DECOR) + std::to_string(id);
  const std::string redecor = std::string(REDECOR) + std::to_string(id) + std::to_string(skin);
  // The key's presence is what counts: the first skin set on a piece is told apart from later ones
  // by it.
  if (!Prefs().HasKey(first)) {
    Prefs().SetString(first, "");
    Prefs().SetInt(redecor, skin);
    return;
  }
  if (Prefs().GetInt(redecor, -1) == skin) return;
  Prefs().SetInt(redecor, skin);
}

bool DecorationDataController::BuySkin(int id, int skin) {
  auto* state = GetDecorationState(id);
  const auto* row = GetDecorationData(id);
  // Skin 0 cannot be bought, so indexes start at 1.
  if (!state || !row || skin < 1) return false;
  const auto index = static_cast<std::size_t>(skin);
  // A skin the table does not price (outside either array) is not for sale.
  if (index >= state->skins.size() || index >= row->skinPrices.size() || state->skins[index] >= 0)
    return false;
  const int price = row->skinPrices[index];
  auto* data = DataController::Instance();
  if (data->Gold() < price) return false;
  // A negative price is taken as 0, so a purchase never adds gold.
  data->SetGold(data->Gold() - std::max(price, 0));
  // Owned but not yet active; SetDecorationSkin is the step that puts it on.
  state->skins[index] = 0;
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  FirebaseServiceController::Instance()->LogSpend("coin", price, "coin_spend_unlock_decor");
  return true;
}

// Turns the table's 1-based restaurant into a 0-based index: "2_100_1" gives 1. A missing or zero
// restaurant gives 0, as does a level without a row.
int DecorationDataController::GetActiveRestaurant() {
  auto* data = DataController::Instance();
  const auto* pld = data->GetPlayerLevelData(data->Level());
  if (!pld) return 0;
  const auto parsed = FurnitureText::Parse(pld->FunitureID);
  return std::max(parsed.restaurant.value_or(1) - 1, 0);
}

// True also means that SceneController exists, which is why the routines use Existing() unchecked
// right after it.
bool DecorationDataController::InScene(const char* scene) {
  auto* switcher = SceneController::Existing();
  return switcher && switcher->currentScene == scene;
}

// Text without a readable furniture id sends nothing.
void DecorationDataController::Focus(const std::string& furnitureText) {
  const auto parsed = FurnitureText::Parse(furnitureText);
  if (!parsed.furnitureId) return;
  if (auto* bus = MessageManager::Instance()) {
    bus->SendMessage(Message(
        WexelMessageType::OnChangeFurnitureSkin,
        {MessageValue(*parsed.furnitureId), MessageValue(-1), MessageValue(false), MessageValue(false)}));
  }
}

void DecorationDataController::FocusTask(const GameTask&) { StartCoroutine(FocusTaskRoutine()); }

engine::Routine DecorationDataController::FocusTaskRoutine() {
  if (InScene("Merge")) {
    SceneController::Existing()->LoadScene("Decoration", true, true);
    while (!InScene("Decoration")) co_await engine::WaitForSecondsRealtime{0.1f};
  }
  auto* data = DataController::Instance();
  // The level is read after the wait, so the focus follows the level held when the scene is up.
  if (const auto* pld = data->GetPlayerLevelData(data->Level())) Focus(pld->FunitureID);
}

void DecorationDataController::ShowTaskDetail(const GameTask& task) {
  StartCoroutine(ShowTaskDetailRoutine(task));
}

// Takes the task by value because the routine goes on after its caller has returned, when a
// reference could dangle.
engine::Routine DecorationDataController::ShowTaskDetailRoutine(GameTask task) {
  waitForLoading = false;
  isCompletingTask = true;
  if (InScene("Merge")) {
    // Set before the load starts, so a completion message that arrives early is not overwritten
    // and waited for forever.
    waitForLoading = true;
    SceneController::Existing()->LoadScene("Decoration", true, true);
    while (!InScene("Decoration")) co_await engine::WaitForSecondsRealtime{0.1f};
  }
  Focus(task.FunitureID);
  // If no load is pending, half a second passes before the popup; otherwise the loop below polls
  // until Handle clears the flag.
  if (!waitForLoading) co_await engine::WaitForSecondsRealtime{0.5f};
  while (waitForLoading) co_await engine::WaitForSecondsRealtime{0.1f};
  // Cleared before the callback, so code run by the popup already sees the task as no longer
  // completing.
  isCompletingTask = false;
  if (OpenTaskDetail) {
    OpenTaskDetail(task);
  } else {
    engine::Log::Warning("no task detail popup to open for {}", task.TaskID);
  }
}

}  // namespace mk
