/*
 * Runs a real Application frame by frame and checks the lifecycle of objects, components, scenes
 * and singletons. Recorder components append their callbacks to one shared log, so a single
 * comparison proves both which calls came and in what order, across objects too. Creation and
 * activation take effect at once, while starts, updates, scene loads and ordinary destruction wait
 * for a frame, so the tests step the application before looking at those results. Ref handles show
 * whether an object is gone without touching freed memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Singleton.h"
#include "platform/Time.h"

using namespace engine;

namespace {

// Shared by all recorders and emptied in SetUp. Tests also clear it midway to leave the setup
// calls out of a comparison.
std::vector<std::string> gLog;

class Recorder : public Component {
 public:
  // AddComponent passes its arguments on to this constructor, so a test can tell several recorders
  // apart by their tags.
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  std::string tag_;

 protected:
  void Awake() override { gLog.push_back(tag_ + ".Awake"); }
  void OnEnable() override { gLog.push_back(tag_ + ".OnEnable"); }
  void Start() override { gLog.push_back(tag_ + ".Start"); }
  void Update() override {
    // Off unless a test asks for it, so that tests running many frames can still compare the whole
    // log.
    if (logUpdates) gLog.push_back(tag_ + ".Update");
  }
  void LateUpdate() override {
    if (logUpdates) gLog.push_back(tag_ + ".LateUpdate");
  }
  void OnDisable() override { gLog.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { gLog.push_back(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { gLog.push_back(tag_ + (p ? ".Pause" : ".Resume")); }
  void OnApplicationFocus(bool f) override { gLog.push_back(tag_ + (f ? ".Focus" : ".Blur")); }
  void OnApplicationQuit() override { gLog.push_back(tag_ + ".Quit"); }

 public:
  bool logUpdates = false;
};

class SiblingReader : public Component {
 public:
  bool sawSibling = false;

 protected:
  // The answer depends on the moment of waking: a Recorder added after this component is seen only
  // if Awake is held back until then.
  void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
};

class EngineCore : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  // GoogleTest builds a new fixture per test, so each test starts with an application of its own.
  Application app;
};

TEST_F(EngineCore, CallbackOrderThroughALifetime) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->logUpdates = true;
  // Both calls run inside AddComponent, before it returns. Start waits for the next frame, where
  // it comes ahead of the first Update.
  EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  app.RunFrame(1 / 60.f);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  gLog.clear();
  r->logUpdates = false;
  // Switching off and on again gives OnDisable and OnEnable only: Awake and Start happen once in a
  // lifetime.
  go->SetActive(false);
  go->SetActive(true);
  // Being disabled already, the component gets OnDestroy without a second OnDisable when its
  // object goes.
  r->SetEnabled(false);
  app.SetPaused(true);  // disabled components still hear the application
  // The raw pointer must not be used after the frame that destroys the object. The handle can
  // still be asked and then reads as false.
  Ref<GameObject> handle(go);
  Destroy(go);
  EXPECT_TRUE(handle);  // carried out at the end of the frame
  app.RunFrame(1 / 60.f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(gLog,
            (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.OnDisable", "r.Pause", "r.OnDestroy"}));
}

TEST_F(EngineCore, InactiveObjectWakesOnFirstActivation) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  // An inactive parent holds back even Awake, so nothing is logged until the parent is switched
  // on.
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(gLog.empty());
  app.RunFrame(1 / 60.f);
  EXPECT_TRUE(gLog.empty());
  parent->SetActive(true);
  app.RunFrame(1 / 60.f);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start"}));
}

TEST_F(EngineCore, TemplateComponentsWakeAfterTheWholeObjectIsBuilt) {
  Assets::RegisterTemplate("test/pair", [](GameObject* parent) {
    GameObject* go = GameObject::Create("Pair", parent);
    // The reader is added before the component it looks for. Waking inside AddComponent, as on a
    // plain object, would find no sibling, so this order shows that a template wakes its
    // components only once they are all there.
    go->AddComponent<SiblingReader>();
    go->AddComponent<Recorder>();
    return go;
  });
  GameObject* go = Assets::Instantiate("test/pair");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->GetComponent<SiblingReader>()->sawSibling);
  EXPECT_EQ(Assets::Instantiate("test/missing"), nullptr);
}

TEST_F(EngineCore, DestroyingAParentTakesChildrenAndHandlesExpire) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  parent->AddComponent<Recorder>("p");
  auto* c = child->AddComponent<Recorder>("c");
  Ref<Recorder> childRef(c);
  app.RunFrame(1 / 60.f);
  gLog.clear();
  Destroy(parent);
  app.RunFrame(1 / 60.f);
  EXPECT_FALSE(childRef);
  // The parent's calls come before the child's, and each component is disabled before it is
  // destroyed.
  EXPECT_EQ(gLog, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(EngineCore, DelayedDestroyFollowsScaledTime) {
  GameObject* go = GameObject::Create("A");
  Ref<GameObject> handle(go);
  Destroy(go, 0.5f);
  // At scale 0 the two seconds that follow add nothing to the delay. Afterwards 0.45 stays below
  // the 0.5 asked for, and 0.1 more makes 0.55, which leaves a margin on both sides for the length
  // of a frame.
  Time::SetTimeScale(0.f);
  app.RunFor(2.0);
  EXPECT_TRUE(handle);
  Time::SetTimeScale(1.f);
  app.RunFor(0.45);
  EXPECT_TRUE(handle);
  app.RunFor(0.1);
  EXPECT_FALSE(handle);
}

TEST_F(EngineCore, HierarchyOrderAndLookup) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* c = GameObject::Create("C", root);
  // The order A, B, C becomes C, A, B, which puts B at index 2. Moving A to the end then gives C,
  // B, A.
  c->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), c);
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  a->SetSiblingIndex(5);  // clamps to last
  EXPECT_EQ(root->Child(2), a);
  GameObject::Create("Deep", b);
  EXPECT_EQ(GameObject::Find("Root/B/Deep"), b->FindChild("Deep"));
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("Root/B/Deep"), nullptr);  // finding sees active objects only
  EXPECT_NE(root->FindChild("B/Deep"), nullptr);        // a child path sees all
  EXPECT_EQ(GameObject::Find("Deep"), nullptr);
}

// The kept "active in the hierarchy" answer matches the parents' own flags
// after every way of changing them, and components hear each change once.
TEST_F(EngineCore, ActiveInTheHierarchyFollowsEveryChangeOfFlagsAndParents) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", a);
  GameObject* c = GameObject::Create("C", b);
  GameObject* other = GameObject::Create("Other");
  c->AddComponent<Recorder>("c");
  const std::vector<GameObject*> all{root, a, b, c, other};
  // Works the answer out the slow way, from the object up to its root: one flag that is off
  // anywhere on the way makes it inactive. Each object is checked after each step, so a stale
  // answer is reported with the step that caused it.
  auto expectMatchesFlags = [&](const char* step) {
    for (GameObject* go : all) {
      bool active = true;
      for (GameObject* p = go; p; p = p->parent()) active = active && p->activeSelf();
      EXPECT_EQ(go->activeInHierarchy(), active) << step << ": " << go->name();
    }
  };
  struct Step {
    const char* what;
    std::function<void()> make;
  };
  // Each step starts from the state the one before it left, so the order matters, and so does the
  // log compared at the end.
  const Step steps[] = {
      {"a off", [&] { a->SetActive(false); }},
      {"b off under an inactive a", [&] { b->SetActive(false); }},
      {"a on again, b still off", [&] { a->SetActive(true); }},
      {"b on", [&] { b->SetActive(true); }},
      {"other off", [&] { other->SetActive(false); }},
      {"b moved under the inactive other", [&] { b->SetParent(other); }},
      {"a child made under the inactive b",
       [&] {
         GameObject* d = GameObject::Create("D", b);
         EXPECT_FALSE(d->activeInHierarchy());
         // Removed at once, so that it does not stay below b for the steps that follow.
         app.DestroyImmediate(d);
       }},
      {"other on", [&] { other->SetActive(true); }},
      {"c off, then b back under root",
       [&] {
         c->SetActive(false);
         b->SetParent(root);
       }},
      {"c moved to the scene's roots and on",
       [&] {
         c->SetParent(nullptr);
         c->SetActive(true);
       }},
  };
  for (const Step& s : steps) {
    s.make();
    expectMatchesFlags(s.what);
  }
  // The recorder hears only real changes of its own state. Switching b off under an inactive a, or
  // a back on while b is still off, adds nothing. The pairs of OnDisable and OnEnable come from a
  // off and b on, from the move under other and other on, and from c's own flag going off and on.
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                            "c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(EngineCore, WorldTransformsFollowTheParentChain) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().SetLocalPosition({100, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2});
  GameObject* child = GameObject::Create("C", parent);
  child->transform().SetLocalPosition({10, 0});
  // Scale, then rotation, then offset: (10, 0) doubles to (20, 0), turns by 90 degrees to (0, 20)
  // and moves by (100, 0) to (100, 20).
  Vec2 world = child->transform().position();
  EXPECT_NEAR(world.x, 100, 1e-4);
  EXPECT_NEAR(world.y, 20, 1e-4);
  // Setting a world position has to run the parent's transform backwards: (-100, 0) from the
  // parent turns back to (0, 100) and halves to a local (0, 50).
  child->transform().SetPosition({0, 0});
  Vec2 back = child->transform().position();
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
}

TEST_F(EngineCore, LifecycleEventsReachActiveComponentsOnly) {
  GameObject::Create("On")->AddComponent<Recorder>("on");
  GameObject* off = GameObject::Create("Off");
  off->AddComponent<Recorder>("off");
  off->SetActive(false);
  // Drops the calls from waking and from switching "off" off, so only the application's events
  // remain.
  gLog.clear();
  app.SetFocused(false);
  app.SetPaused(true);
  app.Quit();
  // Asking twice must not send the event twice.
  app.Quit();
  EXPECT_EQ(gLog, (std::vector<std::string>{"on.Blur", "on.Pause", "on.Quit"}));
  EXPECT_TRUE(app.QuitRequested());
}

// Destroys another object at once from its update, before that one's turn.
class Destroyer : public Component {
 public:
  GameObject* victim = nullptr;

 protected:
  void Update() override {
    if (victim) Application::Current().DestroyImmediate(victim);
    // The object is gone after the call, so the pointer is cleared to keep the next frame from
    // using it again.
    victim = nullptr;
  }
};

// Frames skip what has nothing to do (empty updates, a start scan while
// nothing changed), yet each component still starts and updates as soon as
// it may, however it got there.
TEST_F(EngineCore, EveryComponentStartsAndUpdatesOnceItMayAfterIdleFrames) {
  GameObject::Create("Plain")->AddComponent<SiblingReader>();  // no update of its own
  auto* early = GameObject::Create("Early")->AddComponent<Recorder>("early");
  early->logUpdates = true;
  app.RunFrames(3);
  gLog.clear();
  app.RunFrame(1.f / 60.f);
  EXPECT_EQ(gLog, (std::vector<std::string>{"early.Update", "early.LateUpdate"}));

  // Enabled after idle frames; added to an object that was already there; its object activated.
  auto* enabled = GameObject::Create("Enabled")->AddComponent<Recorder>("enabled");
  // Disabled before any frame has run, so its Start is still owed and must come once it is
  // enabled, even after idle frames.
  enabled->SetEnabled(false);
  enabled->logUpdates = true;
  GameObject* inactive = GameObject::Create("Inactive");
  inactive->SetActive(false);
  inactive->AddComponent<Recorder>("activated")->logUpdates = true;
  app.RunFrames(3);
  gLog.clear();
  enabled->SetEnabled(true);
  app.RunFrame(1.f / 60.f);
  GameObject::Find("Early")->AddComponent<Recorder>("added")->logUpdates = true;
  app.RunFrame(1.f / 60.f);
  inactive->SetActive(true);
  app.RunFrame(1.f / 60.f);
  // Updates keep the order the components came in.
  const std::vector<std::string> expected{
      "enabled.OnEnable",     "enabled.Start",      "early.Update",     "enabled.Update",
      "early.LateUpdate",     "enabled.LateUpdate", "added.Awake",      "added.OnEnable",
      "added.Start",          "early.Update",       "enabled.Update",   "added.Update",
      "early.LateUpdate",     "enabled.LateUpdate", "added.LateUpdate", "activated.Awake",
      "activated.OnEnable",   "activated.Start",    "early.Update",     "enabled.Update",
      "activated.Update",     "added.Update",       "early.LateUpdate", "enabled.LateUpdate",
      "activated.LateUpdate", "added.LateUpdate"};
  // The component tagged "activated" was attached before "added", so its Update goes first
  // although it woke a frame later.
  EXPECT_EQ(gLog, expected);

  // One destroyed at once by an earlier one's update gets no call of that frame.
  auto* destroyer = GameObject::Create("Destroyer")->AddComponent<Destroyer>();
  auto* victim = GameObject::Create("Victim")->AddComponent<Recorder>("victim");
  victim->logUpdates = true;
  // Lets both components start while the victim is not yet set, so the next frame holds updates
  // only.
  app.RunFrame(1.f / 60.f);
  destroyer->victim = victim->gameObject();
  gLog.clear();
  app.RunFrame(1.f / 60.f);
  std::vector<std::string> victimCalls;
  for (const std::string& line : gLog)
    if (line.rfind("victim.", 0) == 0) victimCalls.push_back(line);
  // The destroyer was added first and so updates first. Its victim gets the two farewell calls but
  // neither Update nor LateUpdate, even though the frame had already begun.
  EXPECT_EQ(victimCalls, (std::vector<std::string>{"victim.OnDisable", "victim.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

// ---- scenes ---------------------------------------------------------------

TEST_F(EngineCore, AdditiveAddressLoadCompletesOnALaterFrame) {
  SceneManager::RegisterAddressable(
      "Scenes/Test", [](Scene&) { GameObject::Create("InTest")->AddComponent<Recorder>("t"); });
  // Asking twice for the same address gives two separate scenes, each built by its own run of the
  // function registered above.
  auto first = SceneManager::LoadAddressable("Scenes/Test");
  auto second = SceneManager::LoadAddressable("Scenes/Test");
  EXPECT_FALSE(first->isDone());
  app.RunFrame(1 / 60.f);
  ASSERT_TRUE(first->Succeeded());
  ASSERT_TRUE(second->Succeeded());
  EXPECT_NE(first->GetScene(), second->GetScene());
  EXPECT_EQ(first->GetScene()->RootCount(), 1);
  EXPECT_EQ(SceneManager::sceneCount(), 3);  // the start scene stays active
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "");

  auto unload = SceneManager::UnloadScene(first->GetScene());
  app.RunFrame(1 / 60.f);
  EXPECT_TRUE(unload->Succeeded());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // Both scenes hold a recorder with this tag, so a count of one shows that only the unloaded
  // scene lost its object.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "t.OnDestroy"), 1);
}

TEST_F(EngineCore, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  SceneManager::RegisterBuiltIn("Next", [](Scene&) { GameObject::Create("NextRoot"); });
  GameObject* kept = GameObject::Create("Kept");
  // Takes the object out of the scene about to be replaced, so it outlives the load. "Lost" stays
  // behind and goes with its scene.
  SceneManager::DontDestroyOnLoad(kept);
  Ref<GameObject> lost(GameObject::Create("Lost"));
  SceneManager::LoadScene("Next");
  app.RunFrame(1 / 60.f);
  EXPECT_FALSE(lost);
  EXPECT_EQ(GameObject::Find("Kept"), kept);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
  EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
}

TEST_F(EngineCore, UnknownSceneFailsWithoutCrashing) {
  auto op = SceneManager::LoadAddressable("Scenes/Nowhere");
  app.RunFrame(1 / 60.f);
  // A failed load still counts as done, so code waiting on the operation does not wait forever.
  // Success has to be asked for separately.
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->Succeeded());
}

// ---- singletons -------------------------------------------------------------

class Hub : public Singleton<Hub> {
 public:
  int registrations = 0;

 protected:
  void OnRegistration() override { ++registrations; }
};

class Keeper : public PersistentSingleton<Keeper> {};

TEST_F(EngineCore, SingletonFormsKeepOneInstance) {
  // No Hub exists yet, so this first call makes one. The second call must find it, without a
  // second registration.
  Hub* hub = Hub::Instance();
  EXPECT_EQ(hub, Hub::Instance());
  EXPECT_EQ(hub->registrations, 1);
  // The handle is to the object, not the component: a surplus copy takes its whole object away
  // with it.
  Ref<GameObject> copy(GameObject::Create("Copy"));
  copy->AddComponent<Hub>();
  app.RunFrame(1 / 60.f);
  EXPECT_FALSE(copy);

  GameObject* first = GameObject::Create("K1");
  first->AddComponent<Keeper>();
  Ref<GameObject> second(GameObject::Create("K2"));
  second->AddComponent<Keeper>();
  app.RunFrame(1 / 60.f);
  EXPECT_FALSE(second);
  // The first one stays the instance when a second appears, and its object is moved to the
  // persistent scene.
  EXPECT_EQ(Keeper::instance()->gameObject(), first);
  EXPECT_EQ(first->scene(), SceneManager::PersistentScene());
}

}  // namespace
