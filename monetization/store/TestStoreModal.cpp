/*
 * Builds the test store's purchase dialog in code and passes the chosen answer back to the store.
 * Open creates the canvas with the product's title and price and one button per answer. Each
 * button ends in Answer, which the script command also calls, so both ways close the dialog alike.
 */
#include "monetization/store/TestStoreModal.h"

#include "monetization/store/StoreController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {

TestStoreModal* TestStoreModal::Open(const engine::store::Product& product) {
  namespace ui = engine::ui::factory;
  using engine::art::kInterfaceAtlas;
  auto* canvas = ui::MakeCanvas("TestStoreModal", 600)->gameObject();
  // The request belongs to the store and not to a scene, so the dialog has to survive a scene
  // change or the request would lose its way to be answered.
  engine::SceneManager::DontDestroyOnLoad(canvas);
  auto* modal = canvas->AddComponent<TestStoreModal>();
  ui::MakeFill(canvas, "Dim", engine::Color{0.f, 0.f, 0.f, 0.7f});
  auto* panel =
      ui::MakeImage(canvas, "Box", kInterfaceAtlas, "panel", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 860.f});
  panel->type = engine::ui::Image::Type::Sliced;
  auto* box = panel->gameObject();
  // Two lines: the heading wraps within the box.
  engine::ui::Text* const texts[] = {
      ui::MakeText(box, "Heading", "TEST STORE — no money is charged", 46.f, {0.5f, 1.f}, {0.f, -50.f},
                   {760.f, 130.f}, engine::Color{0.75f, 0.1f, 0.1f, 1.f}),
      ui::MakeText(box, "Product", product.title, 56.f, {0.5f, 1.f}, {0.f, -210.f}, {760.f, 90.f}),
      ui::MakeText(box, "Price", product.LocalizedPriceString(), 50.f, {0.5f, 1.f}, {0.f, -310.f},
                   {760.f, 80.f})};
  for (auto* text : texts) text->alignment = engine::ui::TextAnchor::UpperCenter;
  struct Choice {
    const char* name;
    const char* label;
    const char* sprite;
    float y;
    engine::store::Policy answer;
  };
  // The offsets run down from the top edge of the box. Steps of 130 with buttons 110 high leave a
  // gap of 20 between them.
  const Choice choices[] = {{"BtnApprove", "Approve", "btn_green", -470.f, engine::store::Policy::Approve},
                            {"BtnCancel", "Cancel", "btn_gray", -600.f, engine::store::Policy::Cancel},
                            {"BtnFail", "Fail", "btn_red", -730.f, engine::store::Policy::Fail}};
  // The listeners hold a checked reference instead of a raw pointer, so a click that arrives after
  // the dialog is gone does nothing.
  engine::Ref<TestStoreModal> self(modal);
  for (const auto& choice : choices) {
    auto* button = ui::MakeButton(box, choice.name, choice.label, choice.sprite, {0.5f, 1.f}, {0.f, choice.y},
                                  {520.f, 110.f});
    const auto answer = choice.answer;
    button->onClick.AddListener([self, answer] {
      if (auto* m = self.Get()) m->Answer(answer);
    });
  }
  return modal;
}

void TestStoreModal::Answer(engine::store::Policy answer) {
  if (auto* store = StoreController::Instance(); store && store->Store()) store->Store()->Answer(answer);
  // The component sits on the canvas itself, so this removes the whole dialog, and it does so even
  // when no store is there to take the answer.
  engine::Application::Current().Destroy(gameObject());
}

}  // namespace mk
