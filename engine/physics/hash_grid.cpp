#include "engine/physics/hash_grid.h"

#include <algorithm>
#include <limits>

namespace eng::physics {

HashGrid::HashGrid(float baseCell) : baseCell_(baseCell > 0 ? baseCell : 0.5f) {
  for (int l = 0; l < kLevels; ++l) {
    cell_[l] = baseCell_ * static_cast<float>(1u << (2 * l));
    invCell_[l] = 1.0f / cell_[l];
  }
  rehash(1024);
}

void HashGrid::clear() {
  for (auto& e : entries_) e = Entry{};
  std::fill(table_.begin(), table_.end(), Bucket{});
  used_ = 0;
  blocks_.clear();
  freeBlock_ = kNoBlock;
  for (auto& plane : levels_)
    for (auto& lv : plane) {
      lv.ids.clear();
      lv.boundsDirty = true;
    }
  populated_[0] = populated_[1] = 0;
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

// Free blocks are linked through their `next`.
uint32_t HashGrid::takeBlock() {
  if (const uint32_t b = freeBlock_; b != kNoBlock) {
    freeBlock_ = blocks_[b].next;
    blocks_[b].count = 0;
    blocks_[b].next = kNoBlock;
    return b;
  }
  blocks_.emplace_back();
  return static_cast<uint32_t>(blocks_.size() - 1);
}

void HashGrid::addItem(uint64_t key, const Item& item) {
  if ((used_ + 1) * 2 > table_.size()) rehash(table_.size() * 2);
  const size_t mask = table_.size() - 1;
  size_t i = hashOf(key) & mask;
  for (;; i = (i + 1) & mask) {
    if (table_[i].key == key || table_[i].key == kEmpty) break;
  }
  if (table_[i].key == kEmpty) {
    table_[i] = {key, takeBlock()};
    ++used_;
  }
  uint32_t head = table_[i].head;
  if (blocks_[head].count == Block::kItems) {
    const uint32_t b = takeBlock();
    blocks_[b].next = head;
    table_[i].head = head = b;
  }
  Block& h = blocks_[head];
  h.items[h.count++] = item;
}

// The hole is filled from the first block, the one with room; an emptied first block goes.
void HashGrid::removeItem(uint64_t key, uint32_t id) {
  const int64_t slot = slotOf(key);
  if (slot < 0) return;
  Bucket& bucket = table_[static_cast<size_t>(slot)];
  for (uint32_t b = bucket.head; b != kNoBlock; b = blocks_[b].next) {
    Block& blk = blocks_[b];
    for (uint32_t k = 0; k < blk.count; ++k) {
      if (blk.items[k].id != id) continue;
      Block& h = blocks_[bucket.head];
      blk.items[k] = h.items[h.count - 1];
      if (--h.count == 0) {
        const uint32_t emptied = bucket.head;
        bucket.head = h.next;
        h.next = freeBlock_;
        freeBlock_ = emptied;
        if (bucket.head == kNoBlock) dropSlot(static_cast<size_t>(slot));
      }
      return;
    }
  }
}

// Linear probing: the entries after the hole that would no longer be reached are shifted back.
void HashGrid::dropSlot(size_t i) {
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

void HashGrid::insert(uint32_t id, const Aabb& fat, bool flat) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    stamp_.resize(id + 1, 0);
  }
  if (entries_[id].level >= 0) erase(id);
  Entry& e = entries_[id];
  e.fat = fat;
  e.flat = flat;
  int l = levelFor(fat, flat);
  e.level = static_cast<int8_t>(l);
  e.lo[0] = cellOf(fat.lo.x, l);
  e.lo[1] = cellOf(fat.lo.y, l);
  e.lo[2] = flat ? 0 : cellOf(fat.lo.z, l);
  e.hi[0] = cellOf(fat.hi.x, l);
  e.hi[1] = cellOf(fat.hi.y, l);
  e.hi[2] = flat ? 0 : cellOf(fat.hi.z, l);
  for (int32_t z = e.lo[2]; z <= e.hi[2]; ++z)
    for (int32_t y = e.lo[1]; y <= e.hi[1]; ++y)
      for (int32_t x = e.lo[0]; x <= e.hi[0]; ++x) addItem(keyOf(flat, l, x, y, z), {fat, id});
  Level& lv = level(flat, l);
  entries_[id].listPos = static_cast<uint32_t>(lv.ids.size());
  lv.ids.push_back(id);
  populated_[flat ? 1 : 0] |= 1u << l;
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
  int l = e.level;
  for (int32_t z = e.lo[2]; z <= e.hi[2]; ++z)
    for (int32_t y = e.lo[1]; y <= e.hi[1]; ++y)
      for (int32_t x = e.lo[0]; x <= e.hi[0]; ++x) removeItem(keyOf(e.flat, l, x, y, z), id);
  Level& lv = level(e.flat, l);
  uint32_t last = lv.ids.back();
  lv.ids[e.listPos] = last;
  entries_[last].listPos = e.listPos;
  lv.ids.pop_back();
  if (lv.ids.empty()) populated_[e.flat ? 1 : 0] &= ~(1u << l);
  if (++lv.erasedSince > lv.ids.size()) lv.boundsDirty = true;
  e.level = -1;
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
  for (const Bucket& b : table_) {
    if (b.key == kEmpty) continue;
    for (uint32_t blk = b.head; blk != kNoBlock; blk = blocks_[blk].next) {
      Block& block = blocks_[blk];
      for (uint32_t k = 0; k < block.count; ++k) block.items[k].id = newOf[block.items[k].id];
    }
  }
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
