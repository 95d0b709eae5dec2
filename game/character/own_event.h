#pragma once
// A per-object callback list for plain members of components: a copy made from a template
// starts without subscribers, because the copy's own creation binds its listeners again.
#include "engine/event/local_event.h"

namespace GameDevUtils {

template <class... Args>
using OwnEvent = eng::LocalEvent<Args...>;

}  // namespace GameDevUtils
