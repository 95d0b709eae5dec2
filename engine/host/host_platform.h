#pragma once
// What the host bridge needs of the host: calls of host-side classes and objects by name. A
// device build implements it over the host's native interface; SimulatedHost stands in here.
// Messages travel the other way through HostBridge::postMessage().
#include <span>
#include <string_view>

#include "engine/host/host_value.h"

namespace eng {

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  virtual HostValue callStatic(std::string_view className, std::string_view method,
                               std::span<const HostValue> args) = 0;
  virtual HostValue callInstance(std::string_view objectName, std::string_view method,
                                 std::span<const HostValue> args) = 0;
  virtual HostValue getStaticField(std::string_view className, std::string_view field) = 0;
  // Once per frame, before the bridge delivers the host's messages. Game and real seconds of
  // this frame.
  virtual void frame(double /*gameSeconds*/, double /*realSeconds*/) {}
  // Back to a clean state (engine reset).
  virtual void reset() {}
};

}  // namespace eng
