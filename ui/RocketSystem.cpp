/*
 * Runs the UI. The constructor creates the Jim interpreter and the sandbox, installs the three
 * interface objects and calls initialise. initialise starts the library once, makes the "default"
 * context with the event instancer, registers the page extensions, Tcl commands and sandbox, and
 * seeds the platform variables. UI variables are Jim globals, and storeVariable holds a reference
 * across each set. Each frame, update builds a missing shader, fires postload events, publishes
 * DELTA_TIME, runs timers and updates the context, and render draws one layer inside scissoring.
 * shutdown clears rocketInitialised and the context, so a later initialise starts both again.
 */
#include "ui/RocketSystem.h"

#include <Rocket/Controls.h>
#include <Rocket/Core.h>
#include <jim.h>

#include <algorithm>

#include "core/memory/ZequinAllocation.h"
#include "core/text/StringFunctions.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/shader/ShaderCache.h"
#include "graphics/shader/ShaderManager.h"
#include "ui/EventInstancer.h"
#include "ui/RocketLog.h"
#include "ui/RocketShaderSource.h"
#include "ui/RocketStrings.h"
#include "ui/RocketTclCommands.h"
#include "ui/tcl/TclExtensions.h"
#include "ui/tcl/TclSandbox.h"

namespace orvo {

namespace {

// An empty pointer when no graphics system exists; callers test it before use.
boost::shared_ptr<RenderTarget> currentTarget() {
    return GraphicsSystem::instance_ != nullptr
               ? GraphicsSystem::instance_->getCurrentRenderTarget()
               : boost::shared_ptr<RenderTarget>();
}

// Null without an interpreter. The new list carries no reference until storeVariable takes one.
Jim_Obj* listOf(Jim_Interp* interpreter, const Array<int>& values) {
    Jim_Obj* list = interpreter != nullptr ? Jim_NewListObj(interpreter, nullptr, 0) : nullptr;
    for (std::size_t i = 0; list != nullptr && i < values.size(); ++i) {
        Jim_ListAppendElement(interpreter, list, Jim_NewIntObj(interpreter, values[i]));
    }
    return list;
}

Jim_Obj* listOf(Jim_Interp* interpreter, const Array<ZqString>& values) {
    Jim_Obj* list = interpreter != nullptr ? Jim_NewListObj(interpreter, nullptr, 0) : nullptr;
    for (std::size_t i = 0; list != nullptr && i < values.size(); ++i) {
        const ZqString& value = values[i];
        // Passing the size keeps text with embedded zero bytes whole.
        Jim_ListAppendElement(
            interpreter, list,
            Jim_NewStringObj(interpreter, value.c_str(), static_cast<int>(value.size())));
    }
    return list;
}

}  // namespace

// The interpreter allocates through Jim's own Jim_Alloc, Jim_Realloc and Jim_Free, which are
// malloc, realloc and free of the process heap: the allocation functions this service owes it
// (the library offers no hook to supply others).
RocketSystem::RocketSystem()
    : rocketInitialised(false),
      context(nullptr),
      timerClock(0.0),
      windowWidth(0.0f),
      windowHeight(0.0f),
      interpreter(Jim_CreateInterp()),
      sandbox(std::make_unique<TclSandbox>()) {
    // Installed before initialise, which starts the library that calls into them.
    Rocket::Core::SetSystemInterface(&systemInterface);
    Rocket::Core::SetRenderInterface(&renderInterface);
    Rocket::Core::SetFileInterface(&fileInterface);
    initialise();
}

RocketSystem::~RocketSystem() {
    // shutdown runs while the interfaces are still installed, since releasing textures and
    // geometry goes through the render interface.
    shutdown();
    // The library must not call back into interfaces that are gone.
    if (Rocket::Core::GetSystemInterface() == &systemInterface) {
        Rocket::Core::SetSystemInterface(nullptr);
    }
    if (Rocket::Core::GetRenderInterface() == &renderInterface) {
        Rocket::Core::SetRenderInterface(nullptr);
    }
    if (Rocket::Core::GetFileInterface() == &fileInterface) {
        Rocket::Core::SetFileInterface(nullptr);
    }
    if (interpreter != nullptr) {
        // The interpreter is freed after shutdown, because closing documents there can run their
        // scripts.
        Jim_FreeInterp(interpreter);
    }
}

void RocketSystem::initialise() {
    if (!rocketInitialised) {
        Rocket::Core::Initialise();
        Rocket::Controls::Initialise();
        Rocket::Core::FontDatabase::Initialise();
        rocketInitialised = true;
    }
    createContext();
    if (interpreter != nullptr) {
        registerPageExtensions(interpreter);
        registerRocketTclCommands(interpreter, this);
        // install returns the names of the commands it could not wrap, or empty when it wrapped
        // them all.
        const std::string unwrapped = sandbox->install(interpreter);
        if (!unwrapped.empty()) {
            logRocketTclError({"page scripts go without commands the sandbox could not wrap: ",
                               unwrapped.c_str()});
        }
    }
    // Seeded so that scripts of the first document find these variables; LOADED_DOCUMENTS starts
    // empty.
    setVariableValue("PLATFORM", "PLAYBOOK");
    setVariableValue("BUILD_CONFIG", "FINAL");
    setVariableValue("DELTA_TIME", "0.0");
    setVariableValue("LOADED_DOCUMENTS", "");
}

void RocketSystem::createContext() {
    if (context != nullptr) {
        return;
    }
    // The context takes the current target's size, or 0 by 0 when there is none; setResolution
    // changes it later.
    const boost::shared_ptr<RenderTarget> target = currentTarget();
    const Rocket::Core::Vector2i size =
        target ? Rocket::Core::Vector2i(static_cast<int>(target->getCurrentRenderWidth()),
                                        static_cast<int>(target->getCurrentRenderHeight()))
               : Rocket::Core::Vector2i(0, 0);
    context = Rocket::Core::CreateContext("default", size);
    EventInstancer* instancer = new (0, ZequinAllocation) EventInstancer();
    if (instancer != nullptr) {
        Rocket::Core::Factory::RegisterEventListenerInstancer(instancer);
        // Registering adds the factory's own reference, so dropping this one leaves the factory as
        // the only owner.
        instancer->RemoveReference();
    }
}

void RocketSystem::shutdown() {
    // Documents close first, while the context still exists, so their unload scripts can run.
    closeCurrentDocuments();
    eventElement.reset();
    if (context != nullptr) {
        context->UnloadAllDocuments();
        context->RemoveReference();
        context = nullptr;
    }
    Rocket::Core::FontDatabase::Shutdown();
    Rocket::Core::ReleaseTextures();
    Rocket::Core::ReleaseCompiledGeometries();
    Rocket::Core::Shutdown();
    rocketInitialised = false;
    elementCache.clear();
}

void RocketSystem::setVariableValue(const ZqString& name, const ZqString& text) {
    if (interpreter == nullptr) {
        return;
    }
    storeVariable(name, Jim_NewStringObj(interpreter, text.c_str(), static_cast<int>(text.size())));
}

// An empty array becomes the empty string, which Tcl reads as an empty list too. Without an
// interpreter, listOf gives null and the string setter returns at once.
void RocketSystem::setVariableValue(const ZqString& name, const Array<int>& values) {
    setListVariable(name, values.empty() ? nullptr : listOf(interpreter, values));
}

void RocketSystem::setVariableValue(const ZqString& name, const Array<ZqString>& values) {
    setListVariable(name, values.empty() ? nullptr : listOf(interpreter, values));
}

void RocketSystem::setListVariable(const ZqString& name, Jim_Obj* list) {
    if (list == nullptr) {
        setVariableValue(name, ZqString());
    } else {
        storeVariable(name, list);
    }
}

ZqString RocketSystem::getVariableValue(const ZqString& name) const {
    if (interpreter == nullptr) {
        return ZqString();
    }
    // With JIM_NONE a missing variable leaves no error in the result. It returns empty, just as a
    // variable set to "" does.
    Jim_Obj* value = Jim_GetGlobalVariableStr(interpreter, name.c_str(), JIM_NONE);
    if (value == nullptr) {
        return ZqString();
    }
    int length = 0;
    const char* text = Jim_GetString(value, &length);
    return ZqString(text, static_cast<std::size_t>(length));
}

void RocketSystem::storeVariable(const ZqString& name, Jim_Obj* value) {
    // Held across the call: a value the variable does not take is freed here, not leaked.
    Jim_IncrRefCount(value);
    if (Jim_SetGlobalVariableStr(interpreter, name.c_str(), value) != JIM_OK) {
        // A failed set logs the interpreter's result, and the variable keeps its old value.
        logRocketTclError({Jim_String(Jim_GetResult(interpreter))});
    }
    Jim_DecrRefCount(interpreter, value);
}

void RocketSystem::update(double deltaSeconds) {
    // The update is the frame's last step: its end gives the next frame a budget of its own.
    const TclSandbox::FrameEnd frameEnd(*sandbox);
    ShaderManager* shaders = ShaderManager::instance_;
    // The shader is built lazily when the program is missing, but not after a build that failed.
    if (shaders != nullptr && !shaderBuildFailed && !shaders->getShaderProgram(ROCKET_SHADER)) {
        loadShader();
    }
    // Each entry leaves the list before its event: a postload script may load or close
    // documents, which changes the list.
    while (!postLoadDocuments.empty()) {
        Rocket::Core::ElementDocument* document = *postLoadDocuments.begin();
        postLoadDocuments.remove(postLoadDocuments.begin());
        // The reference keeps the document alive through the dispatch, even if its script closes
        // it.
        const ElementReference hold(document);
        document->DispatchEvent("postload", Rocket::Core::Dictionary(), false);
    }
    // Set before the timers and the context update, so scripts that run this frame see this
    // frame's time.
    setVariableValue("DELTA_TIME", floatToString(static_cast<float>(deltaSeconds), 6));
    updateTimedElements(deltaSeconds);
    if (context != nullptr) {
        context->Update();
    }
}

void RocketSystem::render(const ZqString& layerName) {
    const boost::shared_ptr<RenderTarget> target = currentTarget();
    if (target) {
        // Scissoring is on only around this layer's render.
        target->enableScissoring();
    }
    if (context != nullptr) {
        context->Render(toRocketString(layerName));
    }
    if (target) {
        target->disableScissoring();
    }
}

void RocketSystem::setFloatVariable(const char* name, unsigned value) {
    // The value's digits followed by ".0", so scripts read the sizes and positions as floats.
    setVariableValue(name, unsignedIntToString(value, 0) + ".0");
}

void RocketSystem::setResolution(unsigned width, unsigned height) {
    if (context != nullptr) {
        context->SetDimensions(
            Rocket::Core::Vector2i(static_cast<int>(width), static_cast<int>(height)));
    }
    setFloatVariable("WINDOW_WIDTH", width);
    setFloatVariable("WINDOW_HEIGHT", height);
    // Kept for the mouse percentages.
    windowWidth = static_cast<float>(width);
    windowHeight = static_cast<float>(height);
}

void RocketSystem::scaleItems(Rocket::Core::ElementDocument* document) {
    if (document == nullptr || context == nullptr || !document->HasAttribute("reference_width")) {
        return;
    }
    const float referenceWidth = document->GetAttribute<float>("reference_width", 0.0f);
    const float referenceHeight = document->GetAttribute<float>("reference_height", 0.0f);
    // The negated tests also turn away NaN. A document with no font-size is left alone.
    if (!(referenceWidth > 0.0f) || !(referenceHeight > 0.0f) ||
        document->GetProperty("font-size") == nullptr) {
        return;
    }
    const Rocket::Core::Vector2i& size = context->GetDimensions();
    // For example, a reference of 1024 by 600 in a 2048 by 1200 context gives min(2, 2) = 2, so a
    // font size of 16 becomes 32. In 1280 by 600 it gives min(1.25, 1) = 1. Each call multiplies
    // the current font size again.
    const float scale = std::min(static_cast<float>(size.x) / referenceWidth,
                                 static_cast<float>(size.y) / referenceHeight);
    const float fontSize = document->GetProperty<float>("font-size");
    document->SetProperty("font-size", toRocketString(floatToString(fontSize * scale, 0)));
}

void RocketSystem::focusOnNext() {
    if (context != nullptr) {
        // Focus moves the way a Tab press and release moves it; with Shift, backward.
        context->ProcessKeyDown(Rocket::Core::Input::KI_TAB, 0);
        context->ProcessKeyUp(Rocket::Core::Input::KI_TAB, 0);
    }
}

void RocketSystem::focusOnPrevious() {
    if (context != nullptr) {
        context->ProcessKeyDown(Rocket::Core::Input::KI_TAB, Rocket::Core::Input::KM_SHIFT);
        context->ProcessKeyUp(Rocket::Core::Input::KI_TAB, Rocket::Core::Input::KM_SHIFT);
    }
}

void RocketSystem::focusOnNone() {
    Rocket::Core::ElementDocument* document = getDefaultDocument();
    if (context != nullptr && document != nullptr) {
        // Focusing the document itself takes focus off any element within it.
        document->Focus();
    }
}

void RocketSystem::focusOff() {
    Rocket::Core::Element* focus = context != nullptr ? context->GetFocusElement() : nullptr;
    if (focus != nullptr) {
        focus->Blur();
    }
}

void RocketSystem::selectFocusedElement() {
    if (context == nullptr) {
        return;
    }
    // Return goes to the focused element, then a mousedown. The reference holds that element in
    // case Return's handlers remove it, and focus then returns to the document.
    context->ProcessKeyDown(Rocket::Core::Input::KI_RETURN, 0);
    context->ProcessKeyUp(Rocket::Core::Input::KI_RETURN, 0);
    const ElementReference focus(context->GetFocusElement());
    if (focus) {
        focus->DispatchEvent("mousedown", Rocket::Core::Dictionary(), false);
    }
    focusOnNone();
}

void RocketSystem::setMousePosition(unsigned x, unsigned y) {
    if (context == nullptr) {
        return;
    }
    // The position reaches the context before the variables that scripts read change.
    context->ProcessMouseMove(static_cast<int>(x), static_cast<int>(y), 0);
    setFloatVariable("MOUSE_X", x);
    setFloatVariable("MOUSE_Y", y);
    // Before a resolution is known there is nothing to take a share of.
    const auto percent = [](unsigned value, float whole) {
        // For example, x 512 in a width of 1024 gives 50.
        return whole > 0.0f ? floatToString(static_cast<float>(value) / whole * 100.0f, 0)
                            : ZqString("0.0");
    };
    setVariableValue("MOUSE_X_PERCENT", percent(x, windowWidth));
    setVariableValue("MOUSE_Y_PERCENT", percent(y, windowHeight));
}

void RocketSystem::setMouseButtonDown(MouseButton button) {
    if (context != nullptr) {
        // The button's value is passed to the library as it stands, 0 or 1.
        context->ProcessMouseButtonDown(button, 0);
    }
}

void RocketSystem::setMouseButtonUp(MouseButton button) {
    if (context != nullptr) {
        context->ProcessMouseButtonUp(button, 0);
    }
}

// For use after the graphics context is lost, so that textures, geometry and fonts are made anew.
void RocketSystem::releaseTextures() { Rocket::Core::ReleaseTextures(); }

void RocketSystem::releaseCompiledGeometries() { Rocket::Core::ReleaseCompiledGeometries(); }

void RocketSystem::reinitialiseFonts() {
    Rocket::Core::FontDatabase::Shutdown();
    Rocket::Core::FontDatabase::Initialise();
}

void RocketSystem::loadShader() {
    ShaderCache* cache = ShaderCache::instance_;
    // The updater is made once; if its allocation fails, no updater is registered.
    if (!matrixUpdater) {
        matrixUpdater.reset(new (0, ZequinAllocation) RocketMatrixParameterUpdater());
    }
    // Held only here: no live cache has it yet.
    if (cache != nullptr && matrixUpdater && matrixUpdater.use_count() == 1) {
        cache->addUpdater(matrixUpdater);
    }
    ShaderManager* shaders = ShaderManager::instance_;
    if (shaders == nullptr) {
        return;
    }
    char* vertex = generateVertexShader();
    char* fragment = generateFragmentShader();
    // shaderBuildFailed stops update from trying again after a build that failed.
    shaderBuildFailed =
        !shaders->addShaderProgram(ROCKET_SHADER, reinterpret_cast<const unsigned char*>(vertex),
                                   reinterpret_cast<const unsigned char*>(fragment), "VP", "FP");
    // The generated sources are freed as soon as the call returns, so addShaderProgram must be
    // done with them by then.
    delete[] vertex;
    delete[] fragment;
}

}  // namespace orvo
