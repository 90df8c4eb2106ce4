/*
 * Runs one furniture piece of the restaurant: its look, its task and renovate bubbles, and the
 * long press that opens the skin chooser. Messages reach every piece, and each picks out its own
 * by id. A skin change goes through FocusRoutine, which moves camera and host, waits for the
 * glide, swaps the look in ChangeSkin and then refreshes the task bubble. Coroutines may overlap,
 * so ChangeSkin counts its calls in loadSerial_ and lets just the latest one put up a look.
 * Presses are timed in Update between OnSelect and OnDeselected.
 */
#include "progression/restaurant/DecorationItem.h"

#include <algorithm>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/restaurant/CameraFurnitureFocus.h"
#include "progression/restaurant/CharacterAI.h"
#include "progression/restaurant/DecorationSkinPanel.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "ui/popup/PopupQueue.h"
#include "ui/topbar/TopBarController.h"

namespace mk::restaurant {
namespace {

namespace ui = engine::ui::factory;

// Awake subscribes and OnDestroy unsubscribes from this one list, so a message type handled in
// Handle has to be listed here to arrive at all.
constexpr WexelMessageType kMessages[] = {WexelMessageType::OnChangeFurnitureSkin,
                                          WexelMessageType::OnDecorationStateEnable,
                                          WexelMessageType::OnDecorationStateDisable,
                                          WexelMessageType::ShowTaskPopUp,
                                          WexelMessageType::HideTaskPopUp,
                                          WexelMessageType::ActiveSelectSkin,
                                          WexelMessageType::OnFocusFurniture};

// Lets through only letters, digits, "_", "." and "-", and refuses an empty part, "." and "..", so
// a part can neither add a folder to an address nor climb out of one.
bool SafePart(const std::string& part) {
  return !part.empty() &&
         std::all_of(part.begin(), part.end(),
                     [](char c) {
                       return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '.' || c == '-';
                     }) &&
         part != "." && part != "..";
}

double Now() { return engine::Time::time(); }

DecorationState* SavedState(int id) { return DecorationDataController::Instance()->GetDecorationState(id); }

// The drawn look of a skin: the piece's picture; skin 0 is the unbuilt
// piece, a pale outline of its first look waiting to be built.
engine::GameObject* BuildLook(engine::GameObject* parent, const std::string& address, engine::Vec2 size) {
  // "Restaurant/12_1203_0" gives the name "12_1203_0", which ends in "_0" and so draws
  // "furniture_12_1203_1" in the pale colour. Skin 10 ends in "_10" and is not taken for the
  // unbuilt one.
  const std::string name = address.substr(address.find('/') + 1);
  const bool unbuilt = name.size() > 2 && name.ends_with("_0");
  const std::string sprite = "furniture_" + (unbuilt ? name.substr(0, name.size() - 1) + "1" : name);
  auto* image = ui::MakeImage(parent, "Look", engine::art::kDecorationAtlas, sprite, {0.5f, 0.5f}, {}, size);
  image->preserveAspect = true;
  if (unbuilt) image->color = engine::Color{0.55f, 0.5f, 0.48f, 0.35f};
  return image->gameObject();
}

}  // namespace

// The group is the id without its last two digits: piece 1203 with skin 2 becomes
// "Restaurant/12_1203_2".
std::optional<std::string> LookAddress(int id, int skin) {
  const std::string name = std::to_string(id / 100) + "_" + std::to_string(id) + "_" + std::to_string(skin);
  if (!SafePart(name)) return std::nullopt;
  return "Restaurant/" + name;
}

// Gives 0 when the current level's furniture is another piece or cannot be read, 1 while one of
// the level's tasks is open, and 2 when all are done. A level with an empty task list counts as
// done.
int DecorationItem::TaskIconState(int id) {
  auto* data = DataController::Instance();
  const auto* pld = data->GetPlayerLevelData(data->Level());
  if (!pld) return 0;
  const auto parsed = FurnitureText::Parse(pld->FunitureID);
  if (!parsed.furnitureId || *parsed.furnitureId != id) return 0;
  const bool done = std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                                [&](const std::string& task) { return data->IsDoneTask(task); });
  return done ? 2 : 1;
}

DecorationItem* DecorationItem::Find(int id) {
  for (auto* item : engine::SceneManager::FindObjectsOfType<DecorationItem>()) {
    if (item->id == id) return item;
  }
  return nullptr;
}

// Subscribed from creation: a level-up on arrival announces its piece before the first frame.
void DecorationItem::Awake() {
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : kMessages) bus->AddSubcriber(type, this);
  }
}

void DecorationItem::Start() {
  // No piece is meant by -1, so this is a plain refresh without the one-second beat.
  StartCoroutine(TaskBubbleRoutine(-1));
  if (decorationBubble) decorationBubble->SetActive(false);
  const auto* state = SavedState(id);
  // A piece with no saved state starts unbuilt, as skin 0. The first look appears without a
  // grow-in.
  StartCoroutine(ChangeSkin(state ? state->Skin() : 0, false));
}

void DecorationItem::OnDestroy() {
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : kMessages) bus->RemoveSubcriber(type, this);
  }
}

void DecorationItem::Handle(const Message& message) {
  switch (message.type) {
    case WexelMessageType::OnChangeFurnitureSkin: {
      const int* furniture = message.Get<int>(0);
      const int* s = message.Get<int>(1);
      const bool* appear = message.Get<bool>(2);
      const bool* isTask = message.Get<bool>(3);
      // Furniture id and skin are required; a missing appear or task flag counts as false.
      if (!furniture || !s) return;
      // Started for other pieces' ids too, as their task bubbles also need a refresh after the
      // change.
      StartCoroutine(FocusRoutine(*furniture, *s, appear && *appear, isTask && *isTask));
      return;
    }
    case WexelMessageType::OnDecorationStateEnable:
      ShowRenovateBubble();
      return;
    case WexelMessageType::OnDecorationStateDisable:
      if (decorationBubble) decorationBubble->SetActive(false);
      // The highlight lasts until the decoration state ends, and is undone only on the piece that
      // had it.
      if (isFocus) {
        isFocus = false;
        SetLookFocus(false);
      }
      return;
    case WexelMessageType::ShowTaskPopUp:
      shouldShowTaskBubble = true;
      StartCoroutine(TaskBubbleRoutine(-1));
      return;
    case WexelMessageType::HideTaskPopUp:
      shouldShowTaskBubble = false;
      if (taskBubble) taskBubble->SetActive(false);
      return;
    case WexelMessageType::ActiveSelectSkin:
      if (const int* target = message.Get<int>(0); target && *target == id) {
        // The level-up's chooser opens by itself: after any popup already showing.
        engine::Ref<DecorationItem> self(this);
        PopupQueue::Request(RestaurantScreen::kSkinState, [self] {
          auto* item = self.Get();
          if (!item) return;
          item->btnTimeStamp_ = -100.0;  // a chooser opened by the level-up is never a double tap
          item->OnClickRenovateBtn();
          // After a level-up the chooser goes on to the restaurant's pending introductions.
          if (auto* panel = DecorationSkinPanel::Current()) panel->callBackWhenClose = true;
        });
      }
      return;
    case WexelMessageType::OnFocusFurniture:
      // An active task bubble is what marks the piece to look at; the others stay quiet.
      if (taskBubble && taskBubble->activeSelf()) {
        if (auto* camera = CameraFurnitureFocus::Current()) camera->Focus(taskBubble.Get());
        if (auto* host = CharacterAI::Current()) host->Focus(taskBubble.Get());
      }
      return;
    default:
      return;
  }
}

void DecorationItem::ShowRenovateBubble() {
  if (!decorationBubble) return;
  // An unbuilt piece has no skins to change yet, so its renovate bubble stays hidden.
  decorationBubble->SetActive(skin != 0);
  auto* mark = decorationBubble->ChildCount() >= 3 ? decorationBubble->Child(2) : nullptr;
  if (mark) mark->SetActive(false);
  const auto* state = SavedState(id);
  const auto* row = DecorationDataController::Instance()->GetDecorationData(id);
  if (!state) return;
  int owned = 0;
  const int gold = DataController::Instance()->Gold();
  for (std::size_t k = 0; k < state->skins.size(); ++k) {
    // A value of 0 or more means owned. The mark lights up as soon as one skin not yet owned costs
    // no more than the player's gold; prices are matched to skins by index, and a skin without a
    // price is passed over.
    if (state->skins[k] >= 0) {
      ++owned;
    } else if (row && k < row->skinPrices.size() && row->skinPrices[k] <= gold && mark) {
      mark->SetActive(true);
    }
  }
  if (auto* text = decorationBubble->GetComponentInChildren<engine::ui::Text>(true)) {
    // Skin 0, the unbuilt look, is left out of both numbers: saved values 0, 0, -1, -1 are two
    // owned of four and read "1/3".
    text->text = std::to_string(owned - 1) + "/" + std::to_string(static_cast<int>(state->skins.size()) - 1);
  }
}

// givenId is the piece whose change led here. That piece beats for a second before it idles,
// unless its tasks are all done, in which case it keeps beating.
engine::Routine DecorationItem::TaskBubbleRoutine(int givenId) {
  if (!shouldShowTaskBubble) co_return;
  taskIconState = TaskIconState(id);
  if (!taskBubble) co_return;
  const bool wasShown = taskBubble->activeSelf();
  taskBubble->SetActive(taskIconState > 0);
  if (taskIconState == 2) {
    PlayBubble("TaskComplete");
    co_return;
  }
  if (givenId == id) {
    PlayBubble("TaskComplete");
    co_await engine::WaitForSeconds{1.f};
    PlayBubble("Idle");
    co_return;
  }
  // A bubble that was up already goes on idling; one just shown starts with its delay.
  if (taskBubble->activeSelf()) PlayBubble(wasShown ? "Idle" : "RandomDelay");
}

void DecorationItem::PlayBubble(const std::string& state) {
  taskBubbleState = state;
  if (!taskBubble) return;
  auto& t = taskBubble->transform();
  engine::Tween::KillTarget(taskBubble.Get());
  // A beat may be stopped halfway, at a scale such as 1.1, so the scale goes back to 1 before the
  // next motion.
  t.SetLocalScale({1.f, 1.f});
  if (state == "TaskComplete") {
    // Done: the bubble beats until the level rises.
    engine::Tween::Scale(t, 1.18f, 0.35f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(taskBubble.Get());
  } else {
    // The delay comes from the id, so neighbouring bubbles do not bob in step: piece 1203 leaves 6
    // and waits 0.9 s, piece 1204 leaves 0 and starts at once.
    const float delay = state == "RandomDelay" ? (id % 7) * 0.15f : 0.f;
    engine::Tween::MoveLocalY(t, t.localPosition().y + 12.f, 0.9f)
        .SetDelay(delay)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(taskBubble.Get());
  }
}

// A skin of 1 or more shows that skin, and -1 returns to the saved one; 0 changes no look. With
// appear set and a skin given, the host cheers; with -1 and no appear, it is just placed beside
// the piece.
engine::Routine DecorationItem::FocusRoutine(int furniture, int s, bool appear, bool isTask) {
  if (furniture != id) {
    co_await engine::WaitForSeconds{0.25f};
    co_await TaskBubbleRoutine(furniture);
    co_return;
  }
  float t = 0.f;
  auto* camera = CameraFurnitureFocus::Current();
  engine::GameObject* bubble = taskBubble ? taskBubble.Get() : gameObject();
  // One piece has a fixed view point instead of its bubble's place. Without a camera t stays 0 and
  // the wait below is a quarter second.
  if (camera) t = id == kFixedFocusPiece ? camera->FocusPosition({8.75f, 0.32f}) : camera->Focus(bubble);
  if (auto* host = CharacterAI::Current()) {
    if (s == -1 && !appear) host->Focus(bubble);
    if (s != -1 && appear) host->OnDecorationCompleted(bubble, t, isTask);
  }
  co_await engine::WaitForSeconds{t + 0.25f};
  // Read after the wait, so a skin saved during the glide is the one returned to.
  const auto* state = SavedState(id);
  if (s >= 1 && s != skin) {
    co_await ChangeSkin(s, appear);
  } else if (s == -1 && state && skin != state->Skin()) {
    co_await ChangeSkin(state->Skin(), appear);
  }
  // Comes last and passes its own id, so the bubble beats once the new look is in place.
  co_await TaskBubbleRoutine(id);
}

engine::Routine DecorationItem::ChangeSkin(int s, bool appear) {
  // A repeat of the current skin is dropped only if its look is on screen; the first call finds
  // none and goes on, even for skin 0.
  if (s == skin && activeSkin) co_return;
  // Only the latest change of this piece may put its look on screen.
  const int serial = ++loadSerial_;
  engine::Ref<engine::GameObject> old = activeSkin;
  // Set before the look has loaded, so other routines compare against the skin on its way and not
  // the outgoing one.
  skin = s;
  // A look still fading from an earlier change goes at once, so at most the
  // outgoing look and the incoming one share the screen.
  for (auto& fading : fading_) {
    if (fading) engine::Destroy(fading.Get());
  }
  fading_.clear();
  if (old) {
    if (appear) {
      fading_.push_back(old);
      // A look still growing in would pull against the shrink, so its tween is stopped first. The
      // delayed destroy matches the 0.3 s of the shrink, and fading_ keeps the look within reach
      // of a later change.
      engine::Tween::KillTarget(old.Get());
      engine::Tween::Scale(old->transform(), 0.f, 0.3f).SetEase(engine::Ease::InBack).SetTarget(old.Get());
      engine::Destroy(old.Get(), 0.3f);
    } else {
      engine::Destroy(old.Get());
    }
    activeSkin = nullptr;
  }
  const auto address = LookAddress(id, s);
  if (!address) {
    engine::Log::Warning("furniture {} has no look for skin {}", id, s);
    co_return;
  }
  co_await engine::NextFrame{};          // the look loads
  // Two changes in one frame take serials 1 and 2; when the first resumes it finds 2 and leaves,
  // so a single look is built.
  if (serial != loadSerial_) co_return;  // a later change took over
  auto* look = BuildLook(gameObject(), *address, lookSize);
  // As first sibling the look is drawn behind the piece's other children.
  look->SetAsFirstSibling();
  activeSkin = look;
  if (appear) {
    look->transform().SetLocalScale({0.f, 0.f});
    engine::Tween::Scale(look->transform(), 1.f, 0.45f).SetEase(engine::Ease::OutBack).SetTarget(look);
  }
  // A fresh look comes in its plain colour, so a focused piece has to be highlighted again.
  if (isFocus) SetLookFocus(true);
}

// Unfocusing restores the colour BuildLook gave: the same pale tone for skin 0, white for the
// rest. A change of that tone has to be made in both places.
void DecorationItem::SetLookFocus(bool focus) {
  if (!activeSkin) return;
  auto* image = activeSkin->GetComponent<engine::ui::Image>();
  if (!image) return;
  const bool unbuilt = skin == 0;
  image->color = focus ? engine::Color{1.f, 0.97f, 0.85f, 1.f}
                       : (unbuilt ? engine::Color{0.55f, 0.5f, 0.48f, 0.35f} : engine::Color::White());
}

void DecorationItem::OnClickRenovateBtn() {
  engine::Log::Debug("OnClickRenovateBtn");
  // The stamp is shared with OnClickTaskBtn, so a click on either button within 0.1 s of the other
  // is dropped as well.
  if (Now() - btnTimeStamp_ < 0.1) return;
  btnTimeStamp_ = Now();
  if (auto* camera = CameraFurnitureFocus::Current()) camera->Focus(gameObject());
  if (auto* host = CharacterAI::Current()) host->Focus(taskBubble ? taskBubble.Get() : gameObject());
  // Read before the chooser opens, since opening it may change the current state; it tells the
  // chooser whether to go back to decorating.
  const bool shouldBackDecoration =
      RestaurantScreen::CurrentStateName() == RestaurantScreen::kDecorationState;
  RestaurantScreen::OpenSkinChooser(id, shouldBackDecoration);
  isFocus = true;
  SetLookFocus(true);
}

void DecorationItem::OnClickTaskBtn() {
  if (Now() - btnTimeStamp_ < 0.1) return;
  if (taskBubble && taskBubble->activeSelf()) PlayBubble("Idle");
  btnTimeStamp_ = Now();
  if (auto* host = CharacterAI::Current()) host->Focus(taskBubble ? taskBubble.Get() : gameObject());
  if (auto* top = TopBarController::Current()) top->OnClickLevelBtn();
}

void DecorationItem::OnSelect() {
  // timeStamp_ holds the last press or release, so a new press within holdTrigger of a release is
  // ignored.
  if (isSelected || Now() - timeStamp_ <= holdTrigger) return;
  isSelected = true;
  timeStamp_ = Now();
}

// Letting go before holdDuration ends the press without opening anything, and takes the ring away.
void DecorationItem::OnDeselected() {
  if (activeFingerHold) engine::Destroy(activeFingerHold.Get());
  activeFingerHold = nullptr;
  isSelected = false;
  timeStamp_ = Now();
}

void DecorationItem::OnPointerDown(engine::ui::PointerEventData&) { OnSelect(); }
void DecorationItem::OnPointerUp(engine::ui::PointerEventData&) { OnDeselected(); }

void DecorationItem::Update() {
  if (!isSelected) return;
  const double held = Now() - timeStamp_;
  // Short taps never show the ring, as it waits for holdTrigger; the check on activeFingerHold
  // keeps it to one ring per press.
  if (held > holdTrigger && !activeFingerHold) {
    // The press indicator: a ring filling up over the piece.
    auto* ring = ui::MakeImage(gameObject(), "FingerHold", engine::art::kInterfaceAtlas, "glow", {0.5f, 0.5f},
                               {0.f, 25.f}, {150.f, 150.f});
    ring->raycastTarget = false;
    ring->transform().SetLocalScale({0.4f, 0.4f});
    // The ring grows over what is left of the hold, so it reaches full size about when the chooser
    // opens.
    engine::Tween::Scale(ring->transform(), 1.f, holdDuration - holdTrigger).SetTarget(ring->gameObject());
    activeFingerHold = ring->gameObject();
  }
  if (held > holdDuration) {
    // Cleared before the click so that one long press opens the chooser once, even if the finger
    // stays down.
    isSelected = false;
    if (activeFingerHold) engine::Destroy(activeFingerHold.Get());
    activeFingerHold = nullptr;
    OnClickRenovateBtn();
  }
}

}  // namespace mk::restaurant
