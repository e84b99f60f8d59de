#pragma once
// A unit changed by a spell cast whose undo is still pending, remembered with that cast.
#include "platform/core/object.h"

template <class Unit>
struct SpellMark {
  bf::Handle<Unit> unit;
  int cast = 0;
};
