#include "progression/restaurant/RestaurantBoot.h"

#include "core/startup/GameSceneParts.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/restaurant/RestaurantScreen.h"

namespace mk::restaurant {

void RegisterRestaurant() {
  GameSceneParts::Add("Decoration", GameSceneParts::kScreen, [] {
    RestaurantRoom::Build();
    RestaurantScreen::Build();
  });
}

}  // namespace mk::restaurant
