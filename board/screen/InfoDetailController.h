#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "board/screen/InfoDetailBar.h"
#include "core/timers/ITimer.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::ui {
class Text;
}

namespace mk {

class BoardController;

// The selected-item bar on the merge screen: builds its buttons and texts
// under "BoardScreen/InfoDetail", draws the bar's state and ticks it once a
// second. The board hands it the selected record through the hub seam.
class InfoDetailController final : public engine::Component, public ITimer {
 public:
  static InfoDetailController* Build(engine::GameObject* parent, BoardController& board);
  static InfoDetailController* Current();

  InfoDetailBar& bar() { return *bar_; }
  void OnTick() override;
  void OnAddTime(int) override {}

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Draw();

  std::unique_ptr<InfoDetailServices> services_;
  engine::Ref<BoardController> board_;
  std::unique_ptr<InfoDetailBar> bar_;
  std::map<std::string, engine::GameObject*> objects_;
  std::map<std::string, engine::ui::Text*> texts_;
  int drawn_ = -1;
  bool subscribed_ = false;
  std::uint64_t languageListener_ = 0;
};

}  // namespace mk
