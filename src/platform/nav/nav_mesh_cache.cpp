/*
 * Keeps the tile data of recent bakes in a process-wide list, newest use first, and makes fresh
 * meshes from it. A request is turned into a byte key; a match is moved to the front and copied
 * out, and a miss is baked, copied in and the oldest entries dropped. One mutex guards the list
 * but isn't held during a bake, so a long bake doesn't block other threads. Two threads that miss
 * on the same input therefore each bake it.
 */
#include "platform/nav/nav_mesh_cache.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

namespace bf {

namespace {

// A handful of battlefields are played in turn; a sandbox's widened ground is one more.
constexpr size_t kMostKept = 6;
// Counts keys as well as tile data, since a key holds the whole input.
constexpr size_t kMostKeptBytes = 64u << 20;

struct KeptMesh {
  std::vector<unsigned char> key;
  std::vector<unsigned char> data;  // the single tile's Detour data
  int polygonCount = 0;
  int vertexCount = 0;
};

struct Kept {
  std::mutex lock;
  std::list<KeptMesh> meshes;  // the most recently used first
};

// Built on first use, which C++ makes thread-safe for a local static.
Kept& keptMeshes() {
  static Kept k;
  return k;
}

// Copies raw bytes, so T must be a plain type without padding, whose stray bytes could make equal
// inputs differ. Floats are compared by bits: 0 and -0 give different keys, which costs a new bake
// but never a wrong mesh.
template <class T>
void appendKey(std::vector<unsigned char>& key, const T* values, size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  key.insert(key.end(), bytes, bytes + count * sizeof(T));
}

template <class T>
void appendKeyValue(std::vector<unsigned char>& key, const T& value) {
  appendKey(key, &value, 1);
}

// The input's bytes as they are handed to Recast, counts first so that two inputs can only give
// the same key when they are the same.
std::vector<unsigned char> keyOf(const NavBuildInput& input, const NavMeshBuildSettings& s) {
  std::vector<unsigned char> key;
  // The 64 covers the five settings and three counts (44 bytes); obstacles may make the key grow
  // past the reserve.
  key.reserve(64 + input.vertices.size() * sizeof(Vector3) + input.triangles.size() * sizeof(int));
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxSlope, s.agentMaxClimb, s.cellSize}) appendKeyValue(key, f);
  appendKeyValue(key, static_cast<uint64_t>(input.vertices.size()));
  for (const Vector3& v : input.vertices) appendKey(key, &v.x, 3);
  appendKeyValue(key, static_cast<uint64_t>(input.triangles.size()));
  appendKey(key, input.triangles.data(), input.triangles.size());
  appendKeyValue(key, static_cast<uint64_t>(input.obstacles.size()));
  for (const NavObstacleVolume& o : input.obstacles) {
    appendKeyValue(key, static_cast<uint64_t>(o.outline.size()));
    for (const Vector2& p : o.outline) appendKey(key, &p.x, 2);
    appendKeyValue(key, o.minY);
    appendKeyValue(key, o.maxY);
  }
  return key;
}

// Gives the caller a mesh with its own copy of the data, because Detour writes into a tile's data
// as it links it.
NavBuildResult meshFrom(const KeptMesh& m) {
  NavBuildResult result;
  // Must come from Detour's allocator, since the mesh will release it with dtFree.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(m.data.size()), DT_ALLOC_PERM));
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!data || !mesh) {
    // Either allocation may be the one that failed; dtFree accepts null.
    dtFree(data);
    result.error = "out of memory for the navigation mesh";
    return result;
  }
  std::memcpy(data, m.data.data(), m.data.size());
  if (dtStatusFailed(mesh->init(data, static_cast<int>(m.data.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    result.error = "Detour could not load the mesh data";
    return result;
  }
  result.mesh = std::move(mesh);
  result.polygonCount = m.polygonCount;
  result.vertexCount = m.vertexCount;
  return result;
}

size_t keptBytes(const std::list<KeptMesh>& meshes) {
  size_t bytes = 0;
  for (const KeptMesh& m : meshes) bytes += m.key.size() + m.data.size();
  return bytes;
}

}  // namespace

NavBuildResult BakeNavMeshKept(const NavBuildInput& input, const NavMeshBuildSettings& settings) {
  std::vector<unsigned char> key = keyOf(input, settings);
  Kept& k = keptMeshes();
  {
    std::lock_guard<std::mutex> guard(k.lock);
    for (auto it = k.meshes.begin(); it != k.meshes.end(); ++it) {
      if (it->key != key) continue;
      // Splicing relinks the node without copying its data.
      k.meshes.splice(k.meshes.begin(), k.meshes, it);
      // Copied while the lock is held, or another thread could drop the entry halfway through.
      return meshFrom(k.meshes.front());
    }
  }
  NavBuildResult built = BakeNavMesh(input, settings);
  if (!built.mesh) return built;
  const dtNavMesh& mesh = *built.mesh;
  // The bake makes a single tile, so tile 0 holds the whole mesh.
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  if (!tile || !tile->data || tile->dataSize <= 0) return built;
  KeptMesh m;
  m.key = std::move(key);
  m.data.assign(tile->data, tile->data + tile->dataSize);
  m.polygonCount = built.polygonCount;
  m.vertexCount = built.vertexCount;
  std::lock_guard<std::mutex> guard(k.lock);
  k.meshes.push_front(std::move(m));
  // The newest entry stays even if it alone is over the byte limit: one of 80 MB is kept, but
  // pushes out all the others.
  while (k.meshes.size() > kMostKept || (k.meshes.size() > 1 && keptBytes(k.meshes) > kMostKeptBytes))
    k.meshes.pop_back();
  return built;
}

KeptNavMeshes KeptNavMeshFigures() {
  Kept& k = keptMeshes();
  std::lock_guard<std::mutex> guard(k.lock);
  return {k.meshes.size(), keptBytes(k.meshes)};
}

void ForgetKeptNavMeshes() {
  Kept& k = keptMeshes();
  std::lock_guard<std::mutex> guard(k.lock);
  // Meshes already handed out own their data and are not affected.
  k.meshes.clear();
}

}  // namespace bf
