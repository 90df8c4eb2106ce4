/*
 * A one-shot component looks for the loaded save on each update, hands the sprite names of its
 * items to the art library in one call and then destroys itself.
 */
#include "board/BoardIconsAhead.h"

#include <string>
#include <vector>

#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/art/DrawAhead.h"
#include "platform/art/DrawnArt.h"

namespace mk {
namespace {

class BoardIconsAhead final : public engine::Component {
 protected:
  void Update() override {
    DataController* data = DataController::Existing();
    // An empty board counts as not loaded yet, so the component stays and looks again on the next
    // update.
    if (!data || !data->gameData || data->gameData->IIDOnBoard.empty()) return;
    const GameData& game = *data->gameData;
    std::vector<std::string> names;
    for (const auto* list :
         {&game.IIDOnBoard, &game.IIDInInventory, &game.ListItemInQueue, &game.IIDOnBoard_Mini}) {
      for (const IngameItemData& item : *list) names.push_back("icon_" + item.ID);
    }
    engine::art::DrawSpritesAhead(engine::art::kItemAtlas, names);
    engine::Destroy(this);
  }
};

}  // namespace

void BuildBoardIconsAhead() {
  engine::GameObject::Create("BoardIconsAhead")->AddComponent<BoardIconsAhead>();
}

}  // namespace mk
