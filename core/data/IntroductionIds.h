#pragma once

// Ids of the event introductions that the save lists as done
// (GameData.ListDoneTutorial) and that folders from core to the events read.
// The texts are what stored saves hold.

namespace mk::IntroductionIds {

// The task-ticket pass's first showing.
inline constexpr char ShowEventPass[] = "ShowEventPass";
// The merge-ticket pass's first showing.
inline constexpr char ShowEventPass2[] = "ShowEventPass2";

}  // namespace mk::IntroductionIds
