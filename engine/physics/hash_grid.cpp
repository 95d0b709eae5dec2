#include "engine/physics/hash_grid.h"

#include <algorithm>
#include <limits>

namespace eng::physics {

HashGrid::HashGrid(float baseCell) : baseCell_(baseCell > 0 ? baseCell : 0.5f) {
  for (int l = 0; l < kLevels; ++l) {
    cell_[l] = baseCell_ * static_cast<float>(1u << (2 * l));
    invCell_[l] = 1.0f / cell_[l];
  }
  std::fill(std::begin(freeSpan_), std::end(freeSpan_), kNoSpan);
  rehash(1024);
}

void HashGrid::clear() {
  for (auto& e : entries_) e = Entry{};
  std::fill(table_.begin(), table_.end(), Bucket{});
  used_ = 0;
  cells_.clear();
  freeCells_.clear();
  runs_.clear();
  std::fill(std::begin(freeSpan_), std::end(freeSpan_), kNoSpan);
  oversize_[0].clear();
  oversize_[1].clear();
  for (auto& plane : levels_)
    for (auto& lv : plane) {
      lv.ids.clear();
      lv.boundsDirty = true;
    }
  populated_[0] = populated_[1] = 0;
}

void HashGrid::reserve(size_t shapes) {
  // A shape sits in at most 8 cells, most in 4 or fewer (and shares them): room for 4 cells a
  // shape at half load, and runs for 8 items a shape.
  size_t want = 1024;
  while (want < 8 * shapes) want *= 2;
  if (table_.size() < want) rehash(want);
  if (cells_.capacity() < 4 * shapes) {
    cells_.reserve(4 * shapes);
    freeCells_.reserve(4 * shapes);
    packOrder_.reserve(4 * shapes);
  }
  if (runs_.capacity() < 8 * shapes) runs_.reserve(8 * shapes);
  if (entries_.capacity() < shapes) {
    entries_.reserve(shapes);
    stamp_.reserve(shapes);
  }
  for (bool flat : {false, true})
    if (oversize_[flat].capacity() < shapes) oversize_[flat].reserve(shapes);
  for (auto& plane : levels_)
    for (auto& lv : plane)
      if (lv.ids.capacity() < shapes) lv.ids.reserve(shapes);
}

int HashGrid::levelFor(const Aabb& b, bool flat) const {
  float ext = std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y);
  if (!flat) ext = std::max(ext, b.hi.z - b.lo.z);
  for (int l = 0; l < kLevels; ++l)
    if (ext <= cell_[l]) return l;
  return kLevels - 1;
}

void HashGrid::rehash(size_t capacity) {
  std::vector<Bucket> old = std::move(table_);
  table_.assign(capacity, Bucket{});
  size_t mask = capacity - 1;
  for (const Bucket& b : old) {
    if (b.key == kEmpty) continue;
    size_t i = hashOf(b.key) & mask;
    while (table_[i].key != kEmpty) i = (i + 1) & mask;
    table_[i] = b;
  }
}

// A free span's first item links it to the next free span of its class.
uint32_t HashGrid::takeSpan(int cls) {
  if (const uint32_t off = freeSpan_[cls]; off != kNoSpan) {
    freeSpan_[cls] = runs_[off].id;
    return off;
  }
  const size_t need = size_t{kRunReserve} << cls;
  if (runs_.size() + need > runs_.capacity() && runs_.capacity() > 0) {
    packRuns();
    // Packed but still more than three quarters full: grow after all (the shapes grew in number).
    if ((runs_.size() + need) * 4 > runs_.capacity() * 3) {
      const size_t cap = std::max(2 * runs_.capacity(), 2 * (runs_.size() + need));
      runs_.reserve(cap);
    }
  }
  const size_t off = runs_.size();
  runs_.resize(off + need);
  return static_cast<uint32_t>(off);
}

void HashGrid::freeSpan(int cls, uint32_t off) {
  runs_[off].id = freeSpan_[cls];
  freeSpan_[cls] = off;
}

// Slides the live runs down, one after another, in the order they sit; the free spans go.
// Runs that thinned out since they grew give their room back here, and only here.
void HashGrid::packRuns() {
  packOrder_.clear();
  for (uint32_t c = 0; c < static_cast<uint32_t>(cells_.size()); ++c)
    if (cells_[c].key != kEmpty) packOrder_.push_back(c);
  std::sort(packOrder_.begin(), packOrder_.end(), [&](uint32_t x, uint32_t y) { return cells_[x].off < cells_[y].off; });
  size_t end = 0;
  for (uint32_t ci : packOrder_) {
    Cell& c = cells_[ci];
    std::copy_n(runs_.begin() + c.off, c.size, runs_.begin() + end);  // never onto itself ahead
    c.off = static_cast<uint32_t>(end);
    // Exactly its items: the next one moves it to a span of a class.
    c.cap = c.size;
    end += c.size;
  }
  runs_.resize(end);
  std::fill(std::begin(freeSpan_), std::end(freeSpan_), kNoSpan);
}

uint32_t HashGrid::cellFor(uint64_t key) {
  if ((used_ + 1) * 2 > table_.size()) rehash(table_.size() * 2);
  const size_t mask = table_.size() - 1;
  size_t i = hashOf(key) & mask;
  for (;; i = (i + 1) & mask) {
    if (table_[i].key == key) return table_[i].cell;
    if (table_[i].key == kEmpty) break;
  }
  uint32_t c;
  if (!freeCells_.empty()) {
    c = freeCells_.back();
    freeCells_.pop_back();
  } else {
    c = static_cast<uint32_t>(cells_.size());
    cells_.emplace_back();
    if (freeCells_.capacity() < cells_.capacity()) {
      freeCells_.reserve(cells_.capacity());
      packOrder_.reserve(cells_.capacity());
    }
  }
  const uint32_t off = takeSpan(0);
  cells_[c] = {key, off, 0, kRunReserve};
  table_[i] = {key, c};
  ++used_;
  return c;
}

// A span of a class goes back to its list; one cut to size by packing is left for the next packing.
void HashGrid::releaseSpan(uint32_t off, uint32_t cap) {
  if (cap == 0 || (cap & (cap - 1)) != 0) return;
  freeSpan(__builtin_ctz(cap), off);
}

uint32_t HashGrid::addItem(uint32_t cell, const Item& item) {
  if (cells_[cell].size == cells_[cell].cap) {
    int cls = 0;
    while ((kRunReserve << cls) <= cells_[cell].size) ++cls;
    const uint32_t off = takeSpan(cls);  // may pack the runs: read the cell after
    Cell& c = cells_[cell];
    std::copy_n(runs_.begin() + c.off, c.size, runs_.begin() + off);
    releaseSpan(c.off, c.cap);
    c.off = off;
    c.cap = kRunReserve << cls;
  }
  Cell& c = cells_[cell];
  runs_[c.off + c.size] = item;
  return c.size++;
}

// The run's last item fills the hole; an emptied cell goes.
void HashGrid::removeItem(uint32_t cell, uint32_t pos) {
  Cell& c = cells_[cell];
  Item* run = runs_.data() + c.off;
  if (pos + 1 < c.size) {
    run[pos] = run[c.size - 1];
    entries_[run[pos].id].pos[run[pos].corner] = pos;
  }
  if (--c.size == 0) dropCell(cell);
}

// Linear probing: the entries after the hole that would no longer be reached are shifted back.
void HashGrid::dropCell(uint32_t cell) {
  Cell& c = cells_[cell];
  size_t i = static_cast<size_t>(slotOf(c.key));
  releaseSpan(c.off, c.cap);
  c = Cell{};
  freeCells_.push_back(cell);
  const size_t mask = table_.size() - 1;
  --used_;
  for (size_t j = i;;) {
    j = (j + 1) & mask;
    if (table_[j].key == kEmpty) break;
    const size_t home = hashOf(table_[j].key) & mask;
    // The entry at j stays when its home lies cyclically in (i, j].
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    table_[i] = table_[j];
    i = j;
  }
  table_[i] = Bucket{};
}

// Into the cells lo..hi of level l (at most 2 an axis). Cells it already sits in (by the entry's
// old range on the same level) are updated in place; those it leaves lose it.
void HashGrid::place(uint32_t id, Entry& e, int l, const int32_t lo[3], const int32_t hi[3]) {
  const bool same = e.level == l;  // the caller has erased it from any other level
  auto inRange = [](const int32_t a[3], const int32_t b[3], int32_t x, int32_t y, int32_t z) {
    return x >= a[0] && x <= b[0] && y >= a[1] && y <= b[1] && z >= a[2] && z <= b[2];
  };
  uint32_t cell[kCorners], pos[kCorners];
  // Leave the old cells outside the new range, keep the rest.
  if (e.level >= 0) {
    for (int32_t z = e.lo[2]; z <= e.hi[2]; ++z)
      for (int32_t y = e.lo[1]; y <= e.hi[1]; ++y)
        for (int32_t x = e.lo[0]; x <= e.hi[0]; ++x) {
          const int k = (x - e.lo[0]) | (y - e.lo[1]) << 1 | (z - e.lo[2]) << 2;
          if (same && inRange(lo, hi, x, y, z)) {
            const int n = (x - lo[0]) | (y - lo[1]) << 1 | (z - lo[2]) << 2;
            cell[n] = e.cell[k];
            pos[n] = e.pos[k];
          } else {
            removeItem(e.cell[k], e.pos[k]);
          }
        }
  }
  const int32_t oldLo[3] = {e.lo[0], e.lo[1], e.lo[2]}, oldHi[3] = {e.hi[0], e.hi[1], e.hi[2]};
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        const int n = (x - lo[0]) | (y - lo[1]) << 1 | (z - lo[2]) << 2;
        const Item item{e.fat, id, static_cast<uint32_t>(n)};
        if (same && inRange(oldLo, oldHi, x, y, z)) {
          runs_[cells_[cell[n]].off + pos[n]] = item;
        } else {
          cell[n] = cellFor(keyOf(e.flat, l, x, y, z));
          pos[n] = addItem(cell[n], item);
        }
      }
  for (int k = 0; k < kCorners; ++k) {
    e.cell[k] = cell[k];
    e.pos[k] = pos[k];
  }
  for (int a = 0; a < 3; ++a) {
    e.lo[a] = lo[a];
    e.hi[a] = hi[a];
  }
}

// Off its level's list (the cells are left to the caller).
void HashGrid::unlist(uint32_t id) {
  Entry& e = entries_[id];
  if (e.oversize) {
    auto& list = oversize_[e.flat ? 1 : 0];
    list[e.listPos] = list.back();
    entries_[list[e.listPos]].listPos = e.listPos;
    list.pop_back();
    return;
  }
  Level& lv = level(e.flat, e.level);
  uint32_t last = lv.ids.back();
  lv.ids[e.listPos] = last;
  entries_[last].listPos = e.listPos;
  lv.ids.pop_back();
  if (lv.ids.empty()) populated_[e.flat ? 1 : 0] &= ~(1u << e.level);
  if (++lv.erasedSince > lv.ids.size()) lv.boundsDirty = true;
}

void HashGrid::insert(uint32_t id, const Aabb& fat, bool flat) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    stamp_.resize(id + 1, 0);
  }
  Entry& e = entries_[id];
  const int l = levelFor(fat, flat);
  const int32_t lo[3] = {cellOf(fat.lo.x, l), cellOf(fat.lo.y, l), flat ? 0 : cellOf(fat.lo.z, l)};
  const int32_t hi[3] = {cellOf(fat.hi.x, l), cellOf(fat.hi.y, l), flat ? 0 : cellOf(fat.hi.z, l)};
  const bool oversize = hi[0] - lo[0] > 1 || hi[1] - lo[1] > 1 || hi[2] - lo[2] > 1;
  // Only a move within its level keeps what it can; anything else starts afresh.
  if (e.level >= 0 && (e.flat != flat || e.oversize || oversize || e.level != l)) erase(id);
  const bool listed = e.level >= 0;
  e.fat = fat;
  e.flat = flat;
  if (oversize) {
    e.level = static_cast<int8_t>(l);
    e.oversize = true;
    for (int a = 0; a < 3; ++a) e.lo[a] = e.hi[a] = 0;
    auto& list = oversize_[flat ? 1 : 0];
    e.listPos = static_cast<uint32_t>(list.size());
    list.push_back(id);
    return;
  }
  place(id, e, l, lo, hi);
  e.level = static_cast<int8_t>(l);
  e.oversize = false;
  Level& lv = level(flat, l);
  if (!listed) {
    e.listPos = static_cast<uint32_t>(lv.ids.size());
    lv.ids.push_back(id);
    populated_[flat ? 1 : 0] |= 1u << l;
  }
  if (!lv.boundsDirty) {
    if (lv.ids.size() == 1) {
      lv.bounds = fat;
    } else {
      lv.bounds.lo = Vec3::min(lv.bounds.lo, fat.lo);
      lv.bounds.hi = Vec3::max(lv.bounds.hi, fat.hi);
    }
  }
}

void HashGrid::erase(uint32_t id) {
  if (!contains(id)) return;
  Entry& e = entries_[id];
  unlist(id);
  if (!e.oversize)
    for (int32_t z = e.lo[2]; z <= e.hi[2]; ++z)
      for (int32_t y = e.lo[1]; y <= e.hi[1]; ++y)
        for (int32_t x = e.lo[0]; x <= e.hi[0]; ++x) {
          const int k = (x - e.lo[0]) | (y - e.lo[1]) << 1 | (z - e.lo[2]) << 2;
          removeItem(e.cell[k], e.pos[k]);
        }
  e.level = -1;
  e.oversize = false;
}

void HashGrid::renumber(const std::vector<uint32_t>& newOf) {
  const size_t n = std::max(newOf.size(), entries_.size());
  if (entryScratch_.capacity() < n) entryScratch_.reserve(std::max(n, entries_.capacity()));
  entryScratch_.assign(n, Entry{});
  for (size_t id = 0; id < entries_.size(); ++id)
    if (entries_[id].level >= 0) entryScratch_[newOf[id]] = entries_[id];
  entries_.swap(entryScratch_);
  if (stamp_.size() < n) stamp_.resize(n);
  std::fill(stamp_.begin(), stamp_.end(), 0u);
  stampNow_ = 0;
  for (const Cell& c : cells_) {
    if (c.key == kEmpty) continue;
    for (uint32_t k = 0; k < c.size; ++k) runs_[c.off + k].id = newOf[runs_[c.off + k].id];
  }
  for (auto& list : oversize_)
    for (uint32_t& id : list) id = newOf[id];
  for (auto& plane : levels_)
    for (auto& lv : plane)
      for (uint32_t& id : lv.ids) id = newOf[id];
}

void HashGrid::refreshBounds(Level& lv) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  Aabb b{{inf, inf, inf}, {-inf, -inf, -inf}};
  for (uint32_t id : lv.ids) {
    b.lo = Vec3::min(b.lo, entries_[id].fat.lo);
    b.hi = Vec3::max(b.hi, entries_[id].fat.hi);
  }
  lv.bounds = b;
  lv.boundsDirty = false;
  lv.erasedSince = 0;
}

}  // namespace eng::physics
