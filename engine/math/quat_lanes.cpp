#include "engine/math/quat_lanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

#if defined(__SSE2__)
namespace {

using F = __m128;
F add(F a, F b) { return _mm_add_ps(a, b); }
F sub(F a, F b) { return _mm_sub_ps(a, b); }
F mul(F a, F b) { return _mm_mul_ps(a, b); }
F div(F a, F b) { return _mm_div_ps(a, b); }
F all(float v) { return _mm_set1_ps(v); }
// Lanes of `m` set take `a`, the others `b`.
F pick(F m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
F neg(F a) { return _mm_xor_ps(a, all(-0.0f)); }

}  // namespace

unsigned facingRotations(const FacingLanes& in, Vec3 up, Quat local[4]) {
  const Vec3* d = in.dir;
  const F dx = _mm_setr_ps(d[0].x, d[1].x, d[2].x, d[3].x);
  const F dy = _mm_setr_ps(d[0].y, d[1].y, d[2].y, d[3].y);
  const F dz = _mm_setr_ps(d[0].z, d[1].z, d[2].z, d[3].z);
  // f = forward.normalized(); the scalar path handles a length at or under its threshold.
  const F m = _mm_sqrt_ps(add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz)));
  F ok = _mm_cmpgt_ps(m, all(1e-6f));
  const F fx = div(dx, m), fy = div(dy, m), fz = div(dz, m);
  ok = _mm_and_ps(ok, _mm_cmpnlt_ps(add(add(mul(fx, fx), mul(fy, fy)), mul(fz, fz)), all(1e-12f)));
  // r = cross(up, f), normalized; a forward along `up` takes the scalar path's fallbacks.
  const F ux0 = all(up.x), uy0 = all(up.y), uz0 = all(up.z);
  F rx = sub(mul(uy0, fz), mul(uz0, fy));
  F ry = sub(mul(uz0, fx), mul(ux0, fz));
  F rz = sub(mul(ux0, fy), mul(uy0, fx));
  const F rsq = add(add(mul(rx, rx), mul(ry, ry)), mul(rz, rz));
  ok = _mm_and_ps(ok, _mm_cmpnlt_ps(rsq, all(1e-12f)));
  const F rm = _mm_sqrt_ps(rsq);
  ok = _mm_and_ps(ok, _mm_cmpgt_ps(rm, all(1e-6f)));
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
  const F inA = _mm_cmpgt_ps(tr, _mm_setzero_ps());
  const F inB = _mm_andnot_ps(inA, _mm_and_ps(_mm_cmpgt_ps(m00, m11), _mm_cmpgt_ps(m00, m22)));
  const F inC = _mm_andnot_ps(_mm_or_ps(inA, inB), _mm_cmpgt_ps(m11, m22));
  const F inD = _mm_andnot_ps(_mm_or_ps(_mm_or_ps(inA, inB), inC), _mm_castsi128_ps(_mm_set1_epi32(-1)));
  const F radA = add(tr, one);
  const F radB = sub(sub(add(one, m00), m11), m22);
  const F radC = sub(sub(add(one, m11), m00), m22);
  const F radD = sub(sub(add(one, m22), m00), m11);
  const F rad = pick(inA, radA, pick(inB, radB, pick(inC, radC, radD)));
  const F s = mul(_mm_sqrt_ps(rad), all(2.0f));
  const F quarter = mul(all(0.25f), s);
  const F a1 = sub(m21, m12), a2 = sub(m02, m20), a3 = sub(m10, m01);
  const F b1 = add(m01, m10), b2 = add(m02, m20), b3 = add(m12, m21);
  F qx = pick(inB, quarter, div(pick(inA, a1, pick(inC, b1, b2)), s));
  F qy = pick(inC, quarter, div(pick(inA, a2, pick(inB, b1, b3)), s));
  F qz = pick(inD, quarter, div(pick(inA, a3, pick(inB, b2, b3)), s));
  F qw = pick(inA, quarter, div(pick(inB, a1, pick(inC, a2, a3)), s));
  // normalized(): a length at or under its threshold gives the identity.
  auto normalize = [&](F& x, F& y, F& z, F& w) {
    const F n = _mm_sqrt_ps(add(add(add(mul(x, x), mul(y, y)), mul(z, z)), mul(w, w)));
    const F big = _mm_cmpgt_ps(n, all(1e-9f));
    x = pick(big, div(x, n), _mm_setzero_ps());
    y = pick(big, div(y, n), _mm_setzero_ps());
    z = pick(big, div(z, n), _mm_setzero_ps());
    w = pick(big, div(w, n), one);
  };
  normalize(qx, qy, qz, qw);
  // setRotation: the parent's inverse times q (Quat::operator*), then normalized again.
  const Quat* p = in.parentRot;
  const F ax = neg(_mm_setr_ps(p[0].x, p[1].x, p[2].x, p[3].x));
  const F ay = neg(_mm_setr_ps(p[0].y, p[1].y, p[2].y, p[3].y));
  const F az = neg(_mm_setr_ps(p[0].z, p[1].z, p[2].z, p[3].z));
  const F aw = _mm_setr_ps(p[0].w, p[1].w, p[2].w, p[3].w);
  const F cx = sub(add(add(mul(aw, qx), mul(ax, qw)), mul(ay, qz)), mul(az, qy));
  const F cy = add(add(sub(mul(aw, qy), mul(ax, qz)), mul(ay, qw)), mul(az, qx));
  const F cz = add(sub(add(mul(aw, qz), mul(ax, qy)), mul(ay, qx)), mul(az, qw));
  const F cw = sub(sub(sub(mul(aw, qw), mul(ax, qx)), mul(ay, qy)), mul(az, qz));
  const unsigned pb = in.parented;
  const F hasParent = _mm_castsi128_ps(_mm_setr_epi32(pb & 1u ? -1 : 0, pb & 2u ? -1 : 0, pb & 4u ? -1 : 0,
                                                      pb & 8u ? -1 : 0));
  F ox = pick(hasParent, cx, qx), oy = pick(hasParent, cy, qy), oz = pick(hasParent, cz, qz),
    ow = pick(hasParent, cw, qw);
  normalize(ox, oy, oz, ow);
  alignas(16) float lx[4], ly[4], lz[4], lw[4];
  _mm_store_ps(lx, ox);
  _mm_store_ps(ly, oy);
  _mm_store_ps(lz, oz);
  _mm_store_ps(lw, ow);
  const unsigned done = static_cast<unsigned>(_mm_movemask_ps(ok));
  for (int k = 0; k < 4; ++k)
    if (done & (1u << k)) local[k] = {lx[k], ly[k], lz[k], lw[k]};
  return done;
}

#else

// Without four-wide registers every lane takes the scalar path.
unsigned facingRotations(const FacingLanes&, Vec3, Quat[4]) { return 0; }

#endif

}  // namespace eng
