/*
 * Implements the vector, plane and matrix arithmetic that the gizmo code builds on. Most vector
 * functions reduce to one four-component row-times-matrix transform, and both matrix products go
 * through one 16-float routine. Functions that overwrite their own input take a copy first, while
 * the raw array forms write straight to the output and leave overlap to the caller. Two
 * normalisation rules exist side by side, one for vec_t and one for float arrays, and they differ
 * slightly near zero and at unit length.
 */
#include "geometry/gizmo/GizmoVector.h"

#include <cfloat>
#include <cmath>

namespace ImGuizmo {

namespace {

// The reciprocal used by the normalisation rule: a length at or below
// FLT_EPSILON multiplies by 1 / FLT_EPSILON, which keeps zero at zero.
float normalisingFactor(float length)
{
    // A length of 2 gives 0.5. A length of 1e-8 is below the limit, so the vector only grows to a
    // length of about 0.08 and does not become a unit vector; callers cannot rely on length 1 for
    // tiny input.
    return length > FLT_EPSILON ? 1.0f / length : 1.0f / FLT_EPSILON;
}

} // namespace

vec_t& vec_t::operator+=(const vec_t& v)
{
    *this = *this + v;
    return *this;
}

vec_t& vec_t::operator-=(const vec_t& v)
{
    *this = *this - v;
    return *this;
}

vec_t& vec_t::operator*=(float f)
{
    *this = *this * f;
    return *this;
}

vec_t vec_t::Abs() const
{
    // The sign-free copy drops w, so a plane or point loses its fourth component here.
    return {std::fabs(x), std::fabs(y), std::fabs(z), 0.0f};
}

float vec_t::Length() const
{
    // LengthSq leaves w out, so a point's w of 1 does not lengthen it.
    return std::sqrt(LengthSq());
}

vec_t& vec_t::Normalize()
{
    *this *= normalisingFactor(Length());
    return *this;
}

void vec_t::Transform(const matrix_t& m)
{
    // The copy is needed because x is overwritten before y, z and w are computed from it. The
    // vector must not be a row of `m` itself, since `m` is read while the components change.
    const vec_t v = *this;
    x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
    y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
    z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
    w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
}

void vec_t::Transform(const vec_t& v, const matrix_t& m)
{
    *this = v;
    Transform(m);
}

void vec_t::TransformPoint(const matrix_t& m)
{
    // With w at 1 the whole of row 3 is added, which applies the translation. The resulting w is
    // not divided out, so a projection leaves its divisor there.
    w = 1.0f;
    Transform(m);
}

void vec_t::TransformVector(const matrix_t& m)
{
    // With w at 0 row 3 drops out, so directions turn and scale but do not move.
    w = 0.0f;
    Transform(m);
}

void vec_t::TransformPoint(const vec_t& v, const matrix_t& m)
{
    *this = v;
    TransformPoint(m);
}

void vec_t::TransformVector(const vec_t& v, const matrix_t& m)
{
    *this = v;
    TransformVector(m);
}

vec_t Normalized(const vec_t& v)
{
    vec_t r = v;
    return r.Normalize();
}

float Dot(const vec_t& a, const vec_t& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

vec_t Cross(const vec_t& a, const vec_t& b)
{
    // Right-handed order: X cross Y gives Z, and swapping the arguments flips the sign. The w of 0
    // marks the result as a direction.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const float* a, const float* b, float* r)
{
    // `r` must not be `a` or `b`: r[0] is written before a[0] and b[0] are read for the next two
    // elements.
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalize(const float* in, float* out)
{
    // Adding FLT_EPSILON avoids a division by zero without a branch, so a zero vector stays zero.
    // `in` and `out` may be the same array, because the factor is fixed before the first write.
    const float inverse = 1.0f / (std::sqrt(Dot(in, in)) + FLT_EPSILON);
    for (int i = 0; i < 3; ++i)
        out[i] = in[i] * inverse;
}

vec_t BuildPlan(const vec_t& point, const vec_t& normal)
{
    vec_t plane = Normalized(normal);
    // On the right-hand side plane.w is still the normal's own w, so the normal should come with w
    // 0 or the distance shifts. Point (0, 0, 2) with normal (0, 0, 5) gives the plane (0, 0, 1,
    // 2).
    plane.w = plane.x * point.x + plane.y * point.y + plane.z * point.z + plane.w * point.w;
    return plane;
}

void FPU_MatrixF_x_MatrixF(const float* a, const float* b, float* r)
{
    // `r` must not overlap `a` or `b`, since elements are stored while both inputs are still being
    // read.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] +
                           a[i * 4 + 2] * b[2 * 4 + j] + a[i * 4 + 3] * b[3 * 4 + j];
}

vec_t Transformed(const vec_t& v, const matrix_t& m)
{
    vec_t r;
    r.Transform(v, m);
    return r;
}

void matrix_t::SetToIdentity()
{
    for (int i = 0; i < 4; ++i)
        row[i] = makeVect(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f,
                          i == 3 ? 1.0f : 0.0f);
}

void matrix_t::Translation(float x, float y, float z)
{
    SetToIdentity();
    row[3] = makeVect(x, y, z, 1.0f);
}

void matrix_t::Scale(float x, float y, float z)
{
    // Starting from the identity means any earlier rotation and position in this matrix are lost.
    SetToIdentity();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
}

void matrix_t::Transpose()
{
    // Swapping through a temporary keeps elements from being overwritten before they are read.
    matrix_t t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t.m[i][j] = m[j][i];
    *this = t;
}

void matrix_t::OrthoNormalize()
{
    // Only the lengths change: rows that are not perpendicular to each other stay that way.
    for (int i = 0; i < 3; ++i)
        row[i].Normalize();
}

void matrix_t::RotationAxis(const vec_t& axis, float angle)
{
    // The test is on the squared length, so axes shorter than about 0.00035 count as having no
    // direction.
    if (axis.LengthSq() < FLT_EPSILON) {
        SetToIdentity();
        return;
    }
    const vec_t n = Normalized(makeVect(axis.x, axis.y, axis.z));
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = n.x, y = n.y, z = n.z;
    // Rows are the images of the axes. About Z by a quarter turn c = 0, s = 1 and t = 1, so row 0
    // becomes (0, 1, 0): X turns towards Y.
    row[0] = makeVect(x * x * t + c, x * y * t + z * s, x * z * t - y * s, 0.0f);
    row[1] = makeVect(x * y * t - z * s, y * y * t + c, y * z * t + x * s, 0.0f);
    row[2] = makeVect(x * z * t + y * s, y * z * t - x * s, z * z * t + c, 0.0f);
    row[3] = makeVect(0.0f, 0.0f, 0.0f, 1.0f);
}

float matrix_t::Inverse(const matrix_t& source, bool affine)
{
    float det = 0.0f;
    if (affine) {
        // Column 3 of the source is not read and is taken to be (0, 0, 0, 1), so a projection
        // needs the general form.
        const float(&s)[4][4] = source.m;
        det = s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
              s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
              s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
        const float inv = 1.0f / det;
        matrix_t r;
        r.m[0][0] = (s[1][1] * s[2][2] - s[1][2] * s[2][1]) * inv;
        r.m[0][1] = (s[0][2] * s[2][1] - s[0][1] * s[2][2]) * inv;
        r.m[0][2] = (s[0][1] * s[1][2] - s[0][2] * s[1][1]) * inv;
        r.m[1][0] = (s[1][2] * s[2][0] - s[1][0] * s[2][2]) * inv;
        r.m[1][1] = (s[0][0] * s[2][2] - s[0][2] * s[2][0]) * inv;
        r.m[1][2] = (s[0][2] * s[1][0] - s[0][0] * s[1][2]) * inv;
        r.m[2][0] = (s[1][0] * s[2][1] - s[1][1] * s[2][0]) * inv;
        r.m[2][1] = (s[0][1] * s[2][0] - s[0][0] * s[2][1]) * inv;
        r.m[2][2] = (s[0][0] * s[1][1] - s[0][1] * s[1][0]) * inv;
        r.m[0][3] = r.m[1][3] = r.m[2][3] = 0.0f;
        // The inverse translation is the old one sent through the inverted 3x3 and negated. For a
        // scale of 2 with x offset 6 this gives -(6 * 0.5) = -3, so 1 goes to 8 and back to 8 *
        // 0.5 - 3 = 1.
        for (int j = 0; j < 3; ++j)
            r.m[3][j] = -(s[3][0] * r.m[0][j] + s[3][1] * r.m[1][j] + s[3][2] * r.m[2][j]);
        r.m[3][3] = 1.0f;
        *this = r;
        return det;
    }

    // Cofactors of the transpose from pairs of 2x2 products.
    float src[16];
    // Loads the source transposed, so the cofactors computed below land directly in the places of
    // the inverse. All input is copied before m16 is written, so `source` may be this matrix.
    for (int i = 0; i < 4; ++i) {
        src[i] = source.m16[i * 4];
        src[i + 4] = source.m16[i * 4 + 1];
        src[i + 8] = source.m16[i * 4 + 2];
        src[i + 12] = source.m16[i * 4 + 3];
    }
    float tmp[12];
    float d[16];
    // Products from the last two rows of src; they serve d[0] to d[7].
    tmp[0] = src[10] * src[15];
    tmp[1] = src[11] * src[14];
    tmp[2] = src[9] * src[15];
    tmp[3] = src[11] * src[13];
    tmp[4] = src[9] * src[14];
    tmp[5] = src[10] * src[13];
    tmp[6] = src[8] * src[15];
    tmp[7] = src[11] * src[12];
    tmp[8] = src[8] * src[14];
    tmp[9] = src[10] * src[12];
    tmp[10] = src[8] * src[13];
    tmp[11] = src[9] * src[12];
    d[0] = (tmp[0] * src[5] + tmp[3] * src[6] + tmp[4] * src[7]) -
           (tmp[1] * src[5] + tmp[2] * src[6] + tmp[5] * src[7]);
    d[1] = (tmp[1] * src[4] + tmp[6] * src[6] + tmp[9] * src[7]) -
           (tmp[0] * src[4] + tmp[7] * src[6] + tmp[8] * src[7]);
    d[2] = (tmp[2] * src[4] + tmp[7] * src[5] + tmp[10] * src[7]) -
           (tmp[3] * src[4] + tmp[6] * src[5] + tmp[11] * src[7]);
    d[3] = (tmp[5] * src[4] + tmp[8] * src[5] + tmp[11] * src[6]) -
           (tmp[4] * src[4] + tmp[9] * src[5] + tmp[10] * src[6]);
    d[4] = (tmp[1] * src[1] + tmp[2] * src[2] + tmp[5] * src[3]) -
           (tmp[0] * src[1] + tmp[3] * src[2] + tmp[4] * src[3]);
    d[5] = (tmp[0] * src[0] + tmp[7] * src[2] + tmp[8] * src[3]) -
           (tmp[1] * src[0] + tmp[6] * src[2] + tmp[9] * src[3]);
    d[6] = (tmp[3] * src[0] + tmp[6] * src[1] + tmp[11] * src[3]) -
           (tmp[2] * src[0] + tmp[7] * src[1] + tmp[10] * src[3]);
    d[7] = (tmp[4] * src[0] + tmp[9] * src[1] + tmp[10] * src[2]) -
           (tmp[5] * src[0] + tmp[8] * src[1] + tmp[11] * src[2]);

    // tmp is reused for products from the first two rows, which serve d[8] to d[15]. The first
    // eight cofactors must be finished by now.
    tmp[0] = src[2] * src[7];
    tmp[1] = src[3] * src[6];
    tmp[2] = src[1] * src[7];
    tmp[3] = src[3] * src[5];
    tmp[4] = src[1] * src[6];
    tmp[5] = src[2] * src[5];
    tmp[6] = src[0] * src[7];
    tmp[7] = src[3] * src[4];
    tmp[8] = src[0] * src[6];
    tmp[9] = src[2] * src[4];
    tmp[10] = src[0] * src[5];
    tmp[11] = src[1] * src[4];
    d[8] = (tmp[0] * src[13] + tmp[3] * src[14] + tmp[4] * src[15]) -
           (tmp[1] * src[13] + tmp[2] * src[14] + tmp[5] * src[15]);
    d[9] = (tmp[1] * src[12] + tmp[6] * src[14] + tmp[9] * src[15]) -
           (tmp[0] * src[12] + tmp[7] * src[14] + tmp[8] * src[15]);
    d[10] = (tmp[2] * src[12] + tmp[7] * src[13] + tmp[10] * src[15]) -
            (tmp[3] * src[12] + tmp[6] * src[13] + tmp[11] * src[15]);
    d[11] = (tmp[5] * src[12] + tmp[8] * src[13] + tmp[11] * src[14]) -
            (tmp[4] * src[12] + tmp[9] * src[13] + tmp[10] * src[14]);
    d[12] = (tmp[2] * src[10] + tmp[5] * src[11] + tmp[1] * src[9]) -
            (tmp[4] * src[11] + tmp[0] * src[9] + tmp[3] * src[10]);
    d[13] = (tmp[8] * src[11] + tmp[0] * src[8] + tmp[7] * src[10]) -
            (tmp[6] * src[10] + tmp[9] * src[11] + tmp[1] * src[8]);
    d[14] = (tmp[6] * src[9] + tmp[11] * src[11] + tmp[3] * src[8]) -
            (tmp[10] * src[11] + tmp[2] * src[8] + tmp[7] * src[9]);
    d[15] = (tmp[10] * src[10] + tmp[4] * src[8] + tmp[9] * src[9]) -
            (tmp[8] * src[9] + tmp[11] * src[10] + tmp[5] * src[8]);

    // Expands along the first row of src, whose cofactors are d[0] to d[3]; transposing does not
    // change the determinant.
    det = src[0] * d[0] + src[1] * d[1] + src[2] * d[2] + src[3] * d[3];
    const float inverse = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        m16[i] = d[i] * inverse;
    return det;
}

float matrix_t::Inverse(bool affine)
{
    const matrix_t source = *this;
    return Inverse(source, affine);
}

matrix_t matrix_t::operator*(const matrix_t& b) const
{
    matrix_t r;
    // The product goes to a separate matrix, so `a = a * b` works.
    FPU_MatrixF_x_MatrixF(m16, b.m16, r.m16);
    return r;
}

void matrix_t::Multiply(const matrix_t& a, const matrix_t& b)
{
    // Writes directly into this matrix, so neither argument may be this matrix.
    FPU_MatrixF_x_MatrixF(a.m16, b.m16, m16);
}

} // namespace ImGuizmo
