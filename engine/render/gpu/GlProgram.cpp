/*
 * Compiles and links the shader pair, with or without the alpha test, and keeps the program with
 * its uniform locations. Build comes first, then use for each switch of program or frame size,
 * then setThreshold, which acts on whichever program is current.
 */
#include "engine/render/gpu/GlProgram.h"

#include <vector>

namespace engine::gpu {

namespace {

// Pixel (x, y) of the target, y down from the top, lands on row y of the target's memory: the
// first row read back is the frame's top row, as in the software renderer's framebuffer.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_clamp;
attribute vec4 a_color;
uniform vec2 u_frameSize;
varying vec2 v_texCoord;
varying vec4 v_clamp;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position / u_frameSize * 2.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_clamp = a_clamp;
    v_color = a_color;
}
)";

// The texture coordinate is clamped per fragment to the rectangle in v_clamp, so filtering at a
// shape's edge starts from a coordinate inside it.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform float u_threshold;
varying vec2 v_texCoord;
varying vec4 v_clamp;
varying vec4 v_color;
void main() {
    vec4 colour = texture2D(u_texture, clamp(v_texCoord, v_clamp.xy, v_clamp.zw)) * v_color;
#ifdef MASK
    if (colour.a <= u_threshold) {
        discard;
    }
#endif
    gl_FragColor = colour;
}
)";

GLuint compile(const GlFunctions& gl, GLenum kind, const std::string& source, std::string& why) {
    GLuint shader = gl.CreateShader(kind);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its zero byte, so the string must
    // outlive only this call.
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Longer logs are cut to 1023 characters and the closing zero.
        std::vector<char> log(1024);
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        why = std::string("a shader does not compile: ") + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlProgram::build(const GlFunctions& gl, bool mask, std::string& why) {
    GLuint vertex = compile(gl, GL_VERTEX_SHADER, kVertexShader, why);
    // The define goes before the source so that the shader's #ifdef sees it. If both stages fail,
    // why holds the fragment shader's message.
    GLuint fragment = compile(gl, GL_FRAGMENT_SHADER,
                              std::string(mask ? "#define MASK\n" : "") + kFragmentShader, why);
    if (vertex == 0 || fragment == 0) {
        // GL ignores a delete of shader 0, so the stage that failed needs no check.
        gl.DeleteShader(vertex);
        gl.DeleteShader(fragment);
        return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    // Attribute locations take effect at the next link, so they are bound before it.
    gl.BindAttribLocation(program, kPosition, "a_position");
    gl.BindAttribLocation(program, kTexCoord, "a_texCoord");
    gl.BindAttribLocation(program, kClamp, "a_clamp");
    gl.BindAttribLocation(program, kColor, "a_color");
    gl.LinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> log(1024);
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        why = std::string("the shaders do not link: ") + log.data();
        release(gl);
        return false;
    }
    frameSize = gl.GetUniformLocation(program, "u_frameSize");
    // Without MASK the threshold is unused and its location may be -1; GL ignores a uniform set at
    // -1.
    threshold = gl.GetUniformLocation(program, "u_threshold");
    sampler = gl.GetUniformLocation(program, "u_texture");
    return true;
}

void GlProgram::release(const GlFunctions& gl) {
    if (program != 0) {
        gl.DeleteProgram(program);
        program = 0;
    }
}

void GlProgram::use(const GlFunctions& gl, float frameWidth, float frameHeight) const {
    // Uniform calls write to the current program, so this has to come first.
    gl.UseProgram(program);
    gl.Uniform2f(frameSize, frameWidth, frameHeight);
    gl.Uniform1i(sampler, 0);
}

void GlProgram::setThreshold(const GlFunctions& gl, float alpha) const {
    gl.Uniform1f(threshold, alpha);
}

}  // namespace engine::gpu
