#include "frame/event_manager.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"

void EventManager::Awake() { singleton::KeepFirst(Instance, *this); }

// The events carry handlers, not data: nothing of the hub is set in a scene.
BF_COMPONENT(EventManager) {}
