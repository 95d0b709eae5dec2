/*
 * Passes calls straight to the current platform and holds messages from the host in a queue until
 * the frame's input step. One system, created on first use, owns both the queue and the platform
 * pointer, and the static methods reach it through sys(). The mutex guards the queue alone; the
 * platform pointer is read and set without it.
 */
#include "engine/host/host_bridge.h"

#include <mutex>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace eng {
namespace {

struct Message {
  std::string object, name, arg;
};

class BridgeSystem : public System {
 public:
  void frameInput() override {
    // The platform runs before the queue is taken, so a message it posts here still goes out this
    // frame. It must also run outside the lock, because postMessage takes the same non-recursive
    // mutex.
    current->frame(Time::deltaTime(), Time::unscaledDeltaTime());
    {
      std::lock_guard lock(mutex);
      if (queue.empty()) return;
      // Swapping lets handlers run without the lock. A message posted by a handler lands in the
      // emptied queue and waits for the next frame.
      batch.swap(queue);
    }
    for (Message& m : batch) {
      GameObject* go = GameObject::find(m.object);
      if (go == nullptr) {
        Debug::logWarning("HostBridge: no active object named '" + m.object + "' for message '" + m.name + "'");
        continue;
      }
      go->sendMessage(m.name, m.arg);
    }
    batch.clear();
  }
  void reset() override {
    {
      std::lock_guard lock(mutex);
      queue.clear();
    }
    batch.clear();
    simulated.reset();
    // A platform set by the caller is let go without a call to its own reset().
    current = &simulated;
  }

  SimulatedHost simulated;
  HostPlatform* current = &simulated;
  std::mutex mutex;
  std::vector<Message> queue;  // guarded by mutex
  std::vector<Message> batch;  // main thread only
};

BridgeSystem& sys() {
  // Never destroyed, like the engine: it stays registered for the life of the process.
  static BridgeSystem* s = [] {
    auto* p = new BridgeSystem();
    engine().addSystem(p);
    return p;
  }();
  return *s;
}

}  // namespace

void HostBridge::ensureRegistered() { (void)sys(); }

HostValue HostBridge::callStaticWith(std::string_view className, std::string_view method,
                                     std::span<const HostValue> args) {
  return sys().current->callStatic(className, method, args);
}

HostValue HostBridge::callInstanceWith(std::string_view objectName, std::string_view method,
                                       std::span<const HostValue> args) {
  return sys().current->callInstance(objectName, method, args);
}

HostValue HostBridge::getStaticField(std::string_view className, std::string_view field) {
  return sys().current->getStaticField(className, field);
}

void HostBridge::postMessage(std::string objectName, std::string messageName, std::string arg) {
  BridgeSystem& s = sys();
  std::lock_guard lock(s.mutex);
  s.queue.push_back(Message{std::move(objectName), std::move(messageName), std::move(arg)});
}

int HostBridge::queuedMessages() {
  BridgeSystem& s = sys();
  std::lock_guard lock(s.mutex);
  // Messages already swapped out for delivery are not counted.
  return static_cast<int>(s.queue.size());
}

SimulatedHost& HostBridge::simulated() {
  BridgeSystem& s = sys();
  s.current = &s.simulated;
  return s.simulated;
}

void HostBridge::setPlatform(HostPlatform* platform) {
  BridgeSystem& s = sys();
  s.current = platform ? platform : &s.simulated;
}

HostPlatform& HostBridge::platform() { return *sys().current; }

}  // namespace eng
