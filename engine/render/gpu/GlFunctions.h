/*
 * Keeps the GL calls in one macro list that is expanded twice: here into the pointer members of
 * GlFunctions, and in load into one lookup for each member. A new row therefore adds both the
 * member and its lookup, and also makes that function a requirement, because load fails when any
 * row is not found. The caller makes a context current, passes a GlLoader to load, and calls
 * through the members only after it has returned true. GlFrame and GlProgram are then handed the
 * loaded table with each call instead of keeping a reference to it.
 */
#pragma once

#include <functional>
#include <string>

// Only the types and constants: every function is looked up at run time, so nothing links the
// GL libraries and a program drawing in software never loads them.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

namespace engine::gpu {

// The OpenGL ES 2.0 entry points the GPU renderer calls, X(name, pointer type).
#define JELLYRUN_GL_FUNCTIONS(X)                                   \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                       \
    X(AttachShader, PFNGLATTACHSHADERPROC)                         \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)             \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                             \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                   \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                 \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                           \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                               \
    X(BufferData, PFNGLBUFFERDATAPROC)                             \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)     \
    X(Clear, PFNGLCLEARPROC)                                       \
    X(ClearColor, PFNGLCLEARCOLORPROC)                             \
    X(ClearStencil, PFNGLCLEARSTENCILPROC)                         \
    X(ColorMask, PFNGLCOLORMASKPROC)                               \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                       \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                       \
    X(CreateShader, PFNGLCREATESHADERPROC)                         \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                       \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)             \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                       \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)           \
    X(DeleteShader, PFNGLDELETESHADERPROC)                         \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                     \
    X(Disable, PFNGLDISABLEPROC)                                   \
    X(DisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC) \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                             \
    X(Enable, PFNGLENABLEPROC)                                     \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)   \
    X(Finish, PFNGLFINISHPROC)                                     \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)   \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)         \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                             \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                   \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                 \
    X(GenTextures, PFNGLGENTEXTURESPROC)                           \
    X(GetError, PFNGLGETERRORPROC)                                 \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                           \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)               \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                         \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                 \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                           \
    X(GetString, PFNGLGETSTRINGPROC)                               \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)             \
    X(IsTexture, PFNGLISTEXTUREPROC)                               \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                           \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                           \
    X(ReadPixels, PFNGLREADPIXELSPROC)                             \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)           \
    X(Scissor, PFNGLSCISSORPROC)                                   \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                         \
    X(StencilFunc, PFNGLSTENCILFUNCPROC)                           \
    X(StencilMask, PFNGLSTENCILMASKPROC)                           \
    X(StencilOp, PFNGLSTENCILOPPROC)                               \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                             \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                       \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                               \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                               \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                               \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                             \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)           \
    X(Viewport, PFNGLVIEWPORTPROC)

// Finds a GL function of the current context by name (SDL_GL_GetProcAddress on the desktop and
// the phone); null when there is none.
using GlLoader = std::function<void*(const char* name)>;

// The entry points of one context, looked up once it is current.
struct GlFunctions {
// Turns one row into one member: X(Clear, PFNGLCLEARPROC) becomes a pointer named Clear of type
// PFNGLCLEARPROC, starting as null. The row's name must be the GL name exactly, without its gl
// prefix, because load puts the prefix back to form the string it looks up. Until load has run,
// calling through a member means calling a null pointer.
#define JELLYRUN_GL_MEMBER(name, type) type name = nullptr;
    // Members are declared in list order, and load fills them in that order too. If BlendFunc is
    // missing from a fresh table, ActiveTexture to BindTexture are already set, BlendFunc is null
    // and BufferData onwards were never looked up. A table whose load failed is thus only partly
    // usable, which is why GlDevice::open drops the whole device in that case.
    JELLYRUN_GL_FUNCTIONS(JELLYRUN_GL_MEMBER)
#undef JELLYRUN_GL_MEMBER

    // False with the first missing name in `missing`.
    bool load(const GlLoader& loader, std::string& missing);
};

}  // namespace engine::gpu
