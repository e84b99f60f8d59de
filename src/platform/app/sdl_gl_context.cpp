/*
 * Wraps the OpenGL ES context of an SDL window that it refers to but does not destroy. Create
 * leaves the new context current, which the swap interval and the glGetString calls after it
 * depend on. The window has to outlive this object, since switching and swapping both use it.
 */
#include "platform/app/sdl_gl_context.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace bf {

std::unique_ptr<SdlGlContext> SdlGlContext::Create(SDL_Window* window, bool vsync, std::string* error) {
  std::unique_ptr<SdlGlContext> self(new SdlGlContext);
  self->window_ = window;
  self->context_ = SDL_GL_CreateContext(window);
  if (!self->context_) {
    if (error) *error = std::string("cannot create an OpenGL ES 3 context: ") + SDL_GetError();
    return nullptr;
  }
  // On failure the returning unique_ptr deletes the context through the destructor.
  if (!self->MakeCurrent()) {
    if (error) *error = std::string("cannot make the OpenGL ES context current: ") + SDL_GetError();
    return nullptr;
  }
  // Late-swap tearing where the driver has it, plain vertical sync otherwise.
  if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!vsync) SDL_GL_SetSwapInterval(0);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  self->description_ = std::string(version ? version : "OpenGL ES") + " (" + (renderer ? renderer : "?") + ")";
  return self;
}

SdlGlContext::~SdlGlContext() {
  if (context_) SDL_GL_DeleteContext(context_);
}

bool SdlGlContext::MakeCurrent() {
  // Skips the switch when the context is already current on this thread.
  if (SDL_GL_GetCurrentContext() == context_) return true;
  return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void SdlGlContext::SwapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace bf
