#pragma once

#include <string>

#include "platform/Component.h"

namespace engine {
class SkeletonAnimation;
}

namespace mk {

// Plays the skeletal animation of an interface graphic on track 0.
class SpineGraphicAnimationController final : public engine::Component {
 public:
  float normalTimeScale = 1.f;  // the speed Resume returns to

  void PlayAnimation(const std::string& anim, bool isLoop);
  void PlayAnimation(const std::string& anim, bool isLoop, float timeScale);
  void AddAnimation(const std::string& anim, bool isLoop, float delay);
  void Pause();
  void Resume();
  void SetMachineSkin(const std::string& skinName);

 private:
  engine::SkeletonAnimation* Skeleton() const;
};

}  // namespace mk
