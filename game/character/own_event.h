#pragma once
// A per-object callback list for plain members of components. Unlike the widget list it is
// not copied with its owner: a copy made from a template starts without subscribers, because
// the copy's own creation binds its listeners again.
#include "engine/ui/ui_event.h"

namespace GameDevUtils {

template <class... Args>
class OwnEvent : public eng::UIEvent<Args...> {
 public:
  OwnEvent() = default;
  OwnEvent(const OwnEvent&) : eng::UIEvent<Args...>() {}
  OwnEvent& operator=(const OwnEvent&) { return *this; }
};

}  // namespace GameDevUtils
