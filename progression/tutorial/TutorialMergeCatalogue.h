#pragma once

namespace engine {
class GameObject;
}

namespace mk {

class GreetingTutorialState;
class MergeItemFocusTutorial;

// Registers the merge screen's tutorials that a screen of its own starts: the
// order's first item, the first recharge, the first energy purchase and the
// daily orders' second word.
void RegisterMergeTutorials();
// For a chest's introduction: "Open it" selects the framed chest, starts opening it
// and continues the step.
void AddOpenChestButton(engine::GameObject* step, GreetingTutorialState* dialog,
                        MergeItemFocusTutorial* focus);

}  // namespace mk
