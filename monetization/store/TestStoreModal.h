#pragma once

#include "platform/Component.h"
#include "platform/store/TestStore.h"

namespace mk {

// The test store's own purchase dialog, clearly labelled as a test: the
// player approves, cancels or fails the purchase; no money is charged.
class TestStoreModal final : public engine::Component {
 public:
  static TestStoreModal* Open(const engine::store::Product& product);
  void Answer(engine::store::Policy answer);
};

}  // namespace mk
