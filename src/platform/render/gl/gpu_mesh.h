#pragma once
// Meshes on the GPU. Each mesh's vertex array also reads the model matrices of its instances
// from one shared instance buffer, which each pass fills once with the instances of all its
// batches; a batch points its mesh's vertex array at its own stretch of it.
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace bf::gl {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  MeshCache();
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The uploaded copy of a mesh (meshes of the library live as long as the process).
  const GpuMesh& Get(const MeshData& mesh);
  // Fills the shared instance buffer with these model matrices.
  void UploadInstances(const std::vector<Matrix4>& models);
  // Binds mesh's vertex array, reading instances from the first-th matrix of the buffer on.
  void BindInstances(const GpuMesh& mesh, size_t first);

 private:
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
};

}  // namespace bf::gl
