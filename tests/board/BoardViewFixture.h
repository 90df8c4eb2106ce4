/*
 * Gives view tests a canvas and a way to build a board on it. SetUp fills the shared pointers
 * first; a test then edits the loaded data, calls Build and inspects the views.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "board/BoardController.h"
#include "core/art/GameArt.h"
#include "core/store/StoreFixture.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/Backend.h"
#include "platform/ui/UiFactory.h"

namespace mk::testing {

// The board's view in-process over the real data store, with a headless backend.
class BoardViewFixture : public StoreFixture {
 protected:
  void SetUp() override {
    mk::art::EnsureGameArt();
    data_ = &Loaded();
    backend_ = engine::render::MakeHeadlessBackend(1080, 1920);
    canvas_ = engine::ui::factory::MakeCanvas("BoardScreen")->gameObject();
  }

  BoardController* Build(BoardParams params) {
    auto* board = BoardController::Build(canvas_, params);
    // The frames let the new board create its item views before the test looks at them.
    app_->RunFrames(2);
    return board;
  }

  std::unique_ptr<engine::render::Backend> backend_;
  DataController* data_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace mk::testing
