/*
 * Bakes walkable triangles and obstacle volumes into a single-tile Detour mesh, and computes the
 * convex outlines that obstacles are described by. The bake runs Recast's stages in a fixed order,
 * each fed by the one before: voxels, compact field, cuts and erosion, regions, contours,
 * polygons, detail heights, and last Detour's own tile format. A stage that fails ends the bake
 * with a message and no mesh, while the owning pointers release whatever was built so far.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace bf {

// The mesh comes from Detour's allocator, so it has to go back through Detour. Defined here
// because the header only declares dtNavMesh, whose full type is needed to free it.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as a float array");

// Keeps Recast's first error so the build can say why it failed.
class BuildContext : public rcContext {
 public:
  // Passing true turns logging on; without it Recast would not call doLog and firstError would
  // stay empty.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Later errors tend to follow from the first, so only that one is kept.
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
  }
};

// Recast's objects must be freed by its own functions. These deleters let unique_ptr do so on
// every early return of the bake.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Larger grids take seconds and hundreds of megabytes: a wrong cell size, not a battlefield.
constexpr int kMaxGridCells = 4000;
// Detour's query filters pass a polygon only if it has a flag they include, so a polygon with no
// flags can't be walked on.
constexpr unsigned short kWalkableFlag = 1;

NavBuildResult failure(std::string why) {
  NavBuildResult r;
  r.error = std::move(why);
  return r;
}

// Gives the first setting that is out of range, or an empty string. The tests are written as "not
// in range" so that NaN, which fails every comparison, is refused too.
std::string settingsError(const NavMeshBuildSettings& s) {
  if (!(s.cellSize > 0)) return "cell size must be above 0";
  if (!(s.agentRadius >= 0)) return "agent radius must not be negative";
  if (!(s.agentHeight > 0)) return "agent height must be above 0";
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "max slope must be from 0 to under 90 degrees";
  if (!(s.agentMaxClimb >= 0)) return "max climb must not be negative";
  return {};
}

}  // namespace

// Andrew's monotone chain: the sorted points are walked once forward for the lower side and once
// back for the upper, dropping each point that doesn't make a left turn. For the corners of a unit
// square, (0, 1) is dropped on the way forward and taken up again on the way back, giving (0,0),
// (1,0), (1,1), (0,1). Points on one line leave just the two ends.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // One or two distinct points enclose nothing and are returned as they are; the bake skips such
  // outlines.
  if (points.size() < 3) return points;
  auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vector2> hull(points.size() * 2);
  size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The back walk starts at the last point but one, since the last already ends the lower side.
  // The bound lower keeps the pops from eating into that side.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The back walk ends on the point the hull began with, so the repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

NavBuildResult BakeNavMesh(const NavBuildInput& input, const NavMeshBuildSettings& settings) {
  if (std::string e = settingsError(settings); !e.empty()) return failure(e);
  if (input.triangles.empty() || input.vertices.empty()) return failure("there is no walkable ground");
  if (input.triangles.size() % 3 != 0) return failure("the triangle list is not a multiple of three indices");
  const int vertexCount = static_cast<int>(input.vertices.size());
  // Recast indexes the vertices without checking, so a bad index has to be caught here.
  for (int index : input.triangles)
    if (index < 0 || index >= vertexCount) return failure("a triangle names a vertex that does not exist");

  BuildContext ctx;
  const float* verts = &input.vertices[0].x;
  const int* tris = input.triangles.data();
  const int triCount = static_cast<int>(input.triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  // From here on heights are counted in steps of ch and ground distances in steps of cs.
  cfg.ch = settings.cellSize * 0.5f;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Clearance and radius round up and climb rounds down, so rounding never lets an agent through
  // where the settings would not. With the defaults (cs 0.2, ch 0.1) the height becomes 20 voxels,
  // the climb 7 (0.75 m becomes 0.7) and the radius 3 cells (0.5 m becomes 0.6).
  cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas are in cells: at a cell size of 0.2, isolated patches under 64 cells (2.56 square
  // metres) are dropped, and regions under 400 cells (16 square metres) are merged into neighbours
  // where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
  // Room above the highest ground for the agent's clearance.
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Checked before anything is allocated. At a cell size of 0.2 the limit is 800 m a side.
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    return failure("the ground spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                   " cells; use a larger cell size");
  if (cfg.width < 1 || cfg.height < 1) return failure("the ground has no area");

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failure("out of memory for the height field");
  // Every triangle starts as unwalkable; the marking below only raises those within the slope
  // limit.
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, tris, triCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, vertexCount, tris, areas.data(), triCount, *solid, cfg.walkableClimb))
    return failure("could not rasterize the ground: " + ctx.firstError);
  // This filter makes low steps walkable again, so it must run before the two that take away
  // ledges and spans without headroom, or it would undo part of their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return failure("could not build the compact height field: " + ctx.firstError);
  // The compact field replaces the voxels, so their memory is given back before the later stages
  // allocate theirs.
  solid.reset();

  // Obstacles are cut before erosion so that the agent radius also keeps agents off them.
  std::vector<float> outline;
  for (const NavObstacleVolume& o : input.obstacles) {
    if (o.outline.size() < 3) continue;
    outline.clear();
    // Recast wants x, y, z triples but tests only x and z here; the height range is passed
    // separately.
    for (const Vector2& p : o.outline) outline.insert(outline.end(), {p.x, o.minY, p.y});
    // The cut starts an agent's height below the volume, to take the ground under it that lacks
    // headroom. A volume from 1.5 to 3 with an agent 2 high cuts from -0.5 to 3, and so removes
    // ground at 0.
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(o.outline.size()), o.minY - settings.agentHeight,
                         o.maxY, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failure("could not erode the walkable area");
  // The regions are grown from this distance field, so it has to be built after the last change to
  // the walkable area.
  if (!rcBuildDistanceField(&ctx, *chf)) return failure("could not build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return failure("could not build regions: " + ctx.firstError);

  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return failure("could not trace contours: " + ctx.firstError);
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return failure("could not build polygons: " + ctx.firstError);
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return failure("could not build the detail mesh: " + ctx.firstError);
  if (poly->npolys == 0)
    return failure("no walkable area is left once the agent radius and the obstacles are taken away");
  // Polygons name their vertices by 16-bit indices, with 0xffff reserved for "none".
  if (poly->nverts >= 0xffff) return failure("the mesh has too many vertices for one tile; use a larger cell size");

  // Recast leaves the flags for the caller to fill in.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // The parameters only point into poly and detail, so both must live until the tile data is
  // created.
  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  // Recast reports a surface at the top of the voxel it lies in, up to one voxel above the real
  // ground (exactly one for flat ground): lower the mesh by that voxel so agents stand on it.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
  // Polygon vertices are stored as voxel offsets from bmin, so lowering the bounds lowers them,
  // while detail vertices hold real heights and were moved one by one above. Both must drop by the
  // same ch or the two surfaces would part.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return failure("Detour refused the mesh data");
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return failure("out of memory for the navigation mesh");
  }
  // With DT_TILE_FREE_DATA the mesh frees the data itself, but only once init has succeeded; until
  // then the data is ours to free.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return failure("Detour could not load the mesh data");
  }
  NavBuildResult result;
  result.mesh = std::move(mesh);
  result.polygonCount = poly->npolys;
  result.vertexCount = poly->nverts;
  return result;
}

}  // namespace bf
