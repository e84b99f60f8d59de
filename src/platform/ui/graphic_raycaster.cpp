/*
 * Registers GraphicRaycaster as a component with no fields of its own.
 */
#include "platform/ui/graphic_raycaster.h"

#include "platform/assets/registry.h"

BF_COMPONENT_NAMED(bf::GraphicRaycaster, GraphicRaycaster, "GraphicRaycaster") {}
