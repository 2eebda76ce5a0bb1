/*
 * Checks that an installed sink receives each logged line with its level, in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"

TEST(Log, SinkReceivesEveryLineWithItsLevel) {
  std::vector<std::string> lines;
  engine::Log::SetSink(
      [](std::string_view level, std::string_view line, void* user) {
        // The views are copied into a string because the text they point to may not outlast the
        // call.
        static_cast<std::vector<std::string>*>(user)->push_back(std::string(level) + ":" +
                                                                std::string(line));
      },
      &lines);
  engine::Log::Error("MainFieldControlleris nothing");
  engine::Log::Info("hello");
  // Removed before the vector it points to goes away.
  engine::Log::SetSink(nullptr, nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "error:MainFieldControlleris nothing");
  EXPECT_EQ(lines[1], "info:hello");
}
