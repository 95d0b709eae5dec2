#pragma once
#include "engine/physics/physics_system.h"
