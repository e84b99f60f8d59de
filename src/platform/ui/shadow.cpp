/*
 * Registers both components; Outline adds no fields and takes over Shadow's two.
 */
#include "platform/ui/shadow.h"

#include "platform/assets/registry.h"

BF_COMPONENT_NAMED(bf::Shadow, Shadow, "Shadow") {
  t.field("effectColor", &bf::Shadow::effectColor).field("effectDistance", &bf::Shadow::effectDistance);
}
BF_COMPONENT_NAMED(bf::Outline, Outline, "Outline") { t.inherits<bf::Shadow>(); }
