/*
 * Keeps one pointer to the set in use, with null standing for processContext; MakeCurrent hands
 * back the raw pointer, null included, so nested callers can restore it.
 */
#include "platform/core/engine_context.h"

namespace bf {
namespace {
EngineContext processContext;
EngineContext* currentContext = nullptr;
}  // namespace

EngineContext& EngineContext::current() { return currentContext ? *currentContext : processContext; }

EngineContext* EngineContext::MakeCurrent(EngineContext* context) {
  EngineContext* replaced = currentContext;
  currentContext = context;
  return replaced;
}

}  // namespace bf
