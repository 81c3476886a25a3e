/*
 * Runs string first and last, string trim, string map and split in time that grows with the sum of
 * the inputs' lengths while keeping Jim's results and errors. Each function first checks the
 * argument shape. Calls with an unexpected shape, or whose length product is at most
 * SMALL_PRODUCT, go unchanged to Jim's own command through the sandbox's running entry. The one
 * exception is string last, which is handled here for every well-formed call. Larger inputs use
 * memmem, a reversed memmem (lastIn), a 256-bit byte set, or first-character buckets of keys.
 * string map asks the sandbox budget as it goes and refuses results over TCL_MAX_STRING_BYTES, and
 * split refuses lists over TCL_MAX_LIST_ELEMENTS.
 */
#include "ui/tcl/TclStringCommands.h"

#include <jim.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ui/tcl/TclSandbox.h"
#include "ui/tcl/TclSizeCommands.h"

namespace orvo {

namespace {

// Byte comparisons between two looks at the budget.
constexpr long BUDGET_STEPS = 1 << 16;
// Byte comparisons below which Jim's own search is left to run (a millisecond or so).
constexpr long SMALL_PRODUCT = 1 << 20;

// The last start of needle in the first length bytes of text; -1 when none.
long lastIn(const char* text, long length, const char* needle, long size) {
    // An empty needle, or one longer than the text, has no start in it.
    if (size == 0 || size > length) {
        return -1;
    }
    // For small inputs, scan starts from length - size down to 0, testing the first byte before
    // calling memcmp, so the first hit is the last start.
    if (length * size <= SMALL_PRODUCT) {
        for (long at = length - size; at >= 0; --at) {
            if (text[at] == *needle &&
                std::memcmp(text + at, needle, static_cast<std::size_t>(size)) == 0) {
                return at;
            }
        }
        return -1;
    }
    // Reversed, the last occurrence is the first.
    const std::string reversedText(std::reverse_iterator<const char*>(text + length),
                                   std::reverse_iterator<const char*>(text));
    const std::string reversedNeedle(std::reverse_iterator<const char*>(needle + size),
                                     std::reverse_iterator<const char*>(needle));
    const void* found = memmem(reversedText.data(), reversedText.size(), reversedNeedle.data(),
                               reversedNeedle.size());
    // A hit at offset f of the reversed text ends at original byte length - 1 - f, so it starts at
    // length - f - size. For example, "abcab" reversed is "bacba", "ab" reversed is "ba", f is 0,
    // and the result is 5 - 0 - 2 = 3.
    return found == nullptr
               ? -1
               : length - (static_cast<const char*>(found) - reversedText.data()) - size;
}

}  // namespace

// argv is string's own: argv[2] is the needle, argv[3] the text and argv[4] the optional start
// index.
int stringFirst(Jim_Interp* interp, int argc, Jim_Obj* const* argv, bool last) {
    if (argc != 4 && argc != 5) {
        return TclSandbox::running(interp).callOriginal(interp, argc, argv);
    }
    int needleLength = 0;
    int textLength = 0;
    const char* needle = Jim_GetString(argv[2], &needleLength);
    const char* text = Jim_GetString(argv[3], &textLength);
    // Jim's own last compares the needle's length from every start, reading past the text's end.
    if (!last && static_cast<long>(needleLength) * textLength <= SMALL_PRODUCT) {
        return TclSandbox::running(interp).callOriginal(interp, argc, argv);
    }
    // With no index, first looks from 0 and last looks at starts before the text's length, which
    // is every start.
    int index = last ? textLength : 0;
    if (argc == 5) {
        if (Jim_GetIndex(interp, argv[4], &index) != JIM_OK) {
            return JIM_ERR;
        }
        // A negative index counts back from the text's length, so -1 becomes textLength - 1.
        // Anything still below zero becomes 0.
        index = std::max(0, index < 0 ? textLength + index : index);
    }
    long found = -1;
    if (!last) {
        // Jim looks from index on.
        if (needleLength > 0 && index <= textLength - needleLength) {
            // memmem searches from text + index, but the offset is taken from text, so the result
            // is an index into the whole text.
            const void* at = memmem(text + index, static_cast<std::size_t>(textLength - index),
                                    needle, static_cast<std::size_t>(needleLength));
            found = at != nullptr ? static_cast<const char*>(at) - text : -1;
        }
    } else if (needleLength > 0 && textLength > 0) {
        // Jim looks at starts before index (and, for an index past the end, beyond the text,
        // where this looks no further than the text).
        if (needleLength <= index) {
            // Only starts below index are wanted, so the search is cut to index - 1 + needleLength
            // bytes. For "abab", needle "ab" and index 2, the search covers "aba" and returns 0.
            // With index 3 it covers all four bytes and returns 2.
            found = lastIn(text,
                           std::min<long>(textLength, static_cast<long>(index) - 1 + needleLength),
                           needle, needleLength);
        }
    }
    // found stays -1 for an empty needle, an empty text or an index that leaves no room.
    Jim_SetResultInt(interp, found);
    return JIM_OK;
}

int stringTrim(Jim_Interp* interp, int argc, Jim_Obj* const* argv, int ends) {
    int length = 0;
    int charactersLength = 0;
    // The comma expression reads both lengths inside the condition so the product test can use
    // them. The strings themselves are fetched again below.
    if (argc != 4 || (Jim_GetString(argv[2], &length), Jim_GetString(argv[3], &charactersLength),
                      static_cast<long>(length) * charactersLength <= SMALL_PRODUCT)) {
        return TclSandbox::running(interp).callOriginal(interp, argc, argv);
    }
    const char* text = Jim_String(argv[2]);
    const char* characters = Jim_String(argv[3]);
    // One bit per byte value makes each test constant-time, whatever the size of the character
    // set.
    std::bitset<256> trimmed;
    for (int i = 0; i < charactersLength; ++i) {
        trimmed.set(static_cast<unsigned char>(characters[i]));
    }
    const auto isTrimmed = [&trimmed](char c) {
        return trimmed.test(static_cast<unsigned char>(c));
    };
    int first = 0;
    int end = length;
    if ((ends & TRIM_LEFT) != 0) {
        first = static_cast<int>(std::find_if_not(text, text + length, isTrimmed) - text);
    }
    if ((ends & TRIM_RIGHT) != 0) {
        // The right end stops at first, so a text made only of trimmed characters gives an empty
        // result rather than crossing the left cut.
        while (end > first && isTrimmed(text[end - 1])) {
            --end;
        }
    }
    Jim_SetResult(interp, Jim_NewStringObj(interp, text + first, end - first));
    return JIM_OK;
}

int stringMap(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    const bool nocase = argc == 5;
    // A five-word call is handled here only when its option word passes this prefix test against
    // -nocase. Anything else goes to Jim's own command, which reports the error.
    if ((argc != 4 && argc != 5) ||
        (nocase && (Jim_Length(argv[2]) == 1 ||
                    std::strncmp(Jim_String(argv[2]), "-nocase",
                                 static_cast<std::size_t>(Jim_Length(argv[2]))) != 0 ||
                    Jim_Length(argv[2]) > 7))) {
        return command.callOriginal(interp, argc, argv);
    }
    // The mapping and the text are always the last two words, with or without -nocase.
    Jim_Obj* const mapping = argv[argc - 2];
    const int count = Jim_ListLength(interp, mapping);
    if (count % 2 != 0) {
        Jim_SetResultString(interp, "list must contain an even number of elements", -1);
        return JIM_ERR;
    }
    int length = 0;
    const char* text = Jim_GetString(argv[argc - 1], &length);
    // Jim's own for a small product whose result cannot grow past the bound.
    long keysLength = 0;
    long longestValue = 0;
    for (int i = 0; i < count; i += 2) {
        keysLength += Jim_Length(Jim_ListGetIndex(interp, mapping, i));
        longestValue =
            std::max<long>(longestValue, Jim_Length(Jim_ListGetIndex(interp, mapping, i + 1)));
    }
    // For a 1000-byte text, keys totalling 100 bytes and values of up to 16384 bytes, the products
    // are 100000 and 16384000. Both are within the bounds, so Jim's own command runs.
    if (keysLength * length <= SMALL_PRODUCT &&
        length * std::max(1L, longestValue) <= TCL_MAX_STRING_BYTES) {
        return command.callOriginal(interp, argc, argv);
    }
    const auto fold = [nocase](unsigned char c) {
        return static_cast<unsigned char>(nocase ? std::toupper(c) : c);
    };
    // The keys (in the mapping's order) that start with each (folded) character; empty keys
    // never match.
    std::array<std::vector<int>, 256> startingWith;
    for (int i = 0; i < count; i += 2) {
        Jim_Obj* key = Jim_ListGetIndex(interp, mapping, i);
        if (Jim_Length(key) > 0) {
            // Only the key's index (always even) is stored, so its value is the element at index +
            // 1.
            startingWith[fold(static_cast<unsigned char>(*Jim_String(key)))].push_back(i);
        }
    }
    TclBudget& budget = command.sandbox->budget();
    Jim_Obj* result = Jim_NewStringObj(interp, "", 0);
    long steps = 0;
    int unmapped = 0;
    for (int at = 0; at < length;) {
        int matched = -1;
        int keyLength = 0;
        // Keys are tried in mapping order and the loop breaks on the first full match, so the
        // earliest matching key in the mapping wins.
        for (const int i : startingWith[fold(static_cast<unsigned char>(text[at]))]) {
            const char* key = Jim_GetString(Jim_ListGetIndex(interp, mapping, i), &keyLength);
            if (keyLength > length - at) {
                continue;
            }
            int k = 0;
            while (k < keyLength && fold(static_cast<unsigned char>(text[at + k])) ==
                                        fold(static_cast<unsigned char>(key[k]))) {
                ++k;
            }
            // Each key tried costs its compared bytes plus one, so even keys that fail on their
            // first byte use the budget.
            steps += k + 1;
            if (k == keyLength) {
                matched = i;
                break;
            }
        }
        // The budget is asked only once every BUDGET_STEPS comparisons. A spent budget frees the
        // partial result before stopping.
        if (steps > BUDGET_STEPS) {
            steps = 0;
            if (budget.spent()) {
                Jim_FreeNewObj(interp, result);
                return budget.stop();
            }
        }
        // Unmatched bytes are not copied one at a time; they accumulate between unmapped and at
        // and are appended in one call when a match or the end comes.
        if (matched < 0) {
            ++at;
            continue;
        }
        Jim_AppendString(interp, result, text + unmapped, at - unmapped);
        Jim_AppendObj(interp, result, Jim_ListGetIndex(interp, mapping, matched + 1));
        at += keyLength;
        unmapped = at;
        // The size is checked after each value is appended, so a result never grows much beyond
        // the bound before it is refused.
        if (Jim_Length(result) > TCL_MAX_STRING_BYTES) {
            Jim_FreeNewObj(interp, result);
            return refuseLongString(interp, "string map");
        }
    }
    // Copies the unmatched tail, or the whole text when nothing matched.
    Jim_AppendString(interp, result, text + unmapped, length - unmapped);
    Jim_SetResult(interp, result);
    return JIM_OK;
}

int tclSplit(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    if (argc != 2 && argc != 3) {
        return command.callOriginal(interp, argc, argv);
    }
    int length = 0;
    const char* text = Jim_GetString(argv[1], &length);
    int separatorsLength = 4;
    // Without a separator argument, the default set is these four whitespace bytes;
    // separatorsLength starts at 4 for that case.
    const char* separators = argc == 3 ? Jim_GetString(argv[2], &separatorsLength) : " \n\t\r";
    if (separatorsLength == 0) {
        // One element a character: Jim's own is linear.
        if (length > TCL_MAX_LIST_ELEMENTS) {
            return refuseLongList(interp, "split");
        }
        return command.callOriginal(interp, argc, argv);
    }
    std::bitset<256> isSeparator;
    for (int i = 0; i < separatorsLength; ++i) {
        isSeparator.set(static_cast<unsigned char>(separators[i]));
    }
    // Every separator byte ends one element, so "a,,b" split on "," counts 1 + 2 = 3 elements: a,
    // an empty one, and b.
    const long elements = 1 + std::count_if(text, text + length, [&isSeparator](char c) {
                              return isSeparator.test(static_cast<unsigned char>(c));
                          });
    if (elements > TCL_MAX_LIST_ELEMENTS) {
        return refuseLongList(interp, "split");
    }
    Jim_Obj* list = Jim_NewListObj(interp, nullptr, 0);
    // An empty text gives an empty list, not a list holding one empty element.
    if (length > 0) {
        int start = 0;
        for (int i = 0; i < length; ++i) {
            if (isSeparator.test(static_cast<unsigned char>(text[i]))) {
                // Adjacent separators, or one at either end, give empty elements because i - start
                // is then 0.
                Jim_ListAppendElement(interp, list,
                                      Jim_NewStringObj(interp, text + start, i - start));
                start = i + 1;
            }
        }
        Jim_ListAppendElement(interp, list, Jim_NewStringObj(interp, text + start, length - start));
    }
    Jim_SetResult(interp, list);
    return JIM_OK;
}

}  // namespace orvo
