// 2000 draws of 300-triangle meshes per frame on Mesa in a pbuffer: through the renderer with
// its state caches, against the same draws as plain GL calls that set every state each time.
// The plain benchmark runs last: its calls leave GL state behind the renderer's caches.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/file/FileMemory.h"
#include "game/app/Services.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/material/Material.h"
#include "graphics/opengl/RenderTargetOpenGlsl.h"
#include "graphics/shader/ShaderCache.h"
#include "graphics/shader/ShaderManager.h"
#include "graphics/texture/TextureManager.h"
#include "graphics/vertex/VertexBufferData.h"
#include "graphics/vertex/VertexIndexBufferData.h"
#include "platform/playbook/QnxWindow.h"
#include "tests/graphics/ColourShaderSource.h"
#include "tests/graphics/PbufferContext.h"
#include "tests/graphics/TestUpdater.h"

using namespace orvo;

namespace {

// Each frame issues this many draws, and both benchmarks report their item rate as iterations
// times DRAWS, so the rate is draws per second.
const int DRAWS = 2000;
// Each mesh has its own vertex and index buffer pair, and draw i takes mesh i % 20, so every mesh
// is drawn 100 times a frame and the mesh changes on every draw.
const int MESHES = 20;
const int GRID = 15;  // 15 x 10 quads: 300 triangles

struct Mesh {
    boost::shared_ptr<VertexBufferData> vertices;
    boost::shared_ptr<VertexIndexBufferData> indices;
};

// The position's 12 bytes come before the 4 colour bytes, making a stride of 16; rawFrame's
// attribute offsets of 0 and 12 rely on this order.
struct Vertex {
    float position[3];
    unsigned char colour[4];
};

// A small grid of quads at one place of the screen.
Mesh makeMesh(int index) {
    // Meshes 0 to 9 sit on the row at y = -0.5 and meshes 10 to 19 on the row at y = 0. For
    // example, index 13 gives x0 = -0.9 + 0.09 * 3 = -0.63 and y0 = 0.
    const float x0 = -0.9f + 0.09f * static_cast<float>(index % 10);
    const float y0 = -0.5f + 0.5f * static_cast<float>(index / 10);
    Mesh mesh;
    mesh.vertices.reset(new VertexBufferData());
    const int columns = GRID + 1;
    // There are 16 vertex columns for 15 quads and 11 vertex rows for 10 quads. That makes 176
    // vertices and 176 * 16 = 2816 bytes of data.
    const int rows = 11;
    mesh.vertices->formatFlags = VertexBufferData::POSITION | VertexBufferData::COLOUR;
    mesh.vertices->vertexCount = columns * rows;
    mesh.vertices->stride = sizeof(Vertex);
    mesh.vertices->dataSize = columns * rows * sizeof(Vertex);
    mesh.vertices->data =
        static_cast<unsigned char*>(FileMemory::allocate(mesh.vertices->dataSize, 0));
    mesh.vertices->ownsData = 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Vertices are 0.005 apart, so a mesh covers 0.075 by 0.05 of clip space. The red
            // channel r * 20 peaks at 200, which fits in an unsigned char.
            const Vertex v = {{x0 + 0.005f * c, y0 + 0.005f * r, 0.0f},
                              {static_cast<unsigned char>(r * 20), 128, 255, 255}};
            std::memcpy(mesh.vertices->data + (r * columns + c) * sizeof(Vertex), &v, sizeof(v));
        }
    }
    mesh.indices.reset(new VertexIndexBufferData());
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < GRID; ++c) {
            // a is the vertex at row r and column c, and b is the one a row above it. Each quad
            // becomes the triangles (a, a+1, b) and (a+1, b+1, b), giving 150 quads * 6 = 900
            // indices, all below 176 and so within unsigned short.
            const unsigned short a = static_cast<unsigned short>(r * columns + c);
            const unsigned short b = static_cast<unsigned short>(a + columns);
            for (unsigned short i :
                 {a, static_cast<unsigned short>(a + 1), b, static_cast<unsigned short>(a + 1),
                  static_cast<unsigned short>(b + 1), b}) {
                mesh.indices->indices.pushBack(i);
            }
        }
    }
    return mesh;
}

// The pbuffer context and the services, made once for both benchmarks.
struct Scene {
    Scene() {
        setenv("EGL_PLATFORM", "surfaceless", 1);
        // ok records only whether the pbuffer context opened, and warmScene hands out the scene
        // only when it is true.
        ok = openPbufferContext(1024, 600) == nullptr;
        registerServices(SHADER_AND_TEXTURE_SERVICES | GRAPHICS_SYSTEM);
        GraphicsSystem::instance_->initialise(RenderTarget::DEPTH_ON);
        GraphicsSystem::instance_->getCurrentRenderTarget()->setDisplayDimensions(1024, 600);
        // Two programs are built from the same colour shader sources under different names.
        // Switching between them is therefore a real program change with identical output, and
        // each program gets a material that names it.
        for (const char* name : {"first", "second"}) {
            programs.push_back(ShaderManager::instance_->addShaderProgram(
                name, reinterpret_cast<const unsigned char*>(COLOUR_VERTEX_SOURCE),
                reinterpret_cast<const unsigned char*>(COLOUR_FRAGMENT_SOURCE), ZqString(),
                ZqString()));
            boost::shared_ptr<Material> material(new Material());
            material->shaderName = name;
            materials.push_back(material);
        }
        // The u_tint value is the same one rawFrame uploads with glUniform4f, so both frames set
        // the same uniform to the same value.
        ShaderCache::instance_->addUpdater(boost::shared_ptr<BaseShaderParameterUpdater>(
            new TestUpdater("u_tint", BaseShaderParameterUpdater::CACHE_PER_FRAME,
                            ZqVector<4>(1.0f, 0.5f, 0.5f, 1.0f))));
        for (int i = 0; i < MESHES; ++i) {
            meshes.push_back(makeMesh(i));
        }
        // The plain-GL frame's buffers, made once like the renderer's cached pairs.
        buffers.resize(2 * MESHES);
        // Buffers are stored as pairs: 2m holds mesh m's vertices and 2m + 1 its indices. The
        // index size is the count times 2 bytes per unsigned short.
        glGenBuffers(2 * MESHES, buffers.data());
        for (int m = 0; m < MESHES; ++m) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[2 * m]);
            glBufferData(GL_ARRAY_BUFFER, meshes[m].vertices->dataSize, meshes[m].vertices->data,
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2 * m + 1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, meshes[m].indices->indices.size() * 2,
                         meshes[m].indices->indices.data(), GL_STATIC_DRAW);
        }
        // The glBindBuffer calls above changed bindings the render target did not make, so its
        // vertex buffer state is flushed before it draws.
        GraphicsSystem::instance_->getCurrentRenderTarget()->flushVertexBuffers();
    }

    bool ok = false;
    std::vector<boost::shared_ptr<ShaderProgram>> programs;
    std::vector<boost::shared_ptr<Material>> materials;
    std::vector<Mesh> meshes;
    std::vector<GLuint> buffers;
};

// Draw i: mesh i mod 20, the program changing every 100 draws.
int meshOf(int i) { return i % MESHES; }
// This gives program 0 for draws 0 to 99 and program 1 for draws 100 to 199, and so on, which is
// 20 program switches per frame.
int programOf(int i) { return (i / 100) % 2; }

void rendererFrame(const Scene& s) {
    RenderTarget& target = *GraphicsSystem::instance_->getCurrentRenderTarget();
    const boost::shared_ptr<ZqMatrix<4, 4>> noWorld;
    target.startFrame();
    for (int i = 0; i < DRAWS; ++i) {
        // The same three states are requested before every draw as rawFrame sets them, so the gap
        // between the two benchmarks is what the renderer does with repeated requests.
        target.disableAlphaBlending();
        target.enableDepthTestRead();
        target.enableBackFaceCulling();
        const Mesh& mesh = s.meshes[meshOf(i)];
        GraphicsSystem::instance_->drawStaticItem(s.materials[programOf(i)], mesh.vertices,
                                                  mesh.indices, noWorld);
    }
    target.endFrame();
    // Waiting for GL to finish makes the time count the drawing itself, not just the queueing of
    // calls.
    glFinish();
}

// The same frame as a renderer without caches would issue it: every state, every draw.
void rawFrame(const Scene& s) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < DRAWS; ++i) {
        glDisable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        const ShaderProgram& program = *s.programs[programOf(i)];
        // The program is set on every draw, even across the 99 of each 100 where it does not
        // change.
        glUseProgram(program.programName);
        glUniform4f(static_cast<GLint>(program.getUniform("u_tint").location), 1.0f, 0.5f, 0.5f,
                    1.0f);
        const int m = meshOf(i);
        glBindBuffer(GL_ARRAY_BUFFER, s.buffers[2 * m]);
        // An attribute named a_position gets 3 floats at offset 0. Any other attribute gets 4
        // unnormalised unsigned bytes at offset 12, which is the colour.
        for (const ShaderParameter& attribute : program.data.attributes) {
            glEnableVertexAttribArray(attribute.location);
            const bool isPosition = attribute.name == HashString("a_position");
            glVertexAttribPointer(
                attribute.location, isPosition ? 3 : 4, isPosition ? GL_FLOAT : GL_UNSIGNED_BYTE,
                GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(isPosition ? 0 : 12));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.buffers[2 * m + 1]);
        // Each draw uses 900 indices, read as GL_UNSIGNED_SHORT to match the 16-bit index array.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.meshes[m].indices->indices.size()),
                       GL_UNSIGNED_SHORT, nullptr);
    }
    // The swap goes straight through the platform window's EGL display and surface.
    eglSwapBuffers(qnxContext.display, qnxContext.surface);
    glFinish();
}

const Scene* warmScene() {
    // This is a function-local static, so the first benchmark to run builds the scene and the
    // second reuses it.
    static Scene s;
    static bool warm = false;
    // Warm-up happens once. If the context failed, the scene is never warmed and every call
    // returns null.
    if (s.ok && !warm) {
        // Mesa compiles its shader variants and grows its pools in the first frames.
        for (int i = 0; i < 3; ++i) {
            rawFrame(s);
        }
        // The plain frames bound buffers behind the renderer's caches.
        GraphicsSystem::instance_->getCurrentRenderTarget()->flushVertexBuffers();
        for (int i = 0; i < 3; ++i) {
            rendererFrame(s);
        }
        warm = true;
    }
    return s.ok ? &s : nullptr;
}

void BM_RendererWithStateCaches(benchmark::State& state) {
    const Scene* s = warmScene();
    if (s == nullptr) {
        state.SkipWithError("no EGL pbuffer context");
        return;
    }
    for (auto _ : state) {
        rendererFrame(*s);
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

void BM_RawGlEveryStateEachDraw(benchmark::State& state) {
    const Scene* s = warmScene();
    if (s == nullptr) {
        state.SkipWithError("no EGL pbuffer context");
        return;
    }
    for (auto _ : state) {
        rawFrame(*s);
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

}  // namespace

BENCHMARK(BM_RendererWithStateCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGlEveryStateEachDraw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
