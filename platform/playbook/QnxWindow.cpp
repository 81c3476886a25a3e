/*
 * Creates and tears down the process's single screen window, with an OpenGL ES 2 EGL context
 * drawing into it. The screen context and window live in file-scope statics, while the EGL handles
 * and the size live in the record the caller passes. qnxCreateWindow stores the requested size,
 * and qnxCreate builds the window and then the EGL display, config, context and surface, in that
 * order. The size is then replaced by the surface's own. Each step gives 1 or 0; EGL errors are
 * cleared, not kept.
 */
#include "platform/playbook/QnxWindow.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "lib/tablet/bps.h"
#include "lib/tablet/navigator.h"
#include "lib/tablet/screen.h"

// As a global it starts zeroed, the same state qnxContextInit gives.
QnxContext qnxContext;

namespace {

// One window per process.
screen_context_t screenContext = nullptr;
// 0 means no window; qnxDestroy checks it before destroying.
screen_window_t screenWindow = 0;

// 8 bits per colour, a 16-bit depth buffer, a window surface and ES 2 rendering; only the first
// matching config is taken.
const EGLint CONFIG_ATTRIBUTES[] = {EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    16,
                                    EGL_SURFACE_TYPE,
                                    EGL_WINDOW_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_NONE};
const EGLint CONTEXT_ATTRIBUTES[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

// Clears the EGL error and gives qnxCreate's failure value, so each EGL step fails in one return.
int failEGL(const char* label) {
    checkErrorEGL(label);
    return 0;
}

}  // namespace

// The label is ignored; calling eglGetError resets the thread's error to EGL_SUCCESS.
void checkErrorEGL(const char*) { eglGetError(); }

void qnxContextInit(QnxContext* ctx) { std::memset(ctx, 0, sizeof(*ctx)); }

int qnxOpenDisplay() {
    // Connects only when no context exists, so later calls reuse it; a failed create resets the
    // pointer so the next call tries again.
    if (screenContext == nullptr &&
        screen_create_context(&screenContext, SCREEN_APPLICATION_CONTEXT) != 0) {
        screenContext = nullptr;
        return 0;
    }
    return 1;
}

int qnxCreate(QnxContext* ctx, const char* name) {
    bps_initialize();
    if (qnxOpenDisplay() == 0) {
        return 0;
    }
    // Each failure from here returns at once, without undoing the steps before it.
    if (screen_create_window(&screenWindow, screenContext) != 0) {
        return 0;
    }
    if (screen_create_window_group(screenWindow, name) != 0) {
        return 0;
    }
    const int format = SCREEN_FORMAT_RGBX8888;
    const int usage = SCREEN_USAGE_ROTATION | SCREEN_USAGE_OPENGL_ES2;
    // A request taller than wide is rotated 270 degrees: 600x1024 gives 270 and 1024x600 gives 0.
    // Both sizes below keep the request as given.
    const int rotation = ctx->height > ctx->width ? 270 : 0;
    const int size[2] = {ctx->width, ctx->height};
    if (screen_set_window_property_iv(screenWindow, SCREEN_PROPERTY_FORMAT, &format) != 0 ||
        screen_set_window_property_iv(screenWindow, SCREEN_PROPERTY_USAGE, &usage) != 0 ||
        screen_set_window_property_iv(screenWindow, SCREEN_PROPERTY_ROTATION, &rotation) != 0 ||
        screen_set_window_property_iv(screenWindow, SCREEN_PROPERTY_SOURCE_SIZE, size) != 0 ||
        screen_set_window_property_iv(screenWindow, SCREEN_PROPERTY_BUFFER_SIZE, size) != 0) {
        return 0;
    }
    // Two buffers, one shown while the other is drawn.
    if (screen_create_window_buffers(screenWindow, 2) != 0) {
        return 0;
    }

    ctx->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (ctx->display == EGL_NO_DISPLAY) {
        return failEGL("eglGetDisplay: ");
    }
    if (eglInitialize(ctx->display, nullptr, nullptr) != EGL_TRUE) {
        return failEGL("eglInitialize: ");
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        return failEGL("eglBindApi: ");
    }
    ctx->config = nullptr;
    ctx->numConfigs = 0;
    // A list that matches no configuration leaves nothing to create a context from.
    if (eglChooseConfig(ctx->display, CONFIG_ATTRIBUTES, &ctx->config, 1, &ctx->numConfigs) !=
            EGL_TRUE ||
        ctx->numConfigs < 1) {
        return failEGL("eglChooseConfig: ");
    }
    ctx->context = eglCreateContext(ctx->display, ctx->config, EGL_NO_CONTEXT, CONTEXT_ATTRIBUTES);
    if (ctx->context == EGL_NO_CONTEXT) {
        return failEGL("eglCreateContext: ");
    }
    ctx->surface = eglCreateWindowSurface(ctx->display, ctx->config,
                                          static_cast<EGLNativeWindowType>(screenWindow), nullptr);
    if (ctx->surface == EGL_NO_SURFACE) {
        return failEGL("eglCreateWindowSurface: ");
    }
    if (eglMakeCurrent(ctx->display, ctx->surface, ctx->surface, ctx->context) != EGL_TRUE) {
        return failEGL("eglMakeCurrent: ");
    }
    // Interval 1: each swap waits for one vertical refresh.
    if (eglSwapInterval(ctx->display, 1) != EGL_TRUE) {
        return failEGL("eglSwapInterval: ");
    }
    return 1;
}

const char* qnxDisplayFailure() { return tablet_screen_open_failure(); }

// The size is stored first because qnxCreate reads it for the rotation and the buffer sizes.
int qnxCreateWindow(QnxContext* ctx, const char* name, int width, int height, int) {
    ctx->width = width;
    ctx->height = height;
    if (qnxCreate(ctx, name) == 0) {
        return 0;
    }
    glViewport(0, 0, width, height);
    screen_request_events(screenContext);
    navigator_request_events(0);
    // The surface's real size; a failed query keeps the requested one.
    EGLint surfaceWidth = width;
    EGLint surfaceHeight = height;
    eglQuerySurface(ctx->display, ctx->surface, EGL_WIDTH, &surfaceWidth);
    eglQuerySurface(ctx->display, ctx->surface, EGL_HEIGHT, &surfaceHeight);
    ctx->width = surfaceWidth;
    ctx->height = surfaceHeight;
    return 1;
}

void qnxSwap(QnxContext* ctx) { eglSwapBuffers(ctx->display, ctx->surface); }

int qnxDestroy(QnxContext* ctx) {
    // Unbinding first lets the surface and context be freed now, rather than once they stop being
    // current.
    eglMakeCurrent(ctx->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(ctx->display, ctx->surface);
    eglDestroyContext(ctx->display, ctx->context);
    // A window that was never made cannot be destroyed.
    if (screenWindow == 0 || screen_destroy_window(screenWindow) != 0) {
        return 0;
    }
    // Cleared so a second qnxDestroy stops at the check above and returns 0.
    screenWindow = 0;
    if (screen_destroy_context(screenContext) != 0) {
        return 0;
    }
    screenContext = nullptr;
    // The display is terminated only after both screen objects are gone; a screen failure leaves
    // it initialised.
    eglTerminate(ctx->display);
    eglReleaseThread();
    return 1;
}
