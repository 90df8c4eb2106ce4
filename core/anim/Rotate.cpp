/*
 * A frame of 0.1 seconds lowers the angle by 10 degrees.
 */
#include "core/anim/Rotate.h"

#include "platform/Time.h"

namespace mk {

void Rotate::Update() {
  transform().SetLocalRotation(transform().localRotation() - engine::Time::deltaTime() * kDegreesPerSecond);
}

}  // namespace mk
