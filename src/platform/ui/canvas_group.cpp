/*
 * Registers CanvasGroup's fields by name and reports an alpha outside 0 to 1 as a load error;
 * RectMask2D is registered with no fields of its own.
 */
#include "platform/ui/canvas_group.h"

#include "platform/assets/registry.h"

BF_COMPONENT_NAMED(bf::CanvasGroup, CanvasGroup, "CanvasGroup") {
  t.field("alpha", &bf::CanvasGroup::alpha)
      .field("interactable", &bf::CanvasGroup::interactable)
      .field("blocksRaycasts", &bf::CanvasGroup::blocksRaycasts)
      .check([](const bf::CanvasGroup& g, bf::LoadContext& ctx, const std::string& path) {
        if (g.alpha < 0 || g.alpha > 1) ctx.Error(path + "/alpha", "must be between 0 and 1");
      });
}

BF_COMPONENT_NAMED(bf::RectMask2D, RectMask2D, "RectMask2D") {}
