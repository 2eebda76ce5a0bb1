/*
 * Checks that DebugLog hands out one object and that writing and dumping create no file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pn/scene/DebugLog.h"

using PN::Scene::DebugLog;

namespace {

TEST(DebugLog, IsOneSharedObject) {
  EXPECT_EQ(&DebugLog::Instance(), &DebugLog::Instance());
  EXPECT_EQ(DebugLog::fileName, "Temp/LogData.txt");
}

TEST(DebugLog, WritesNoFile) {
  namespace fs = std::filesystem;
  // The log's file name is relative, so the test moves to a directory of its own and returns
  // afterwards.
  const fs::path saved = fs::current_path();
  const fs::path dir =
      fs::temp_directory_path() / ("quolix-debuglog-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  DebugLog::Instance().Write("hello");
  DebugLog::Instance().Dump();
  const bool created = fs::exists(fs::path(DebugLog::fileName)) || fs::exists("Temp");
  fs::current_path(saved);
  fs::remove_all(dir);
  // Checked after the cleanup, so a failure leaves no directory behind.
  EXPECT_FALSE(created);
}

}  // namespace
