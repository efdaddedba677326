/*
 * Builds transform, camera and projection matrices, and inverts, applies and prints them. Poses
 * are assembled in TRS, and View chains three matrices made by it. The determinant and the inverse
 * share one double-precision helper, so both rest on the same arithmetic. Storage runs down the
 * columns while operator() takes row then column, so code that indexes m directly must keep that
 * layout. A world point goes through View and then Perspective, which leaves the negated view z in
 * w for MultiplyPoint to divide by.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/MathText.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The formulas below hold for unit quaternions; any other length would distort the columns.
    Quaternion q = Quaternion::Normalize(rotation);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each rotated axis takes one scale factor, which amounts to scaling before rotating. For 90
    // degrees about y, q is (0, 0.707, 0, 0.707), so yy and wy are 0.5 and c2 becomes (1, 0, 0)
    // times scale.z: forward turns into right.
    Vector4 c0{(1.f - 2.f * (yy + zz)) * scale.x, 2.f * (xy + wz) * scale.x, 2.f * (xz - wy) * scale.x, 0.f};
    Vector4 c1{2.f * (xy - wz) * scale.y, (1.f - 2.f * (xx + zz)) * scale.y, 2.f * (yz + wx) * scale.y, 0.f};
    Vector4 c2{2.f * (xz + wy) * scale.z, 2.f * (yz - wx) * scale.z, (1.f - 2.f * (xx + yy)) * scale.z, 0.f};
    return {c0, c1, c2, {position.x, position.y, position.z, 1.f}};
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::View(const Vector3& position, const Quaternion& rotation) {
    Matrix4x4 flip = Scale({1.f, 1.f, -1.f});
    Matrix4x4 invRot = Rotate(Quaternion::Inverse(rotation));
    // Applied right to left: bring the camera to the origin, undo its rotation, then negate z. For
    // an unrotated camera at (0, 0, -10), the world origin becomes (0, 0, 10) and then (0, 0,
    // -10), which is in front of the viewer.
    return flip * invRot * Translate(-position);
}

Matrix4x4 Matrix4x4::LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up) {
    return View(eye, Quaternion::LookRotation(target - eye, up));
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Cotangent of half the angle: 90 degrees gives 1, and a narrower angle gives a larger f and
    // so more magnification.
    float f = 1.f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 p;
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    // These two terms give the depth range once divided by w. With near 1 and far 3 they are -2
    // and -3: view z = -1 yields -1 / 1 = -1, and z = -3 yields 3 / 3 = 1. The planes must differ,
    // or depth is zero.
    p(2, 2) = (zFar + zNear) / depth;
    p(2, 3) = 2.f * zFar * zNear / depth;
    // Copies -z into w, which makes distant points shrink after the divide; p(3, 3) stays 0 from
    // the default constructor.
    p(3, 2) = -1.f;
    return p;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 o = identity();
    o(0, 0) = 2.f / (right - left);
    o(1, 1) = 2.f / (top - bottom);
    // Negative because visible points have negative view z. With near 1 and far 3 the scale is -1
    // and the offset -2, so z = -1 maps to -1 and z = -3 to 1.
    o(2, 2) = -2.f / (zFar - zNear);
    o(0, 3) = -(right + left) / (right - left);
    o(1, 3) = -(top + bottom) / (top - bottom);
    o(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return o;
}

namespace {

// Cofactor expansion in double; returns the determinant and fills the adjugate.
double Adjugate(const float* a, double* inv) {
    // The cast on the first factor makes the whole product double. Both arrays use the same column
    // layout, so the results already sit transposed where the inverse needs them.
    inv[0] = double(a[5]) * a[10] * a[15] - double(a[5]) * a[11] * a[14] - double(a[9]) * a[6] * a[15] +
             double(a[9]) * a[7] * a[14] + double(a[13]) * a[6] * a[11] - double(a[13]) * a[7] * a[10];
    inv[4] = -double(a[4]) * a[10] * a[15] + double(a[4]) * a[11] * a[14] + double(a[8]) * a[6] * a[15] -
             double(a[8]) * a[7] * a[14] - double(a[12]) * a[6] * a[11] + double(a[12]) * a[7] * a[10];
    inv[8] = double(a[4]) * a[9] * a[15] - double(a[4]) * a[11] * a[13] - double(a[8]) * a[5] * a[15] +
             double(a[8]) * a[7] * a[13] + double(a[12]) * a[5] * a[11] - double(a[12]) * a[7] * a[9];
    inv[12] = -double(a[4]) * a[9] * a[14] + double(a[4]) * a[10] * a[13] + double(a[8]) * a[5] * a[14] -
              double(a[8]) * a[6] * a[13] - double(a[12]) * a[5] * a[10] + double(a[12]) * a[6] * a[9];
    inv[1] = -double(a[1]) * a[10] * a[15] + double(a[1]) * a[11] * a[14] + double(a[9]) * a[2] * a[15] -
             double(a[9]) * a[3] * a[14] - double(a[13]) * a[2] * a[11] + double(a[13]) * a[3] * a[10];
    inv[5] = double(a[0]) * a[10] * a[15] - double(a[0]) * a[11] * a[14] - double(a[8]) * a[2] * a[15] +
             double(a[8]) * a[3] * a[14] + double(a[12]) * a[2] * a[11] - double(a[12]) * a[3] * a[10];
    inv[9] = -double(a[0]) * a[9] * a[15] + double(a[0]) * a[11] * a[13] + double(a[8]) * a[1] * a[15] -
             double(a[8]) * a[3] * a[13] - double(a[12]) * a[1] * a[11] + double(a[12]) * a[3] * a[9];
    inv[13] = double(a[0]) * a[9] * a[14] - double(a[0]) * a[10] * a[13] - double(a[8]) * a[1] * a[14] +
              double(a[8]) * a[2] * a[13] + double(a[12]) * a[1] * a[10] - double(a[12]) * a[2] * a[9];
    inv[2] = double(a[1]) * a[6] * a[15] - double(a[1]) * a[7] * a[14] - double(a[5]) * a[2] * a[15] +
             double(a[5]) * a[3] * a[14] + double(a[13]) * a[2] * a[7] - double(a[13]) * a[3] * a[6];
    inv[6] = -double(a[0]) * a[6] * a[15] + double(a[0]) * a[7] * a[14] + double(a[4]) * a[2] * a[15] -
             double(a[4]) * a[3] * a[14] - double(a[12]) * a[2] * a[7] + double(a[12]) * a[3] * a[6];
    inv[10] = double(a[0]) * a[5] * a[15] - double(a[0]) * a[7] * a[13] - double(a[4]) * a[1] * a[15] +
              double(a[4]) * a[3] * a[13] + double(a[12]) * a[1] * a[7] - double(a[12]) * a[3] * a[5];
    inv[14] = -double(a[0]) * a[5] * a[14] + double(a[0]) * a[6] * a[13] + double(a[4]) * a[1] * a[14] -
              double(a[4]) * a[2] * a[13] - double(a[12]) * a[1] * a[6] + double(a[12]) * a[2] * a[5];
    inv[3] = -double(a[1]) * a[6] * a[11] + double(a[1]) * a[7] * a[10] + double(a[5]) * a[2] * a[11] -
             double(a[5]) * a[3] * a[10] - double(a[9]) * a[2] * a[7] + double(a[9]) * a[3] * a[6];
    inv[7] = double(a[0]) * a[6] * a[11] - double(a[0]) * a[7] * a[10] - double(a[4]) * a[2] * a[11] +
             double(a[4]) * a[3] * a[10] + double(a[8]) * a[2] * a[7] - double(a[8]) * a[3] * a[6];
    inv[11] = -double(a[0]) * a[5] * a[11] + double(a[0]) * a[7] * a[9] + double(a[4]) * a[1] * a[11] -
              double(a[4]) * a[3] * a[9] - double(a[8]) * a[1] * a[7] + double(a[8]) * a[3] * a[5];
    inv[15] = double(a[0]) * a[5] * a[10] - double(a[0]) * a[6] * a[9] - double(a[4]) * a[1] * a[10] +
              double(a[4]) * a[2] * a[9] + double(a[8]) * a[1] * a[6] - double(a[8]) * a[2] * a[5];
    // First row of the adjugate times the first column of the input, so those four entries must be
    // filled by now. For a diagonal of 2, 4, 5, 1, inv[0] is 20 and the determinant 40.
    return double(a[0]) * inv[0] + double(a[1]) * inv[4] + double(a[2]) * inv[8] + double(a[3]) * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
    double adj[16];
    return static_cast<float>(Adjugate(m, adj));
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
    double adj[16];
    double det = Adjugate(m, adj);
    // Translation does not change the determinant, so only a near-zero value itself means singular.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30) return false;
    // Results collect in a local so that a failure halfway leaves out as it was, and out may be
    // this same matrix.
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = static_cast<float>(adj[i] / det);
        // A tiny determinant can still push an entry beyond float range.
        if (!std::isfinite(r.m[i])) return false;
    }
    out = r;
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 out;
    if (!TryInverse(out)) return zero();
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.f};
    // Under Perspective this happens for points in the camera's own plane, where there is no
    // finite image to divide towards.
    if (r.w == 0.f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

std::string Matrix4x4::ToString() const {
    std::string out;
    for (int r = 0; r < 4; ++r) {
        const float row[] = {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2), (*this)(r, 3)};
        if (r) out += '\n';
        out += detail::FormatComponents(row, 4);
    }
    return out;
}

}  // namespace engine
