/*
 * Uploads each mesh to the GPU the first time it is asked for and hands out the same copy after
 * that, along with one instance buffer shared by all meshes. A pass calls UploadInstances once,
 * then for each draw Get and BindInstances. Meshes are keyed by the address of their MeshData, so
 * that data must stay alive and unchanged while the cache is used.
 */
#include "platform/render/gl/gpu_mesh.h"

#include <cstddef>

#include "platform/render/gl/shader_sources.h"

namespace bf::gl {
namespace {

// The model matrix attributes of the bound vertex array read the bound array buffer from the
// first-th matrix on.
void PointAtInstances(size_t first) {
  // A matrix attribute takes four locations, one per column. For first 2 and column 1 the offset
  // is 2 × 64 + 16 = 144 bytes.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kAttribModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                          reinterpret_cast<const void*>(sizeof(Matrix4) * first + sizeof(Vector4) * column));
}

}  // namespace

MeshCache::MeshCache() { glGenBuffers(1, &instanceBuffer_); }

MeshCache::~MeshCache() {
  for (auto& [data, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  glDeleteBuffers(1, &instanceBuffer_);
}

const GpuMesh& MeshCache::Get(const MeshData& data) {
  auto it = meshes_.find(&data);
  if (it != meshes_.end()) return it->second;
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vertexArray);

  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(kAttribUv);
  glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));

  // glVertexAttribPointer records the array buffer bound at that moment, so the instance buffer
  // must be bound before PointAtInstances.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kAttribModel + column);
    glVertexAttribDivisor(kAttribModel + column, 1);
  }
  PointAtInstances(0);

  // The index buffer binding is stored in the vertex array, so it is made while that array is
  // still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  glBindVertexArray(0);
  // References into an unordered_map survive later insertions, so one returned earlier stays valid
  // as meshes are added.
  return meshes_.emplace(&data, mesh).first->second;
}

void MeshCache::UploadInstances(const std::vector<Matrix4>& models) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = models.size() * sizeof(Matrix4);
  // Grows to twice the need: 100 matrices take 6400 bytes and reserve 12800, enough for 200.
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  // A fresh store each time, so the driver never waits for the previous pass's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), models.data());
}

void MeshCache::BindInstances(const GpuMesh& mesh, size_t first) {
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // GLES 3.0 instanced draws take no first instance, so the attributes are moved to the batch's
  // stretch instead.
  PointAtInstances(first);
}

}  // namespace bf::gl
