#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/GameObject.h"

namespace engine {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Other : public Component {};

// GetComponent remembers its answers per object; every change of the live
// components must show in the next answer, a remembered "none" included.
TEST(ComponentLookupTest, RememberedAnswersFollowEveryChangeOfTheComponents) {
  Application app;
  GameObject* go = GameObject::Create("Object");
  EXPECT_EQ(go->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(go->GetComponent<Round>(), nullptr);

  auto* round = go->AddComponent<Round>();
  EXPECT_EQ(go->GetComponent<Shape>(), round);
  EXPECT_EQ(go->GetComponent<Round>(), round);
  EXPECT_EQ(go->GetComponent<Square>(), nullptr);

  auto* square = go->AddComponent<Square>();
  EXPECT_EQ(go->GetComponent<Shape>(), round) << "the first one of the type";
  EXPECT_EQ(go->GetComponent<Square>(), square);

  // Asked to go: no longer found, even before the frame ends.
  Destroy(round);
  EXPECT_EQ(go->GetComponent<Round>(), nullptr);
  EXPECT_EQ(go->GetComponent<Shape>(), square);
  app.RunFrame(1.f / 60.f);
  EXPECT_EQ(go->GetComponent<Shape>(), square);

  app.DestroyImmediate(square);
  EXPECT_EQ(go->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(go->GetComponent<Other>(), nullptr);
  auto* other = go->AddComponent<Other>();
  EXPECT_EQ(go->GetComponent<Other>(), other);
  EXPECT_EQ(go->GetComponent<Component>(), other);
}

}  // namespace
}  // namespace engine
