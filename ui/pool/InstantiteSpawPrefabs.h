#pragma once

#include <string>

#include "platform/Component.h"

namespace mk {

// Preloads one pooled instance of the template at `item` when it starts.
class InstantiteSpawPrefabs final : public engine::Component {
 public:
  std::string item;  // asset address

 protected:
  void Start() override;
};

}  // namespace mk
