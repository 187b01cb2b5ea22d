// The yardstick for the program's frame rate: a minimal OpenGL 3.3 program with no layers at all
// that draws what one of the program's frames draws: the same 20 triangle strips of the sphere
// with the same mip-mapped Earth texture, in an 800 x 600 window, as fast as it can.
// Usage: reference_gl EARTH_JPG SECONDS; prints "frames N seconds S fps F".
#include <SDL.h>
#include <epoxy/gl.h>
#include <jpeglib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/sphere.h"

namespace {

const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
uniform mat4 transform;
out vec2 texCoord;
void main() { gl_Position = transform * vec4(position, 1.0); texCoord = uv; })";

const char* fragmentSource = R"(#version 330 core
in vec2 texCoord;
uniform sampler2D earth;
out vec4 color;
void main() { color = texture(earth, texCoord); })";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s EARTH_JPG SECONDS\n", argv[0]);
        return 2;
    }
    double seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("reference", 20, 30, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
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

    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    if (!LoadJpeg(argv[1], pixels, width, height)) return 1;
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    glUseProgram(program);
    GLint transform = glGetUniformLocation(program, "transform");
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, 800, 600);

    float angle = 0;
    long frames = 0;
    auto start = std::chrono::steady_clock::now(), last = start;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
        angle -= std::chrono::duration<float>(now - last).count() * 1.5707964f;
        last = now;
        // Perspective (45 degrees, 4:3, 0.1 .. 100) times the turn and the shift of 3 units.
        float f = 1.0f / std::tan(0.39269909f), a = 800.0f / 600.0f, n = 0.1f, z = 100.0f;
        float c = std::cos(angle), s = std::sin(angle);
        float k = (z + n) / (z - n), b = 2 * z * n / (z - n);
        float m[16] = {f / a * c, 0, k * s, s, 0, f, 0, 0, f / a * s, 0, -k * c, -c, 0, 0, 3 * k - b, 3};
        glUniformMatrix4fv(transform, 1, GL_FALSE, m);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int band = 0; band < 20; ++band) glDrawArrays(GL_TRIANGLE_STRIP, band * 82, 82);
        SDL_GL_SwapWindow(window);
        ++frames;
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %ld seconds %.3f fps %.1f\n", frames, elapsed, frames / elapsed);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
