#pragma once
// Broad phase: a hierarchy of uniform grids in one hash table, each level's cells 4 times as wide
// as the one below, centred on multiples of the cell size (so shapes centred on a ground plane at
// 0 do not all straddle a boundary). A shape lives on the level whose cell is at least as large as
// its fattened bounds, in every cell of that level those bounds touch (at most 2 per axis). Cells
// keep their shapes' bounds inline, in one run each, so a query scans them without chasing ids or
// links. Box queries visit the cells of each populated level that the box touches, or the level's
// plain list when that is cheaper. Rays walk each level cell by cell (3D DDA) and stop once past
// the nearest hit so far.
// A shape remembers its cells and where it sits in each, so moving it costs no search: a cell it
// keeps is updated in place, one it leaves takes its last item into the hole. The table maps a
// cell's key to a cell record that keeps its number while the cell lives. The runs are spans of
// one pool, sized by class; a run that fills moves to a span of the next class, and a span left
// is kept for the next run of its class. When the pool runs out it is first packed again (each run
// cut to its size), and grows only if that leaves it more than three quarters full. Room is kept for the cells and runs of the
// shapes it was told to expect (reserve), so shapes that drift anywhere, never coming back and
// spreading into ever new cells, allocate nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/shape.h"

namespace eng::physics {

class HashGrid {
 public:
  static constexpr int kLevels = 12;

  explicit HashGrid(float baseCell = 0.5f);

  // `flat` shapes (screen-space boxes) live in a separate key space and only meet each other.
  void insert(uint32_t id, const Aabb& fat, bool flat);
  void erase(uint32_t id);
  void clear();
  // Every id becomes newOf[id] (a permutation of the ids below newOf.size()). Allocates only
  // while the ids grow.
  void renumber(const std::vector<uint32_t>& newOf);
  [[nodiscard]] bool contains(uint32_t id) const { return id < entries_.size() && entries_[id].level >= 0; }
  [[nodiscard]] const Aabb& fat(uint32_t id) const { return entries_[id].fat; }

  // Calls f(id) once for each shape in the grid whose fat bounds overlap `box`.
  template <class F>
  void query(const Aabb& box, bool flat, F&& f) const;

  // Walks the ray from `o` along unit `d` up to the running best distance, calling
  // f(id, best) once per shape whose cells lie within `inflate` of the ray; f may lower `best`.
  template <class F>
  void raycast(Vec3 o, Vec3 d, float& best, float inflate, F&& f);

  // Room for this many shapes, so adding up to that count (and any moving of them) allocates
  // nothing.
  void reserve(size_t shapes);

 private:
  static constexpr int kCorners = 8;  // a 2 x 2 x 2 block of cells
  struct Entry {
    Aabb fat;
    int32_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    int8_t level = -1;
    bool flat = false;
    bool oversize = false;  // larger than 2 cells an axis even on the top level: kept off the cells
    uint32_t listPos = 0;
    uint32_t cell[kCorners];  // by corner (dx | dy << 1 | dz << 2): the cell record...
    uint32_t pos[kCorners];   // ...and where in its run the item sits
  };
  struct Item {
    Aabb fat;
    uint32_t id;
    uint32_t corner;  // which of the shape's cells this run is
  };
  struct Cell {
    uint64_t key = ~0ull;
    uint32_t off = 0, size = 0, cap = 0;
  };
  static constexpr uint32_t kNoCell = ~0u;
  static constexpr uint32_t kRunReserve = 1;  // a fresh cell's room: runs are 1, 2, 4, ... items
  static constexpr int kRunClasses = 28;
  static constexpr uint32_t kNoSpan = ~0u;
  struct Level {
    std::vector<uint32_t> ids;
    Aabb bounds;            // grows with inserts; recomputed once many shapes have left
    bool boundsDirty = true;
    size_t erasedSince = 0;
  };

  static constexpr int32_t kCoordLimit = (1 << 18) - 1;
  static constexpr uint64_t kEmpty = ~0ull;

  int levelFor(const Aabb& b, bool flat) const;
  int32_t cellOf(float v, int level) const {
    float c = std::floor(v * invCell_[level] + 0.5f);
    if (!(c > -kCoordLimit)) return -kCoordLimit;  // also catches NaN
    if (c > kCoordLimit) return kCoordLimit;
    return static_cast<int32_t>(c);
  }
  static uint64_t keyOf(bool flat, int level, int32_t x, int32_t y, int32_t z) {
    constexpr uint64_t m = (1u << 19) - 1;
    return (static_cast<uint64_t>(x + (1 << 18)) & m) | ((static_cast<uint64_t>(y + (1 << 18)) & m) << 19) |
           ((static_cast<uint64_t>(z + (1 << 18)) & m) << 38) | (static_cast<uint64_t>(level) << 57) |
           (static_cast<uint64_t>(flat) << 62);
  }
  static uint64_t hashOf(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
  }
  // Table slot of a key, or -1.
  int64_t slotOf(uint64_t key) const {
    size_t mask = table_.size() - 1;
    for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
      if (table_[i].key == key) return static_cast<int64_t>(i);
      if (table_[i].key == kEmpty) return -1;
    }
  }
  // The cell record of a key, or kNoCell.
  uint32_t find(uint64_t key) const {
    const int64_t s = slotOf(key);
    return s < 0 ? kNoCell : table_[static_cast<size_t>(s)].cell;
  }
  template <class F>
  void forItems(uint32_t cell, F&& f) const {
    if (cell == kNoCell) return;
    const Cell& c = cells_[cell];
    const Item* it = runs_.data() + c.off;
    for (uint32_t k = 0; k < c.size; ++k) f(it[k]);
  }
  // The cell record of a key, made if new.
  uint32_t cellFor(uint64_t key);
  // Puts the item at the end of the cell's run; returns where.
  uint32_t addItem(uint32_t cell, const Item& item);
  void removeItem(uint32_t cell, uint32_t pos);
  uint32_t takeSpan(int cls);
  void freeSpan(int cls, uint32_t off);
  void releaseSpan(uint32_t off, uint32_t cap);
  void packRuns();
  void dropCell(uint32_t cell);  // an emptied cell leaves the table
  void rehash(size_t capacity);
  Level& level(bool flat, int l) { return levels_[flat ? 1 : 0][l]; }
  const Level& level(bool flat, int l) const { return levels_[flat ? 1 : 0][l]; }
  void refreshBounds(Level& lv);
  void place(uint32_t id, Entry& e, int l, const int32_t lo[3], const int32_t hi[3]);
  void unlist(uint32_t id);

  float baseCell_;
  std::array<float, kLevels> cell_{}, invCell_{};
  std::vector<Entry> entries_;
  std::vector<Entry> entryScratch_;
  struct Bucket {
    uint64_t key = kEmpty;
    uint32_t cell = kNoCell;
  };
  std::vector<Bucket> table_;
  size_t used_ = 0;
  std::vector<Cell> cells_;
  std::vector<uint32_t> freeCells_;
  std::vector<Item> runs_;
  std::vector<uint32_t> packOrder_;  // scratch of packRuns
  uint32_t freeSpan_[kRunClasses];
  std::vector<uint32_t> oversize_[2];  // shapes on no cells, seen by every query
  std::array<std::array<Level, kLevels>, 2> levels_;
  uint32_t populated_[2] = {0, 0};  // bit per level with shapes
  std::vector<uint32_t> stamp_;
  uint32_t stampNow_ = 0;
};

template <class F>
void HashGrid::query(const Aabb& box, bool flat, F&& f) const {
  for (uint32_t id : oversize_[flat ? 1 : 0])
    if (entries_[id].fat.overlaps(box)) f(id);
  uint32_t mask = populated_[flat ? 1 : 0];
  while (mask) {
    int l = __builtin_ctz(mask);
    mask &= mask - 1;
    const Level& lv = level(flat, l);
    int32_t lo[3] = {cellOf(box.lo.x, l), cellOf(box.lo.y, l), flat ? 0 : cellOf(box.lo.z, l)};
    int32_t hi[3] = {cellOf(box.hi.x, l), cellOf(box.hi.y, l), flat ? 0 : cellOf(box.hi.z, l)};
    double cells = double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1) * double(hi[2] - lo[2] + 1);
    if (cells > 4.0 + double(lv.ids.size())) {
      for (uint32_t id : lv.ids)
        if (entries_[id].fat.overlaps(box)) f(id);
      continue;
    }
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
      for (int32_t y = lo[1]; y <= hi[1]; ++y)
        for (int32_t x = lo[0]; x <= hi[0]; ++x) {
          forItems(find(keyOf(flat, l, x, y, z)), [&](const Item& it) {
            if (!it.fat.overlaps(box)) return;
            // Reported from the one cell holding the low corner of the overlap: the larger of the
            // two low cells on each axis (cells grow with the coordinate). The item's own low cell
            // is this one less its corner.
            if (((it.corner & 1) == 0 || x == lo[0]) && ((it.corner & 2) == 0 || y == lo[1]) &&
                ((it.corner & 4) == 0 || z == lo[2]))
              f(it.id);
          });
        }
  }
}

template <class F>
void HashGrid::raycast(Vec3 o, Vec3 d, float& best, float inflate, F&& f) {
  if (++stampNow_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    stampNow_ = 1;
  }
  auto visit = [&](uint32_t id) {
    if (stamp_[id] == stampNow_) return;
    stamp_[id] = stampNow_;
    f(id, best);
  };
  for (uint32_t id : oversize_[0]) visit(id);
  uint32_t mask = populated_[0];
  const float od[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  while (mask) {
    int l = __builtin_ctz(mask);
    mask &= mask - 1;
    Level& lv = level(false, l);
    if (lv.boundsDirty) refreshBounds(lv);
    // Clip the ray to the level's bounds grown by the inflation.
    Aabb b = lv.bounds.grown(inflate);
    const float blo[3] = {b.lo.x, b.lo.y, b.lo.z}, bhi[3] = {b.hi.x, b.hi.y, b.hi.z};
    float t0 = 0, t1 = best;
    bool miss = false;
    for (int i = 0; i < 3 && !miss; ++i) {
      if (std::fabs(dd[i]) < 1e-12f) {
        if (od[i] < blo[i] || od[i] > bhi[i]) miss = true;
        continue;
      }
      float ta = (blo[i] - od[i]) / dd[i], tb = (bhi[i] - od[i]) / dd[i];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) miss = true;
    }
    if (miss) continue;
    const float cs = cell_[l];
    const int k = inflate > 0 ? static_cast<int>(std::ceil(inflate / cs)) : 0;
    double block = double(2 * k + 1) * double(2 * k + 1) * double(2 * k + 1);
    double steps = 1.0;
    for (int i = 0; i < 3; ++i) steps += std::fabs(dd[i]) * double(t1 - t0) / cs + 1.0;
    if (steps * block > 8.0 + 2.0 * double(lv.ids.size())) {
      for (uint32_t id : lv.ids) visit(id);
      continue;
    }
    // Amanatides-Woo walk from the clipped entry point.
    int32_t cell[3], step[3];
    float tMax[3], tDelta[3];
    for (int i = 0; i < 3; ++i) {
      float p = od[i] + dd[i] * t0;
      cell[i] = cellOf(p, l);
      if (dd[i] > 1e-12f) {
        step[i] = 1;
        tMax[i] = t0 + ((float(cell[i]) + 0.5f) * cs - p) / dd[i];
        tDelta[i] = cs / dd[i];
      } else if (dd[i] < -1e-12f) {
        step[i] = -1;
        tMax[i] = t0 + ((float(cell[i]) - 0.5f) * cs - p) / dd[i];
        tDelta[i] = -cs / dd[i];
      } else {
        step[i] = 0;
        tMax[i] = std::numeric_limits<float>::infinity();
        tDelta[i] = std::numeric_limits<float>::infinity();
      }
    }
    float tEnter = t0;
    while (tEnter <= std::min(best, t1)) {
      for (int32_t z = cell[2] - k; z <= cell[2] + k; ++z)
        for (int32_t y = cell[1] - k; y <= cell[1] + k; ++y)
          for (int32_t x = cell[0] - k; x <= cell[0] + k; ++x) {
            forItems(find(keyOf(false, l, x, y, z)), [&](const Item& it) { visit(it.id); });
          }
      int i = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
      tEnter = tMax[i];
      cell[i] += step[i];
      tMax[i] += tDelta[i];
    }
  }
}

}  // namespace eng::physics
