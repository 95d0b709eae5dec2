#pragma once
// A clean engine for every test: no scenes or objects, class-wide values back to their start,
// and the debug log captured into `logLines` instead of the console.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::Debug::setSink([this](eng::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    eng::Debug::setSink({});
    eng::engine().reset();
  }
  static void frames(int n, double dt = 0.1) { eng::engine().runFrames(n, dt); }
  std::vector<std::string> logLines;
};
