// One frame on Mesa in a pbuffer with a HUD-sized page (a score that changes every frame, a few
// texts and buttons, a HUD layer): the UI's update and render, against the same frame without
// the UI.
#include <GLES2/gl2.h>
#include <Rocket/Core.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/file/FileBase.h"
#include "core/log/Logger.h"
#include "game/app/Services.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/camera/GraphicsCamera.h"
#include "graphics/material/MaterialManager.h"
#include "graphics/shader/ShaderCache.h"
#include "graphics/shader/ShaderManager.h"
#include "graphics/texture/TextureManager.h"
#include "tests/graphics/PbufferContext.h"
#include "ui/RocketSystem.h"

using namespace orvo;

namespace {

const char* const HUD = R"(<rml><head><style>
body { font-family: DejaVu Sans; font-size: 24px; color: #ffffff; }
.button { position: absolute; width: 160px; height: 60px; background-color: #30304080;
          border-width: 2px; border-color: #ffffff; }
#left { left: 20px; top: 520px; } #right { left: 844px; top: 520px; }
#pause { left: 844px; top: 20px; width: 60px; }
layer { position: absolute; left: 0px; top: 0px; width: 1024px; height: 80px;
        background-color: #00000060; }
</style></head><body>
<layer name="hud"><div id="label">SCORE</div><div id="game_score">0</div></layer>
<div id="left" class="button" onclick="call player_move_left">Left</div>
<div id="right" class="button" onclick="call player_move_right">Right</div>
<div id="pause" class="button" onclick="load_document pause.rml">II</div>
<div id="shield">Shield 11.0</div>
</body></rml>)";

// Builds everything once: a private temp folder holding the page and a font link, a 1024x600
// pbuffer GL context, the graphics services, a camera, and the UI with its font and page loaded.
// ok is true only if the context, the font and the page all came up.
struct Frame {
    Frame() {
        // Set before openPbufferContext, so that the EGL it opens reads the platform choice from
        // the environment.
        setenv("EGL_PLATFORM", "surfaceless", 1);
        // mkdtemp rewrites the six X's in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/trellin-ui-bench-XXXXXX";
        // mkdtemp returns null on failure and then leaves no folder behind.
        const char* made = mkdtemp(pattern);
        folder = made != nullptr ? made : "/tmp";
        std::ofstream(folder + "/hud.rml") << HUD;
        std::error_code ec;
        // The error_code overload keeps an existing link or a failed link from throwing. No check
        // is made here; a missing font surfaces through loadFont below, which then leaves ok
        // false.
        std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        folder + "/sans.ttf", ec);
        // openPbufferContext returns null on success, as this comparison shows.
        ok = openPbufferContext(1024, 600) == nullptr;
        // The trailing slash joins the root path to the bare names "sans.ttf" and "hud.rml" that
        // are loaded below, which are the two files just placed in folder.
        FileBase::setRootPath((folder + "/").c_str());
        registerServices(SHADER_AND_TEXTURE_SERVICES | MATERIAL_MANAGER | GRAPHICS_SYSTEM);
        GraphicsSystem::instance_->initialise(RenderTarget::DEPTH_ON);
        target().setDisplayDimensions(1024, 600);
        TextureManager::instance_->initialise(0xFFFF00FF);
        boost::shared_ptr<GraphicsCamera> camera(new GraphicsCamera(
            60.0f, 1.0f, -10000.0f, 10000.0f, ZqVector<3>(), ZqVector<3>(0.0f, 0.0f, -1.0f),
            ZqVector<3>(0.0f, 1.0f, 0.0f), ZqVector<3>(), 0.0f));
        camera->perspective = 0;
        GraphicsSystem::instance_->setCamera(camera);
        target().disableBackFaceCulling();
        registerServices(ROCKET_SYSTEM);
        ui = RocketSystem::instance_;
        // Short-circuits: if the context failed, neither the font nor the page is loaded.
        ok = ok && ui->loadFont("sans.ttf", "") && ui->loadDocument("hud.rml", true);
        ZqLog.setMinimumLevel(9);
    }
    ~Frame() {
        // Without a folder of its own the bench used /tmp itself, which is not ours to remove.
        if (folder != "/tmp") {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }

    // Dereferenced without a check: it assumes the graphics system was initialised in the
    // constructor.
    static RenderTarget& target() { return *GraphicsSystem::instance_->getCurrentRenderTarget(); }

    // The baseline: an empty frame, with glFinish so that waiting for the GPU is counted just as
    // it is in withUi.
    void withoutUi() {
        target().startFrame();
        target().endFrame();
        glFinish();
    }

    void withUi() {
        target().startFrame();
        // As the game's session update does every frame.
        Rocket::Core::Element* score = ui->getDefaultDocument()->GetElementById("game_score");
        // The pre-increment gives each frame a different score, so the page always has changed
        // text to lay out and draw.
        score->SetInnerRML(std::to_string(++points));
        ui->update(1.0 / 60.0);
        // Blending is on only while the page draws, so its translucent backgrounds mix with the
        // frame; it is switched off again so the next frame starts in the same state.
        GraphicsSystem::instance_->enableAlphaBlending();
        ui->render("all");
        GraphicsSystem::instance_->disableAlphaBlending();
        target().endFrame();
        // Waits until the GPU has drawn the frame, so the time measured covers rendering and not
        // just the queueing of commands.
        glFinish();
    }

    std::string folder;
    bool ok = false;
    RocketSystem* ui = nullptr;
    unsigned points = 0;
};

// The function-local static is built on the first call from either benchmark, and both then share
// it. The warm-up runs once and only when setup succeeded. Null means setup failed.
Frame* warmFrame() {
    static Frame frame;
    static bool warm = false;
    if (frame.ok && !warm) {
        // Mesa compiles its shader variants and the UI makes its glyph pages in the first frames.
        for (int i = 0; i < 10; ++i) {
            frame.withUi();
        }
        warm = true;
    }
    return frame.ok ? &frame : nullptr;
}

void BM_FrameWithoutUi(benchmark::State& state) {
    Frame* frame = warmFrame();
    if (frame == nullptr) {
        state.SkipWithError("no EGL pbuffer context or UI page");
        return;
    }
    // Each iteration times exactly one whole frame.
    for (auto _ : state) {
        frame->withoutUi();
    }
}

void BM_FrameWithHudPage(benchmark::State& state) {
    Frame* frame = warmFrame();
    if (frame == nullptr) {
        state.SkipWithError("no EGL pbuffer context or UI page");
        return;
    }
    for (auto _ : state) {
        frame->withUi();
    }
}

}  // namespace

// Frame times are reported in microseconds.
BENCHMARK(BM_FrameWithoutUi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithHudPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
