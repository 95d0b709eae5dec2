#pragma once
// The bridge to the host (the platform around the game): calls of host-side classes, objects
// and static fields by name, and messages from the host to a scene object by name.
//  Calls go to the current HostPlatform (the built-in SimulatedHost unless one is set).
//  postMessage() may be called at any time (from any thread, as a device host does); the
//  message is delivered in the next frame's input step, before the update hooks, as
//  GameObject::find(objectName)->sendMessage(messageName, arg). It reaches only handlers that
//  components registered with Component::registerMessage under that name; a missing object
//  gets a logged warning and nothing else happens.
// The bridge registers itself with the engine on first use; eng::engine().reset() drops
// undelivered messages and puts the simulated host back to its clean state.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_platform.h"
#include "engine/host/host_value.h"
#include "engine/host/simulated_host.h"

namespace eng {

class HostBridge {
 public:
  template <class... A>
  static HostValue callStatic(std::string_view className, std::string_view method, A&&... args) {
    const HostValue packed[] = {HostValue(), HostValue(std::forward<A>(args))...};
    return callStaticWith(className, method, std::span<const HostValue>(packed + 1, sizeof...(A)));
  }
  template <class... A>
  static HostValue callInstance(std::string_view objectName, std::string_view method, A&&... args) {
    const HostValue packed[] = {HostValue(), HostValue(std::forward<A>(args))...};
    return callInstanceWith(objectName, method, std::span<const HostValue>(packed + 1, sizeof...(A)));
  }
  static HostValue callStaticWith(std::string_view className, std::string_view method,
                                  std::span<const HostValue> args);
  static HostValue callInstanceWith(std::string_view objectName, std::string_view method,
                                    std::span<const HostValue> args);
  static HostValue getStaticField(std::string_view className, std::string_view field);

  // From the host: delivered at the next frame.
  static void postMessage(std::string objectName, std::string messageName, std::string arg = {});
  [[nodiscard]] static int queuedMessages();

  // The built-in simulated host; also makes it the current platform.
  static SimulatedHost& simulated();
  // A platform owned by the caller; it must outlive its use. nullptr: the built-in one.
  static void setPlatform(HostPlatform* platform);
  [[nodiscard]] static HostPlatform& platform();

  // Makes sure the bridge takes part in the frame. Every call above does this.
  static void ensureRegistered();
};

}  // namespace eng
