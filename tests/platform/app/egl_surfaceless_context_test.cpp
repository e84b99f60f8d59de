/*
 * Creates EGL contexts without a window and asks OpenGL itself whether they work. Create returns
 * null on failure and puts the reason in the error string.
 */
#include "platform/app/egl_surfaceless_context.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace {

TEST(EglSurfacelessContext, GivesAnOpenGlEs3ContextWithoutADisplay) {
  std::string error;
  auto context = bf::EglSurfacelessContext::Create(&error);
  ASSERT_NE(context, nullptr) << error;
  EXPECT_TRUE(context->offscreen());
  GLint major = 0;
  // No MakeCurrent comes first, so Create itself must leave the context current. A query that
  // writes nothing leaves 0, which fails the check.
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  EXPECT_GE(major, 3);
  EXPECT_NE(context->description().find("OpenGL ES"), std::string::npos) << context->description();
}

TEST(EglSurfacelessContext, TwoContextsLiveSideBySide) {
  std::string error;
  auto first = bf::EglSurfacelessContext::Create(&error);
  ASSERT_NE(first, nullptr) << error;
  {
    auto second = bf::EglSurfacelessContext::Create(&error);
    ASSERT_NE(second, nullptr) << error;
  }
  // The first context's display must still be usable once the second is gone.
  EXPECT_TRUE(first->MakeCurrent());
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  EXPECT_GE(major, 3);
}

}  // namespace
