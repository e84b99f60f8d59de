#pragma once
// Feeds the app's SDL events into Input: the mouse's left button as pointer 0, fingers as
// pointers 1 and up, and the keys Input knows (the phone's back key as KeyCode::Back). Losing
// the focus (or going to the background) lifts every finger and key. Returns true when the
// event was input.
union SDL_Event;

namespace bf {

bool HandleSdlEvent(const SDL_Event& event);

}  // namespace bf
