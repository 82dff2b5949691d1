#pragma once
// The gizmo library's four-float vector and 4x4 matrix. Matrices are row
// vectors multiplied from the left (p' = p x M) with the translation in
// elements 12 to 14: the same memory OpenGL reads as column-major, so the
// application's matrices pass in unchanged.

namespace ImGuizmo {

struct matrix_t;

// A point (w ignored or 1), a direction (w 0) or a plane (unit normal in
// x, y, z and in w the distance d with normal . p = d).
struct vec_t
{
    float x, y, z, w;

    void Set(float v) { x = y = z = w = v; }
    void Set(float vx, float vy, float vz = 0.0f, float vw = 0.0f)
    {
        x = vx;
        y = vy;
        z = vz;
        w = vw;
    }

    vec_t operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    vec_t operator-() const { return {-x, -y, -z, -w}; }
    vec_t operator+(const vec_t& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    vec_t operator-(const vec_t& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    vec_t operator*(const vec_t& v) const { return {x * v.x, y * v.y, z * v.z, w * v.w}; }
    vec_t& operator+=(const vec_t& v);
    vec_t& operator-=(const vec_t& v);
    vec_t& operator*=(float f);

    vec_t Abs() const;
    float Length() const;
    float LengthSq() const { return x * x + y * y + z * z; }
    // Normalises in place by the rule of Normalized below.
    vec_t& Normalize();

    // v x M with all four components.
    void Transform(const matrix_t& m);
    void Transform(const vec_t& v, const matrix_t& m);
    // (x, y, z, 1) x M and (x, y, z, 0) x M.
    void TransformPoint(const matrix_t& m);
    void TransformVector(const matrix_t& m);
    void TransformPoint(const vec_t& v, const matrix_t& m);
    void TransformVector(const vec_t& v, const matrix_t& m);

    float& operator[](int index) { return (&x)[index]; }
    const float& operator[](int index) const { return (&x)[index]; }
};

inline vec_t makeVect(float x, float y, float z = 0.0f, float w = 0.0f)
{
    return {x, y, z, w};
}

// A copy scaled to unit length over x, y, z; a vector shorter than
// FLT_EPSILON is scaled by its reciprocal instead, so zero stays zero.
vec_t Normalized(const vec_t& v);
float Dot(const vec_t& a, const vec_t& b);
vec_t Cross(const vec_t& a, const vec_t& b);
// Three-float forms; Normalize divides by the length plus FLT_EPSILON.
float Dot(const float* a, const float* b);
void Cross(const float* a, const float* b, float* r);
void Normalize(const float* in, float* out);
// The plane through the point with the normalised normal.
vec_t BuildPlan(const vec_t& point, const vec_t& normal);
// r = a x b for 16-float arrays.
void FPU_MatrixF_x_MatrixF(const float* a, const float* b, float* r);

struct matrix_t
{
    union {
        float m[4][4];
        float m16[16];
        vec_t row[4];
    };

    vec_t& right() { return row[0]; }
    vec_t& up() { return row[1]; }
    vec_t& dir() { return row[2]; }
    vec_t& position() { return row[3]; }
    const vec_t& right() const { return row[0]; }
    const vec_t& up() const { return row[1]; }
    const vec_t& dir() const { return row[2]; }
    const vec_t& position() const { return row[3]; }

    operator float*() { return m16; }
    operator const float*() const { return m16; }

    void SetToIdentity();
    void Translation(float x, float y, float z);
    void Translation(const vec_t& v) { Translation(v.x, v.y, v.z); }
    void Scale(float x, float y, float z);
    void Scale(const vec_t& s) { Scale(s.x, s.y, s.z); }
    void Transpose();
    // Normalises rows 0 to 2 by the rule of Normalized.
    void OrthoNormalize();
    // Rotation by `angle` radians about `axis`; a near-zero axis gives the
    // identity.
    void RotationAxis(const vec_t& axis, float angle);
    // Inverts `source` into this matrix and returns its determinant. The
    // general form does not reject a singular matrix: its result is then
    // not finite. The affine form inverts the 3x3 and the translation only.
    float Inverse(const matrix_t& source, bool affine = false);
    float Inverse(bool affine = false);

    matrix_t operator*(const matrix_t& b) const;
    void Multiply(const matrix_t& a, const matrix_t& b);
};

// Copy-and-transform helpers on vec_t.
vec_t Transformed(const vec_t& v, const matrix_t& m);

} // namespace ImGuizmo
