// Welding and compaction of imported meshes.
#include "mesh/weld.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t Unused = ~0u;

// Drops the triangles (runs of three) that name a vertex at or past vertexCount; returns how many.
size_t DropBadTriangles(std::vector<uint32_t>& indices, size_t vertexCount) {
    size_t kept = 0, dropped = 0;
    const size_t n = indices.size() / 3 * 3;
    for (size_t i = 0; i < n; i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++dropped;
            continue;
        }
        indices[kept++] = a;
        indices[kept++] = b;
        indices[kept++] = c;
    }
    indices.resize(kept);
    return dropped;
}

// Renumbers through remap (old vertex -> new, Unused when left out) into mesh.
void ApplyRemap(const float* positions, size_t vertexCount, const std::vector<uint32_t>& remap, size_t unique,
                std::vector<uint32_t>& indices, ImportedMesh& mesh) {
    std::vector<float> out(unique * 3);
    for (size_t v = 0; v < vertexCount; ++v) {
        const uint32_t to = remap[v];
        if (to == Unused) continue;
        out[3 * to] = positions[3 * v];
        out[3 * to + 1] = positions[3 * v + 1];
        out[3 * to + 2] = positions[3 * v + 2];
    }
    for (uint32_t& index : indices) index = remap[index];
    mesh.positions.swap(out);
    mesh.indices.swap(indices);
}

// A position's bit patterns, the key of the tables below.
struct Key {
    uint32_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
};

inline uint32_t Hash(const Key& k) {
    uint64_t h = (k.x * 0x9E3779B1ull) ^ (k.y * 0x85EBCA77ull << 1) ^ (k.z * 0xC2B2AE3Dull << 2);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// Whether the three coordinates at p have key's bit patterns (compared as words: a call to memcmp
// for each of millions of look-ups costs more than the look-up).
inline bool SameKey(const float* p, const Key& key) {
    uint32_t bits[3];
    std::memcpy(bits, p, sizeof bits);
    return bits[0] == key.x && bits[1] == key.y && bits[2] == key.z;
}

// Every position met so far with its number: open addressing over (hash, number) pairs, the
// positions themselves read from the numbered list, grown to stay at most half full. Eight bytes a
// slot keep the table small enough for the processor's caches.
class PositionTable {
public:
    PositionTable(size_t expected, const std::vector<float>& numbered) : numbered_(numbered) {
        size_t size = 1024;
        while (size < 2 * expected) size *= 2;
        slots_.assign(size, Slot{});
    }

    // The number of key, or `fresh` when it is new (the caller then appends it to the list).
    uint32_t Find(const Key& key, uint32_t hash, uint32_t fresh) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.id == Unused) {
                slot = {hash, fresh};
                ++used_;
                return fresh;
            }
            if (slot.hash == hash && SameKey(&numbered_[3 * static_cast<size_t>(slot.id)], key)) return slot.id;
        }
    }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t id = Unused;
    };

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.id == Unused) continue;
            size_t i = slot.hash & mask;
            while (slots_[i].id != Unused) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    const std::vector<float>& numbered_;
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// One spelling for every position: coordinates that are not finite become 0, and -0 becomes 0, so
// that equal positions have equal bit patterns.
inline Key CleanKey(const float* p) {
    float c[3];
    for (int k = 0; k < 3; ++k) c[k] = std::isfinite(p[k]) && p[k] != 0.0f ? p[k] : 0.0f;
    Key key;
    std::memcpy(&key, c, sizeof key);
    return key;
}

}  // namespace

// Every position met so far with its number, in the order of first use. A small table of recent
// positions stands in front of the large one: neighbouring triangles share their corners, so most
// look-ups end there.
class PositionNumbering {
public:
    PositionNumbering(size_t expectedPositions, std::vector<float>& out)
        : recent_(RecentSize, Recent{{0, 0, 0}, Unused}), table_(expectedPositions, out), out_(out) {}

    // The number of the position p (three coordinates), appending it to out when it is new.
    uint32_t Number(const float* p) {
        const Key key = CleanKey(p);
        const uint32_t hash = Hash(key);
        Recent& slot = recent_[hash & (RecentSize - 1)];
        if (slot.id == Unused || !(slot.key == key)) {
            const uint32_t id = table_.Find(key, hash, next_);
            if (id == next_) {
                ++next_;
                float c[3];
                std::memcpy(c, &key, sizeof c);
                out_.insert(out_.end(), c, c + 3);
            }
            slot = {key, id};
        }
        return slot.id;
    }

private:
    static constexpr size_t RecentSize = 1 << 15;
    struct Recent {
        Key key;
        uint32_t id;
    };
    std::vector<Recent> recent_;
    PositionTable table_;
    std::vector<float>& out_;
    uint32_t next_ = 0;
};

namespace {

std::vector<uint32_t> FirstOfEachPosition(const std::vector<std::array<uint32_t, 3>>& keys);
void NumberSharedVertices(const float* positions, size_t vertexCount, std::vector<uint32_t>& indices,
                          std::vector<float>& out);

// Drops the triangles whose corners met in one vertex (no area left: a line at most), then leaves
// out the vertices only they used.
void DropCollapsedTriangles(ImportedMesh& mesh) {
    size_t kept = 0;
    std::vector<uint32_t>& corners = mesh.indices;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const uint32_t a = corners[i], b = corners[i + 1], c = corners[i + 2];
        if (a == b || b == c || a == c) continue;
        corners[kept++] = a;
        corners[kept++] = b;
        corners[kept++] = c;
    }
    if (kept != corners.size()) {
        corners.resize(kept);
        CompactVertices(mesh);
    }
}

}  // namespace

size_t WeldTriangles(const float* positions, size_t vertexCount, std::vector<uint32_t>& indices,
                     ImportedMesh& mesh) {
    const size_t dropped = DropBadTriangles(indices, vertexCount);
    std::vector<float> out;
    if (vertexCount < indices.size()) {
        NumberSharedVertices(positions, vertexCount, indices, out);
    } else {
        out.reserve(std::min(vertexCount, indices.size() / 4 + 16) * 3);
        // Separate triangles (STL) repeat each position about six times.
        PositionNumbering numbering(std::min(vertexCount, indices.size() / 6 + 1), out);
        for (uint32_t& index : indices) index = numbering.Number(positions + 3 * static_cast<size_t>(index));
    }
    mesh.positions.swap(out);
    mesh.indices.swap(indices);
    DropCollapsedTriangles(mesh);
    return dropped;
}

// The corners are first numbered by a small table of recent positions alone: a position that it
// does not hold gets a fresh provisional number, even when it was met long before (its slot taken
// since). Neighbouring triangles share their corners, so this gives few numbers more than there are
// positions, and no look-up ever goes out of the caches. Finish then finds the provisional numbers
// that stand for one position by sorting them, a few passes over memory in order, where a table of
// every position would cost a fetch from memory for each one (millions, in a large file).
CornerWelder::CornerWelder(size_t expectedTriangles) : recent_(RecentSize, RecentSlot{{0, 0, 0}, ~0u}) {
    indices_.reserve(expectedTriangles * 3);
    keys_.reserve(expectedTriangles / 2 + 16);
}

CornerWelder::~CornerWelder() = default;

void CornerWelder::AddTriangles(const unsigned char* first, size_t count, size_t stride) {
    for (size_t t = 0; t < count; ++t) {
        float corners[9];
        std::memcpy(corners, first + t * stride, sizeof corners);
        for (int k = 0; k < 3; ++k) {
            const Key key = CleanKey(corners + 3 * k);
            RecentSlot& slot = recent_[Hash(key) & (RecentSize - 1)];
            if (slot.id == ~0u || slot.key[0] != key.x || slot.key[1] != key.y || slot.key[2] != key.z) {
                std::memcpy(slot.key, &key, sizeof key);
                slot.id = static_cast<uint32_t>(keys_.size());
                keys_.push_back({key.x, key.y, key.z});
            }
            indices_.push_back(slot.id);
        }
    }
}

namespace {

// The first provisional number of each number's position: the numbers sorted by the hash of their
// positions, then each run of one hash by position.
std::vector<uint32_t> FirstOfEachPosition(const std::vector<std::array<uint32_t, 3>>& keys) {
    const size_t n = keys.size();
    std::vector<uint64_t> entries(n), spare(n);
    for (size_t p = 0; p < n; ++p) {
        const Key key{keys[p][0], keys[p][1], keys[p][2]};
        entries[p] = static_cast<uint64_t>(Hash(key)) << 32 | static_cast<uint32_t>(p);
    }
    // Three stable passes of 11 bits over the hash.
    for (int pass = 0; pass < 3; ++pass) {
        const int shift = 32 + 11 * pass;
        std::vector<size_t> start(2049, 0);
        for (uint64_t e : entries) ++start[((e >> shift) & 2047) + 1];
        for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (uint64_t e : entries) spare[start[(e >> shift) & 2047]++] = e;
        entries.swap(spare);
    }
    spare = std::vector<uint64_t>();
    std::vector<uint32_t> first(n);
    for (size_t p = 0; p < n; ++p) first[p] = static_cast<uint32_t>(p);
    const auto position = [&keys](uint64_t e) -> const std::array<uint32_t, 3>& { return keys[static_cast<uint32_t>(e)]; };
    for (size_t i = 0; i < n;) {
        size_t end = i + 1;
        while (end < n && (entries[end] >> 32) == (entries[i] >> 32)) ++end;
        if (end - i > 1) {
            // A run of one hash (usually one position met more than once): sorted by position, then
            // by number, so that each position's numbers follow its first one.
            std::sort(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.begin() + static_cast<std::ptrdiff_t>(end),
                      [&position](uint64_t a, uint64_t b) {
                          return position(a) != position(b) ? position(a) < position(b)
                                                            : static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
                      });
            for (size_t a = i + 1; a < end; ++a)
                if (position(entries[a]) == position(entries[a - 1]))
                    first[static_cast<uint32_t>(entries[a])] = first[static_cast<uint32_t>(entries[a - 1])];
        }
        i = end;
    }
    return first;
}

// Numbers the corners of an indexed mesh (vertices shared by its triangles) by position, in the
// order of first use, as a look-up per corner would: the vertices of one position are found by
// sorting them, passes over memory in order, where a table of every position costs a fetch from
// memory for each vertex. Appends the positions to out.
void NumberSharedVertices(const float* positions, size_t vertexCount, std::vector<uint32_t>& indices,
                          std::vector<float>& out) {
    std::vector<std::array<uint32_t, 3>> keys(vertexCount);
    for (size_t v = 0; v < vertexCount; ++v) {
        const Key key = CleanKey(positions + 3 * v);
        keys[v] = {key.x, key.y, key.z};
    }
    const std::vector<uint32_t> first = FirstOfEachPosition(keys);
    std::vector<uint32_t> number(vertexCount, Unused);  // by each position's first vertex
    uint32_t next = 0;
    out.reserve(std::min(vertexCount, indices.size() / 4 + 16) * 3);
    for (uint32_t& index : indices) {
        const uint32_t f = first[index];
        if (number[f] == Unused) {
            number[f] = next++;
            float c[3];
            std::memcpy(c, keys[f].data(), sizeof c);
            out.insert(out.end(), c, c + 3);
        }
        index = number[f];
    }
}

}  // namespace

void CornerWelder::Finish(ImportedMesh& mesh) {
    recent_.clear();
    recent_.shrink_to_fit();
    // The first number of each position is met before its others: numbering those in order gives
    // the order of first use, as WeldTriangles numbers. Each provisional number's final one takes
    // its place in the table: a later number's first (never higher) has been renumbered already.
    std::vector<uint32_t> final = FirstOfEachPosition(keys_);
    size_t unique = 0;
    for (size_t p = 0; p < keys_.size(); ++p) unique += final[p] == p;
    std::vector<float> positions;
    positions.reserve(3 * unique);
    uint32_t next = 0;
    for (size_t p = 0; p < keys_.size(); ++p) {
        if (final[p] != p) {
            final[p] = final[final[p]];
            continue;
        }
        final[p] = next++;
        float c[3];
        std::memcpy(c, keys_[p].data(), sizeof c);
        positions.insert(positions.end(), c, c + 3);
    }
    keys_.clear();
    keys_.shrink_to_fit();
    for (uint32_t& index : indices_) index = final[index];
    mesh.positions.swap(positions);
    mesh.indices.swap(indices_);
    DropCollapsedTriangles(mesh);
}

void CompactVertices(ImportedMesh& mesh) {
    const size_t vertexCount = mesh.VertexTotal();
    std::vector<uint32_t> remap(vertexCount, Unused);
    uint32_t next = 0;
    for (uint32_t index : mesh.indices)
        if (remap[index] == Unused) remap[index] = next++;
    std::vector<uint32_t> indices;
    indices.swap(mesh.indices);
    const std::vector<float> positions(mesh.positions);
    ApplyRemap(positions.data(), vertexCount, remap, next, indices, mesh);
}
