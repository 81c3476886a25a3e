/*
 * Takes one sample of the game's resource use at a frame. It records bytes per memory category
 * from the engine's allocators, malloc's bytes in use, counts of live GL and OpenAL names, and the
 * UI's document count. names and figures list the same figures in the same order, categories
 * first, and header and row print them as space-separated columns after run and frame.
 * grownFigures compares the samples after the warm-up: a figure is reported when its lowest value
 * in the last quarter is above its highest value before that.
 */
#include "tools/soak/ResourceSample.h"

#include <AL/al.h>
#include <GLES2/gl2.h>
#include <Rocket/Core/Context.h>
#include <malloc.h>

#include <algorithm>
#include <iterator>

#include "core/memory/Allocator.h"
#include "ui/RocketSystem.h"

using orvo::MemoryManager;

namespace {

// GL names are handed out above the highest one ever used, so the name a new object would get
// bounds the search for live ones.
int liveBelow(GLuint next, GLboolean (*live)(GLuint)) {
    int count = 0;
    // Probes every name from 1 up to next-1 with the given query, so the cost grows with the
    // highest name ever used.
    for (GLuint name = 1; name < next; ++name) {
        count += live(name) == GL_TRUE ? 1 : 0;
    }
    return count;
}

int liveGlNames(void (*generate)(GLsizei, GLuint*), void (*remove)(GLsizei, const GLuint*),
                GLboolean (*live)(GLuint)) {
    GLuint next = 0;
    // The name just generated is deleted again at once, so the probe leaves no object of its own
    // behind.
    generate(1, &next);
    remove(1, &next);
    return liveBelow(next, live);
}

// Programs and shaders share one name space.
int liveShaderNames(GLboolean (*live)(GLuint)) {
    // A program's name bounds shaders too, as both come from the same names.
    const GLuint next = glCreateProgram();
    glDeleteProgram(next);
    return liveBelow(next, live);
}

// OpenAL Soft reuses the lowest free names of sources and buffers, so a fixed range covers
// anything the game can hold (its sources are pooled, its buffers a few dozen).
const ALuint AL_NAME_RANGE = 4096;

template <class Live>
int liveAlNames(Live live) {
    int count = 0;
    // Names 1 to 4096 inclusive are each queried.
    for (ALuint name = 1; name <= AL_NAME_RANGE; ++name) {
        count += live(name) == AL_TRUE ? 1 : 0;
    }
    // Clears the error state the probes may have left in OpenAL.
    alGetError();
    return count;
}

}  // namespace

ResourceSample ResourceSample::take(long frame, int run) {
    ResourceSample sample;
    sample.frame = frame;
    sample.run = run;
    if (MemoryManager* memory = MemoryManager::instance()) {
        for (const MemoryManager::CategoryLocation& location : MemoryManager::CATEGORY_LOCATIONS) {
            std::size_t bytes = 0;
            // first and last are inclusive allocator indices; a missing allocator adds nothing.
            for (int index = location.first; index <= location.last; ++index) {
                if (Allocator* allocator = memory->getAllocator(index)) {
                    // Each allocator's printStatus return is summed as its category's bytes.
                    bytes += allocator->printStatus();
                }
            }
            sample.categoryBytes[location.category] = bytes;
        }
        if (Allocator* heap = memory->getAllocator(MemoryManager::PLATFORM_ALLOCATOR)) {
            sample.heapBlocks = heap->printStatus();
        }
    }
    // In glibc's mallinfo2, uordblks is the bytes malloc has handed out and not yet freed.
    sample.mallocBytes = mallinfo2().uordblks;

    sample.textures = liveGlNames(glGenTextures, glDeleteTextures, glIsTexture);
    sample.buffers = liveGlNames(glGenBuffers, glDeleteBuffers, glIsBuffer);
    sample.framebuffers = liveGlNames(glGenFramebuffers, glDeleteFramebuffers, glIsFramebuffer);
    sample.renderbuffers = liveGlNames(glGenRenderbuffers, glDeleteRenderbuffers, glIsRenderbuffer);
    sample.programs = liveShaderNames(glIsProgram);
    sample.shaders = liveShaderNames(glIsShader);
    // Clears the GL error flag after the probes.
    glGetError();

    sample.sources = liveAlNames(alIsSource);
    sample.soundBuffers = liveAlNames(alIsBuffer);

    const orvo::RocketSystem* ui = orvo::RocketSystem::instance_;
    // Without a UI or a context, documents keeps ResourceSample's default.
    if (ui != nullptr && ui->getContext() != nullptr) {
        sample.documents = ui->getContext()->GetNumDocuments();
    }
    return sample;
}

std::vector<std::string> ResourceSample::names() {
    std::vector<std::string> result;
    // Category columns are c0, c1 and so on up to NUM_CATEGORIES-1. The eleven names after them
    // follow the order of figures, which row and grownFigures rely on.
    for (int i = 0; i < MemoryManager::NUM_CATEGORIES; ++i) {
        result.push_back("c" + std::to_string(i));
    }
    for (const char* name :
         {"heapBlocks", "mallocBytes", "textures", "buffers", "programs", "shaders", "framebuffers",
          "renderbuffers", "sources", "soundBuffers", "documents"}) {
        result.push_back(name);
    }
    return result;
}

std::vector<long long> ResourceSample::figures() const {
    // categoryBytes first, then the same eleven figures in the order names lists them.
    std::vector<long long> result(std::begin(categoryBytes), std::end(categoryBytes));
    for (long long value :
         {static_cast<long long>(heapBlocks), static_cast<long long>(mallocBytes),
          static_cast<long long>(textures), static_cast<long long>(buffers),
          static_cast<long long>(programs), static_cast<long long>(shaders),
          static_cast<long long>(framebuffers), static_cast<long long>(renderbuffers),
          static_cast<long long>(sources), static_cast<long long>(soundBuffers),
          static_cast<long long>(documents)}) {
        result.push_back(value);
    }
    return result;
}

std::string ResourceSample::header() {
    std::string line = "run frame";
    for (const std::string& name : names()) {
        line += " " + name;
    }
    return line;
}

std::string ResourceSample::row() const {
    std::string line = std::to_string(run) + " " + std::to_string(frame);
    for (long long value : figures()) {
        line += " " + std::to_string(value);
    }
    return line;
}

FigureRange figureRange(const ResourceSamples& samples, std::size_t begin, std::size_t end) {
    FigureRange range;
    // begin must be below end: samples[begin] starts both bounds.
    range.lowest = range.highest = samples[begin].figures();
    for (std::size_t i = begin + 1; i < end; ++i) {
        const std::vector<long long> figures = samples[i].figures();
        for (std::size_t figure = 0; figure < figures.size(); ++figure) {
            range.lowest[figure] = std::min(range.lowest[figure], figures[figure]);
            range.highest[figure] = std::max(range.highest[figure], figures[figure]);
        }
    }
    return range;
}

std::size_t samplesAfterWarmUp(const ResourceSamples& samples) {
    // Counted, not located: grownFigures takes this many samples from the end of the list.
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(),
                      [](const ResourceSample& sample) { return sample.frame > WARM_UP_TURNS; }));
}

std::vector<std::string> grownFigures(const ResourceSamples& samples) {
    std::vector<std::string> grown;
    const std::size_t compared = samplesAfterWarmUp(samples);
    // Both windows below need at least one sample.
    if (compared < 2) {
        return grown;
    }
    const std::size_t begin = samples.size() - compared;
    // The last quarter, at least one sample. Example: 25 samples, 20 of them after warm-up, give
    // begin 5 and lastBegin 20, so samples 5 to 19 are compared with 20 to 24.
    const std::size_t lastBegin = samples.size() - std::max<std::size_t>(1, compared / 4);
    const std::vector<long long> beforeHighest = figureRange(samples, begin, lastBegin).highest;
    const std::vector<long long> lastLowest =
        figureRange(samples, lastBegin, samples.size()).lowest;
    const std::vector<std::string> names = ResourceSample::names();
    for (std::size_t figure = 0; figure < names.size(); ++figure) {
        // mallocBytes and sources are never reported. The test is strict: a figure that falls back
        // to or below its earlier peak anywhere in the last quarter is not counted.
        if (names[figure] != "mallocBytes" && names[figure] != "sources" &&
            lastLowest[figure] > beforeHighest[figure]) {
            grown.push_back(names[figure]);
        }
    }
    return grown;
}
