#include "engine/math/quat_lanes.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

#if defined(__SSE2__)
namespace {

// Two registers of four lanes each: their chains are independent, so the waits of one's roots and
// divisions are filled by the other's.
struct F {
  __m128 a, b;
};
F add(F x, F y) { return {_mm_add_ps(x.a, y.a), _mm_add_ps(x.b, y.b)}; }
F sub(F x, F y) { return {_mm_sub_ps(x.a, y.a), _mm_sub_ps(x.b, y.b)}; }
F mul(F x, F y) { return {_mm_mul_ps(x.a, y.a), _mm_mul_ps(x.b, y.b)}; }
F div(F x, F y) { return {_mm_div_ps(x.a, y.a), _mm_div_ps(x.b, y.b)}; }
F sqrt(F x) { return {_mm_sqrt_ps(x.a), _mm_sqrt_ps(x.b)}; }
F gt(F x, F y) { return {_mm_cmpgt_ps(x.a, y.a), _mm_cmpgt_ps(x.b, y.b)}; }
F notLess(F x, F y) { return {_mm_cmpnlt_ps(x.a, y.a), _mm_cmpnlt_ps(x.b, y.b)}; }
F both(F x, F y) { return {_mm_and_ps(x.a, y.a), _mm_and_ps(x.b, y.b)}; }
F either(F x, F y) { return {_mm_or_ps(x.a, y.a), _mm_or_ps(x.b, y.b)}; }
// Lanes of `x` clear in `m`.
F without(F m, F x) { return {_mm_andnot_ps(m.a, x.a), _mm_andnot_ps(m.b, x.b)}; }
F all(float v) { return {_mm_set1_ps(v), _mm_set1_ps(v)}; }
F zero() { return {_mm_setzero_ps(), _mm_setzero_ps()}; }
// Lanes of `m` set take `x`, the others `y`.
F pick(F m, F x, F y) { return either(both(m, x), without(m, y)); }
F neg(F x) { return {_mm_xor_ps(x.a, _mm_set1_ps(-0.0f)), _mm_xor_ps(x.b, _mm_set1_ps(-0.0f))}; }
template <class Get>
F lanes(Get get) {
  return {_mm_setr_ps(get(0), get(1), get(2), get(3)), _mm_setr_ps(get(4), get(5), get(6), get(7))};
}
}  // namespace

unsigned facingRotations(const FacingLanes& in, Vec3 up, Quat local[FacingLanes::kCount]) {
  const Vec3* d = in.dir;
  const F dx = lanes([d](int k) { return d[k].x; });
  const F dy = lanes([d](int k) { return d[k].y; });
  const F dz = lanes([d](int k) { return d[k].z; });
  // f = forward.normalized(); the scalar path handles a length at or under its threshold.
  const F m = sqrt(add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz)));
  F ok = gt(m, all(1e-6f));
  const F fx = div(dx, m), fy = div(dy, m), fz = div(dz, m);
  ok = both(ok, notLess(add(add(mul(fx, fx), mul(fy, fy)), mul(fz, fz)), all(1e-12f)));
  // r = cross(up, f), normalized; a forward along `up` takes the scalar path's fallbacks.
  const F ux0 = all(up.x), uy0 = all(up.y), uz0 = all(up.z);
  F rx = sub(mul(uy0, fz), mul(uz0, fy));
  F ry = sub(mul(uz0, fx), mul(ux0, fz));
  F rz = sub(mul(ux0, fy), mul(uy0, fx));
  const F rsq = add(add(mul(rx, rx), mul(ry, ry)), mul(rz, rz));
  ok = both(ok, notLess(rsq, all(1e-12f)));
  const F rm = sqrt(rsq);
  ok = both(ok, gt(rm, all(1e-6f)));
  rx = div(rx, rm);
  ry = div(ry, rm);
  rz = div(rz, rm);
  // u = cross(f, r)
  const F ux = sub(mul(fy, rz), mul(fz, ry));
  const F uy = sub(mul(fz, rx), mul(fx, rz));
  const F uz = sub(mul(fx, ry), mul(fy, rx));
  // Columns r, u, f; each lane takes the branch the scalar path takes.
  const F m00 = rx, m01 = ux, m02 = fx;
  const F m10 = ry, m11 = uy, m12 = fy;
  const F m20 = rz, m21 = uz, m22 = fz;
  const F tr = add(add(m00, m11), m22);
  const F one = all(1.0f);
  const F inA = gt(tr, zero());
  const F inB = without(inA, both(gt(m00, m11), gt(m00, m22)));
  const F inC = without(either(inA, inB), gt(m11, m22));
  const F inD = without(either(either(inA, inB), inC), lanes([](int) { return std::bit_cast<float>(~0u); }));
  const F radA = add(tr, one);
  const F radB = sub(sub(add(one, m00), m11), m22);
  const F radC = sub(sub(add(one, m11), m00), m22);
  const F radD = sub(sub(add(one, m22), m00), m11);
  const F rad = pick(inA, radA, pick(inB, radB, pick(inC, radC, radD)));
  const F s = mul(sqrt(rad), all(2.0f));
  const F quarter = mul(all(0.25f), s);
  const F a1 = sub(m21, m12), a2 = sub(m02, m20), a3 = sub(m10, m01);
  const F b1 = add(m01, m10), b2 = add(m02, m20), b3 = add(m12, m21);
  F qx = pick(inB, quarter, div(pick(inA, a1, pick(inC, b1, b2)), s));
  F qy = pick(inC, quarter, div(pick(inA, a2, pick(inB, b1, b3)), s));
  F qz = pick(inD, quarter, div(pick(inA, a3, pick(inB, b2, b3)), s));
  F qw = pick(inA, quarter, div(pick(inB, a1, pick(inC, a2, a3)), s));
  // normalized(): a length at or under its threshold gives the identity.
  auto normalize = [&](F& x, F& y, F& z, F& w) {
    const F n = sqrt(add(add(add(mul(x, x), mul(y, y)), mul(z, z)), mul(w, w)));
    const F big = gt(n, all(1e-9f));
    x = pick(big, div(x, n), zero());
    y = pick(big, div(y, n), zero());
    z = pick(big, div(z, n), zero());
    w = pick(big, div(w, n), one);
  };
  normalize(qx, qy, qz, qw);
  // setRotation: the parent's inverse times q (Quat::operator*), then normalized again.
  const Quat* p = in.parentRot;
  const F ax = neg(lanes([p](int k) { return p[k].x; }));
  const F ay = neg(lanes([p](int k) { return p[k].y; }));
  const F az = neg(lanes([p](int k) { return p[k].z; }));
  const F aw = lanes([p](int k) { return p[k].w; });
  const F cx = sub(add(add(mul(aw, qx), mul(ax, qw)), mul(ay, qz)), mul(az, qy));
  const F cy = add(add(sub(mul(aw, qy), mul(ax, qz)), mul(ay, qw)), mul(az, qx));
  const F cz = add(sub(add(mul(aw, qz), mul(ax, qy)), mul(ay, qx)), mul(az, qw));
  const F cw = sub(sub(sub(mul(aw, qw), mul(ax, qx)), mul(ay, qy)), mul(az, qz));
  const unsigned pb = in.parented;
  const F hasParent = lanes([pb](int k) { return std::bit_cast<float>(pb & (1u << k) ? ~0u : 0u); });
  F ox = pick(hasParent, cx, qx), oy = pick(hasParent, cy, qy), oz = pick(hasParent, cz, qz),
    ow = pick(hasParent, cw, qw);
  normalize(ox, oy, oz, ow);
  alignas(16) float lx[8], ly[8], lz[8], lw[8];
  auto store = [](float* to, F v) {
    _mm_store_ps(to, v.a);
    _mm_store_ps(to + 4, v.b);
  };
  store(lx, ox);
  store(ly, oy);
  store(lz, oz);
  store(lw, ow);
  const unsigned done = static_cast<unsigned>(_mm_movemask_ps(ok.a) | _mm_movemask_ps(ok.b) << 4);
  for (int k = 0; k < FacingLanes::kCount; ++k)
    if (done & (1u << k)) local[k] = {lx[k], ly[k], lz[k], lw[k]};
  return done;
}

#else

// Without four-wide registers every lane takes the scalar path.
unsigned facingRotations(const FacingLanes&, Vec3, Quat[FacingLanes::kCount]) { return 0; }

#endif

}  // namespace eng
