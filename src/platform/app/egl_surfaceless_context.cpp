/*
 * Makes OpenGL ES 3 contexts that need no window or surface. Create opens the process-wide display
 * on its first call, then picks a configuration, creates the context and makes it current, in that
 * order, as each step uses the result of the one before. A failed step ends in nullptr with a
 * reason, and whatever this context already owned is released by its destructor.
 */
#include "platform/app/egl_surfaceless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

namespace bf {
namespace {

// Every surfaceless context of the process shares one EGL display, initialised once and kept
// until the process ends: terminating it makes Mesa unload its driver, which costs the next
// context a full start-up and leaves the driver's allocations orphaned.
struct SharedDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

// Matches whole words of a space-separated list. A plain strstr would also accept a longer name
// that merely contains the wanted one, so the characters on both sides are checked and the search
// goes on past a partial hit. A null list, which eglQueryString returns on failure, has no
// extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool startsWord = p == list || p[-1] == ' ';
    const bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// eglGetError also resets the stored error, so this has to be called once, straight after the call
// that failed.
std::string EglErrorText() {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "EGL error 0x%04x", static_cast<unsigned>(eglGetError()));
  return buffer;
}

SharedDisplay OpenSharedDisplay() {
  SharedDisplay out;
  // Asked without a display, EGL lists the client extensions, which tell whether the surfaceless
  // platform exists before any display is opened.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    out.error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless is missing)";
    return out;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    out.error = "EGL has no eglGetPlatformDisplayEXT";
    return out;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    out.error = "no surfaceless EGL display: " + EglErrorText();
    return out;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    out.error = "eglInitialize failed: " + EglErrorText();
    return out;
  }
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    out.error = "the EGL display cannot make a context current without a surface";
    return out;
  }
  // Set only after every check has passed: a display still at EGL_NO_DISPLAY is how Create
  // recognises a failure.
  out.display = display;
  return out;
}

}  // namespace

std::unique_ptr<EglSurfacelessContext> EglSurfacelessContext::Create(std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<EglSurfacelessContext> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Opened once, by the first call. A failure is kept too, so later calls report the same error
  // without trying again.
  static const SharedDisplay shared = OpenSharedDisplay();
  if (shared.display == EGL_NO_DISPLAY) return fail(shared.error);
  EGLDisplay display = shared.display;
  // eglCreateContext makes a context of the API bound on the calling thread, so the binding is set
  // on each call and not just with the shared display.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL has no OpenGL ES: " + EglErrorText());

  std::unique_ptr<EglSurfacelessContext> self(new EglSurfacelessContext);
  self->display_ = display;
  // The reason is already built as the argument when self is reset, so the EGL calls of the
  // destructor cannot replace the error code it quotes.
  auto failAfterInit = [&](std::string why) {
    self.reset();
    return fail(std::move(why));
  };

  // The surface type defaults to EGL_WINDOW_BIT; 0 lifts that demand, so configurations that
  // cannot draw to a window match as well.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
    return failAfterInit("no EGL configuration renders OpenGL ES 3");

  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return failAfterInit("cannot create an OpenGL ES 3 context: " + EglErrorText());
  // Stored before MakeCurrent, which reads it, and so that the destructor destroys the context if
  // that step fails.
  self->context_ = context;
  if (!self->MakeCurrent()) return failAfterInit("cannot make the OpenGL ES context current: " + EglErrorText());

  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  self->description_ = std::string(version ? version : "OpenGL ES") + " (" + (renderer ? renderer : "?") + ")";
  return self;
}

EglSurfacelessContext::~EglSurfacelessContext() {
  if (!display_) return;
  if (context_) {
    // A context that is still current would only be marked for deletion, so it is let go first.
    // The display stays open, as other contexts share it.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
}

bool EglSurfacelessContext::MakeCurrent() {
  if (eglGetCurrentContext() == context_) return true;
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace bf
