#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/JsonRecord.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Text;
}

namespace mk {

// The day's draw of three packs: Key = the pack's name, Value "0" while not bought.
struct PackStaterData {
  double TimeStamp = 0;
  std::vector<KeyValue> Pack;
  ENGINE_JSON_FIELDS(TimeStamp, Pack)
};

// The daily three-pack draw, kept for one local calendar day under "DailyStarterPack".
class DailyPackDraw {
 public:
  static constexpr const char* kKey = "DailyStarterPack";
  using Pools = std::vector<std::vector<std::string>>;

  // The three pools of pack names ("name_daily<pool>_<n>").
  static const Pools& DefaultPools();
  // How many leading names of each pool are in play for the icon and for the panel.
  static int IconTier(int level);
  static int PanelTier(int level);

  // The stored draw, or a new one (with `n` names in play) when it is missing or of an earlier day.
  static PackStaterData Read(int n, const Pools& pools = DefaultPools());
  static PackStaterData ResetPackage(int n, const Pools& pools = DefaultPools());
  static bool AnyLeft(const PackStaterData& draw);
  // Marks the drawn entry of `packName` bought; false when today's draw does
  // not hold it. `flush` false leaves the write to the caller's save.
  static bool MarkBought(const std::string& packName, bool flush = true);
  // The purchase grant's record of a bought product: a drawn daily pack
  // counts as bought however it was delivered (also after a stop, with no
  // panel open).
  static void RecordPurchase(const std::string& productId);
  // The seconds to the next local noon or midnight.
  static double SecondsToNextTurn(double now);
};

// The menu icon of the daily offer with its countdown.
class DailyOfferIcon final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* kObjectName = "DailyOfferIcon";
  static constexpr int kFirstLevel = 5;  // the icon shows from this level on
  bool isInGameMerge = false;
  engine::GameObject* go = nullptr;
  engine::Ref<engine::ui::Text> countdownText;
  PackStaterData psd;

  static DailyOfferIcon* Spawn(engine::GameObject* parent, engine::Vec2 position, bool mergeCopy);
  void OnClick();
  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  bool subscribed_ = false;
};

// One box cell of the daily pack panel (its object is named after its pack).
class BoxElement final : public engine::Component {
 public:
  int Index = -1;
  void SetVisible(bool visible);
  bool IsVisible() const;
};

// The daily pack panel's content: shows the cells of today's unbought entries.
class StarterPackController final : public engine::Component {
 public:
  std::vector<BoxElement*> cells;  // every cell, in draw order
  std::vector<BoxElement*> packsActive;
  engine::Ref<engine::ui::Text> countdownText;
  PackStaterData psd;

  void PackUpdate();

 protected:
  void Start() override;

 private:
  void Init();
};

// The daily pack panel: three boxes, each a store pack, and a way on to the shop.
class DailyPackPanelController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "DailyPackPanel";
  static DailyPackPanelController* Spawn();
  void OnBtnCloseClick() { Close(); }
  void OnBtnShopClick();
  void OnClickClose() override { OnBtnCloseClick(); }
};

}  // namespace mk
