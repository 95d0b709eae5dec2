/*
 * Turns lifecycle hooks into "tag:hook" strings in a vector the test owns, while the per-frame
 * hooks are merely counted.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_test.h"

// Records its lifecycle hooks into a shared journal.
class Recorder : public eng::Behaviour {
 public:
  ENG_COMPONENT(Recorder)
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { ++fixedSteps; }
  void update() override { ++updates; }
  void lateUpdate() override { ++lateUpdates; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  int fixedSteps = 0, updates = 0, lateUpdates = 0;

 private:
  void note(const char* what) {
    // Hooks that fire before the test assigns the journal, as inside addComponent on a live
    // object, leave no entry.
    if (journal) journal->push_back(tag + ":" + what);
  }
};
