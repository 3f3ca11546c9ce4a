// The store of unturned curve points: a small map from exact parameter bits to points,
// bounded in curves and points, the curve used longest ago making way first.
#include "sphere/SphereStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "sphere/SphereWalks.h"

bool SphereStoreOn = true;

namespace sphere_detail {
namespace {

// The curve families; a full great circle and a great arc differ in their end.
enum class CurveKind : std::uint8_t { Meridian, Parallel, GreatArc, GreatCircle };

// The parameters a curve's unturned points depend on, as the bits of their values (the
// unused ones 0) after the family: equal keys give the same computation step by step.
struct CurveKey {
  static constexpr std::size_t Values = 6;
  unsigned char bytes[1 + Values * RealValueBytes];

  bool operator==(const CurveKey& other) const { return std::memcmp(bytes, other.bytes, sizeof bytes) == 0; }
};

struct CurveKeyHash {
  std::size_t operator()(const CurveKey& key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= sizeof key.bytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, key.bytes + i, 8);
      h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
      h ^= h >> 29;
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, key.bytes + i, sizeof key.bytes - i);
    h = (h ^ rest) * 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

struct Entry {
  StoredCurve curve;
  std::uint64_t lastUse = 0;
};

struct Store {
  std::unordered_map<CurveKey, Entry, CurveKeyHash> curves;
  std::size_t points = 0;
  std::uint64_t clock = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

// The key of a curve of this family with these parameters.
CurveKey MakeKey(CurveKind kind, std::initializer_list<const Real*> values) {
  CurveKey key{};
  key.bytes[0] = static_cast<unsigned char>(kind);
  unsigned char* at = key.bytes + 1;
  for (const Real* v : values) {
    std::memcpy(at, v, RealValueBytes);
    at += RealValueBytes;
  }
  return key;
}

// Removes the curve used longest ago.
void EvictOldest(Store& store) {
  auto oldest = store.curves.begin();
  for (auto it = store.curves.begin(); it != store.curves.end(); ++it)
    if (it->second.lastUse < oldest->second.lastUse) oldest = it;
  store.points -= oldest->second.curve.points.size();
  store.curves.erase(oldest);
}

// The stored curve for key, or the one walk fills in (walk(collect) calls collect(v, index)
// for each unturned point until collect returns false); nullptr for a curve too long.
template <class Walk>
const StoredCurve* Lookup(const CurveKey& key, Walk&& walk) {
  Store& store = TheStore();
  ++store.clock;
  const auto found = store.curves.find(key);
  if (found != store.curves.end()) {
    found->second.lastUse = store.clock;
    return &found->second.curve;
  }
  StoredCurve curve;
  bool fits = true;
  walk([&](const Vector& v, std::int64_t) {
    if (curve.points.size() == SphereStoreCurveLimit) {
      fits = false;
      return false;
    }
    curve.points.push_back(StoredPoint{v[1], v[2], v[3]});
    return true;
  });
  if (!fits) return nullptr;
  curve.approxUsable = true;
  for (const StoredPoint& p : curve.points) {
    curve.approxUsable = curve.approxUsable && ApproxUsable(p.x) && ApproxUsable(p.y) && ApproxUsable(p.z);
  }
  if (curve.approxUsable) {
    curve.approx.reserve(curve.points.size());
    for (const StoredPoint& p : curve.points) {
      const ApproxPoint a{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
      curve.largest = std::max({curve.largest, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
      curve.approx.push_back(a);
    }
  }
  const std::size_t size = curve.points.size();
  while (!store.curves.empty() &&
         (store.curves.size() >= SphereStoreCurveCapacity || store.points + size > SphereStoreCapacity))
    EvictOldest(store);
  store.points += size;
  Entry& entry = store.curves[key];
  entry.curve = std::move(curve);
  entry.lastUse = store.clock;
  return &entry.curve;
}

}  // namespace

const StoredCurve* StoredMeridian(Real r, Real longitude, Real start, Real stop, Real step) {
  return Lookup(MakeKey(CurveKind::Meridian, {&r, &longitude, &start, &stop, &step}),
                [&](auto&& collect) { WalkMeridianPoints(r, longitude, start, stop, step, collect); });
}

const StoredCurve* StoredParallel(Real r, Real latitude, Real start, Real stop, Real step) {
  return Lookup(MakeKey(CurveKind::Parallel, {&r, &latitude, &start, &stop, &step}),
                [&](auto&& collect) { WalkParallelPoints(r, latitude, start, stop, step, collect); });
}

const StoredCurve* StoredGreatArc(const SphCoord& p1, const SphCoord& p2, Real r, Real step, bool full) {
  const CurveKind kind = full ? CurveKind::GreatCircle : CurveKind::GreatArc;
  return Lookup(MakeKey(kind, {&p1.longitude, &p1.latitude, &p2.longitude, &p2.latitude, &r, &step}),
                [&](auto&& collect) { WalkGreatArcPoints(p1, p2, r, step, full, collect); });
}

}  // namespace sphere_detail

void ClearSphereStore() {
  sphere_detail::Store& store = sphere_detail::TheStore();
  store.curves.clear();
  store.points = 0;
}

std::size_t SphereStorePoints() { return sphere_detail::TheStore().points; }

std::size_t SphereStoreCurves() { return sphere_detail::TheStore().curves.size(); }
