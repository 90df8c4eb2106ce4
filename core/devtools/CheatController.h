#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine::ui {
class InputField;
}

namespace mk {

// The developers' cheat panel: spawns items on the main board and adds
// merge-event tickets. It hides itself and refuses every action unless
// CheatAccess allows it.
class CheatController final : public engine::Component {
 public:
  static constexpr float kAddAllDelay = 0.5f;

  // What the panel needs from the board and the merge event's display.
  struct Board {
    // Spawns the item with status NONE on a random empty cell of the main
    // board, flying in from `from`; false when no cell is empty.
    std::function<bool(const std::string& itemId, engine::Vec2 from)> spawnOnRandomEmptyCell;
    // Refreshes the ticket text and plays the earn effect from `from`.
    std::function<void(int amount, engine::Vec2 from)> showMergeTicketsEarned;
  };
  static constexpr const char* kTemplateAddress = "UI/CheatPanel";

  static void SetBoard(Board board);
  // The panel in the scene, if any (a tapped board item copies its id into it).
  static CheatController* Existing();
  // Registers the panel's object template under kTemplateAddress.
  static void RegisterTemplate();

  engine::Ref<engine::ui::InputField> inputField;  // an item id

  void SetInputText(const std::string& itemId);

  void OnBtnAddClick();
  void OnBtnAddAllClick();
  void OnBtnAdd5SeedMg();

 protected:
  void Start() override;

 private:
  void SpawnOne(const std::string& itemId);
  engine::Routine SpawnLater(std::string itemId);
  // One item id per entry of each task of the current level.
  static std::vector<std::string> CurrentLevelConditions();
};

}  // namespace mk
