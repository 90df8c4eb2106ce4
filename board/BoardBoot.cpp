#include "board/BoardBoot.h"

#include "board/BoardController.h"
#include "core/registry/ResourceHelper.h"
#include "core/startup/GameSceneParts.h"
#include "platform/GameObject.h"
#include "platform/ui/UiFactory.h"

namespace mk {

namespace {

void BuildBoardScreen() {
  namespace ui = engine::ui::factory;
  auto* canvas = ui::MakeCanvas("BoardScreen", 0)->gameObject();
  auto* background = ui::MakeFill(canvas, "Background", engine::Color::FromRgb(0xF3D9A4));
  background->raycastTarget = false;
  if (!ResourceHelper::Existing()) engine::GameObject::Create("ResourceHelper", canvas)->AddComponent<ResourceHelper>();
  BoardController::Build(canvas);
}

}  // namespace

void RegisterBoard() { GameSceneParts::Add("Merge", GameSceneParts::kScreen, BuildBoardScreen); }

}  // namespace mk
