/*
 * Sets up the process before the main loop. The PlatformInit constructor creates the services,
 * installs the console log output, sets the file root and, when USE_PAK_FILE is set, opens the
 * archive; only when data is found does it go on to screen settings, audio and the platform
 * modules. The free functions run around it: displayFound before construction, lockSaveRecord and
 * startGraphics after, in main's order. Audio and modules reach the services through their
 * instance_ pointers, each null-checked, so a missing service skips its step instead of stopping
 * set-up.
 */
#include "game/app/PlatformInit.h"

#include <boost/shared_ptr.hpp>

#include "audio/AudioOutputOpenAl.h"
#include "audio/AudioSystem.h"
#include "audio/SoundLibraries.h"
#include "core/file/FileBase.h"
#include "core/log/LogLine.h"
#include "core/log/Logger.h"
#include "core/log/LoggerOutputPlaybook.h"
#include "core/memory/ZequinAllocation.h"
#include "game/app/AppConfig.h"
#include "game/app/Services.h"
#include "game/manager/GameDataTables.h"
#include "graphics/GraphicsSystem.h"
#include "platform/playbook/PlatformInterface.h"
#include "platform/playbook/QnxWindow.h"
#include "platform/playbook/SaveDataUtilityModulePlaybook.h"
#include "platform/playbook/SystemEventHandlerModulePlaybook.h"
#include "ui/script/ScriptValueStore.h"

using namespace orvo;

namespace {

// Root of every file path when USE_PAK_FILE is false: files are read loose from this folder
// instead of from the archive.
const char* const LOOSE_ROOT = "app/native/TrellinData";
const Logger::LogLevel SHIPPED_LOG_LEVEL = 5;
const unsigned int AUDIO_BUFFER_LENGTH = 4096;
const unsigned int AUDIO_SAMPLE_RATE = 22050;

template <class Module>
void addModule(PlatformInterface& platform) {
    // The module is handed over only when allocation returns non-null; from then on the platform's
    // shared_ptr owns it.
    Module* module = new (0, ZequinAllocation) Module();
    if (module != nullptr) {
        platform.addModule(boost::shared_ptr<PlatformModule>(module));
    }
}

void sayNoWindow() {
    const char* cause = qnxDisplayFailure();
    // An empty reason from the display layer falls back to the EGL wording, so the line always
    // ends with a cause.
    logErrorLine("Window Error: ", "the game cannot open its window and ends: ",
                 *cause != '\0' ? cause : "its EGL context could not be made");
}

// Shared by the constructor and displayFound, because displayFound runs before any PlatformInit
// exists and still needs somewhere to write its one line.
void installConsoleOutput() {
    LoggerOutputPlaybook* output = new (10, ZequinAllocation) LoggerOutputPlaybook();
    if (output != nullptr) {
        ZqLog.setOutputFunctor(output);
    }
}

}  // namespace

PlatformInit::PlatformInit() {
    // Services come first: startAudio and the module steps below read singletons that exist only
    // once these are created.
    registerServices();
    installConsoleOutput();
    FileBase::setRootPath(USE_PAK_FILE ? GameDataTables::ARCHIVE_PATH : LOOSE_ROOT);
    ZqLog.setMinimumLevel(SHIPPED_LOG_LEVEL);
    // The archive is opened (and its failure said) before anything else can speak or write.
    dataFound_ = true;
    if (USE_PAK_FILE) {
        // One left open by a game run before in this process is opened afresh.
        FileBase::closePakFile();
        // A copy left open earlier in this process is closed, so dataFound_ reflects this open
        // alone; in loose mode it stays true.
        dataFound_ = FileBase::openPakFile(GameDataTables::ARCHIVE_PATH);
    }
    if (!dataFound_) {
        // Stops before screen settings, audio and modules; main reads dataFound() and ends the
        // process.
        return;
    }
    if (USE_PAK_FILE) {
        pakName = "trellin.pak";
    } else {
        // In loose mode the archive name comes from the config script's pakName entry.
        const ScriptValueStore config("scripts/Lua/config.lua", true);
        pakName = config.getString("pakName");
    }
    SCREEN_WIDTH = 1024;
    SCREEN_HEIGHT = 600;
    GAME_NAME = "Trellin";
    WINDOWED = true;
    startAudio(AUDIO_BUFFER_LENGTH, AUDIO_SAMPLE_RATE);

    PlatformInterface* platform = PlatformInterface::getInstance();
    // Without a platform only the modules are skipped; dataFound_ stays true.
    if (platform == nullptr) {
        return;
    }
    addModule<SystemEventHandlerModulePlaybook>(*platform);
    addModule<SaveDataUtilityModulePlaybook>(*platform);
    // The event module is fetched back by its id and initialised before registerModules runs.
    if (const auto events =
            platform->getModule<SystemEventHandlerModulePlaybook>(SYSTEM_EVENT_HANDLER_MODULE)) {
        events->init();
    }
    platform->registerModules();
}

bool displayFound() {
    // A nonzero handle from qnxOpenDisplay means a display was reached.
    if (qnxOpenDisplay() != 0) {
        return true;
    }
    installConsoleOutput();
    sayNoWindow();
    return false;
}

bool lockSaveRecord() {
    PlatformInterface* platform = PlatformInterface::getInstance();
    const auto module = platform != nullptr
                            ? platform->getModule<SaveDataUtilityModulePlaybook>(SAVE_DATA_MODULE)
                            : boost::shared_ptr<SaveDataUtilityModulePlaybook>();
    // No platform or no save module counts as success, so only a module that refuses the lock
    // stops the game.
    return !module || module->lockRecord();
}

void startAudio(unsigned int bufferLength, unsigned int sampleRate) {
    // With no device to be had, one line here says what the libraries would say at length.
    if (!SoundLibraries::anyDeviceVisible()) {
        SoundLibraries::quiet();
    }
    AudioOutputOpenAl* output =
        new (0, ZequinAllocation) AudioOutputOpenAl(bufferLength, sampleRate, 1);
    // A device that cannot be opened only brings a warning; the output still goes to the audio
    // system below.
    if (output != nullptr && !output->isReady()) {
        logWarningLine("Audio: ", "no sound device can be opened: the game plays silently", "");
    }
    // With no audio system nothing takes the output, so it is deleted here.
    if (output == nullptr || AudioSystem::instance_ == nullptr) {
        delete output;
        return;
    }
    AudioSystem::instance_->initialise(boost::shared_ptr<AudioOutput>(output));
}

void endAudio() {
    if (AudioSystem::instance_ != nullptr) {
        AudioSystem::instance_->shutdown();
    }
}

bool startGraphics(unsigned int width, unsigned int height) {
    qnxContextInit(&qnxContext);
    if (!qnxCreateWindow(&qnxContext, "Trellin", static_cast<int>(width), static_cast<int>(height),
                         3)) {
        sayNoWindow();
        return false;
    }
    // With no graphics service the window still counts as made and true is returned.
    if (GraphicsSystem::instance_ != nullptr) {
        GraphicsSystem::instance_->startDisplay(width, height);
    }
    return true;
}
