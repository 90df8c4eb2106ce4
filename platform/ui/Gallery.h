#pragma once

namespace engine::ui {

// Registers the built-in scene "gallery": every widget of the toolkit and the
// drawn art on one screen, for looking at them in a window and in screenshots.
void RegisterGalleryScene();

inline constexpr const char* kGallerySceneName = "gallery";
// The gallery's second page, every item icon at once ("ItemsPanel/AllItems" opens it, "Back" closes it).
inline constexpr const char* kItemsPageName = "GalleryItems";

}  // namespace engine::ui
