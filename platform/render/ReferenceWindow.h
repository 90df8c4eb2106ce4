#pragma once

#include <memory>
#include <string>

#include "platform/render/Backend.h"

namespace engine::render {

// A bare window with the game window's renderer and pacing that draws only
// its clear colour every frame: the floor the game window's cost is measured
// against.
class ReferenceWindow {
 public:
  virtual ~ReferenceWindow() = default;
  // Polls the events, clears, presents and paces one frame; false once closed.
  virtual bool Frame() = 0;
};

// Null (with the reason) when no display can be opened.
std::unique_ptr<ReferenceWindow> MakeReferenceWindow(const WindowOptions& options = {},
                                                     std::string* error = nullptr);

}  // namespace engine::render
