/*
 * Lets a developer put items on the board and add event tickets from buttons, through functions
 * that the board supplies. SetBoard keeps those functions in one shared holder, so the panel and
 * the board can be set up in either order; until then they are empty and calls to them are
 * skipped. BuildPanel makes the widgets and binds each button to a click method, which asks
 * CheatAccess before it acts.
 */
#include "core/devtools/CheatController.h"

#include "core/devtools/CheatAccess.h"
#include "core/messaging/MessageManager.h"
#include "core/services/LiveEventService.h"
#include "core/store/DataController.h"
#include "platform/Assets.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {
namespace {

// A function-local static is built on first use, so SetBoard works even before a panel exists.
CheatController::Board& SharedBoard() {
  static CheatController::Board board;
  return board;
}

}  // namespace

// Replaces both functions at once. Whatever they capture must stay valid until the next SetBoard.
void CheatController::SetBoard(Board board) { SharedBoard() = std::move(board); }

CheatController* CheatController::Existing() {
  return engine::SceneManager::FindObjectOfType<CheatController>();
}

void CheatController::Start() {
  if (!CheatAccess::IsAllowed()) gameObject()->SetActive(false);
}

void CheatController::SetInputText(const std::string& itemId) {
  if (auto* field = inputField.Get()) field->SetText(itemId);
}

// Makes no access check of its own; the click methods do that first. The message goes out only
// after the board reports a successful spawn, so listeners never hear of an item that found no
// cell.
void CheatController::SpawnOne(const std::string& itemId) {
  const auto& spawn = SharedBoard().spawnOnRandomEmptyCell;
  auto* field = inputField.Get();
  const engine::Vec2 from = field ? field->transform().position() : transform().position();
  if (!spawn || !spawn(itemId, from)) return;
  if (auto* bus = MessageManager::Instance()) {
    bus->SendMessage(Message(WexelMessageType::OnItemSpawned, {itemId, ITEM_STATUS::NONE}));
  }
}

void CheatController::OnBtnAddClick() {
  if (!CheatAccess::Permit("CheatController.OnBtnAddClick")) return;
  if (auto* field = inputField.Get()) SpawnOne(field->text());
}

void CheatController::OnBtnAddAllClick() {
  if (!CheatAccess::Permit("CheatController.OnBtnAddAllClick")) return;
  // Every coroutine waits the same delay from the same click, so the spawns are not spaced out:
  // three conditions give three spawns after one 0.5 second wait.
  for (const std::string& itemId : CurrentLevelConditions()) StartCoroutine(SpawnLater(itemId));
}

// The id is taken by value because the coroutine outlives the caller's list; a reference would
// dangle after the wait.
engine::Routine CheatController::SpawnLater(std::string itemId) {
  co_await engine::WaitForSeconds{kAddAllDelay};
  SpawnOne(itemId);
}

void CheatController::OnBtnAdd5SeedMg() {
  if (!CheatAccess::Permit("CheatController.OnBtnAdd5SeedMg")) return;
  auto& events = Service<LiveEventService>::Get();
  events.SetMergeTicket(events.MergeTicket() + 5);
  if (const auto& show = SharedBoard().showMergeTicketsEarned) show(5, transform().position());
}

std::vector<std::string> CheatController::CurrentLevelConditions() {
  std::vector<std::string> items;
  auto* data = DataController::Existing();
  if (!data) return items;
  const PlayerLevelData* level = data->GetPlayerLevelData(data->Level());
  if (!level) return items;
  for (const std::string& taskId : level->TaskRequire) {
    const GameTask* task = data->GetGameTaskData(taskId);
    if (!task) continue;
    // The condition's value is not read, so each condition adds its id once, and an id named by
    // two tasks is added twice.
    for (const KeyValue& condition : task->CompleteCondition) items.push_back(condition.Key);
  }
  return items;
}

// --- object template ---------------------------------------------------------------

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Vec2 kTopLeft{0.f, 1.f};

// The panel is looked up again at each click through the Ref, so a click that finds no panel does
// nothing.
void Bind(Button* button, CheatController* panel, void (CheatController::*action)()) {
  Ref<CheatController> target(panel);
  button->onClick.AddListener([target, action] {
    if (auto* p = target.Get()) (p->*action)();
  });
}

GameObject* BuildPanel(GameObject* parent) {
  Canvas* canvas = factory::MakeCanvas("CheatPanel", 90, 0.5f, parent);
  GameObject* root = canvas->gameObject();
  Image* box = factory::MakeImage(root, "Box", art::kInterfaceAtlas, "panel_dark", kTopLeft, {20.f, -220.f},
                                  {1040.f, 190.f});
  box->type = Image::Type::Sliced;
  auto* panel = root->AddComponent<CheatController>();

  Image* field = factory::MakeImage(box->gameObject(), "ItemId", art::kInterfaceAtlas, "panel", kTopLeft,
                                    {20.f, -20.f}, {360.f, 80.f});
  field->type = Image::Type::Sliced;
  auto* input = field->gameObject()->AddComponent<InputField>();
  input->tint = false;
  input->textComponent =
      factory::MakeText(field->gameObject(), "Text", "", 34.f, {0.5f, 0.5f}, {}, {320.f, 60.f});
  input->textComponent->alignment = TextAnchor::MiddleLeft;
  input->placeholder = factory::MakeText(field->gameObject(), "Placeholder", "Item id", 34.f, {0.5f, 0.5f},
                                         {}, {320.f, 60.f}, Color{0.f, 0.f, 0.f, 0.4f});
  input->placeholder->alignment = TextAnchor::MiddleLeft;
  panel->inputField = input;

  // The row leaves gaps of 20: the field ends at 20 + 360 = 380, Add spans 400 to 600, Add all 620
  // to 820 and the tickets button 840 to 1020 of the box's 1040.
  Bind(factory::MakeButton(box->gameObject(), "AddButton", "Add", "btn_green", kTopLeft, {400.f, -20.f},
                           {200.f, 80.f}),
       panel, &CheatController::OnBtnAddClick);
  Bind(factory::MakeButton(box->gameObject(), "AddAllButton", "Add all", "btn_blue", kTopLeft, {620.f, -20.f},
                           {200.f, 80.f}),
       panel, &CheatController::OnBtnAddAllClick);
  Bind(factory::MakeButton(box->gameObject(), "TicketsButton", "+5 tickets", "btn_blue", kTopLeft,
                           {840.f, -20.f}, {180.f, 80.f}),
       panel, &CheatController::OnBtnAdd5SeedMg);
  return root;
}

}  // namespace

void CheatController::RegisterTemplate() { engine::Assets::RegisterTemplate(kTemplateAddress, BuildPanel); }

}  // namespace mk
