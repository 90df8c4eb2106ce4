/*
 * Hooks the restaurant into the game: it sets the callback that opens a task's detail panel and
 * adds a builder to the "Decoration" scene. Inside the builder the room must come first, because
 * the gift step needs the host that RestaurantRoom::Build creates.
 */
#include "progression/restaurant/RestaurantBoot.h"

#include "core/startup/GameSceneParts.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/daily/DailyMissionPanelController.h"
#include "progression/restaurant/CharacterAI.h"
#include "progression/restaurant/CharacterGift.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "progression/restaurant/TaskDetailPanel.h"

namespace mk::restaurant {

void RegisterRestaurant() {
  // Set at registration rather than in the builder, so it does not wait for the scene.
  DecorationDataController::OpenTaskDetail = [](const GameTask& task) { TaskDetailPanel::Spawn(task); };
  GameSceneParts::Add("Decoration", GameSceneParts::kScreen, [] {
    RestaurantRoom::Build();
    RestaurantScreen::Build();
    // The host offers the lucky gift; the missions button sits under the settings gear.
    CharacterGift::Attach(
        GameSceneParts::Need(CharacterAI::Current(), "restaurant host (CharacterAI)").gameObject());
    auto* canvas = engine::ui::factory::MakeCanvas("DailyCanvas", 155)->gameObject();
    DailyMissionBtn::Build(canvas, {1.f, 1.f}, {-24.f, -470.f});
  });
}

}  // namespace mk::restaurant
