#include "engine/math/vec.h"
