/*
 * Builds a scene's interface in code, on three canvases: the backdrop behind, the hub with its
 * panels and top bar, and an effect layer above the hub. BuildHud makes the canvases and the five
 * sliding side panels, fills those with the buttons of the board or of the restaurant, and adds
 * the top bar last. Objects that must be reached later are stored in fields of UIController and
 * TopBarController, so the builders keep no state of their own. Names matter: the panels' animator
 * states and their "Content" child are looked up by string from other code.
 */
#include "ui/hub/HudScene.h"

#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/startup/SceneController.h"
#include "core/startup/UpdateVersionPanel.h"
#include "platform/Animator.h"
#include "platform/AnimatorClip.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/ShellArt.h"
#include "ui/hub/SideColumn.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/settings/SettingPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::Text;

// Canvas sorting orders, the higher drawn above: effects (450) pass over the hub (100), and the
// backdrop (-100) stays behind both.
constexpr int kHudOrder = 100;
constexpr int kEffectOrder = 450;
constexpr int kBackdropOrder = -100;

// The restaurant asks for the version check after each arrival.
class VersionCheckOnLoad final : public engine::Component, public IMessageHandle {
 public:
  void Handle(const Message& message) override {
    if (message.type == WexelMessageType::OnLoadingCompleted) UpdateVersionPanel::OfferIfNeeded();
  }

 protected:
  // Without a bus at this moment the component stays unsubscribed, since Start does not try again.
  void Start() override {
    if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
  }
  // The bus was handed a raw `this`, so it has to be told before the component goes. The bus is
  // checked again because it may be gone first when the scene is torn down.
  void OnDestroy() override {
    if (auto* bus = MessageManager::Instance())
      bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
  }
};

Text* CounterText(GameObject* parent, const char* name, Vec2 at, Vec2 size, float fontSize) {
  auto* t = ui::MakeText(parent, name, "0", fontSize, {0.5f, 0.5f}, at, size, Color::White());
  t->alignment = engine::ui::TextAnchor::MiddleCenter;
  t->bold = true;
  // A long number runs on past its box in one line instead of breaking into a second one under the
  // plate.
  t->wrap = false;
  return t;
}

// A counter pill: the sliced plate, the icon on its left and the number.
GameObject* Pill(GameObject* bar, const char* name, float x, const char* icon, Text** text,
                 GameObject** iconOut) {
  // `x` counts from the bar's left edge. The callers use 250, 530 and 810: steps of 280 for plates
  // 230 wide leave gaps of 50, which the next pill's icon partly fills as it sticks out to the
  // left of its plate.
  auto* plate = ui::MakeImage(bar, name, engine::art::kInterfaceAtlas, "panel_dark", {0.f, 0.5f}, {x, 0.f},
                              {230.f, 84.f});
  plate->type = Image::Type::Sliced;
  plate->color = Color{1.f, 1.f, 1.f, 0.92f};
  auto* button = plate->gameObject()->AddComponent<engine::ui::Button>();
  button->targetGraphic = plate;
  auto* image = ui::MakeImage(plate->gameObject(), "Icon", engine::art::kItemAtlas, icon, {0.f, 0.5f},
                              {-30.f, 0.f}, {104.f, 104.f});
  // The plate is the button's graphic and the pill's touch target; the picture on it takes no
  // touches.
  image->raycastTarget = false;
  *text = CounterText(plate->gameObject(), "Text", {20.f, 0.f}, {170.f, 80.f}, 44.f);
  // Optional. The top bar keeps these icons as the places where flying rewards land (see
  // UIController::GetFlyAnimationTargetObject).
  if (iconOut) *iconOut = image->gameObject();
  return plate->gameObject();
}

// Only a picture, with no button of its own: the pill that carries it handles the tap.
GameObject* Plus(GameObject* parent) {
  auto* plus = ui::MakeImage(parent, "Plus", engine::art::kInterfaceAtlas, "plus", {1.f, 0.5f}, {16.f, 0.f},
                             {56.f, 56.f});
  plus->raycastTarget = false;
  return plus->gameObject();
}

// Fills the controller's fields while it builds the widgets and connects the buttons at the end.
// The result need not be kept, as the hub reaches the bar through TopBarController::Current().
TopBarController* BuildTopBar(GameObject* canvas) {
  auto* bar = engine::ui::RectTransform::Create("TopBar", canvas);
  // Anchored to both top corners, the bar takes the canvas's width, so the 0 in its size means "no
  // wider than that". With the pivot on its top edge, the offset of -10 makes it span from 10 to
  // 200 below the top of the canvas.
  bar->SetAnchors({0.f, 1.f}, {1.f, 1.f});
  bar->SetPivot({0.5f, 1.f});
  bar->SetSizeDelta({0.f, 190.f});
  bar->SetAnchoredPosition({0.f, -10.f});
  auto* strip = ui::MakeImage(bar->gameObject(), "Strip", engine::art::kInterfaceAtlas, "top_bar",
                              {0.5f, 0.5f}, {}, {1060.f, 170.f});
  strip->type = Image::Type::Sliced;
  strip->color = Color{1.f, 1.f, 1.f, 0.85f};
  strip->raycastTarget = false;
  auto* top = bar->gameObject()->AddComponent<TopBarController>();

  // Level: the star with the number, the order progress under it.
  auto* glow = ui::MakeImage(bar->gameObject(), "EffCanLevelUp", engine::art::kInterfaceAtlas, "glow",
                             {0.f, 0.5f}, {20.f, 10.f}, {190.f, 190.f});
  glow->raycastTarget = false;
  top->effCanLevelUp = glow->gameObject();
  auto* level = ui::MakeImage(bar->gameObject(), "BtnLevel", engine::art::kItemAtlas, "icon_Exp", {0.f, 0.5f},
                              {45.f, 18.f}, {140.f, 140.f});
  auto* levelButton = level->gameObject()->AddComponent<engine::ui::Button>();
  levelButton->targetGraphic = level;
  top->tfLevel = level->gameObject();
  top->levelText = CounterText(level->gameObject(), "LevelText", {0.f, -4.f}, {120.f, 80.f}, 50.f);
  auto* progressBack = ui::MakeImage(level->gameObject(), "ProgressBack", engine::art::kInterfaceAtlas,
                                     "bar_bg", {0.5f, 0.f}, {0.f, -34.f}, {160.f, 30.f});
  progressBack->type = Image::Type::Sliced;
  progressBack->raycastTarget = false;
  auto* progress = ui::MakeImage(progressBack->gameObject(), "TaskLevelProgress",
                                 engine::art::kInterfaceAtlas, "bar_fill", {0.5f, 0.5f}, {}, {160.f, 30.f});
  // A filled image shows the part given by fillAmount: 0.5 would show 80 of its 160 units. It
  // starts empty until a value is set through TaskLevelProgress.
  progress->type = Image::Type::Filled;
  progress->fillMethod = Image::FillMethod::Horizontal;
  progress->fillAmount = 0.f;
  progress->raycastTarget = false;
  top->TaskLevelProgress = progress;

  GameObject* energyIcon = nullptr;
  auto* energy = Pill(bar->gameObject(), "BtnEnergy", 250.f, "icon_Energy", &top->energyText, &energyIcon);
  top->tfEnergy = energyIcon;
  // Pill fills energyIcon whenever it gets an address for it, so it can be used here unchecked.
  // The bar keeps the icon twice: as an object to fly to and as an image.
  top->energyIcon = energyIcon->GetComponent<Image>();
  top->buyEnergyIcon = Plus(energy);
  top->energyCountDownText = ui::MakeText(energy, "EnergyCountDownText", "", 34.f, {0.5f, 0.f}, {20.f, -44.f},
                                          {200.f, 44.f}, palette::kInk);
  top->energyCountDownText->alignment = engine::ui::TextAnchor::MiddleCenter;
  top->energyCountDownText->bold = true;

  GameObject* goldIcon = nullptr;
  auto* gold = Pill(bar->gameObject(), "BtnGold", 530.f, "icon_gold", &top->goldText, &goldIcon);
  top->tfGold = goldIcon;

  GameObject* rubyIcon = nullptr;
  auto* ruby = Pill(bar->gameObject(), "BtnRuby", 810.f, "icon_Gem", &top->rubyText, &rubyIcon);
  top->tfRuby = rubyIcon;
  Plus(ruby);
  auto* dot = ui::MakeImage(ruby, "GemNotification", engine::art::kInterfaceAtlas, "dot_red", {1.f, 1.f},
                            {10.f, 10.f}, {44.f, 44.f});
  dot->raycastTarget = false;
  // Hidden from the start; whoever holds gemNotification switches it on.
  dot->gameObject()->SetActive(false);
  top->gemNotification = dot->gameObject();

  // The handlers capture nothing: Bind is given the controller and passes it to them. The pills'
  // buttons are fetched by component because Pill returns only the plate's object.
  popup::Bind<TopBarController>(levelButton, top, [](TopBarController& t) { t.OnClickLevelBtn(); });
  popup::Bind<TopBarController>(energy->GetComponent<engine::ui::Button>(), top,
                                [](TopBarController& t) { t.OnClickEnergyBtn(); });
  popup::Bind<TopBarController>(gold->GetComponent<engine::ui::Button>(), top,
                                [](TopBarController& t) { t.OnClickCashExchange(); });
  popup::Bind<TopBarController>(ruby->GetComponent<engine::ui::Button>(), top,
                                [](TopBarController& t) { t.OnClick_BTNOpenShop("GemsShop"); });
  return top;
}

// A side panel: an animator that slides its "Content" in from `away` and out again.
engine::Animator* SidePanel(GameObject* canvas, const char* name, Vec2 anchor, Vec2 away, const char* on,
                            const char* off) {
  // MergeScreenSlot counts on half of this (150) as the distance of the bottom-left panel's centre
  // from the screen's edges, and SideColumn on the same distance for the side columns. A new size
  // has to be carried over to both.
  constexpr float kSide = 300.f;
  auto* panel = engine::ui::RectTransform::Create(name, canvas);
  // Anchored at its edge of the screen, centred inside it, so the content's rest place is (0, 0).
  panel->SetAnchors(anchor, anchor);
  panel->SetPivot({0.5f, 0.5f});
  panel->SetSizeDelta({kSide, kSide});
  // Moves the centre inwards by half a side: the bottom-right anchor {1, 0} gives (-150, 150), and
  // a left anchor gives +150 in x.
  panel->SetAnchoredPosition({(0.5f - anchor.x) * kSide, (0.5f - anchor.y) * kSide});
  auto* content = engine::ui::RectTransform::Create("Content", panel->gameObject());
  content->Stretch();
  // The animator sits on the panel and moves the child by its name. ContentOf and
  // UIController::SideContent look for the same "Content", so a rename has to reach them all.
  auto* animator = panel->gameObject()->AddComponent<engine::Animator>();
  engine::AnimatorClip in(0.3f);
  // Starts at `away` and overshoots a little before it settles. For the left panel, -400 takes the
  // content's centre from 150 to -250, so its 300-wide square ends 100 outside the screen.
  in.LocalPosition("Content", {{0.f, away, engine::Ease::OutBack}, {0.3f, {}}});
  engine::AnimatorClip out(0.25f);
  out.LocalPosition("Content", {{0.f, {}, engine::Ease::InQuad}, {0.25f, away}});
  // UIController plays these states by name; the strings given to SidePanel must match those in
  // its Show and Hide methods.
  animator->AddState(on, std::move(in));
  animator->AddState(off, std::move(out));
  return animator;
}

GameObject* ContentOf(engine::Animator* animator) { return animator->gameObject()->FindChild("Content"); }

void BuildBackdrop(bool mergeScreen) {
  auto* canvas =
      ui::MakeCanvas(mergeScreen ? "MergeBackdrop" : "RestaurantBackdrop", kBackdropOrder)->gameObject();
  auto* wall =
      ui::MakeFill(canvas, "Wall", mergeScreen ? Color::FromRgb(0xcfe3c2) : Color::FromRgb(0xf6dfb8));
  // The backdrop is scenery: neither the wall nor the floor may take touches.
  wall->raycastTarget = false;
  auto* floor = ui::MakeImage(canvas, "Floor", "", "", {0.5f, 0.f}, {0.f, 0.f}, {1080.f, 760.f});
  floor->color = mergeScreen ? Color::FromRgb(0xa7c48f) : Color::FromRgb(0xc99a6b);
  floor->raycastTarget = false;
  // The restaurant draws its own room (progression/restaurant) over this backdrop.
}

}  // namespace

// Meant for one call per scene, since each call makes new canvases and a new hub. The shell art is
// ensured first because the images made below draw from it.
void BuildHud(bool mergeScreen) {
  EnsureShellArt();
  BuildBackdrop(mergeScreen);
  // The one part that may already be there, so a second one is not made.
  if (!engine::SceneManager::FindObjectOfType<ResourceHelper>()) {
    GameObject::Create("ResourceHelper")->AddComponent<ResourceHelper>();
  }

  auto* canvas = ui::MakeCanvas("UIController", kHudOrder)->gameObject();
  auto* hub = canvas->AddComponent<UIController>();
  // Decides where item rewards fly to and whether the hub's Update runs the idle hint, so it is
  // set before anything else in the hub is used.
  hub->isMergeScreen = mergeScreen;
  auto* effects = ui::MakeCanvas("HudEffects", kEffectOrder)->gameObject();
  // Without this layer the hub's effects would fall back to its own canvas, at order 100 instead
  // of 450.
  hub->effectLayer = effects;

  auto* left = SidePanel(canvas, "AniLeft", {0.f, 0.55f}, {-400.f, 0.f}, "LeftOn", "LeftOff");
  auto* right = SidePanel(canvas, "AniRight", {1.f, 0.55f}, {400.f, 0.f}, "RightOn", "RightOff");
  // The five animators must be in place before the hub's Start slides the panels in: an empty
  // reference is skipped without a word, and that panel would get no opening slide.
  hub->AniLeft = left;
  hub->AniRight = right;
  auto* botLeft = SidePanel(canvas, "AniBotLeft", {0.f, 0.f}, {0.f, -400.f}, "BottomLeftOn", "BottomLeftOff");
  auto* botRight =
      SidePanel(canvas, "AniBotRight", {1.f, 0.f}, {0.f, -400.f}, "BottomRightOn", "BottomRightOff");
  auto* topRight = SidePanel(canvas, "AniTopRight", {1.f, 0.84f}, {400.f, 0.f}, "TopLeftOn", "TopLeftOff");
  hub->AniBotLeft = botLeft;
  hub->AniBotRight = botRight;
  hub->AniTopRight = topRight;

  if (mergeScreen) {
    auto* back = ui::MakeButton(ContentOf(botLeft), "BtnBack", popup::Tr("txt_back", "Back"), "btn_blue",
                                {0.5f, 0.5f}, {-20.f, -60.f}, {240.f, 120.f});
    back->onClick.AddListener([] {
      // The switcher is looked up at the tap rather than when the button is built; if there is
      // none, the tap does nothing.
      if (auto* switcher = SceneController::Existing()) switcher->LoadScene("Decoration", true, true);
    });
    auto* queue = ui::MakeImage(ContentOf(botRight), "BtnInQueue", engine::art::kInterfaceAtlas, "carton",
                                {0.5f, 0.5f}, {20.f, -40.f}, {170.f, 170.f});
    queue->raycastTarget = false;
    // On the board, rewards that are no currency fly to this carton.
    hub->tfInQueue = queue->gameObject();
  } else {
    auto* play = ui::MakeButton(ContentOf(botRight), "BtnPlay", popup::Tr("txt_play", "Play"), "btn_green",
                                {0.5f, 0.5f}, {-10.f, -60.f}, {280.f, 140.f});
    // The restaurant's counterpart of the carton: items won here fly to the Play button, which
    // leads to the board.
    hub->goBtnPlay = play->gameObject();
    play->onClick.AddListener([] {
      if (auto* switcher = SceneController::Existing()) switcher->LoadScene("Merge", true, true);
    });
    auto* settings = ui::MakeImage(ContentOf(topRight), "BtnSetting", engine::art::kInterfaceAtlas, "gear",
                                   {0.5f, 0.5f}, {60.f, 0.f}, {120.f, 120.f});
    auto* settingsButton = settings->gameObject()->AddComponent<engine::ui::Button>();
    settingsButton->targetGraphic = settings;
    settingsButton->onClick.AddListener([] { SettingPanelController::Spawn(); });
    auto* hand = ui::MakeImage(ContentOf(botRight), "HandObj", engine::art::kInterfaceAtlas, "hand",
                               {0.5f, 0.5f}, {40.f, 60.f}, {130.f, 130.f});
    hand->raycastTarget = false;
    // Bobs between y 60 and y 90 without end, 0.6 s each way. The hand is named as the tween's
    // target, which ties the endless loop to that object.
    engine::Tween::MoveLocal(hand->transform(), {40.f, 90.f}, 0.6f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(hand->gameObject());
    // The hub hides the hand in Start and shows it after a while without touches. On the board the
    // field stays empty.
    hub->handObj = hand->gameObject();
    // The restaurant's event and offer buttons share its side columns by slots.
    ContentOf(left)->AddComponent<SideColumn>()->side = SideColumn::Left;
    // The side has to be set here, as a SideColumn is a left one by default. The board gets no
    // such columns; its event buttons take their places from MergeScreenSlot.
    ContentOf(right)->AddComponent<SideColumn>()->side = SideColumn::Right;
    canvas->AddComponent<VersionCheckOnLoad>();
  }

  BuildTopBar(canvas);
}

}  // namespace mk
