#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/data/DecorationState.h"
#include "core/data/TableRecords.h"
#include "core/messaging/Message.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace mk {

// The parts of a furniture text such as "1_100_1": restaurant, furniture id
// and skin. Parts that are missing or not whole numbers read as absent.
struct FurnitureText {
  std::optional<int> restaurant;
  std::optional<int> furnitureId;
  std::optional<int> skin;
  static FurnitureText Parse(const std::string& text);
};

// The furniture table and the saved state of every piece: unlocks, skin
// changes, purchases. Lives for the whole run.
class DecorationDataController final : public engine::Singleton<DecorationDataController>,
                                       public IMessageHandle {
 public:
  static constexpr const char* FIRST_DECOR = "first_decor";
  static constexpr const char* REDECOR = "redecor";

  // Loads "decoration_data" and reconciles the saved states with it: a piece
  // new to the table gets a fresh state; a piece whose skin count changed
  // keeps every entry whose skin still exists.
  void LoadData();
  DecorationState* GetDecorationState(int id);
  // The table row of a piece; null for an id the table does not have.
  const DecorationData* GetDecorationData(int id) const;
  // Makes sure a piece owns its free skins; bought skins and the active one stay.
  void UnlockDecoration(int id);
  void SetDecorationSkin(int id, int skin, bool isTaskDecoration);
  // Buys a locked skin with coins; false when it is not for sale or too dear.
  bool BuySkin(int id, int skin);
  int GetActiveRestaurant();
  // Brings the restaurant up (from the board) and focuses the current level's furniture.
  void FocusTask(const GameTask& task);
  // Brings the restaurant up, focuses the order's furniture and opens its
  // detail popup through `OpenTaskDetail` (set by the restaurant's task list).
  void ShowTaskDetail(const GameTask& task);
  static inline std::function<void(const GameTask&)> OpenTaskDetail;
  bool isCompletingTask = false;
  void Handle(const Message& message) override;

  // Brings a saved state in line with its table row (a table change).
  static DecorationState Reconcile(const DecorationState& saved, const DecorationData& row);

  DecorationCollection dataDecorationCollection;
  bool waitForLoading = false;

 protected:
  void OnRegistration() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine FocusTaskRoutine();
  engine::Routine ShowTaskDetailRoutine(GameTask task);
  static bool InScene(const char* scene);
  static void Focus(const std::string& furnitureText);
};

}  // namespace mk
