/*
 * Checks which object hears a pointer event and in what order, from the press through drag, drop,
 * long press and click, and how raw touches, pinch and the back key read frame by frame. Most
 * tests put logging boxes on a canvas, feed Input, call Frame(), and compare the shared log of
 * "Name:Event" entries. Which object is hit depends on canvas order, sibling order and canvas
 * groups, so the boxes are made to overlap at the tapped points. The log keeps growing within a
 * test; where a later step needs a clean start, the test clears it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

// Screen point of an offset from the screen centre (the canvas reference is the screen here).
Vec2 At(float x, float y) { return {540.f + x, 960.f + y}; }

class PointerRouting : public ::testing::Test, public UiFixture {
 protected:
  GameObject* LoggedBox(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size = {200.f, 200.f}) {
    Image* img = Box(parent, name, pos, size);
    // The component writes into the fixture's log through this pointer, so the boxes of a test
    // share one list and the order between objects can be checked.
    img->gameObject()->AddComponent<EventLog>(&log);
    return img->gameObject();
  }
  void Tap(Vec2 p) {
    // Press and release are handled within a single frame, so one Tap can log everything from
    // Enter to Exit.
    Input::Tap(p);
    Frame();
  }
  std::vector<std::string> log;
};

TEST_F(PointerRouting, TopMostCanvasBySortingOrderTakesTheTap) {
  struct Case {
    int first, second;
    const char* expected;
  };
  // Ties go to the canvas enabled last.
  const Case cases[] = {{5, 1, "A:Click"}, {1, 5, "B:Click"}, {3, 3, "B:Click"}, {-2, 0, "B:Click"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " vs " << c.second);
    Canvas* a = factory::MakeCanvas("CanvasA", c.first);
    Canvas* b = factory::MakeCanvas("CanvasB", c.second);
    LoggedBox(a->gameObject(), "A", {});
    LoggedBox(b->gameObject(), "B", {});
    log.clear();
    Tap(At(0, 0));
    // One count proves that the right box was clicked, the next that no other box was.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(c.expected)), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.find("Click") != std::string::npos; }),
              1);
    // Both canvases must go before the next round, or they would still compete for the tap.
    app.DestroyImmediate(a->gameObject());
    app.DestroyImmediate(b->gameObject());
  }
}

TEST_F(PointerRouting, HierarchyOrderAndSortingOverrideDecideWithinCanvases) {
  Canvas* low = factory::MakeCanvas("Low", 0);
  Canvas* high = factory::MakeCanvas("High", 50);
  GameObject* cell = LoggedBox(low->gameObject(), "Cell", {});
  LoggedBox(low->gameObject(), "LaterSibling", {150.f, 0.f});
  LoggedBox(high->gameObject(), "Cover", {0.f, 0.f}, {1000.f, 1000.f});

  Tap(At(100, 0));  // over the cell, its later sibling and the cover
  EXPECT_EQ(log,
            (std::vector<std::string>{"Cover:Enter", "Cover:Down", "Cover:Up", "Cover:Click", "Cover:Exit"}));

  // A tutorial lifts the cell above everything with its own sorting canvas.
  auto* lift = cell->AddComponent<Canvas>();
  lift->overrideSorting = true;
  // 219 beats the cover's 50. The cell's parent canvas is at 0, so without the override the cover
  // would still win.
  lift->sortingOrder = 219;
  log.clear();
  // The later sibling starts at x = 50, so only the cell and the cover compete at this point.
  Tap(At(-50, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:Enter", "Cell:Down", "Cell:Up", "Cell:Click", "Cell:Exit"}));

  // Without the cover, the sibling drawn later wins where the two overlap.
  high->gameObject()->SetActive(false);
  // The lifting canvas has to go as well: with it, the cell would still be on top and the sibling
  // order wouldn't matter.
  app.DestroyImmediate(lift);
  log.clear();
  // The cell reaches to x = 100 and the sibling starts at 50, so 90 lies on both.
  Tap(At(90, 0));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "LaterSibling:Enter");
}

TEST_F(PointerRouting, NonInteractableButtonIgnoresClicksButStillCoversWhatIsBelow) {
  Canvas* canvas = factory::MakeCanvas("C");
  LoggedBox(canvas->gameObject(), "Below", {});
  Button* button = factory::MakeButton(canvas->gameObject(), "Button", "Go", "btn_green", {0.5f, 0.5f}, {},
                                       {300.f, 120.f});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  struct Case {
    bool interactable, groupInteractable;
    int clicks;
  };
  // The button's own flag and the group's are switched off one at a time, and either one is enough
  // to stop the click.
  const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  auto* group = button->gameObject()->parent()->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    clicks = 0;
    log.clear();
    Tap(At(0, 0));
    EXPECT_EQ(clicks, c.clicks);
    // Only the box below writes to the log, so an empty log means that the refused tap wasn't
    // passed on to it.
    EXPECT_TRUE(log.empty()) << "the button covers the box below";
  }
}

TEST_F(PointerRouting, GroupsThatDoNotBlockRaysLetThemThrough) {
  Canvas* canvas = factory::MakeCanvas("C");
  LoggedBox(canvas->gameObject(), "Below", {});
  GameObject* above = LoggedBox(canvas->gameObject(), "Above", {});

  struct Case {
    bool blocks, raycastTarget;
    const char* receiver;
  };
  // Either setting alone makes the upper box transparent to the pointer: the group's flag or the
  // image's own.
  const Case cases[] = {{true, true, "Above"}, {false, true, "Below"}, {true, false, "Below"}};
  auto* group = above->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    group->blocksRaycasts = c.blocks;
    above->GetComponent<Image>()->raycastTarget = c.raycastTarget;
    log.clear();
    Tap(At(0, 0));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], std::string(c.receiver) + ":Enter");
  }
  // A group on a parent also lets the children's rays through.
  group->blocksRaycasts = true;
  above->GetComponent<Image>()->raycastTarget = true;
  canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // Both boxes are under the canvas object, so a group there takes them both out of the raycast
  // and nothing is left to hit.
  EXPECT_EQ(EventSystem::Current().Raycast(At(0, 0)), nullptr);
}

// Follows the pointer while dragged and lets rays pass through meanwhile, like a board item.
class DraggedItem : public Component,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler,
                    public IPointerDownHandler,
                    public IPointerClickHandler {
 public:
  explicit DraggedItem(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back("Item:Down"); }
  void OnPointerClick(PointerEventData&) override { log_->push_back("Item:Click"); }
  void OnBeginDrag(PointerEventData&) override {
    log_->push_back("Item:BeginDrag");
    // Without this the dragged object, which stays under the pointer, would be hit itself and the
    // cells would get neither Enter nor Drop. It needs a CanvasGroup on the same object, because
    // the result of GetComponent isn't checked.
    GetComponent<CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(PointerEventData& e) override {
    log_->push_back("Item:Drag");
    gameObject()->transform().SetPosition(e.position);
  }
  void OnEndDrag(PointerEventData& e) override {
    log_->push_back("Item:EndDrag");
    // Rays are let in again at the end, so that the item can be picked up the next time.
    GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // At this moment the pointer still counts as over the cell, since its Exit is sent after
    // EndDrag.
    endedOver = e.pointerEnter;
  }
  GameObject* endedOver = nullptr;

 private:
  std::vector<std::string>* log_;
};

TEST_F(PointerRouting, DragDeliversDropBeforeEndDragAndPassesThroughTheDraggedObject) {
  Canvas* canvas = factory::MakeCanvas("C");
  LoggedBox(canvas->gameObject(), "CellA", {-300.f, 0.f});
  GameObject* cellB = LoggedBox(canvas->gameObject(), "CellB", {300.f, 0.f});
  Image* itemImage = Box(canvas->gameObject(), "Item", {-300.f, 0.f}, {150.f, 150.f});
  itemImage->gameObject()->AddComponent<CanvasGroup>();
  auto* item = itemImage->gameObject()->AddComponent<DraggedItem>(&log);

  Input::PointerDown(0, At(-300, 0));
  Frame();
  // The first step is 20 from the press and the later ones 145 apart, ending at x = 300. The moves
  // are handled together in one frame, as a fast finger would deliver them.
  for (float x = -280.f; x <= 300.f; x += 145.f) Input::PointerMove(0, At(x, 0));
  Input::PointerMove(0, At(300, 0));
  Frame();
  Input::PointerUp(0, At(300, 0));
  Frame();

  const std::vector<std::string> tail(log.end() - 3, log.end());
  // Drop must come before EndDrag, so that an item learns whether it was accepted before it
  // decides where to settle.
  EXPECT_EQ(tail, (std::vector<std::string>{"CellB:Drop", "Item:EndDrag", "CellB:Exit"}));
  EXPECT_EQ(log[0], "Item:Down");
  EXPECT_EQ(log[1], "Item:BeginDrag");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Item:Click"), 0) << "a drag is not a tap";
  // The drag began over this cell, which must not be taken for the place where it ended.
  EXPECT_EQ(std::count(log.begin(), log.end(), "CellA:Drop"), 0);
  // The item sits under the finger all along, yet the cell below it hears the pointer.
  EXPECT_EQ(std::count(log.begin(), log.end(), "CellB:Enter"), 1);
  EXPECT_EQ(item->endedOver, cellB);
}

TEST_F(PointerRouting, MovementBelowTheDragThresholdStillClicks) {
  Canvas* canvas = factory::MakeCanvas("C");
  Image* itemImage = Box(canvas->gameObject(), "Item", {}, {150.f, 150.f});
  itemImage->gameObject()->AddComponent<CanvasGroup>();
  itemImage->gameObject()->AddComponent<DraggedItem>(&log);
  // Taken from the constant, so the test stays just under the limit if that changes.
  const float justBelow = EventSystem::kDragThreshold - 1.f;
  Input::PointerDown(0, At(0, 0));
  Input::PointerMove(0, At(justBelow, 0));
  Input::PointerUp(0, At(justBelow, 0));
  Frame();
  // The whole log is compared, so a stray BeginDrag or Drag would fail the test too.
  EXPECT_EQ(log, (std::vector<std::string>{"Item:Down", "Item:Click"}));
}

TEST_F(PointerRouting, AStillFingerTapsWhatItPressedThoughItMovedAwayButNotUnderSomethingNew) {
  Canvas* canvas = factory::MakeCanvas("Popup");
  GameObject* back = LoggedBox(canvas->gameObject(), "Back", {}, {1000.f, 1000.f});
  GameObject* button = LoggedBox(back, "Button", {0.f, -300.f}, {200.f, 100.f});
  auto* rect = button->GetComponent<RectTransform>();
  // The popup grows in between the press and the release: the button moves from under the finger.
  Input::PointerDown(0, At(0, -300));
  Frame();
  // The button now spans y from -500 to -400, so the release at -300 is over its parent Back
  // alone. The click still belongs to the button because the finger itself didn't move.
  rect->Place({0.5f, 0.5f}, {0.f, -450.f}, {200.f, 100.f});
  Input::PointerUp(0, At(0, -300));
  Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Button:Click"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Back:Click"), 0);

  // A popup that opens over the finger meanwhile takes the tap from it.
  log.clear();
  Input::PointerDown(0, At(0, -450));
  Frame();
  // The cover arrives between press and release. The click goes to nobody: the button is hidden,
  // and the cover was never pressed.
  Canvas* cover = factory::MakeCanvas("Cover", 10);
  LoggedBox(cover->gameObject(), "Cover", {}, {1000.f, 1000.f});
  Input::PointerUp(0, At(0, -450));
  Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Button:Click"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Cover:Click"), 0);
  // The cover has to go, or the press in the last part would land on it and not on the button.
  app.DestroyImmediate(cover->gameObject());

  // A finger that slid off is no tap.
  log.clear();
  Input::PointerDown(0, At(0, -450));
  // The release is again at y = -300, but this time the finger travelled there while the button
  // stayed put.
  Input::PointerMove(0, At(0, -300));
  Input::PointerUp(0, At(0, -300));
  Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Button:Click"), 0);
}

TEST_F(PointerRouting, LongPressFiresOnceAfterItsTimeAndReplacesTheClick) {
  Canvas* canvas = factory::MakeCanvas("C");
  LoggedBox(canvas->gameObject(), "Look", {});
  // 0.125 is exact in binary, so adding it up frame after frame brings no rounding error near the
  // limit.
  const float step = 0.125f;
  const int framesToFire = static_cast<int>(std::ceil(EventSystem::kLongPressSeconds / step));

  Input::PointerDown(0, At(0, 0));
  Frame(step);
  // With the frame of the press this makes framesToFire frames, and nothing may have fired yet.
  // The two frames after that must produce one event between them, not one each.
  for (int i = 1; i < framesToFire; ++i) Frame(step);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Look:LongPress"), 0);
  Frame(step);
  Frame(step);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Look:LongPress"), 1);
  Input::PointerUp(0, At(0, 0));
  Frame(step);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Look:Click"), 0);
  // The long press replaces the click but not the release, so a handler that reacted to Down still
  // gets its Up.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Look:Up"), 1);

  // A finger that moves away first never long-presses.
  log.clear();
  Input::PointerDown(0, At(0, 0));
  Frame(step);
  Input::PointerMove(0, At(EventSystem::kDragThreshold * 2, 0));
  // This runs past the firing time, so the missing event is due to the move and not to a hold that
  // was too short.
  for (int i = 0; i < framesToFire + 2; ++i) Frame(step);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Look:LongPress"), 0);
}

TEST_F(PointerRouting, ClicksBubbleToTheNearestHandlerUpTheParents) {
  Canvas* canvas = factory::MakeCanvas("C");
  Button* button =
      factory::MakeButton(canvas->gameObject(), "Button", "", "btn_blue", {0.5f, 0.5f}, {}, {300.f, 300.f});
  // The icon is what the pointer hits, and it has no handler of its own, so the click must climb
  // to its parent.
  Box(button->gameObject(), "Icon", {}, {100.f, 100.f});  // a plain image on top
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap(At(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, AnObjectDestroyedMidDragGetsNoMoreEvents) {
  Canvas* canvas = factory::MakeCanvas("C");
  Image* itemImage = Box(canvas->gameObject(), "Item", {}, {150.f, 150.f});
  itemImage->gameObject()->AddComponent<CanvasGroup>();
  itemImage->gameObject()->AddComponent<DraggedItem>(&log);
  Input::PointerDown(0, At(0, 0));
  Input::PointerMove(0, At(100, 0));
  Frame();
  // The object goes while the drag is still running, so the move and release that follow must not
  // reach for it.
  app.DestroyImmediate(itemImage->gameObject());
  Input::PointerMove(0, At(200, 0));
  Input::PointerUp(0, At(200, 0));
  Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Item:EndDrag"), 0);
}

TEST_F(PointerRouting, BackButtonIsDownForExactlyOneFrame) {
  Input::BackButton();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "queued until the next frame";
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  // No release is sent here: the back button lets go of the key by itself, so it doesn't stay
  // held.
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(PointerRouting, PinchFromTwoFingersAndFromTheWheel) {
  Input::PointerDown(0, At(-100, 0));
  Input::PointerDown(1, At(100, 0));
  Frame();
  // Two fingers that have just landed have no earlier distance to compare with, so the scale is
  // neutral.
  EXPECT_FLOAT_EQ(Input::PinchScale(), 1.f);
  EXPECT_TRUE(Input::touches()[0].phase == TouchPhase::Began);
  Input::PointerMove(0, At(-150, 0));
  Input::PointerMove(1, At(150, 0));
  Frame();
  // The distance between the fingers grew from 200 to 300, so the scale is 300 / 200 = 1.5. It is
  // relative to the previous frame, not to the start of the pinch.
  EXPECT_FLOAT_EQ(Input::PinchScale(), 1.5f);
  EXPECT_FLOAT_EQ(Input::PinchRatio(), 1.f / 1.5f);
  Frame();
  EXPECT_FLOAT_EQ(Input::PinchScale(), 1.f) << "no movement this frame";
  Input::PointerUp(0, At(-150, 0));
  Input::PointerUp(1, At(150, 0));
  Frame();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::Wheel(2.f, At(0, 0));
  Frame();
  // Two wheel steps multiply: 1.1 * 1.1 = 1.21.
  EXPECT_NEAR(Input::PinchScale(), 1.21f, 1e-5f);
  Frame();
  EXPECT_FLOAT_EQ(Input::PinchScale(), 1.f);
}

TEST_F(PointerRouting, TouchesThatStartOverTheInterfaceAreMarked) {
  Canvas* canvas = factory::MakeCanvas("C");
  Box(canvas->gameObject(), "Panel", {}, {200.f, 200.f});
  Input::PointerDown(0, At(0, 0));
  // The panel reaches only 100 from the centre, so this finger starts on empty screen.
  Input::PointerDown(1, At(400, 400));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetTouch(0).startedOverGui);
  EXPECT_FALSE(Input::GetTouch(1).startedOverGui);
}

}  // namespace

namespace {

TEST_F(PointerRouting, SwitchingInputOffMidDragStillEndsTheDrag) {
  Canvas* canvas = factory::MakeCanvas("C");
  LoggedBox(canvas->gameObject(), "Target", {300.f, 0.f});
  Image* itemImage = Box(canvas->gameObject(), "Item", {}, {150.f, 150.f});
  itemImage->gameObject()->AddComponent<CanvasGroup>();
  itemImage->gameObject()->AddComponent<DraggedItem>(&log);
  Input::PointerDown(0, At(0, 0));
  Input::PointerMove(0, At(300, 0));
  Frame();
  // Input goes off while the item is being dragged over the target. The log is cleared after this,
  // so what it holds at the end was caused by the release alone.
  EventSystem::Current().enabled = false;
  log.clear();
  Input::PointerUp(0, At(300, 0));
  Frame();
  // The item gets its EndDrag, which is where it starts blocking rays again, but the target hears
  // no Drop.
  EXPECT_EQ(log, (std::vector<std::string>{"Item:EndDrag"}));
}

}  // namespace
