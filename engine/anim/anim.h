#pragma once
#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"
#include "engine/anim/particle_effect.h"
