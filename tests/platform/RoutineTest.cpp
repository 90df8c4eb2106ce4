/*
 * Tests coroutines that belong to a component and are resumed by the application's frame loop. A
 * test starts routines on a host component, advances frames or seconds, and reads the order of
 * events from a log or the frame count. Covered are waits on scaled and real time, nested
 * routines, conditions and scene loads, and the ways a routine ends early: stopping, deactivation,
 * destruction or an exception. Routines run to their first wait inside StartCoroutine, so some
 * entries appear before any frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Adds nothing to Component; it merely gives routines an owner.
class Host : public Component {};

class Routines : public ::testing::Test {
 protected:
  Host* NewHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
  Application app;
  std::vector<std::string> log;
};

// A length of zero skips that wait, so one routine serves for both clocks. The tag is taken by
// value to live in the coroutine's own frame across waits, while the log is a reference and must
// stay valid until the routine ends.
Routine Waits(std::vector<std::string>& log, std::string tag, float scaled, float realtime) {
  log.push_back(tag + ".begin");
  if (scaled > 0) co_await WaitForSeconds{scaled};
  if (realtime > 0) co_await WaitForSecondsRealtime{realtime};
  log.push_back(tag + ".end");
}

TEST_F(Routines, RunsToTheFirstWaitAtOnce) {
  NewHost()->StartCoroutine(Waits(log, "a", 1.f, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"a.begin"}));
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeWaitsRun) {
  Host* host = NewHost();
  host->StartCoroutine(Waits(log, "scaled", 0.5f, 0));
  host->StartCoroutine(Waits(log, "real", 0, 0.5f));
  Time::SetTimeScale(0.f);
  app.RunFor(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"scaled.begin", "real.begin", "real.end"}));
  // Scaled time stood still during the frozen second, so the whole 0.5 s is still to come: 0.45 s
  // is too short, and a further 0.1 s passes it.
  Time::SetTimeScale(1.f);
  app.RunFor(0.45);
  EXPECT_EQ(log.size(), 3u);
  app.RunFor(0.1);
  EXPECT_EQ(log.back(), "scaled.end");
}

TEST_F(Routines, WaitEndsOnTheFirstFrameAtOrPastItsDueTime) {
  Host* host = NewHost();
  std::int64_t endFrame = 0;
  // The variable is passed as a parameter, not captured. The lambda object dies at the end of this
  // statement while the coroutine lives on, and captures would die with the object, whereas
  // parameters are kept in the coroutine's frame.
  host->StartCoroutine([](std::int64_t& out) -> Routine {
    co_await WaitForSeconds{0.1f};
    out = Time::frameCount();
  }(endFrame));
  app.RunFrames(5);
  EXPECT_EQ(endFrame, 0);
  app.RunFrames(1);
  EXPECT_EQ(endFrame, 6);  // 6 frames of 1/60 s reach 0.1 s
}

TEST_F(Routines, ResumeInDueOrderThenStartOrder) {
  Host* host = NewHost();
  host->StartCoroutine(Waits(log, "late", 0.2f, 0));
  host->StartCoroutine(Waits(log, "early", 0.1f, 0));
  host->StartCoroutine(Waits(log, "tie1", 0.15f, 0));
  host->StartCoroutine(Waits(log, "tie2", 0.15f, 0));
  log.clear();
  // Start order alone would put "late" first. The due times 0.1, 0.15, 0.15 and 0.2 decide, and
  // only the tie falls back to start order.
  app.RunFrame(0.5f);  // all due in one long frame
  EXPECT_EQ(log, (std::vector<std::string>{"early.end", "tie1.end", "tie2.end", "late.end"}));
}

TEST_F(Routines, EndWithTheirOwner) {
  Host* destroyed = NewHost("D");
  Host* deactivated = NewHost("X");
  destroyed->StartCoroutine(Waits(log, "d", 0.1f, 0));
  deactivated->StartCoroutine(Waits(log, "x", 0.1f, 0));
  Destroy(destroyed->gameObject());
  deactivated->gameObject()->SetActive(false);
  // The one left belongs to the destroyed object, whose destruction has not been carried out yet.
  EXPECT_EQ(app.Routines().Count(), 1u);  // deactivation stops at once
  app.RunFor(0.5);
  // Activating the object again must not bring its stopped routine back, so no "x.end" follows.
  deactivated->gameObject()->SetActive(true);
  app.RunFor(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"d.begin", "x.begin"}));
  EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(Routines, StopOneOrAll) {
  Host* host = NewHost();
  RoutineHandle a = host->StartCoroutine(Waits(log, "a", 0.1f, 0));
  host->StartCoroutine(Waits(log, "b", 0.1f, 0));
  EXPECT_TRUE(a.IsRunning());
  // The handle stops one routine; "b" on the same host runs on to its end.
  host->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  app.RunFor(0.2);
  EXPECT_EQ(log.back(), "b.end");
  host->StartCoroutine(Waits(log, "c", 0.1f, 0));
  host->StopAllCoroutines();
  app.RunFor(0.2);
  EXPECT_EQ(log.back(), "c.begin");
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child.begin");
  co_await WaitForSeconds{0.1f};
  log.push_back("child.end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent.begin");
  // The parent is suspended until the child has finished, including the child's own wait of 0.1 s.
  co_await Child(log);
  log.push_back("parent.after-child");
  // The log never grows past 100 entries here, so the routine stays waiting until
  // StopAllCoroutines removes it.
  co_await WaitUntil{[&log] { return log.size() > 100; }};
  log.push_back("parent.never");
}

TEST_F(Routines, AwaitAChildRoutineAndConditions) {
  Host* host = NewHost();
  host->StartCoroutine(Parent(log));
  app.RunFor(0.2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.after-child"}));
  host->StopAllCoroutines();
  EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(Routines, NamedConditionsMayOwnHeapState) {
  bool finished = false;
  NewHost()->StartCoroutine([](bool& out) -> Routine {
    auto text = std::make_shared<std::string>("long enough to live on the heap, not in a small buffer");
    // The condition is a named object owning a shared pointer, then moved into the wait. The text
    // must stay alive while the wait holds it and be released once.
    WaitUntil ready{[text] { return !text->empty(); }};
    co_await std::move(ready);
    // The frame number is captured when the condition is made, so the wait lasts two frames from
    // that point.
    WaitWhile later{[text, frame = Time::frameCount()] { return Time::frameCount() < frame + 2; }};
    co_await std::move(later);
    out = true;
  }(finished));
  app.RunFrames(3);
  EXPECT_TRUE(finished);
}

TEST_F(Routines, AwaitASceneLoad) {
  SceneManager::RegisterAddressable("Scenes/Await", [](Scene&) { GameObject::Create("Loaded"); });
  Host* host = NewHost();
  // Loading a scene would otherwise destroy the host with the old scene, and its routine would end
  // before recording the frame.
  SceneManager::DontDestroyOnLoad(host->gameObject());
  std::int64_t loadedFrame = -1;
  host->StartCoroutine([](std::int64_t& out) -> Routine {
    auto op = SceneManager::LoadAddressable("Scenes/Await");
    co_await op;
    out = Time::frameCount();
  }(loadedFrame));
  // The load has not completed within StartCoroutine; it does so on the first frame, as the
  // expected value of 1 below shows.
  EXPECT_EQ(loadedFrame, -1);
  app.RunFrames(3);
  EXPECT_EQ(loadedFrame, 1);
  EXPECT_NE(GameObject::Find("Loaded"), nullptr);
}

TEST_F(Routines, AThrowingRoutineEndsAndIsLogged) {
  Host* host = NewHost();
  host->StartCoroutine([]() -> Routine {
    co_await NextFrame{};
    // Thrown while the frame loop is resuming the routine. The exception must not leave RunFrames,
    // and the routine must no longer be counted.
    throw std::runtime_error("boom");
  }());
  app.RunFrames(2);
  EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineCanStopItsOwnersRoutines) {
  Host* host = NewHost();
  host->StartCoroutine([](Host* h, std::vector<std::string>& out) -> Routine {
    co_await NextFrame{};
    // Stops the very routine that is executing. A coroutine's frame may not be destroyed while it
    // runs, so its removal has to wait until it suspends.
    h->StopAllCoroutines();
    out.push_back("after-stop");  // runs on to the next wait, then the frame goes
    co_await NextFrame{};
    out.push_back("never");
  }(host, log));
  app.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after-stop"}));
}

}  // namespace
