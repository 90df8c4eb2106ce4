#include "progression/restaurant/RestaurantBoot.h"

#include "core/startup/GameSceneParts.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/DecorationDataController.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "progression/restaurant/TaskDetailPanel.h"

namespace mk::restaurant {

void RegisterRestaurant() {
  DecorationDataController::OpenTaskDetail = [](const GameTask& task) { TaskDetailPanel::Spawn(task); };
  GameSceneParts::Add("Decoration", GameSceneParts::kScreen, [] {
    RestaurantRoom::Build();
    RestaurantScreen::Build();
  });
}

}  // namespace mk::restaurant
