#pragma once

namespace engine::ui {

// Registers the built-in scene "gallery": every widget of the toolkit and the
// drawn art on one screen, for looking at them in a window and in screenshots.
void RegisterGalleryScene();

inline constexpr const char* kGallerySceneName = "gallery";

}  // namespace engine::ui
