#include "events/rank/RankBoot.h"

#include "core/startup/GameSceneParts.h"
#include "events/rank/EventRank2RoundManager.h"
#include "events/rank/EventRankManager.h"
#include "events/rank/RankEventServices.h"
#include "events/rank/RankHud.h"
#include "platform/GameObject.h"

namespace mk {

void RegisterRankEvent() {
  // One persistent object carries both engines, as the round manager relies on the opponents.
  GameSceneParts::Add("Splash", GameSceneParts::kScreen, [] {
    if (EventRank2RoundManager::instance()) return;
    auto* root = engine::GameObject::Create("EventRank2");
    root->AddComponent<EventRankManager>();
    root->AddComponent<EventRank2RoundManager>();
    EventRankDataController::Attach(root);
  });
  RegisterRankHud();
}

}  // namespace mk
