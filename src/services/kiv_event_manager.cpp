/*
 * Claims the shared Instance at Awake; no fields are registered.
 */
#include "services/kiv_event_manager.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"

void KivEventManager::Awake() { singleton::KeepFirst(Instance, *this); }

BF_COMPONENT(KivEventManager) {}
