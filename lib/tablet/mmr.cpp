/*
 * Implements the C renderer API over MusicPlayer and Mp3Decoder. Connections and contexts are
 * plain heap records whose serial only names them in the call trace. A context has no player until
 * mmr_output_attach makes one. Input calls, play and speed fail without a player, while mmr_stop
 * and the status query treat its absence as nothing to do. Each call except the status query
 * records its arguments and result in a CallTrace, with errno set on failure.
 */
#include "lib/tablet/mmr.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "lib/tablet/CallTrace.h"
#include "lib/tablet/Mp3Decoder.h"
#include "lib/tablet/MusicPlayer.h"
#include "lib/tablet/StreamDictionary.h"

using tablet::CallTrace;

struct mmr_connection {
    unsigned int serial;
};

// Owns its player, so deleting the context releases the player with it.
struct mmr_context {
    unsigned int serial;
    std::string name;
    std::unique_ptr<tablet::MusicPlayer> player;  // made by the output attach
};

namespace {

// A context has one output and one input, so both ids are always 0, a success value under the
// header's convention.
constexpr int kOutputId = 0;
constexpr int kInputId = 0;
// sizeof kFileScheme - 1 is 7, its length without the terminator, used both to compare the prefix
// and to skip it.
constexpr char kFileScheme[] = "file://";

// A null context is traced with serial 0 and a false flag, so the call still appears in the trace
// before it fails.
CallTrace traceContext(const char* function, const mmr_context_t* context) {
    CallTrace trace(function);
    trace.handle("ctx", context ? context->serial : 0, context != nullptr);
    return trace;
}

int fail(CallTrace& trace, int error) {
    errno = error;
    return trace.result(-1);
}

// A null text never matches, so a null url or type fails the checks instead of reaching strcmp.
bool equal(const char* text, const char* expected) { return text && !std::strcmp(text, expected); }

// "0" to "100", decimal digits only.
bool parseVolume(const std::string& text, int& volume) {
    // At most three characters, so the value cannot overflow. "100" gives 100 and passes, "101"
    // gives 101 and fails the final check, "007" gives 7, and "-5" fails on '-'.
    if (text.empty() || text.size() > 3) return false;
    volume = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        volume = volume * 10 + (c - '0');
    }
    return volume <= 100;
}

}  // namespace

extern "C" {

mmr_connection_t* mmr_connect(const char* name) {
    // Never fails; the name is only traced.
    mmr_connection_t* connection = new mmr_connection{CallTrace::nextSerial()};
    CallTrace("mmr_connect").text(name).resultHandle("conn", connection->serial, true);
    return connection;
}

int mmr_disconnect(mmr_connection_t* connection) {
    CallTrace trace("mmr_disconnect");
    trace.handle("conn", connection ? connection->serial : 0, connection != nullptr);
    if (!connection) return fail(trace, EINVAL);
    delete connection;
    return trace.result(0);
}

mmr_context_t* mmr_context_create(mmr_connection_t* connection, const char* name,
                                  unsigned int flags, mode_t mode) {
    CallTrace trace("mmr_context_create");
    trace.handle("conn", connection ? connection->serial : 0, connection != nullptr)
        .text(name)
        .number(flags)
        .octal(mode);
    // flags and mode are only traced, never used.
    if (!connection || !name) {
        errno = EINVAL;
        trace.resultHandle("ctx", 0, false);
        return nullptr;
    }
    mmr_context_t* context = new mmr_context{CallTrace::nextSerial(), name, nullptr};
    trace.resultHandle("ctx", context->serial, true);
    return context;
}

int mmr_context_destroy(mmr_context_t* context) {
    CallTrace trace = traceContext("mmr_context_destroy", context);
    if (!context) return fail(trace, EINVAL);
    delete context;
    return trace.result(0);
}

int mmr_output_attach(mmr_context_t* context, const char* url, const char* type) {
    CallTrace trace = traceContext("mmr_output_attach", context);
    trace.text(url).text(type);
    if (!context || !equal(url, "audio:default") || !equal(type, "audio"))
        return fail(trace, EINVAL);
    // A second attach is refused instead of replacing the player already made.
    if (context->player) return fail(trace, EEXIST);
    context->player = tablet::MusicPlayer::open();
    if (!context->player) return fail(trace, ENODEV);
    return trace.result(kOutputId);
}

int mmr_input_attach(mmr_context_t* context, const char* url, const char* type) {
    CallTrace trace = traceContext("mmr_input_attach", context);
    trace.text(url).text(type);
    if (!context || !url || std::strncmp(url, kFileScheme, sizeof kFileScheme - 1) != 0 ||
        !equal(type, "autolist"))
        return fail(trace, EINVAL);
    if (!context->player) return fail(trace, ENODEV);
    std::unique_ptr<tablet::Mp3Decoder> decoder =
        tablet::Mp3Decoder::open(url + sizeof kFileScheme - 1);
    // Mp3Decoder::open's errno is passed on: EILSEQ for no audio, EISDIR for a folder, ENXIO for
    // other files that are not regular.
    if (!decoder) return fail(trace, errno);
    context->player->attach(std::move(decoder));
    return trace.result(kInputId);
}

int mmr_input_detach(mmr_context_t* context) {
    CallTrace trace = traceContext("mmr_input_detach", context);
    if (!context || !context->player || !context->player->detach()) return fail(trace, EINVAL);
    return trace.result(0);
}

int mmr_input_parameters(mmr_context_t* context, strm_dict_t* parameters) {
    CallTrace trace = traceContext("mmr_input_parameters", context);
    trace.handle("dict", parameters ? parameters->serial : 0, parameters != nullptr);
    if (parameters) trace.raw(parameters->describe());
    // Taken before any check, so every return below frees the dictionary, including the EINVAL for
    // a null context.
    std::unique_ptr<strm_dict_t> owned(parameters);  // consumed, whatever the result
    if (!context || !context->player || !parameters) return fail(trace, EINVAL);

    // Checked as a whole first, so a bad dictionary changes nothing.
    int volume = -1;
    // -1 marks a key not given. A bad value or an unknown key fails before setParameters runs, and
    // a repeated key keeps its last value. For example, volume "50" and repeat "all" give 50 and
    // 1.
    int repeat = -1;
    for (const auto& [key, value] : parameters->entries) {
        if (key == "volume" && parseVolume(value, volume)) continue;
        if (key == "repeat" && (value == "all" || value == "none")) {
            repeat = value == "all";
            continue;
        }
        return fail(trace, EINVAL);
    }
    if (!context->player->setParameters(volume, repeat)) return fail(trace, EINVAL);
    return trace.result(0);
}

int mmr_play(mmr_context_t* context) {
    CallTrace trace = traceContext("mmr_play", context);
    if (!context || !context->player || !context->player->play()) return fail(trace, EINVAL);
    return trace.result(0);
}

int mmr_stop(mmr_context_t* context) {
    CallTrace trace = traceContext("mmr_stop", context);
    if (!context) return fail(trace, EINVAL);
    // Stopping succeeds even when no output was attached.
    if (context->player) context->player->stop();
    return trace.result(0);
}

int mmr_speed_set(mmr_context_t* context, int speed) {
    CallTrace trace = traceContext("mmr_speed_set", context);
    trace.number(speed);
    if (!context || !context->player || !context->player->setSpeed(speed))
        return fail(trace, EINVAL);
    return trace.result(0);
}

int tablet_mmr_get_status(mmr_context_t* context, tablet_player_status_t* status) {
    if (!context || !status) {
        errno = EINVAL;
        return -1;
    }
    // Without a player every field is zero, which reads as TABLET_PLAYER_IDLE.
    if (context->player) {
        *status = context->player->status();
    } else {
        *status = tablet_player_status_t{};
    }
    return 0;
}

}  // extern "C"
