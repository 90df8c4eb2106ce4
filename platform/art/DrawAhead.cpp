#include "platform/art/DrawAhead.h"

#include <cstdint>
#include <deque>

#include "platform/Application.h"
#include "platform/render/Sprite.h"

namespace engine::art {
namespace {

// An item icon takes a few milliseconds; two a frame stay well inside it.
constexpr int kPerFrame = 2;

struct Waiting {
  std::string atlas;
  std::string sprite;
};

struct State {
  std::deque<Waiting> queue;
  std::uint64_t run = 0;  // the run the frame hook belongs to
};

State& TheState() {
  static State state;
  return state;
}

void DrawSome() {
  State& s = TheState();
  for (int drawn = 0; drawn < kPerFrame && !s.queue.empty();) {
    const Waiting next = std::move(s.queue.front());
    s.queue.pop_front();
    render::SpriteAtlas* atlas = render::Sprites::Atlas(next.atlas);
    if (!atlas || atlas->Has(next.sprite)) continue;
    atlas->GetSprite(next.sprite);
    if (atlas->Has(next.sprite)) ++drawn;  // an unknown name costs no turn
  }
}

}  // namespace

void DrawSpritesAhead(std::string_view atlasName, const std::vector<std::string>& spriteNames) {
  if (!Application::Exists()) return;
  State& s = TheState();
  Application& app = Application::Current();
  if (s.run != app.RunId()) {
    // A new run: what an earlier run left waiting belongs to its atlases.
    s.queue.clear();
    s.run = app.RunId();
    app.AddFrameCallback(FramePhase::EndOfFrame, [] { DrawSome(); });
  }
  for (const std::string& name : spriteNames) {
    bool queued = false;
    for (const Waiting& w : s.queue) queued = queued || (w.sprite == name && w.atlas == atlasName);
    if (!queued) s.queue.push_back({std::string(atlasName), name});
  }
}

int SpritesWaitingToBeDrawn() {
  const State& s = TheState();
  return Application::Exists() && s.run == Application::Current().RunId() ? static_cast<int>(s.queue.size())
                                                                          : 0;
}

}  // namespace engine::art
