/*
 * Builds the restaurant as a tree of interface objects under one canvas and keeps it moving with
 * the player's input. The room is shifted under a fixed screen: FloorTap changes the position of
 * the "RoomCamera" object, and RoomView turns that position into the room's offset. Taps take the
 * other path, from screen to room pixels to world units, and end at the host's CharacterAI.
 * Walkers and host share one object layout, in which CharacterView poses the innermost image from
 * the state of the CharacterAnimator.
 */
#include "progression/restaurant/RestaurantRoom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ObjectStateMachine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/restaurant/CameraFurnitureFocus.h"
#include "progression/restaurant/CharacterAI.h"
#include "progression/restaurant/DecorationItem.h"
#include "progression/restaurant/Motion.h"
#include "progression/restaurant/WalkerStates.h"
#include "ui/Palette.h"
#include "ui/ShellArt.h"
#include "ui/popup/PopupView.h"

namespace mk::restaurant {
namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// One piece's place in a layout. `size` is the side of a square and also sets how far the piece's
// bubbles stand from its centre.
struct Spot {
  int id;
  Vec2 at;  // room pixels
  float size;
  bool onFloor = false;  // drawn flat under everything else (a rug)
};

// Where each piece stands. Wall pieces sit along the back wall, the rest on
// the floor; 107 is the bar by the right wall.
const std::vector<Spot>& Layout(int restaurant) {
  // Built once and handed out by reference, so a caller that reorders the list must take a copy
  // first, as RestaurantRoom::Build does.
  static const std::vector<Spot> first = {
      {115, {30, -820}, 400, true}, {100, {-330, 10}, 300},   {119, {820, 10}, 280},
      {105, {-60, 60}, 200},        {110, {170, 170}, 170},   {108, {220, 430}, 320},
      {116, {430, 20}, 260},        {117, {640, -20}, 270},   {101, {-360, -330}, 340},
      {102, {-380, -200}, 150},     {114, {-70, -260}, 220},  {112, {160, -270}, 230},
      {107, {875, -250}, 300},      {113, {875, -440}, 230},  {106, {-580, -450}, 210},
      {104, {-250, -560}, 280},     {103, {-250, -640}, 230}, {109, {620, -580}, 260},
      {118, {300, -660}, 230},      {111, {-520, -880}, 240},
  };
  static const std::vector<Spot> second = {
      {200, {-300, 10}, 300},   {201, {300, 60}, 330},    {206, {700, 0}, 300},    {205, {60, 380}, 300},
      {207, {-420, -320}, 260}, {202, {-150, -520}, 240}, {204, {300, -420}, 300}, {203, {-560, -760}, 240},
      {208, {640, -640}, 300},  {209, {860, 10}, 260},
  };
  // Any number other than 2 gets the first layout.
  return restaurant == 2 ? second : first;
}

// Anchors to the parent's centre, so `at` counts from there. That is why world units turn into
// room pixels by kPixelsPerUnit alone, with no extra offset.
GameObject* Rect(GameObject* parent, const char* name, Vec2 at, Vec2 size) {
  auto* rt = engine::ui::RectTransform::Create(name, parent);
  rt->Place({0.5f, 0.5f}, at, size);
  return rt->gameObject();
}

// Takes no raycasts, so taps on decoration drawn over the floor still reach the floor.
engine::ui::Image* Fill(GameObject* parent, const char* name, Vec2 at, Vec2 size, Color color) {
  auto* image = ui::MakeImage(parent, name, "", "", {0.5f, 0.5f}, at, size);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// Later children cover earlier ones, so the order of the calls is the order of the layers.
void BuildShell(GameObject* room) {
  // Back wall with wainscot and a window strip, checker floor in front.
  Fill(room, "Wall", {200, 450}, {2600, 1300}, Color::FromRgb(0xf3d9b1));
  // Stripes are centred from -1000 to -1000 + 13 * 180 = 1340, which stays inside the wall's span
  // of -1100 to 1500.
  for (int i = 0; i < 14; ++i)
    Fill(room, "Stripe", {-1000.f + i * 180.f, 450}, {70, 1300}, Color::FromRgb(0xeed0a2));
  Fill(room, "Wainscot", {200, -110}, {2600, 160}, Color::FromRgb(0xa8714a));
  Fill(room, "WainscotTrim", {200, -30}, {2600, 16}, Color::FromRgb(0x7d4f30));
  auto* floor = Fill(room, "Floor", {200, -1000}, {2600, 1640}, Color::FromRgb(0xd9b48a));
  // Turns back on what Fill turned off: the floor is the one part of the shell that receives taps
  // and drags. FloorTap reads its parent as the room, so the floor must stay a direct child of it.
  floor->raycastTarget = true;
  floor->gameObject()->AddComponent<FloorTap>();
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 20; ++c) {
      // Half of the squares are drawn and the floor's own colour shows through the rest: row 0
      // starts at x = -1100, row 1 one tile later at -970.
      if ((r + c) % 2 != 0) continue;
      Fill(room, "Tile", {-1100.f + c * 130.f, -250.f - r * 130.f}, {130, 130}, Color::FromRgb(0xc99a6b));
    }
  }
  // Comes after the tiles: their first row, centred at -250 and 130 high, reaches up to -185 and
  // would cover this strip, which lies between -201 and -189.
  Fill(room, "Skirting", {200, -195}, {2600, 12}, Color::FromRgb(0x6b4226));
}

// Makes one piece with its two bubbles and hands both to the DecorationItem. Offsets scale with
// the piece: at size 300 the task bubble sits 180 above the centre and the renovate bubble at (90,
// 60).
void BuildPiece(GameObject* parent, const Spot& spot) {
  auto* piece = Rect(parent, std::to_string(spot.id).c_str(), spot.at, {spot.size, spot.size});
  auto* item = piece->AddComponent<DecorationItem>();
  item->id = spot.id;
  item->lookSize = {spot.size, spot.size};
  // The task bubble: a speech bubble with a tick, over the piece.
  auto* bubble = ui::MakeImage(piece, "TaskBubble", engine::art::kInterfaceAtlas, "bubble", {0.5f, 0.5f},
                               {0.f, spot.size * 0.5f + 30.f}, {110.f, 110.f});
  auto* tap = bubble->gameObject()->AddComponent<engine::ui::Button>();
  tap->targetGraphic = bubble;
  auto* mark = ui::MakeImage(bubble->gameObject(), "Icon", engine::art::kItemAtlas, "icon_Exp", {0.5f, 0.5f},
                             {0.f, 6.f}, {70.f, 70.f});
  // The picture lies over the button's image, so it must not catch the tap itself.
  mark->raycastTarget = false;
  // Hidden at first; the item holds the reference through which it can be shown.
  bubble->gameObject()->SetActive(false);
  item->taskBubble = bubble->gameObject();
  popup::Bind<DecorationItem>(tap, item, [](DecorationItem& d) { d.OnClickTaskBtn(); });
  // The renovate bubble: brush button, owned count under it, affordable mark as third child.
  auto* renovate = ui::MakeImage(piece, "DecorationBubble", engine::art::kInterfaceAtlas, "btn_blue",
                                 {0.5f, 0.5f}, {spot.size * 0.3f, spot.size * 0.2f}, {110.f, 110.f});
  auto* renovateTap = renovate->gameObject()->AddComponent<engine::ui::Button>();
  renovateTap->targetGraphic = renovate;
  auto* brush = ui::MakeText(renovate->gameObject(), "Brush", "✎", 60.f, {0.5f, 0.5f}, {0.f, 6.f},
                             {100.f, 100.f}, Color::White());
  brush->alignment = engine::ui::TextAnchor::MiddleCenter;
  brush->raycastTarget = false;
  auto* count = ui::MakeText(renovate->gameObject(), "Count", "0/0", 32.f, {0.5f, 0.f}, {0.f, -30.f},
                             {140.f, 44.f}, palette::kInk);
  count->alignment = engine::ui::TextAnchor::MiddleCenter;
  count->bold = true;
  count->raycastTarget = false;
  auto* affordable = ui::MakeImage(renovate->gameObject(), "Affordable", engine::art::kInterfaceAtlas,
                                   "dot_red", {1.f, 1.f}, {-6.f, -6.f}, {40.f, 40.f});
  affordable->raycastTarget = false;
  item->decorationBubble = renovate->gameObject();
  popup::Bind<DecorationItem>(renovateTap, item, [](DecorationItem& d) { d.OnClickRenovateBtn(); });
}

// A character: the agent on the root, the animated figure as child "Figure".
GameObject* Character(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 world,
                      SkeletonAnimatorBridge** bridgeOut, WalkAgent** agentOut) {
  // `world` is in world units while Rect takes room pixels.
  auto* root = Rect(parent, name.c_str(), world * kPixelsPerUnit, {150, 225});
  auto* agent = root->AddComponent<WalkAgent>();
  // Three nested objects keep the transforms apart: the root carries the agent, "Figure" is
  // mirrored by SkeletonAnimatorBridge::SetFlip, and "Body" is posed by CharacterView. Both of the
  // last two write a scale, so on one object they would overwrite each other.
  auto* figureRect = Rect(root, "Figure", {0, 0}, {150, 225});
  // Must stay the figure's first child, since CharacterView poses Child(0).
  auto* image = ui::MakeImage(figureRect, "Body", engine::art::kDecorationAtlas, sprite, {0.5f, 0.5f}, {0, 0},
                              {150, 225});
  image->preserveAspect = true;
  image->raycastTarget = false;
  auto* animator = figureRect->AddComponent<CharacterAnimator>();
  figureRect->AddComponent<CharacterView>();
  auto* bridge = root->AddComponent<SkeletonAnimatorBridge>();
  bridge->skeletonAnimator = animator;
  *bridgeOut = bridge;
  *agentOut = agent;
  return root;
}

// Makes the walkers, each with its own state machine under "Brain". `spots` must not be empty,
// because the start is picked with a remainder by its size.
void BuildCustomers(GameObject* room, const std::vector<engine::Ref<GameObject>>& spots) {
  auto* group = Rect(room, "Customers", {0, 0}, {10, 10});
  for (int n = 1; n <= RestaurantRoom::kCustomers; ++n) {
    SkeletonAnimatorBridge* bridge = nullptr;
    WalkAgent* agent = nullptr;
    // With nine spots, customers 1 to 6 start at indices 1 to 6, so no two begin in the same
    // place. The division returns to world units, which Character expects.
    const Vec2 start =
        spots[static_cast<std::size_t>(n % spots.size())]->transform().localPosition() / kPixelsPerUnit;
    auto* walker = Character(group, "Customer" + std::to_string(n), "character_customer_" + std::to_string(n),
                             start, &bridge, &agent);
    // Speeds differ so the walkers do not move in step: customer 1 gets 1.0, customer 2 gets 1.1,
    // customer 3 gets 0.9, then it repeats.
    agent->speed = 0.9f + 0.1f * static_cast<float>(n % 3);
    auto* machine = Rect(walker, "Brain", {0, 0}, {1, 1});
    auto* random = Rect(machine, "RandomDestination", {0, 0}, {1, 1})->AddComponent<RandomDestinationState>();
    random->destinations = spots;
    random->destinationSetter = agent;
    auto* moving = Rect(machine, "Moving", {0, 0}, {1, 1})->AddComponent<MovingState>();
    moving->characterAnimator = bridge;
    moving->destinationSetter = agent;
    auto* idle = Rect(machine, "Idle", {0, 0}, {1, 1});
    idle->AddComponent<IdleState>();
    moving->nextState = idle;
    Rect(machine, "Loop", {0, 0}, {1, 1})->AddComponent<LoopState>();
    // All states are off before the machine is added, so none is active until the machine takes
    // over.
    for (int i = 0; i < machine->ChildCount(); ++i) machine->Child(i)->SetActive(false);
    machine->AddComponent<engine::ObjectStateMachine>();
  }
}

}  // namespace

// Moves the room opposite to the camera: at kCameraHome (1.4, -2.6) the offset is (-140, 260).
// Running late in the frame lets it pick up camera moves made during Update.
void RoomView::LateUpdate() {
  if (!camera) return;
  auto* rt = gameObject()->GetComponent<engine::ui::RectTransform>();
  const Vec2 offset = -(camera->transform().localPosition() * kPixelsPerUnit);
  if (rt) rt->SetAnchoredPosition(offset);
}

namespace {

// Gives null when no camera exists, and the drag handlers then do nothing.
GameObject* RoomCamera() {
  auto* camera = CameraFurnitureFocus::Current();
  return camera ? camera->gameObject() : nullptr;
}

}  // namespace

void FloorTap::OnBeginDrag(engine::ui::PointerEventData&) {
  // The player's pan replaces a glide under way.
  if (auto* camera = RoomCamera()) engine::Tween::KillTarget(camera);
}

// Both ends of the drag are converted in the same rectangle and subtracted, so the room's current
// offset cancels out and only the distance in room pixels remains.
void FloorTap::OnDrag(engine::ui::PointerEventData& e) {
  auto* room = gameObject()->parent();
  auto* rt = room ? room->GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* camera = RoomCamera();
  if (!rt || !camera) return;
  // The room follows the finger: the camera moves the other way, by the drag in room units.
  const float moved = (rt->ScreenToLocal(e.position) - rt->ScreenToLocal(e.position - e.delta)).x;
  Vec2 at = camera->transform().localPosition();
  // Dragging 50 room pixels to the right takes the camera from 1.4 to 0.9. Only x changes, and the
  // clamp holds it within the pan limits however far the finger goes.
  at.x = std::clamp(at.x - moved / kPixelsPerUnit, kPanLeft, kPanRight);
  camera->transform().SetLocalPosition(at);
}

// Converts in the room's rectangle, not the floor's, whose centre lies at (200, -1000) and would
// shift the target. A tap at room pixel (50, -340) sends the host to (0.5, -3.4).
void FloorTap::OnPointerClick(engine::ui::PointerEventData& e) {
  auto* room = gameObject()->parent();
  auto* rt = room ? room->GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* host = CharacterAI::Current();
  if (!rt || !host) return;
  host->OnFingerTap(rt->ScreenToLocal(e.position) / kPixelsPerUnit);
}

// Writes offset, rotation and scale every frame, starting from neutral values, so nothing of the
// previous state's pose remains. The waves run on the time since the state began, so each pose
// starts from rest.
void CharacterView::LateUpdate() {
  auto* animator = gameObject()->GetComponent<CharacterAnimator>();
  auto* body = gameObject()->Child(0);
  if (!animator || !body) return;
  const float t = animator->stateTime();
  const std::string& state = animator->currentState();
  Vec2 offset{};
  float rotation = 0.f;
  Vec2 scale{1.f, 1.f};
  if (state == "Walk") {
    // The absolute value makes every half wave a step upwards, one about each 0.31 seconds, while
    // the tilt below swings once to each side.
    offset.y = std::abs(std::sin(t * 10.f)) * 12.f;
    rotation = std::sin(t * 10.f) * 4.f;
  } else if (state == "Happy") {
    offset.y = std::abs(std::sin(t * 7.f)) * 40.f;
    // Runs at twice the hop's rate: the body is wide and flat while rising, narrow and tall while
    // falling, and back to its own shape at the top.
    scale = {1.f + 0.05f * std::sin(t * 14.f), 1.f - 0.05f * std::sin(t * 14.f)};
  } else if (state == "Hello") {
    rotation = std::sin(t * 9.f) * 9.f;
  } else if (state == "Act") {
    rotation = std::sin(t * 5.f) * 5.f;
    offset.y = std::sin(t * 5.f) * 4.f;
  } else {
    // Idle and any state name not listed above end here.
    scale = {1.f, 1.f + 0.02f * std::sin(t * 3.f)};
  }
  body->transform().SetLocalPosition(offset);
  body->transform().SetLocalRotation(rotation);
  body->transform().SetLocalScale(scale);
}

// Order matters here: the shell goes in before the furniture to lie behind it, and the wander
// spots must exist before the customers that start on them. The host is added after the customers
// and so is drawn over them.
void RestaurantRoom::Build() {
  EnsureShellArt();  // the bubbles and buttons use the interface's drawn sprites
  auto* canvas = ui::MakeCanvas("Restaurant", -50)->gameObject();
  auto* cameraObject = GameObject::Create("RoomCamera");
  auto* camera = cameraObject->AddComponent<CameraFurnitureFocus>();
  cameraObject->transform().SetLocalPosition(kCameraHome);
  (void)camera;
  auto* room = Rect(canvas, "Room", {0, 0}, {10, 10});
  room->AddComponent<RoomView>()->camera = cameraObject;
  BuildShell(room);

  // The controller counts from 0, Layout from 1.
  const int restaurant = DecorationDataController::Instance()->GetActiveRestaurant() + 1;
  // A copy, so sorting leaves the shared static table alone.
  auto spots = Layout(restaurant);
  // Flat pieces go first whatever their y, so the rug 115 at -820 lies under everything. The rest
  // follow by falling y, and pieces with equal y, such as 100 and 119, keep their table order.
  std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
    if (a.onFloor != b.onFloor) return a.onFloor;
    return a.at.y > b.at.y;  // farther back first
  });
  auto* furniture = Rect(room, "Furniture", {0, 0}, {10, 10});
  for (const auto& spot : spots) {
    // A piece without decoration data is left out, so its object path does not exist.
    if (DecorationDataController::Instance()->GetDecorationData(spot.id)) BuildPiece(furniture, spot);
  }

  // Spots the customers wander between, and the host's marker.
  auto* spotsRoot = Rect(room, "Spots", {0, 0}, {10, 10});
  std::vector<engine::Ref<GameObject>> wander;
  const Vec2 places[] = {{-4.5f, -3.2f}, {-1.0f, -4.0f}, {2.5f, -3.5f}, {6.0f, -4.0f}, {8.6f, -6.0f},
                         {-3.5f, -7.5f}, {0.8f, -8.6f},  {4.5f, -7.8f}, {7.5f, -8.8f}};
  // The list is in world units; the spots are bare rectangles with nothing drawn.
  for (const Vec2& p : places) wander.emplace_back(Rect(spotsRoot, "Spot", p * kPixelsPerUnit, {1, 1}));
  BuildCustomers(room, wander);

  SkeletonAnimatorBridge* bridge = nullptr;
  WalkAgent* agent = nullptr;
  auto* host = Character(room, "Host", "character_host", {0.5f, -3.4f}, &bridge, &agent);
  // The same point as the host's start, (0.5, -3.4) in world units, so the host begins at its
  // target. The agent and CharacterAI share this one object.
  auto* marker = Rect(room, "HostTarget", {50.f, -340.f}, {1, 1});
  agent->target = marker;
  auto* ai = host->AddComponent<CharacterAI>();
  ai->characterAnimator = bridge;
  ai->target = marker;
  ai->aIPath = agent;
}

}  // namespace mk::restaurant
