// Baking: colliders -> triangles (collider_mesh.h) -> Recast's heightfield, filtered for the agent
// (ledges, low ceilings, steps), eroded by its radius, split into regions, traced into contours and
// polygons with a height detail -> one Detour tile. Queries run on one dtNavMeshQuery per surface
// with buffers sized at bake time, so a path query allocates nothing.
#include "engine/nav/nav_mesh_surface.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/class_wide.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/nav/collider_mesh.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"

namespace eng {
namespace {
constexpr int kMaxPolys = 1024;  // polygons a path may cross before it is cut short
constexpr int kMaxNodes = 4096;  // search nodes of one path query
constexpr int kMaxGridSide = 4096;
constexpr int kVertsPerPoly = 6;

ClassWide<Ref<NavMeshSurface>> currentSurface;
ClassWide<uint32_t> meshGeneration(0u);

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string fmt(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

// Keeps Recast's last error so a failed step can say why.
class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
  }
};

// Columns of the heightfield whose centre lies under the convex solid of triangles [first, end)
// get one span from the solid's bottom to its top (no walkable area of its own: its top keeps
// the area the top face rasterised with). Each face visits only the columns along its own rows
// (a strip one column wider each side than the face, for rounding); the test of a column's
// centre is the same whichever way round the columns are visited.
class SolidFiller {
 public:
  SolidFiller(const rcConfig& cfg, rcHeightfield& hf) : cfg_(cfg), hf_(hf) {}

  bool fill(rcContext& ctx, const nav::TriangleSoup& soup, int first, int end) {
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int t = first; t < end; ++t)
      for (int k = 0; k < 3; ++k) {
        const Vec3 v = soup.vertex(soup.tris[static_cast<size_t>(3 * t + k)]);
        lo[0] = std::min(lo[0], v.x), lo[1] = std::min(lo[1], v.y), lo[2] = std::min(lo[2], v.z);
        hi[0] = std::max(hi[0], v.x), hi[1] = std::max(hi[1], v.y), hi[2] = std::max(hi[2], v.z);
      }
    x0_ = std::max(0, column(lo[0], cfg_.bmin[0]));
    const int x1 = std::min(cfg_.width - 1, column(hi[0], cfg_.bmin[0]));
    z0_ = std::max(0, column(lo[2], cfg_.bmin[2]));
    const int z1 = std::min(cfg_.height - 1, column(hi[2], cfg_.bmin[2]));
    if (x1 < x0_ || z1 < z0_) return true;
    w_ = x1 - x0_ + 1;
    const size_t cells = static_cast<size_t>(w_) * static_cast<size_t>(z1 - z0_ + 1);
    ymin_.assign(cells, 1e30f);
    ymax_.assign(cells, -1e30f);
    for (int t = first; t < end; ++t)
      face(soup.vertex(soup.tris[static_cast<size_t>(3 * t)]), soup.vertex(soup.tris[static_cast<size_t>(3 * t + 1)]),
           soup.vertex(soup.tris[static_cast<size_t>(3 * t + 2)]), x1, z1);
    const int top = static_cast<int>(std::ceil((cfg_.bmax[1] - cfg_.bmin[1]) / cfg_.ch));
    for (int z = z0_; z <= z1; ++z)
      for (int x = x0_; x <= x1; ++x) {
        const size_t i = index(x, z);
        const float ymin = ymin_[i], ymax = ymax_[i];
        if (ymin > ymax) continue;
        const int smin = std::max(0, static_cast<int>(std::floor((ymin - cfg_.bmin[1]) / cfg_.ch)));
        const int smax = std::min(top, static_cast<int>(std::ceil((ymax - cfg_.bmin[1]) / cfg_.ch)));
        if (smax < 0 || smin > top) continue;
        if (!rcAddSpan(&ctx, hf_, x, z, static_cast<unsigned short>(smin),
                       static_cast<unsigned short>(std::max(smax, smin + 1)), RC_NULL_AREA, cfg_.walkableClimb))
          return false;
      }
    return true;
  }

 private:
  [[nodiscard]] int column(float at, float origin) const {
    return static_cast<int>(std::floor((at - origin) / cfg_.cs));
  }
  [[nodiscard]] size_t index(int x, int z) const {
    return static_cast<size_t>(z - z0_) * static_cast<size_t>(w_) + static_cast<size_t>(x - x0_);
  }
  [[nodiscard]] float centre(int i, int axis) const {
    return cfg_.bmin[axis] + (static_cast<float>(i) + 0.5f) * cfg_.cs;
  }

  // Where the vertical line through each nearby column's centre meets the face, if it does.
  void face(Vec3 a, Vec3 b, Vec3 c, int x1, int z1) {
    const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::fabs(det) < 1e-9f) return;  // an upright face
    const float cs = cfg_.cs;
    const int zs = std::max(z0_, column(std::min({a.z, b.z, c.z}), cfg_.bmin[2]) - 1);
    const int ze = std::min(z1, column(std::max({a.z, b.z, c.z}), cfg_.bmin[2]) + 1);
    const Vec3 v[3] = {a, b, c};
    for (int z = zs; z <= ze; ++z) {
      const float pz = centre(z, 2);
      // The face's reach across x within half a column of this row's centres.
      const float zlo = pz - 0.5f * cs, zhi = pz + 0.5f * cs;
      float lo = 1e30f, hi = -1e30f;
      for (int k = 0; k < 3; ++k) {
        const Vec3 p = v[k], q = v[(k + 1) % 3];
        if (p.z >= zlo && p.z <= zhi) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        for (const float zp : {zlo, zhi})
          if ((p.z - zp) * (q.z - zp) < 0) {
            const float x = p.x + (zp - p.z) * (q.x - p.x) / (q.z - p.z);
            lo = std::min(lo, x), hi = std::max(hi, x);
          }
      }
      if (lo > hi) continue;
      const int xs = std::max(x0_, column(lo, cfg_.bmin[0]) - 1);
      const int xe = std::min(x1, column(hi, cfg_.bmin[0]) + 1);
      for (int x = xs; x <= xe; ++x) {
        const float px = centre(x, 0);
        const float u = ((px - a.x) * (c.z - a.z) - (c.x - a.x) * (pz - a.z)) / det;
        const float w = ((b.x - a.x) * (pz - a.z) - (px - a.x) * (b.z - a.z)) / det;
        if (u < 0 || w < 0 || u + w > 1) continue;
        const float y = a.y + u * (b.y - a.y) + w * (c.y - a.y);
        const size_t i = index(x, z);
        ymin_[i] = std::min(ymin_[i], y);
        ymax_[i] = std::max(ymax_[i], y);
      }
    }
  }

  const rcConfig& cfg_;
  rcHeightfield& hf_;
  int x0_ = 0, z0_ = 0, w_ = 0;
  std::vector<float> ymin_, ymax_;
};

// The finished tiles of the last few bakes, by everything that went into them. A scene loaded
// again bakes the same colliders with the same settings: the tile is copied instead of baked
// anew (the steps are deterministic, so the copy is the mesh the bake would make).
class BakeCache {
 public:
  struct Input {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<std::pair<int, int>> solids;
    std::vector<float> settings;  // the grid, the agent and the filters
    bool operator==(const Input&) const = default;
  };
  struct Tile {
    std::vector<unsigned char> data;
    int polyCount = 0;
    int obstacles = 0;
  };
  static BakeCache& get() {
    static BakeCache c;
    return c;
  }
  const Tile* find(const Input& in) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first == in) {
        std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i),
                    entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return &entries_.front().second;
      }
    return nullptr;
  }
  void keep(Input in, Tile tile) {
    if (entries_.size() == kEntries) entries_.pop_back();
    entries_.insert(entries_.begin(), {std::move(in), std::move(tile)});
  }
  void clear() { entries_.clear(); }

 private:
  static constexpr size_t kEntries = 4;
  std::vector<std::pair<Input, Tile>> entries_;
};

template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* q) : p(q) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { Free(p); }
};
}  // namespace

struct NavMeshSurface::Baked {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPolys);
  std::vector<float> straight;  // grows to the largest corner buffer asked for, then stays
  Vec3 lo, hi;
  float radius = 0, height = 0, climb = 0, cell = 0, cellHeight = 0;
  int polyCount = 0;

  ~Baked() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // The nearest polygon to `p` within `half` (half extents); 0 when there is none. Detour's own
  // nearest-polygon search trusts its bounding tree, whose boxes are coarse, so the candidates'
  // nearest points are checked against the box here.
  dtPolyRef nearest(Vec3 p, Vec3 half, Vec3& at) const {
    struct Nearest final : dtPolyQuery {
      const dtNavMeshQuery* q = nullptr;
      float c[3] = {}, half[3] = {}, climb = 0, best = 0;
      dtPolyRef ref = 0;
      float pt[3] = {};
      void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
          float closest[3];
          bool over = false;
          if (dtStatusFailed(q->closestPointOnPoly(refs[i], c, closest, &over))) continue;
          const float dx = closest[0] - c[0], dy = std::fabs(closest[1] - c[1]), dz = closest[2] - c[2];
          if (std::fabs(dx) > half[0] || dy > half[1] || std::fabs(dz) > half[2]) continue;
          // Straight over a polygon, a small step up or down counts as on it.
          const float up = over ? std::max(dy - climb, 0.0f) : dy;
          const float d = dx * dx + dz * dz + up * up;
          if (ref == 0 || d < best) {
            best = d;
            ref = refs[i];
            dtVcopy(pt, closest);
          }
        }
      }
    } n;
    n.q = query;
    n.c[0] = p.x, n.c[1] = p.y, n.c[2] = p.z;
    n.half[0] = half.x, n.half[1] = half.y, n.half[2] = half.z;
    n.climb = climb;
    const float e[3] = {half.x, half.y, half.z};
    if (dtStatusFailed(query->queryPolygons(n.c, e, &filter, &n)) || n.ref == 0) return 0;
    at = {n.pt[0], n.pt[1], n.pt[2]};
    return n.ref;
  }
  // Near `p`; else the nearest at about its level; else anywhere in the bounds. `near` tells
  // the first. The level band keeps a point on the ground from landing on top of an obstacle
  // beside it (a box's top is walkable, but nobody on the ground gets up there).
  dtPolyRef place(Vec3 p, float tolerance, Vec3& at, bool& near) const {
    const float level = levelBand();
    near = false;
    if (dtPolyRef r = nearest(p, {tolerance, level, tolerance}, at)) {
      near = true;
      return r;
    }
    const Vec3 mid = (lo + hi) * 0.5f;
    const Vec3 span = hi - lo;
    const float reach = std::max(span.x, span.z) + flatDistance(p, mid);
    if (dtPolyRef r = nearest(p, {reach, level, reach}, at)) return r;
    return nearest({p.x, mid.y, p.z}, {reach, span.y + std::fabs(p.y - mid.y), reach}, at);
  }
  [[nodiscard]] float levelBand() const { return 0.5f * height + cellHeight; }
};

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::NavMeshSurface(const NavMeshSurface& o)
    : Component(o),
      center(o.center),
      size(o.size),
      floor(o.floor),
      layerMask(o.layerMask),
      agentRadius(o.agentRadius),
      agentHeight(o.agentHeight),
      agentClimb(o.agentClimb),
      agentSlope(o.agentSlope),
      cellSize(o.cellSize),
      cellHeight(o.cellHeight),
      bakeOnStart(o.bakeOnStart) {}

NavMeshSurface::~NavMeshSurface() = default;

NavMeshSurface* NavMeshSurface::current() {
  NavMeshSurface* s = currentSurface->get();
  return s && s->hasMesh() && s->isActiveAndEnabled() ? s : nullptr;
}

uint32_t NavMeshSurface::generation() { return meshGeneration; }

bool NavMeshSurface::hasMesh() const { return baked_ != nullptr; }

int NavMeshSurface::polygonCount() const { return baked_ ? baked_->polyCount : 0; }

float NavMeshSurface::offMeshTolerance() const {
  const float r = baked_ ? baked_->radius : agentRadius;
  const float c = baked_ ? baked_->cell : cellSize;
  return r + 3 * c;
}

void NavMeshSurface::start() {
  if (bakeOnStart) bake();
}

void NavMeshSurface::onEnable() {
  if (currentSurface->get() == this && baked_) ++*meshGeneration;
}

void NavMeshSurface::onDisable() {
  if (currentSurface->get() == this && baked_) ++*meshGeneration;
}

void NavMeshSurface::onDestroy() { clear(); }

void NavMeshSurface::clear() {
  const bool wasCurrent = currentSurface->get() == this;
  baked_.reset();
  obstacles_ = 0;
  if (wasCurrent) {
    *currentSurface = nullptr;
    ++*meshGeneration;
  }
}

bool NavMeshSurface::bake() {
  clear();
  const std::string who = "NavMeshSurface on '" + name() + "': ";
  auto fail = [&](const std::string& why) {
    Debug::logError(who + why);
    return false;
  };

  // Settings first: each with the value that is wrong.
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) return fail("size " + fmt(size) + " must be positive on every axis");
  if (!(cellSize > 0) || !(cellHeight > 0))
    return fail("cellSize " + std::to_string(cellSize) + " and cellHeight " + std::to_string(cellHeight) +
                " must be positive");
  if (!(agentRadius >= 0) || !(agentClimb >= 0)) return fail("agentRadius and agentClimb must not be negative");
  if (!(agentHeight >= 3 * cellHeight))
    return fail("agentHeight " + std::to_string(agentHeight) + " must be at least three cellHeights (" +
                std::to_string(3 * cellHeight) + ")");
  if (!(agentSlope >= 0 && agentSlope < 90)) return fail("agentSlope " + std::to_string(agentSlope) + " must be in [0, 90)");
  if (agentRadius / cellSize > 250) return fail("agentRadius is more than 250 cells: raise cellSize");

  const Vec3 origin = transform().position();
  const Vec3 lo = origin + center - size * 0.5f, hi = origin + center + size * 0.5f;
  int gw = 0, gh = 0;
  const float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
  rcCalcGridSize(bmin, bmax, cellSize, &gw, &gh);
  if (gw > kMaxGridSide || gh > kMaxGridSide)
    return fail("cellSize " + std::to_string(cellSize) + " over a size of " + fmt(size) + " makes a grid of " +
                std::to_string(gw) + " x " + std::to_string(gh) + " cells (at most " + std::to_string(kMaxGridSide) +
                " a side): raise cellSize or shrink size");
  if (size.y / cellHeight > RC_SPAN_MAX_HEIGHT) return fail("size.y over cellHeight is too many cells: raise cellHeight");
  if (floor && !(origin.y >= lo.y && origin.y <= hi.y))
    return fail("the floor at height " + std::to_string(origin.y) + " lies outside the bounds, which run from " +
                std::to_string(lo.y) + " to " + std::to_string(hi.y) + ": move center");

  // The scene's static solids inside the bounds, and the floor.
  nav::TriangleSoup soup;
  if (floor) soup.addQuadUp(lo, hi, origin.y);
  const physics::Aabb box{lo, hi};
  int obstacles = 0;
  std::vector<std::pair<int, int>> solids;  // each collider's triangles
  const int scene = gameObject().sceneHandle();
  for (Collider* c : findObjectsOfType<Collider>()) {
    GameObject& g = c->gameObject();
    if (!c->enabled() || c->isTrigger || g.sceneHandle() != scene) continue;
    if ((layerMask & (1u << (g.layer() & 31))) == 0) continue;
    if (c->getComponentInParent<Rigidbody>(true) || g.getComponent<NavAgent>()) continue;
    const physics::Placement p = c->worldPlacement();
    if (!physics::bounds(p.kind, physics::makeGeom(p)).overlaps(box)) continue;
    const int first = soup.triangleCount();
    nav::appendSolid(p, soup);
    solids.push_back({first, soup.triangleCount()});
    ++obstacles;
  }
  if (soup.triangleCount() == 0) return fail("nothing to walk on: no floor and no static collider inside the bounds");

  rcConfig cfg{};
  cfg.cs = cellSize;
  cfg.ch = cellHeight;
  cfg.walkableSlopeAngle = agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(agentClimb / cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cellSize);
  cfg.maxSimplificationError = 1.3f;  // in cells
  cfg.minRegionArea = 8 * 8;          // islands smaller than this (box tops) go
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = 6 * cellSize;
  cfg.detailSampleMaxError = cellHeight;
  cfg.width = gw;
  cfg.height = gh;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);

  // The finished tile goes into a navigation mesh of this surface's own.
  auto install = [&](unsigned char* data, int dataSize, int polyCount, int obstacleCount) {
    auto baked = std::make_unique<Baked>();
    baked->mesh = dtAllocNavMesh();
    if (!baked->mesh || dtStatusFailed(baked->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
      dtFree(data);  // the mesh owns the data only once it took it
      return fail("Detour could not hold the mesh");
    }
    baked->query = dtAllocNavMeshQuery();
    if (!baked->query || dtStatusFailed(baked->query->init(baked->mesh, kMaxNodes)))
      return fail("Detour could not make its path query");
    baked->filter.setIncludeFlags(1);
    baked->filter.setExcludeFlags(0);
    baked->lo = lo;
    baked->hi = hi;
    baked->radius = agentRadius;
    baked->height = agentHeight;
    baked->climb = agentClimb;
    baked->cell = cellSize;
    baked->cellHeight = cellHeight;
    baked->polyCount = polyCount;
    baked->straight.resize(3 * 65);
    baked_ = std::move(baked);
    obstacles_ = obstacleCount;
    *currentSurface = this;
    ++*meshGeneration;
    return true;
  };
  BakeCache::Input input;
  input.settings = {cfg.cs, cfg.ch, cfg.walkableSlopeAngle, static_cast<float>(cfg.walkableHeight),
                    static_cast<float>(cfg.walkableClimb), static_cast<float>(cfg.walkableRadius),
                    static_cast<float>(cfg.maxEdgeLen), cfg.maxSimplificationError,
                    static_cast<float>(cfg.minRegionArea), static_cast<float>(cfg.mergeRegionArea),
                    static_cast<float>(cfg.maxVertsPerPoly), cfg.detailSampleDist, cfg.detailSampleMaxError,
                    static_cast<float>(cfg.width), static_cast<float>(cfg.height), cfg.bmin[0], cfg.bmin[1],
                    cfg.bmin[2], cfg.bmax[0], cfg.bmax[1], cfg.bmax[2], agentHeight, agentRadius, agentClimb};
  input.verts = soup.verts;
  input.tris = soup.tris;
  input.solids = solids;
  if (const BakeCache::Tile* tile = BakeCache::get().find(input)) {
    const int n = static_cast<int>(tile->data.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(tile->data.size(), DT_ALLOC_PERM));
    if (!data) return fail("Detour could not hold the mesh");
    std::copy(tile->data.begin(), tile->data.end(), data);
    return install(data, n, tile->polyCount, tile->obstacles);
  }

  BakeContext ctx;
  auto step = [&](bool ok, const char* what) {
    if (!ok) fail(std::string("baking failed at ") + what + (ctx.lastError.empty() ? "" : ": " + ctx.lastError));
    return ok;
  };
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!step(solid.p && rcCreateHeightfield(&ctx, *solid.p, gw, gh, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch), "the heightfield"))
    return false;
  std::vector<unsigned char> areas(static_cast<size_t>(soup.triangleCount()), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), soup.vertexCount(), soup.tris.data(),
                          soup.triangleCount(), areas.data());
  if (!step(rcRasterizeTriangles(&ctx, soup.verts.data(), soup.vertexCount(), soup.tris.data(), areas.data(),
                                 soup.triangleCount(), *solid.p, cfg.walkableClimb),
            "rasterising the colliders"))
    return false;
  // Recast sees surfaces: a box's outline and faces, with air between its floor and top. The
  // colliders are solid, so each column under one is filled from its bottom to its top.
  SolidFiller filler(cfg, *solid.p);
  for (auto [first, end] : solids)
    if (!step(filler.fill(ctx, soup, first, end), "filling the colliders")) return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!step(chf.p && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p),
            "the open spans"))
    return false;
  if (cfg.walkableRadius > 0 && !step(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p), "keeping clear of walls"))
    return false;
  if (!step(rcBuildDistanceField(&ctx, *chf.p), "the distance field") ||
      !step(rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea), "the regions"))
    return false;
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!step(cset.p && rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p), "the contours"))
    return false;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!step(pmesh.p && rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p), "the polygons")) return false;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!step(dmesh.p && rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                             *dmesh.p),
            "the height detail"))
    return false;
  if (pmesh.p->npolys == 0)
    return fail("nothing is left to walk on inside the bounds " + fmt(lo) + " - " + fmt(hi) +
                " (an agent of radius " + std::to_string(agentRadius) + " and height " + std::to_string(agentHeight) +
                " fits nowhere)");

  for (int i = 0; i < pmesh.p->npolys; ++i) pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
  dtNavMeshCreateParams params{};
  params.verts = pmesh.p->verts;
  params.vertCount = pmesh.p->nverts;
  params.polys = pmesh.p->polys;
  params.polyAreas = pmesh.p->areas;
  params.polyFlags = pmesh.p->flags;
  params.polyCount = pmesh.p->npolys;
  params.nvp = pmesh.p->nvp;
  params.detailMeshes = dmesh.p->meshes;
  params.detailVerts = dmesh.p->verts;
  params.detailVertsCount = dmesh.p->nverts;
  params.detailTris = dmesh.p->tris;
  params.detailTriCount = dmesh.p->ntris;
  params.walkableHeight = agentHeight;
  params.walkableRadius = agentRadius;
  params.walkableClimb = agentClimb;
  rcVcopy(params.bmin, pmesh.p->bmin);
  rcVcopy(params.bmax, pmesh.p->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return fail("Detour refused the polygons (" + std::to_string(pmesh.p->nverts) +
                " vertices; at most 65535): raise cellSize or shrink size");

  // The mesh takes the data over and writes its links into it: the cache keeps a copy as built.
  BakeCache::get().keep(std::move(input),
                        BakeCache::Tile{std::vector<unsigned char>(data, data + dataSize), pmesh.p->npolys, obstacles});
  return install(data, dataSize, pmesh.p->npolys, obstacles);
}

void NavMeshSurface::forgetBakes() { BakeCache::get().clear(); }

bool NavMeshSurface::samplePosition(Vec3 position, float maxDistance, Vec3& onMesh) const {
  if (!baked_ || !(maxDistance >= 0)) return false;
  Vec3 at;
  if (!baked_->nearest(position, {maxDistance, baked_->levelBand(), maxDistance}, at)) return false;
  if (flatDistance(at, position) > maxDistance) return false;
  onMesh = at;
  return true;
}

NavPathResult NavMeshSurface::calculatePath(Vec3 from, Vec3 to, std::span<Vec3> corners) const {
  NavPathResult r;
  if (!baked_ || corners.empty()) return r;
  Baked& b = *baked_;
  const float tol = offMeshTolerance();
  bool startNear = false, endNear = false;
  const dtPolyRef startRef = b.place(from, tol, r.start, startNear);
  if (startRef == 0) return r;
  const dtPolyRef endRef = b.place(to, tol, r.end, endNear);
  if (endRef == 0) return r;
  r.startOffMesh = !startNear;
  r.endOffMesh = !endNear;

  const float sp[3] = {r.start.x, r.start.y, r.start.z};
  float ep[3] = {r.end.x, r.end.y, r.end.z};
  int n = 0;
  const dtStatus found = b.query->findPath(startRef, endRef, sp, ep, &b.filter, b.polys.data(), &n, kMaxPolys);
  if (dtStatusFailed(found) || n == 0) return r;
  bool cut = (found & (DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) != 0;
  const bool reached = b.polys[static_cast<size_t>(n - 1)] == endRef;
  if (!reached) {
    // Cut off (or searched out): the path ends at the point of its last polygon nearest the goal.
    float closest[3];
    if (dtStatusSucceed(b.query->closestPointOnPoly(b.polys[static_cast<size_t>(n - 1)], ep, closest, nullptr)))
      dtVcopy(ep, closest);
    r.end = {ep[0], ep[1], ep[2]};
  }

  const size_t want = 3 * (corners.size() + 1);
  if (b.straight.size() < want) b.straight.resize(want);  // once per corner buffer size
  int m = 0;
  const dtStatus straight = b.query->findStraightPath(sp, ep, b.polys.data(), n, b.straight.data(), nullptr, nullptr, &m,
                                                      static_cast<int>(corners.size()) + 1);
  if (dtStatusFailed(straight)) return r;
  if (straight & DT_BUFFER_TOO_SMALL) cut = true;
  int count = 0;
  for (int i = 1; i < m; ++i) {
    const float* p = &b.straight[static_cast<size_t>(3 * i)];
    corners[static_cast<size_t>(count++)] = {p[0], p[1], p[2]};
  }
  if (count == 0) corners[static_cast<size_t>(count++)] = r.end;
  r.cornerCount = count;
  r.truncated = cut;
  r.status = reached && !r.endOffMesh ? NavPathStatus::Complete : NavPathStatus::Partial;
  return r;
}

}  // namespace eng
