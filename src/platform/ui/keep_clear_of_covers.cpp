/*
 * Registers the component for loading, with its two edge switches as fields.
 */
#include "platform/ui/keep_clear_of_covers.h"

#include "platform/assets/registry.h"

BF_COMPONENT_NAMED(bf::KeepClearOfCovers, KeepClearOfCovers, "KeepClearOfCovers") {
  t.field("bottom", &bf::KeepClearOfCovers::bottom).field("top", &bf::KeepClearOfCovers::top);
}
