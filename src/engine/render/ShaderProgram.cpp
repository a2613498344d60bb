/*
 * Builds an OpenGL program from a vertex and a fragment body under one shared header, and sets
 * uniforms. A build replaces the held program only after both stages compile and link, so a failed
 * one leaves the earlier program in place. The setters write to whichever program is current in
 * GL, so use() has to come before them, with locations looked up after the build.
 */
#include "engine/render/ShaderProgram.h"

#include "platform/math/Matrix4x4.h"

#include "engine/render/GlApi.h"

#include <vector>

namespace wb {

namespace {

// Both texts go in with explicit lengths, because a string_view need not end in a zero. Returns 0,
// with the log in error, on failure.
GLuint compile(GLenum kind, std::string_view header, std::string_view body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const GLchar* parts[] = {header.data(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the buffer non-empty and terminated even when the reported log
        // length is 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

bool ShaderProgram::build(std::string_view header, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, header, vertexSource, error);
    if (vs == 0) {
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, header, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program, so the paths
    // below need not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("shaders do not link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // Locations queried from the old program do not carry over and must be looked up again.
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    program_ = program;
    return true;
}

void ShaderProgram::use() const {
    glUseProgram(program_);
}

// Gives -1 for a name that is not an active uniform; GL silently ignores sets to -1.
int ShaderProgram::uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

void ShaderProgram::set(int location, float value) {
    glUniform1f(location, value);
}

void ShaderProgram::set(int location, int value) {
    glUniform1i(location, value);
}

void ShaderProgram::set(int location, const Vector3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

void ShaderProgram::set(int location, float x, float y, float z, float w) {
    glUniform4f(location, x, y, z, w);
}

void ShaderProgram::set(int location, const Matrix4x4& value) {
    // GLES 3.0 has no transpose flag on uniform matrices: transpose here.
    float columnMajor[16];
    // Row r, column c lands at c * 4 + r, so m[0][3] goes to index 12.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            columnMajor[c * 4 + r] = value.m[r][c];
        }
    }
    glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
}

} // namespace wb
