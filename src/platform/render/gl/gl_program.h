#pragma once
// A linked GLSL ES program with its uniform locations looked up once.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace bf::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False, with the compiler's or linker's message, when the sources do not build.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  GLint Uniform(const char* name);
  void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
  void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
  void Set(const char* name, const Vector2& v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const Vector3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Color& c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
  void Set(const char* name, const Matrix4& m);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace bf::gl
