// The yardstick for the program's frame rate and memory: a plain OpenGL 3.3 program with no layers
// that draws what one of the program's frames draws: the same 20 triangle strips of the sphere with
// the same trilinear mip-mapped Earth texture, and its frame rate as a line of blended text
// (textured quads from a glyph atlas of the same 25-pixel bold Arial, alpha blended), as fast as it
// can. It is the program a person would write for that picture: it asks OpenGL only for what the
// picture needs (colour, a 24-bit depth buffer; no stencil, no alpha) and clears all it has.
// With --same-buffers it asks instead for the window attributes the stand-in's windows are made
// with and clears as the program's device does: then it can show only what the layers themselves
// cost, never a costly choice of buffers or clears that both would share.
// Usage: reference_gl [--same-buffers] EARTH_JPG SECONDS [WIDTH HEIGHT [fullscreen]]: draws for
// SECONDS from its first frame on (however long the start took); prints "frames N seconds S fps F".
#include <SDL.h>
#include <epoxy/gl.h>
#include <jpeglib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/sphere.h"
#include "platform/d3dx/font_glyphs.h"
#include "platform/d3dx/font_layout.h"

using d3dx::BuildFontGlyphs;
using d3dx::FontGlyphs;
using d3dx::fontQuadVertices;
using d3dx::FontVertex;
using d3dx::GlyphQuad;

namespace {

const char* earthVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
uniform mat4 transform;
out vec2 texCoord;
void main() { gl_Position = transform * vec4(position, 1.0); texCoord = uv; })";

const char* earthFragmentSource = R"(#version 330 core
in vec2 texCoord;
uniform sampler2D earth;
out vec4 color;
void main() { color = texture(earth, texCoord); })";

// Glyph quads in window pixels (y down), coloured, the coverage in the atlas's alpha.
const char* textVertexSource = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 pixelToClip;
out vec4 vertexColor;
out vec2 texCoord;
void main() {
    gl_Position = vec4(position.x * pixelToClip.x - 1.0, 1.0 - position.y * pixelToClip.y, 0.0, 1.0);
    vertexColor = color;
    texCoord = uv;
})";

const char* textFragmentSource = R"(#version 330 core
in vec4 vertexColor;
in vec2 texCoord;
uniform sampler2D atlas;
out vec4 color;
void main() { color = texture(atlas, texCoord) * vertexColor; })";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint Link(const char* vertexSource, const char* fragmentSource) {
    GLuint program = glCreateProgram();
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

bool LoadJpeg(const char* path, std::vector<unsigned char>& rgba, int& width, int& height) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgba[static_cast<size_t>(info.output_scanline) * width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

struct Text {
    GLuint program = 0, vao = 0, vbo = 0, atlas = 0;
    GLint pixelToClip = -1;
    FontGlyphs glyphs;
    FontVertex vertices[64 * fontQuadVertices];
};

// The atlas as the program's font makes it: white texels, the coverage in alpha, point sampled.
bool MakeText(Text& text, int width, int height) {
    LOGFONTA font = {};
    font.lfHeight = 25;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    std::strcpy(font.lfFaceName, "Arial");
    std::vector<unsigned char> coverage;
    if (FAILED(BuildFontGlyphs(font, &text.glyphs, &coverage))) return false;
    std::vector<unsigned char> texels(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) texels[i * 4 + 3] = coverage[i];
    glGenTextures(1, &text.atlas);
    glBindTexture(GL_TEXTURE_2D, text.atlas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, text.glyphs.atlasWidth, text.glyphs.atlasHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    text.program = Link(textVertexSource, textFragmentSource);
    glUseProgram(text.program);
    glUniform2f(glGetUniformLocation(text.program, "pixelToClip"), 2.0f / width, 2.0f / height);
    glGenVertexArrays(1, &text.vao);
    glBindVertexArray(text.vao);
    glGenBuffers(1, &text.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, text.vbo);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(FontVertex), nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FontVertex),
                          reinterpret_cast<void*>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FontVertex), reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    return true;
}

// One line of white text at the top-left corner, its quads streamed into an orphaned buffer.
void DrawText(Text& text, const char* line) {
    int used = 0;
    int penX = 0;
    for (const char* c = line; *c && used < 60 * fontQuadVertices; ++c) {
        const unsigned char code = static_cast<unsigned char>(*c);
        used +=
            GlyphQuad(text.glyphs, code, penX, text.glyphs.ascent, nullptr, 0xFFFFFFFF, &text.vertices[used]);
        penX += text.glyphs.glyphs[code].advance;
    }
    glUseProgram(text.program);
    glBindVertexArray(text.vao);
    glBindBuffer(GL_ARRAY_BUFFER, text.vbo);
    glBufferData(GL_ARRAY_BUFFER, used * sizeof(FontVertex), text.vertices, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, text.atlas);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, used);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// The window attributes and the clear of one frame.
struct Buffers {
    int stencilBits;
    GLbitfield clearMask;
};

// What the picture needs: colour and depth, both cleared.
constexpr Buffers plainBuffers = {0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// The stand-in's window (SetHostGlAttributes: 24-bit depth, no stencil) and the device's clear of
// a format without stencil: colour, depth and whatever stencil OpenGL gave the window anyway.
constexpr Buffers sameBuffers = {0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT};

}  // namespace

int main(int argc, char** argv) {
    Buffers buffers = plainBuffers;
    if (argc > 1 && std::strcmp(argv[1], "--same-buffers") == 0) {
        buffers = sameBuffers;
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: reference_gl [--same-buffers] EARTH_JPG SECONDS [WIDTH HEIGHT [fullscreen]]\n");
        return 2;
    }
    double seconds = std::atof(argv[2]);
    const int width = argc > 4 ? std::atoi(argv[3]) : 800;
    const int height = argc > 4 ? std::atoi(argv[4]) : 600;
    const bool fullscreen = argc > 5 && std::strcmp(argv[5], "fullscreen") == 0;
    if (width <= 0 || height <= 0) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // A 24-bit colour buffer without alpha and 24-bit depth, as the program's default D24X8 has.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, buffers.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_Window* window =
        SDL_CreateWindow("reference", 20, 30, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0));
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_SetSwapInterval(0);

    std::vector<SphereVertex> vertices(20 * 41 * 2);
    BuildSphereVertices(20, 40, vertices.data());
    GLuint vao, vbo;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(SphereVertex), vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SphereVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SphereVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);

    GLuint texture;
    {
        // The decoded picture lives only until OpenGL has it.
        std::vector<unsigned char> pixels;
        int textureWidth = 0, textureHeight = 0;
        if (!LoadJpeg(argv[1], pixels, textureWidth, textureHeight)) return 1;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    Text text;
    if (!MakeText(text, width, height)) return 1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    GLuint program = Link(earthVertexSource, earthFragmentSource);
    glUseProgram(program);
    GLint transform = glGetUniformLocation(program, "transform");
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);

    float angle = 0;
    long frames = 0;
    char fpsText[32] = "0";
    long windowFrames = 0;
    auto start = std::chrono::steady_clock::now(), last = start, windowStart = start;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        auto now = std::chrono::steady_clock::now();
        if (frames > 0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
        angle -= std::chrono::duration<float>(now - last).count() * 1.5707964f;
        last = now;
        // The shown rate, renewed every 0.2 seconds as the program's.
        ++windowFrames;
        const double windowSeconds = std::chrono::duration<double>(now - windowStart).count();
        if (windowSeconds > 0.2) {
            std::snprintf(fpsText, sizeof fpsText, "%.4g", windowFrames / windowSeconds);
            windowFrames = 0;
            windowStart = now;
        }
        // Perspective (45 degrees, the window's aspect, 0.1 .. 100) times the turn and the shift of 3 units.
        float f = 1.0f / std::tan(0.39269909f), a = static_cast<float>(width) / height, n = 0.1f, z = 100.0f;
        float c = std::cos(angle), s = std::sin(angle);
        float k = (z + n) / (z - n), b = 2 * z * n / (z - n);
        float m[16] = {f / a * c, 0, k * s, s, 0, f, 0, 0, f / a * s, 0, -k * c, -c, 0, 0, 3 * k - b, 3};
        glUseProgram(program);
        glBindVertexArray(vao);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniformMatrix4fv(transform, 1, GL_FALSE, m);
        glClearColor(0, 0, 0, 1);
        glClear(buffers.clearMask);
        for (int band = 0; band < 20; ++band) glDrawArrays(GL_TRIANGLE_STRIP, band * 82, 82);
        DrawText(text, fpsText);
        SDL_GL_SwapWindow(window);
        // The first frame compiles llvmpipe's shaders: the time counts from its end.
        if (++frames == 1) start = std::chrono::steady_clock::now();
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %ld seconds %.3f fps %.1f\n", frames - 1, elapsed, (frames - 1) / elapsed);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
