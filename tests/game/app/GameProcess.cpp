/*
 * Runs the built game as a child process in its own folder with a scripted tablet session, then
 * collects what it leaves. run lays out the folder: archive, audio link, script and optional save
 * record. It then forks, points the child's output and environment at files in that folder, and
 * polls until the child exits, a trigger file appears, or the time limit passes. Afterwards it
 * fills status, output, trace and record from the folder. keepScreenshots copies the PNGs from
 * shots, Picture reads one as RGB, and linesWith filters text by line.
 */
#include "tests/game/app/GameProcess.h"
#include "tests/support/BuiltArchive.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace trellin_test {

namespace {

// A whole session on the software GL driver takes up to a minute or two in the sanitizer build;
// a hung game must not hang the tests.
constexpr std::chrono::seconds TIME_LIMIT(300);

// A file that cannot be opened reads as empty text.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool GameProcess::run(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Filesystem errors are collected in ec and are not checked.
    fs::create_directories(folder_ / "app/native", ec);
    fs::create_directories(folder_ / "data", ec);
    fs::create_directories(folder_ / "shots", ec);
    // With no archive given, the shared built archive is symlinked. A given archive is written in
    // place, and noArchive leaves none.
    if (!options.noArchive && options.archive.empty()) {
        fs::create_symlink(builtArchive(), folder_ / GameDataTables::ARCHIVE_PATH, ec);
    } else if (!options.noArchive) {
        folder_.write(GameDataTables::ARCHIVE_PATH, options.archive);
    }
    // Audio is linked from the run folder rather than copied.
    fs::create_directory_symlink(TRELLIN_RUN_FOLDER "/app/native/audio",
                                 folder_ / "app/native/audio", ec);
    folder_.write("session.txt", options.script);
    if (!options.record.empty()) {
        folder_.write("data/save_data", options.record);
    }
    // arrange runs after the layout above, so it can change or remove any of it.
    if (options.arrange) {
        options.arrange(folder_.path());
    }

    const pid_t child = fork();
    if (child < 0) {
        output = "fork failed";
        return false;
    }
    // In the child, any failure before exec exits with 127, which the parent then reads as the
    // status.
    if (child == 0) {
        if (chdir(folder_.path().c_str()) != 0) {
            _exit(127);
        }
        // Both stdout and stderr go to output.txt in the folder, which is truncated on every run.
        const int log = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        // The fixed step, the scripted tablet input and the trace file are passed through the
        // environment, as paths relative to the folder.
        setenv("TRELLIN_FIXED_STEP", "1", 1);
        setenv("TRELLIN_TABLET_SCRIPT", "session.txt", 1);
        setenv("TRELLIN_TABLET_TRACE", "trace.txt", 1);
        // These OpenAL Soft variables choose its null device and silence its log. Otherwise
        // inherited values are removed.
        if (options.nullSoundDevice) {
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("ALSOFT_LOGLEVEL", "0", 1);
        } else {
            unsetenv("ALSOFT_DRIVERS");
            unsetenv("ALSOFT_LOGLEVEL");
        }
        setenv("LANG", options.language.c_str(), 1);
        // An empty display string unsets DISPLAY, while no value at all keeps the inherited one.
        if (options.display && options.display->empty()) {
            unsetenv("DISPLAY");
        } else if (options.display) {
            setenv("DISPLAY", options.display->c_str(), 1);
        }
        // In the sanitizer build: the software GL driver's own allocations are unmapped with
        // it when the display closes, so the leak check at exit cannot tell them from the
        // game's. The game's own leaks are checked by the in-process tests.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        execl(TRELLIN_GAME, TRELLIN_GAME, static_cast<char*>(nullptr));
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
    int raw = 0;
    bool ended = false;
    // Polls every 10 ms. When the trigger file appears, the parent sends killSignal and waits for
    // the child.
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &raw, WNOHANG) == child) {
            ended = true;
        } else if (!options.killWhenPresent.empty() &&
                   fs::exists(folder_ / options.killWhenPresent)) {
            kill(child, options.killSignal);
            waitpid(child, &raw, 0);
            ended = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // A child still running at the deadline is killed with SIGKILL and reaped.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
    }
    // Gives the exit code for a normal exit and the negated signal number otherwise, e.g. -9 for
    // SIGKILL.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    output = readText(folder_ / "output.txt");
    trace = readText(folder_ / "trace.txt");
    record = readText(folder_ / "data/save_data");
    if (!ended) {
        output += "\n(the game did not end in time)";
    }
    // True only if the child ended before the deadline, by itself or through the trigger.
    return ended;
}

void GameProcess::keepScreenshots(const std::string& name) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The path is relative to the test's working directory. Any earlier copies under the same name
    // are removed first.
    const fs::path kept = fs::path("screenshots") / name;
    fs::remove_all(kept, ec);
    fs::create_directories(kept, ec);
    for (const fs::directory_entry& shot : fs::directory_iterator(folder_ / "shots", ec)) {
        if (shot.path().extension() == ".png") {
            fs::copy_file(shot.path(), kept / shot.path().filename(), ec);
        }
    }
}

// On any read failure the default Picture is returned with no pixels.
Picture Picture::read(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return picture;
    }
    // Forces 8-bit RGB, so at can index three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.swap(pixels);
    return picture;
}

uint32_t Picture::at(int x, int y) const {
    // Rows are stored in order, three bytes per pixel. With width 4, pixel (1, 2) starts at byte
    // (2*4 + 1)*3 = 27, and the result packs as 0xRRGGBB.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
}

// Returns every line that contains needle, in order.
std::vector<std::string> linesWith(const std::string& text, const std::string& needle) {
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(needle) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

}  // namespace trellin_test
