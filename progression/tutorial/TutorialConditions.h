#pragma once

#include <array>
#include <string_view>

namespace mk::TutorialConditions {

// What the catalogue's tutorials wait for, named once for their triggers and
// for the table check that makes sure the built-in tables let each one start.

// "TutShowOrderInfo" follows the queue tutorial ("11100000") only at this level.
inline constexpr int kOrderInfoLevel = 2;
// "DailyTutorial" explains the first daily-order card from this level on.
inline constexpr int kDailyTutorialLevel = 7;
struct TaskTutorial {
  std::string_view tutorial;
  std::string_view task;
};
// Opening the task detail of the first order.
inline constexpr TaskTutorial kFirstTaskTutorial = {"0_1_1_1", "0_1_1"};
// Claiming these tasks in the task detail.
inline constexpr std::array<TaskTutorial, 3> kClaimTutorials = {
    {{"15000000", "0_1_9"}, {"13000000", "0_2_1"}, {"17000000", "0_1_13"}}};
// The restaurant's task list holding this task ready.
inline constexpr TaskTutorial kListTutorial = {"12000000", "1_4_1"};

}  // namespace mk::TutorialConditions
