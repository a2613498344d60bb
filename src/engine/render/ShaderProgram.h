#pragma once
// A linked vertex + fragment shader pair. Sources are written without a #version line: the
// context's header goes in front, so the same text builds for desktop GL 3.3 and GLES 3.0.
// Attribute locations are fixed by `layout(location = N)` in the vertex source.

#include <string>
#include <string_view>

namespace wb {

struct Matrix4x4;
struct Vector3;

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error` on a mistake.
    bool build(std::string_view header, std::string_view vertexSource,
               std::string_view fragmentSource, std::string& error);
    void use() const;
    // -1 when the program has no such active uniform.
    int uniform(const char* name) const;
    bool built() const { return program_ != 0; }

    // Uniform setters for the program in use.
    static void set(int location, float value);
    static void set(int location, int value);
    static void set(int location, const Vector3& value);
    static void set(int location, float x, float y, float z, float w);
    // Uploads the engine's row-major matrix as the column-major matrix GLSL expects.
    static void set(int location, const Matrix4x4& value);

private:
    unsigned program_ = 0;
};

} // namespace wb
