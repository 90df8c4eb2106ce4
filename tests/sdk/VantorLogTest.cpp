/*
 * Checks that the core logger writes its lines, wrapped in a colour tag, only in builds that
 * define VANTOR_LOG_DEBUG.
 */
#include <gtest/gtest.h>

#include "sdk/core/VantorLog.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

TEST(VantorLogTest, WritesColouredLinesOnlyWithTheDebugSwitch) {
  LogCapture capture;
  CoreLogger::Info("hello");
  CoreLogger::Warning(std::runtime_error("careful"));
  CoreLogger::Error("broken");
#ifdef VANTOR_LOG_DEBUG
  // An ASSERT, because the indexing below needs all three lines.
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].text, "<color=#ecbd77> hello </color>");
  EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[2].text, "<color=#ecbd77> broken </color>");
#else
  EXPECT_TRUE(capture.Lines().empty());
#endif
}

}  // namespace
}  // namespace vantor
