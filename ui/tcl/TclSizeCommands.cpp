/*
 * Guards Jim commands whose result can grow far beyond the sandbox's limits. Each wrapper works
 * out, from the words alone, the result's length or element count or a bound on it. Past
 * TCL_MAX_STRING_BYTES or TCL_MAX_LIST_ELEMENTS it refuses with an error naming the limit;
 * otherwise it runs Jim's command through the running Installed record. A word that had to be
 * evaluated as an expression to get its number is passed on as an integer object, so Jim does not
 * evaluate it a second time. Calls whose shape the check cannot read, such as other word counts,
 * an unknown pack option or a format Jim rejects, go to Jim unchanged, so Jim reports its own
 * error.
 */
#include "ui/tcl/TclSizeCommands.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/tcl/TclSandbox.h"

namespace orvo {

namespace {

// For example, "lrepeat: result would have more than N elements" with the limit as N. The unit is
// picked by the first letter of what, so "be longer than" gives bytes.
int refuse(Jim_Interp* interp, const char* command, const char* what, jim_wide most) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s: result would %s %lld %s", command, what, most,
                  what[0] == 'b' ? "bytes" : "elements");
    Jim_SetResultString(interp, text, -1);
    return JIM_ERR;
}

}  // namespace

int refuseLongString(Jim_Interp* interp, const char* command) {
    return refuse(interp, command, "be longer than", TCL_MAX_STRING_BYTES);
}

int refuseLongList(Jim_Interp* interp, const char* command) {
    return refuse(interp, command, "have more than", TCL_MAX_LIST_ELEMENTS);
}

int tclLrepeat(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    jim_wide count = 0;
    // A count that is negative or not a number gets the usage error here, before Jim sees the
    // call.
    if (argc < 2 || Jim_GetWideExpr(interp, argv[1], &count) != JIM_OK || count < 0) {
        Jim_WrongNumArgs(interp, 1, argv, "count ?value ...?");
        return JIM_ERR;
    }
    // Dividing instead of multiplying avoids overflow: with three values, any count above a third
    // of the limit is refused. With no values the result is empty, so the count is not bounded.
    if (argc > 2 && count > TCL_MAX_LIST_ELEMENTS / (argc - 2)) {
        return refuseLongList(interp, "lrepeat");
    }
    return TclSandbox::running(interp).callOriginal(interp, argc, argv,
                                                    {{1, Jim_NewIntObj(interp, count)}});
}

namespace {

// How many values range gives, as Jim counts them; -1 for a range Jim refuses.
jim_wide rangeLength(jim_wide start, jim_wide end, jim_wide step) {
    // These are the ranges Jim refuses, including a step of zero and a step pointing away from
    // end.
    if (step == 0 || (step > 0 && start > end) || (step < 0 && end > start)) {
        return -1;
    }
    if (start == end) {
        return 0;
    }
    typedef unsigned long long Wide;
    // Unsigned arithmetic, so the span from the smallest to the largest jim_wide cannot overflow.
    const Wide span = start < end ? Wide(end) - Wide(start) : Wide(start) - Wide(end);
    const Wide stride = step > 0 ? Wide(step) : Wide(0) - Wide(step);
    // Counts the values from start up to, but not including, end: start 0, end 10 and step 3 give
    // span 10 and 1 + 9 / 3 = 4 values, namely 0 3 6 9.
    const Wide length = 1 + (span - 1) / stride;
    // Clamped to one past the limit, so a huge count still compares as too long without being
    // narrowed.
    return length > Wide(TCL_MAX_LIST_ELEMENTS) ? TCL_MAX_LIST_ELEMENTS + 1
                                                : static_cast<jim_wide>(length);
}

}  // namespace

int tclRange(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    if (argc < 2 || argc > 4) {
        return command.callOriginal(interp, argc, argv);
    }
    // The words in Jim's order: end alone, or start, end and step.
    jim_wide values[3] = {0, 0, 1};
    // With one word that word is end, so "range 5" leaves values at 0, 5 and 1.
    jim_wide* const words[3] = {argc == 2 ? &values[1] : &values[0], &values[1], &values[2]};
    for (int i = 1; i < argc; ++i) {
        if (Jim_GetWideExpr(interp, argv[i], words[i - 1]) != JIM_OK) {
            // Jim_GetWideExpr has already left its error in the result.
            return JIM_ERR;
        }
    }
    // A refused range gives -1, which passes here so that Jim reports the error itself.
    if (rangeLength(values[0], values[1], values[2]) > TCL_MAX_LIST_ELEMENTS) {
        return refuseLongList(interp, "range");
    }
    if (argc == 2) {
        // Each evaluated word is passed as an integer, so its expression is not evaluated twice.
        return command.callOriginal(interp, argc, argv, {{1, Jim_NewIntObj(interp, values[1])}});
    }
    if (argc == 3) {
        return command.callOriginal(
            interp, argc, argv,
            {{1, Jim_NewIntObj(interp, values[0])}, {2, Jim_NewIntObj(interp, values[1])}});
    }
    return command.callOriginal(interp, argc, argv,
                                {{1, Jim_NewIntObj(interp, values[0])},
                                 {2, Jim_NewIntObj(interp, values[1])},
                                 {3, Jim_NewIntObj(interp, values[2])}});
}

namespace {

// An upper bound of the length of format's result, walking the format string as Jim does; 0
// where Jim reports an error of its own.
jim_wide formattedLength(Jim_Interp* interp, Jim_Obj* formatObject, int objc,
                         Jim_Obj* const* objv) {
    int formatLength = 0;
    const char* format = Jim_GetString(formatObject, &formatLength);
    const char* const formatEnd = format + formatLength;
    jim_wide total = 0;
    int index = 0;
    bool positional = false;
    bool sequential = false;
    // A width or precision taken from the next argument.
    const auto star = [&](long* value) {
        if (index >= objc - 1 || Jim_GetLong(interp, objv[index], value) != JIM_OK) {
            return false;
        }
        ++index;
        ++format;
        return true;
    };
    // The walk stops once the total is past the limit, because the refusal is already decided.
    while (format != formatEnd && total <= TCL_MAX_STRING_BYTES) {
        if (*format++ != '%') {
            ++total;
            continue;
        }
        if (*format == '%') {
            ++format;
            ++total;
            continue;
        }
        char* end = nullptr;
        bool xpg = false;
        // Digits followed by $ are a 1-based argument position; otherwise the digits are left in
        // place and read below as the width.
        if (std::isdigit(static_cast<unsigned char>(*format))) {
            const long position = static_cast<long>(std::strtoul(format, &end, 10));
            if (*end == '$') {
                xpg = true;
                index = static_cast<int>(position - 1);
                format = end + 1;
            }
        }
        // Jim refuses the two kinds mixed.
        if ((xpg && sequential) || (!xpg && positional)) {
            return 0;
        }
        positional = positional || xpg;
        sequential = sequential || !xpg;
        // A position outside the arguments is an error Jim reports itself.
        if (index < 0 || index >= objc) {
            return 0;
        }
        for (int flags = 0;
             flags < 5 && *format != '\0' && std::strchr("-0 +#", *format) != nullptr; ++flags) {
            ++format;
        }
        long width = 0;
        if (std::isdigit(static_cast<unsigned char>(*format))) {
            // As Jim reads it: a number too large for its type pads nothing.
            width = std::max(0L, static_cast<long>(std::strtoul(format, &end, 10)));
            format = end;
        } else if (*format == '*') {
            if (!star(&width)) {
                return 0;
            }
            // A negative star width only changes justification, so its absolute value counts;
            // LONG_MIN maps to LONG_MAX because labs cannot represent it.
            width = width == LONG_MIN ? LONG_MAX : std::labs(width);
        }
        bool withPrecision = false;
        long precision = -1;
        if (*format == '.') {
            withPrecision = true;
            ++format;
        }
        if (std::isdigit(static_cast<unsigned char>(*format))) {
            precision = static_cast<long>(std::strtoul(format, &end, 10));
            format = end;
        } else if (*format == '*' && !star(&precision)) {
            return 0;
        }
        // Size modifiers change nothing in the bound, so they are skipped.
        if (*format == 'h') {
            ++format;
        } else if (*format == 'l') {
            format += format[1] == 'l' ? 2 : 1;
        }
        jim_wide field = 0;
        switch (*format++) {
            case 's':
                // A string adds its own length, cut to the precision when one is given.
                field = Jim_Length(objv[index]);
                if (withPrecision && precision >= 0) {
                    field = std::min<jim_wide>(field, precision);
                }
                break;
            case 'c':
            case 'b':
                // 64 is taken as the bound for a character or binary field.
                field = 64;
                break;
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G':
                // Jim refuses widths and precisions above 10000 for numbers.
                field = 20400;
                break;
            default:
                // An unknown conversion is Jim's error, so the bound gives up.
                return 0;
        }
        // A field is as wide as its content or its width, whichever is larger: "%5s" with "ab"
        // counts 5.
        total += std::max<jim_wide>(field, width);
        // Positional fields keep the index that $ set; sequential ones move to the next argument.
        index += sequential ? 1 : 0;
    }
    return total;
}

}  // namespace

int tclFormat(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    // argv + 2 are the values after the format string. A result of 0 never exceeds the limit, so
    // formats Jim rejects reach Jim.
    if (argc >= 2 && formattedLength(interp, argv[1], argc - 2, argv + 2) > TCL_MAX_STRING_BYTES) {
        return refuseLongString(interp, "format");
    }
    return TclSandbox::running(interp).callOriginal(interp, argc, argv);
}

int tclPack(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    static const char* const OPTIONS[] = {"-intle",   "-intbe", "-floatle",
                                          "-floatbe", "-str",   nullptr};
    enum { INT_LE, INT_BE, FLOAT_LE, FLOAT_BE, STRING };
    int option = 0;
    // Only this shape is checked; any other call goes to Jim untouched.
    if ((argc != 5 && argc != 6) ||
        Jim_GetEnum(interp, argv[3], OPTIONS, &option, nullptr, JIM_NONE) != JIM_OK) {
        return command.callOriginal(interp, argc, argv);
    }
    // Worked out in Jim's order, so that errors and the expressions' effects come as in Jim.
    jim_wide value = 0;
    // The value is read as Jim would read it for the chosen option: an integer expression, a
    // double, or not at all for -str.
    if ((option == INT_LE || option == INT_BE) &&
        Jim_GetWideExpr(interp, argv[2], &value) != JIM_OK) {
        return JIM_ERR;
    }
    double floating = 0.0;
    if ((option == FLOAT_LE || option == FLOAT_BE) &&
        Jim_GetDouble(interp, argv[2], &floating) != JIM_OK) {
        return JIM_ERR;
    }
    jim_wide width = 0;
    jim_wide offset = 0;
    if (Jim_GetWideExpr(interp, argv[4], &width) != JIM_OK ||
        (argc == 6 && Jim_GetWideExpr(interp, argv[5], &offset) != JIM_OK)) {
        return JIM_ERR;
    }
    // Jim checks the width and the offset itself; only a valid pair can be too far out.
    const jim_wide bits = TCL_MAX_STRING_BYTES * 8;
    // Only a positive width within the limit with a non-negative offset is checked here, and Jim
    // checks the rest. For example, width 32 at offset bits - 31 ends past the limit and is
    // refused.
    if (width > 0 && width <= bits && offset >= 0 && offset > bits - width) {
        return refuseLongString(interp, "pack");
    }
    Jim_Obj* const valueWord =
        option == INT_LE || option == INT_BE ? Jim_NewIntObj(interp, value) : argv[2];
    if (argc == 5) {
        return command.callOriginal(interp, argc, argv,
                                    {{2, valueWord}, {4, Jim_NewIntObj(interp, width)}});
    }
    return command.callOriginal(
        interp, argc, argv,
        {{2, valueWord}, {4, Jim_NewIntObj(interp, width)}, {5, Jim_NewIntObj(interp, offset)}});
}

int tclJoin(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc == 2 || argc == 3) {
        const jim_wide count = Jim_ListLength(interp, argv[1]);
        // Without a separator word, the separator is one byte.
        const jim_wide separator = argc == 3 ? Jim_Length(argv[2]) : 1;
        // The separators alone make (count - 1) times their length: 4 elements joined by ", " add
        // 6. The division test catches a product that would overflow.
        jim_wide total = count > 1 && separator > 0 ? (count - 1 > TCL_MAX_STRING_BYTES / separator
                                                           ? TCL_MAX_STRING_BYTES + 1
                                                           : (count - 1) * separator)
                                                    : 0;
        // Summing stops once the limit is passed, so a very long list is not walked to its end.
        for (int i = 0; i < count && total <= TCL_MAX_STRING_BYTES; ++i) {
            total += Jim_Length(Jim_ListGetIndex(interp, argv[1], i));
        }
        if (total > TCL_MAX_STRING_BYTES) {
            return refuseLongString(interp, "join");
        }
    }
    return TclSandbox::running(interp).callOriginal(interp, argc, argv);
}

}  // namespace orvo
