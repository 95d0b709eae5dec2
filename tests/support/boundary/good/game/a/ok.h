/*
 * Inline helper that requests scene 1 through the engine's scene manager.
 */
#pragma once
#include "engine/engine.h"
#include "engine/physics/physics.h"

inline void load() { eng::SceneManager::loadScene(1); }
