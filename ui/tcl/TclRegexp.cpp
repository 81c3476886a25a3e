/*
 * Translates a Jim regular expression into a PCRE2 pattern and runs it under a match limit. Reader
 * walks the pattern once with Jim's grammar through group, branch, piece, atom, escape, literal
 * and set, reports Jim's error numbers, and writes PCRE2 text in which each character is spelled
 * out as the exact bytes Jim would accept, with folding and -line handling built in. The
 * constructor strips the capture marks while recording which PCRE2 group holds each of Jim's
 * groups, and compiles two programs, one where \A holds at the start and one where it never holds.
 * match picks a program by notAtStart and, for a pattern anchored by ^, retries at each line start
 * under -line; run maps PCRE2's offsets back to Jim's group numbers.
 */
#include "ui/tcl/TclRegexp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvo {

namespace {

// Jim's error numbers and texts.
enum Error {
    NONE = 0,
    TOO_BIG = 5,
    UNMATCHED_PAREN = 8,
    UNMATCHED_BRACES = 9,
    BAD_COUNT = 10,
    JUNK_ON_END = 11,
    OPERAND_COULD_BE_EMPTY = 12,
    NESTED_COUNT = 13,
    INTERNAL = 14,
    COUNT_FOLLOWS_NOTHING = 15,
    INVALID_ESCAPE = 16,
    NULL_CHAR = 18,
    UNMATCHED_BRACKET = 19,
    // Ours: the reader would recurse too deep.
    TOO_DEEP = 20,
};

// Indexed by Error value: entry 5 is 'too big', entry 20 the TOO_DEEP text; Reader only ever
// reports the named values.
const char* const MESSAGES[] = {
    "success",
    "no match",
    "bad pattern",
    "null argument",
    "unknown error",
    "too big",
    "out of memory",
    "too many ()",
    "parentheses () not balanced",
    "braces {} not balanced",
    "invalid repetition count(s)",
    "extra characters",
    "*+ of empty atom",
    "nested count",
    "internal error",
    "count follows nothing",
    "invalid escape \\ sequence",
    "corrupted program",
    "contains null char",
    "brackets [] not balanced",
    "parentheses nested too deep",
};

// What Jim's reader knows of a piece of pattern.
enum Flags { WORST = 0, HAS_WIDTH = 1, SIMPLE = 2, STARTS_WITH_REPEAT = 4 };

// Jim's bound for an open-ended count.
constexpr int MAX_REPEAT = 1000000;
// Jim refuses counts from 100 up.
constexpr int MAX_COUNT = 100;
// Jim refuses more capturing groups.
constexpr int MAX_GROUPS = 100;

// Stands for \A, which is written out in two forms.
const char START_MARK = '\x01';
// Follows the parenthesis of a capturing group. Every group is written as a capturing one: PCRE2
// takes a few hundred nested (?: groups at most, but a thousand capturing ones; the groups that
// Jim numbers are told apart by this mark.
const char CAPTURE_MARK = '\x02';

// How long a match may search before it fails with an error: some tens of milliseconds.
constexpr std::uint32_t MATCH_LIMIT = 1000000;

// The characters that start a repeat; '{' counts even when no digits follow, and piece then fails
// it as a bad count.
bool isRepeat(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

int hexValue(int c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Up to count hex digits; how many were read (the value only when some were).
int readHex(const char* s, int count, int* value) {
    // Digits are shifted in four bits at a time: '1f' gives 0x1f. Reading stops at the first
    // non-hex byte or after count digits, so '4g' reads one digit.
    int result = 0;
    int k = 0;
    for (; k < count; ++k) {
        const int digit = hexValue(static_cast<unsigned char>(s[k]));
        if (digit < 0) {
            break;
        }
        result =
            static_cast<int>((static_cast<unsigned>(result) << 4) | static_cast<unsigned>(digit));
    }
    // With no digits *value keeps what the caller put there, which decodeEscape relies on to leave
    // the escape letter standing for itself.
    if (k > 0) {
        *value = result;
    }
    return k;
}

// The character after a backslash, as Jim decodes it; the bytes it took.
int decodeEscape(const char* s, int* ch) {
    const char* const first = s;
    *ch = static_cast<unsigned char>(*s++);
    int n = 0;
    switch (*ch) {
        case 'b':
            *ch = '\b';
            break;
        case 'e':
            *ch = 27;
            break;
        case 'f':
            *ch = '\f';
            break;
        case 'n':
            *ch = '\n';
            break;
        case 'r':
            *ch = '\r';
            break;
        case 't':
            *ch = '\t';
            break;
        case 'v':
            *ch = '\v';
            break;
        case 'u':
            if (*s == '{') {
                n = readHex(s + 1, 6, ch);
                if (n > 0 && s[n + 1] == '}' && *ch >= 0 && *ch <= 0x1fffff) {
                    s += n + 2;
                } else {
                    *ch = 'u';
                }
            } else if ((n = readHex(s, 4, ch)) > 0) {
                s += n;
            }
            break;
        case 'U':
            if ((n = readHex(s, 8, ch)) > 0) {
                s += n;
            }
            break;
        case 'x':
            if ((n = readHex(s, 2, ch)) > 0) {
                s += n;
            }
            break;
        // A backslash at the end of the pattern: s is stepped back so nothing after it is
        // consumed, and it stands for a backslash.
        case '\0':
            --s;
            *ch = '\\';
            break;
        default:
            break;
    }
    // The bytes consumed after the backslash: 1 for 'n', 3 for 'x41', 0 when the backslash ends
    // the string.
    return static_cast<int>(s - first);
}

typedef std::bitset<256> Bytes;

// Every byte outside ASCII letters and digits is written as \x{hh}, so PCRE2 can never read a byte
// as syntax: 0x2a becomes \x{2a}.
void appendByte(std::string& out, unsigned b) {
    char text[8];
    std::snprintf(text, sizeof(text), "\\x{%02x}", b);
    out += text;
}

// The bytes as one PCRE2 item that matches one of them (or nothing).
void appendBytes(std::string& out, const Bytes& bytes) {
    // An empty set must still be one item that fails, since a repeat may follow it; (?!) never
    // matches.
    if (bytes.none()) {
        out += "(?!)";
        return;
    }
    if (bytes.count() == 1) {
        for (unsigned b = 0; b < 256; ++b) {
            if (bytes.test(b)) {
                // b < 128 keeps the letter test to ASCII whatever the locale says of higher bytes.
                if (std::isalnum(static_cast<int>(b)) && b < 128) {
                    out += static_cast<char>(b);
                } else {
                    appendByte(out, b);
                }
            }
        }
        return;
    }
    out += '[';
    for (unsigned b = 0; b < 256; ++b) {
        if (!bytes.test(b)) {
            continue;
        }
        // Runs of set bits collapse into one range: bytes 0x30 to 0x39 give [\x{30}-\x{39}].
        unsigned last = b;
        while (last + 1 < 256 && bytes.test(last + 1)) {
            ++last;
        }
        appendByte(out, b);
        if (last > b) {
            out += '-';
            appendByte(out, last);
        }
        b = last;
    }
    out += ']';
}

}  // namespace

// Reads a pattern the way Jim's compiler does (the same grammar, the same errors in the same
// order) and writes the PCRE2 pattern that matches what Jim's program would.
class TclRegexp::Reader {
public:
    Reader(const char* pattern, bool nocase, bool newline)
        : p_(pattern), nocase_(nocase), newline_(newline) {}

    // The whole pattern is read as one unparenthesised group; 100 or more capturing groups fail as
    // TOO_BIG only after the rest has read cleanly.
    int read() {
        int flags = 0;
        if (!group(false, &flags)) {
            return error_;
        }
        return groups_ >= MAX_GROUPS ? TOO_BIG : NONE;
    }

    // The PCRE2 text being built, with START_MARK and CAPTURE_MARK bytes still in it for the
    // constructor to resolve.
    std::string out;
    // Capturing groups seen so far, numbered in the order of their opening parentheses.
    int groups_ = 0;
    // True when the first piece of the pattern's first branch is an unrepeated ^ and no later
    // top-level branch cleared it; match then only tries positions where a line starts.
    bool anchored = false;

private:
    // Jim upper-cases under -nocase, so sets and literals below are compared with the upper-case
    // form of each text byte.
    int fold(int c) const { return nocase_ ? std::toupper(c) : c; }

    bool fail(int error) {
        error_ = error;
        return false;
    }

    // The bytes of the text that Jim compares equal to a set built of (folded) characters: Jim
    // folds the text's character before the comparison, and never matches the end of a line.
    Bytes textBytes(const Bytes& set, bool negated) const {
        // Under -nocase a set holding 'A' gets both 'a' and 'A', since both fold to 'A'; without
        // it only 'A'. Byte 0 is never set, as the loop starts at 1.
        Bytes bytes;
        for (unsigned b = 1; b < 256; ++b) {
            const bool in = set.test(static_cast<std::size_t>(fold(static_cast<int>(b))));
            bytes.set(b, in != negated && !(newline_ && b == '\n'));
        }
        return bytes;
    }

    // The bounds may come in either order and are clipped to 0..255: addRange(set, 'z', 'a') adds
    // 'a' to 'z'.
    static void addRange(Bytes& set, int lower, int upper) {
        if (lower > upper) {
            std::swap(lower, upper);
        }
        for (int c = std::max(lower, 0); c <= std::min(upper, 255); ++c) {
            set.set(static_cast<std::size_t>(c));
        }
    }

    static void addAll(Bytes& set, const char* characters) {
        for (; *characters != '\0'; ++characters) {
            addRange(set, static_cast<unsigned char>(*characters),
                     static_cast<unsigned char>(*characters));
        }
    }

    enum Class {
        ALPHA,
        ALNUM,
        SPACE,
        BLANK,
        UPPER,
        LOWER,
        DIGIT,
        XDIGIT,
        CNTRL,
        GRAPH,
        PRINT,
        PUNCT,
        CLASSES
    };

    void addClass(Bytes& set, int which) const {
        switch (which) {
            case ALNUM:
                addRange(set, '0', '9');
                // Jim folds to upper case: lower case letters would never match.
                if (!nocase_) {
                    addRange(set, 'a', 'z');
                }
                addRange(set, 'A', 'Z');
                break;
            case ALPHA:
                if (!nocase_) {
                    addRange(set, 'a', 'z');
                }
                addRange(set, 'A', 'Z');
                break;
            case SPACE:
                addAll(set, " \t\r\n\f\v");
                break;
            case BLANK:
                addAll(set, " \t");
                break;
            case UPPER:
                addRange(set, 'A', 'Z');
                break;
            case LOWER:
                addRange(set, 'a', 'z');
                break;
            case XDIGIT:
                addRange(set, 'a', 'f');
                addRange(set, 'A', 'F');
                addRange(set, '0', '9');
                break;
            case DIGIT:
                addRange(set, '0', '9');
                break;
            case CNTRL:
                addRange(set, 0, 31);
                addRange(set, 127, 127);
                break;
            case PRINT:
                addRange(set, ' ', '~');
                break;
            case GRAPH:
                addRange(set, '!', '~');
                break;
            case PUNCT:
                addRange(set, '!', '/');
                addRange(set, ':', '@');
                addRange(set, '[', '`');
                addRange(set, '{', '~');
                break;
            default:
                break;
        }
    }

    // A parenthesised group (or the whole pattern): branches separated by '|'.
    bool group(bool parenthesised, int* flags) {
        *flags = HAS_WIDTH;
        if (parenthesised) {
            // depth_ counts open parentheses, so the recursion through atom and group stops at
            // MAX_NESTING.
            if (++depth_ > MAX_NESTING) {
                return fail(Error::TOO_DEEP);
            }
            out += '(';
            // A '(?:' group of Jim's is still written as a plain '(' (so PCRE2 numbers it) but
            // gets no CAPTURE_MARK, so no Jim group maps to it.
            if (p_[0] == '?' && p_[1] == ':') {
                p_ += 2;
            } else {
                ++groups_;
                out += CAPTURE_MARK;
            }
        }
        // The group has width when every branch has; it starts with a repeat when one does.
        for (bool first = true; first || *p_ == '|'; first = false) {
            if (!first) {
                ++p_;
                out += '|';
                // A later branch at top level means the match need not start at a line start;
                // inside a group the value from the pattern's first piece stands.
                anchored = anchored && parenthesised;
            }
            int branchFlags = 0;
            if (!branch(&branchFlags, first && !parenthesised)) {
                return false;
            }
            *flags = (branchFlags & HAS_WIDTH) ? *flags : (*flags & ~HAS_WIDTH);
            *flags |= branchFlags & STARTS_WITH_REPEAT;
        }
        if (parenthesised) {
            if (*p_++ != ')') {
                return fail(UNMATCHED_PAREN);
            }
            out += ')';
            --depth_;
        } else if (*p_ != '\0') {
            // A stray ')' at top level reports unbalanced parentheses.
            return fail(*p_ == ')' ? UNMATCHED_PAREN : JUNK_ON_END);
        }
        return true;
    }

    // Pieces up to '|', ')' or the end. The first branch of the whole pattern tells whether it
    // starts with a plain ^.
    bool branch(int* flags, bool firstOfPattern) {
        *flags = WORST;
        bool first = true;
        while (*p_ != '\0' && *p_ != ')' && *p_ != '|') {
            int pieceFlags = 0;
            bool plainStart = false;
            if (!piece(&pieceFlags, &plainStart)) {
                return false;
            }
            *flags |= pieceFlags & HAS_WIDTH;
            if (first) {
                *flags |= pieceFlags & STARTS_WITH_REPEAT;
                // Only the first piece of the whole pattern's first branch sets anchored; other
                // branches keep its value.
                anchored = firstOfPattern ? plainStart : anchored;
                first = false;
            }
        }
        return true;
    }

    // An atom and its repeat, if any.
    bool piece(int* flags, bool* plainStart) {
        // Remembered so that an atom which needs a wrapper can be enclosed after its repeat is
        // seen.
        const std::size_t atomStart = out.size();
        int atomFlags = 0;
        if (!atom(&atomFlags, plainStart)) {
            return false;
        }
        const char op = *p_;
        if (!isRepeat(op)) {
            *flags = atomFlags;
            return true;
        }
        *plainStart = false;
        // Only '?' may follow an atom that can match nothing: '^*' and '(a*)+' fail, '(a*)?' is
        // taken.
        if (!(atomFlags & HAS_WIDTH) && op != '?') {
            return fail(OPERAND_COULD_BE_EMPTY);
        }
        int min = 0;
        int max = 0;
        if (op == '{') {
            char* end = nullptr;
            // strtoul stops at the first non-digit: for '{2,5}' min is 2 and end points at ',';
            // for '{3}' end is at '}' and max equals min.
            min = static_cast<int>(std::strtoul(p_ + 1, &end, 10));
            if (end == p_ + 1) {
                return fail(BAD_COUNT);
            }
            if (*end == '}') {
                max = min;
            } else if (*end == '\0') {
                return fail(UNMATCHED_BRACES);
            } else {
                // p_ moves to the comma so the check below can tell '{2,}' (nothing after the
                // comma) from '{2,5}'.
                p_ = end;
                max = static_cast<int>(std::strtoul(p_ + 1, &end, 10));
                if (*end != '}') {
                    return fail(UNMATCHED_BRACES);
                }
            }
            // For '{2,}' end stops right after the comma, giving the open-ended bound; for '{3}'
            // p_ is still on '{', so this test fails and max stays 3.
            if (end == p_ + 1) {
                max = MAX_REPEAT;
            } else if (max < min || max >= MAX_COUNT) {
                return fail(BAD_COUNT);
            }
            // Jim takes a count that wraps to a negative number, and reads before the text.
            if (min >= MAX_COUNT || min < 0 || max < 0) {
                return fail(BAD_COUNT);
            }
            // Leaves p_ on the closing brace, which the step below passes like a one-character
            // operator.
            p_ = std::strchr(p_, '}');
        } else {
            min = op == '+' ? 1 : 0;
            max = op == '?' ? 1 : MAX_REPEAT;
        }
        // A '?' right after any repeat makes it lazy: 'a+?' becomes a{1,}? and p_ skips both
        // characters.
        const bool lazy = p_[1] == '?';
        p_ += lazy ? 2 : 1;
        // A second repeat right after the first, as in 'a**' or 'a+?+', fails as a nested count.
        if (isRepeat(*p_)) {
            return fail(NESTED_COUNT);
        }
        // A group or a set takes the count itself; an assertion (or what never matches) would
        // count at most once, so it goes in a group.
        if (out.compare(atomStart, 2, "(?") == 0 || out[atomStart] == '\\' ||
            out[atomStart] == START_MARK) {
            // '\m*' is written as (?:(?<!...)(?=...)){0,}, and a START_MARK is wrapped too because
            // it becomes \A or (?!) later.
            out.insert(atomStart, "(?:");
            out += ')';
        }
        char count[32];
        // Every repeat is written as an explicit count: 'a*' gives a{0,}, 'a?' gives a{0,1},
        // 'a{3}' gives a{3}.
        if (max == MAX_REPEAT) {
            std::snprintf(count, sizeof(count), "{%d,}", min);
        } else if (min == max) {
            std::snprintf(count, sizeof(count), "{%d}", min);
        } else {
            std::snprintf(count, sizeof(count), "{%d,%d}", min, max);
        }
        out += count;
        out += lazy ? "?" : "";
        *flags = min > 0 ? (WORST | HAS_WIDTH) : (WORST | STARTS_WITH_REPEAT);
        return true;
    }

    // Word characters as Jim's \m and \M see them: ahead (folded) and behind (as they are).
    Bytes wordBytes(bool folded) const {
        Bytes bytes;
        for (unsigned b = 1; b < 256; ++b) {
            const int c = folded ? fold(static_cast<int>(b)) : static_cast<int>(b);
            bytes.set(b, std::isalnum(c) || c == '_');
        }
        return bytes;
    }

    bool atom(int* flags, bool* plainStart) {
        *flags = WORST;
        *plainStart = false;
        switch (*p_) {
            case '^':
                ++p_;
                // '^' is written as a real \A rather than START_MARK, so it holds only at the
                // subject's start; match moves the subject start to each line for -line.
                out += "\\A";
                *plainStart = true;
                return true;
            case '$':
                ++p_;
                // Under -line '$' holds before a newline or at the very end; otherwise only at the
                // very end, not before a final newline as PCRE2's $ would.
                out += newline_ ? "(?=\\n|\\z)" : "\\z";
                return true;
            case '.': {
                ++p_;
                Bytes all;
                // '.' is every byte but 0, and under -line also not a newline, which textBytes
                // drops.
                all.set();
                appendBytes(out, textBytes(all, false));
                *flags |= HAS_WIDTH | SIMPLE;
                return true;
            }
            case '[':
                ++p_;
                if (!set()) {
                    return false;
                }
                *flags |= HAS_WIDTH | SIMPLE;
                return true;
            case '(': {
                ++p_;
                int groupFlags = 0;
                if (!group(true, &groupFlags)) {
                    return false;
                }
                *flags |= groupFlags & (HAS_WIDTH | STARTS_WITH_REPEAT);
                return true;
            }
            // branch never calls piece on these, so reaching them is an internal error.
            case '\0':
            case '|':
            case ')':
                return fail(INTERNAL);
            case '?':
            case '+':
            case '*':
            case '{':
                return fail(COUNT_FOLLOWS_NOTHING);
            case '\\':
                return escape(flags);
            default:
                return literal(flags);
        }
    }

    bool escape(int* flags) {
        const char which = p_[1];
        Bytes set;
        switch (which) {
            case '\0':
                return fail(INVALID_ESCAPE);
            case 'A':
                // \A stays a mark until compiling: it becomes \A in the first program and (?!) in
                // the second, which match uses when the text does not begin at a true start.
                out += START_MARK;
                break;
            case 'Z':
                // \Z holds only at the very end, with or without -line.
                out += "\\z";
                break;
            case '<':
            case 'm':
                // \m and \< hold where no word byte is behind and a word byte is ahead.
                out += "(?<!";
                appendBytes(out, wordBytes(false));
                out += ")(?=";
                appendBytes(out, wordBytes(true));
                out += ')';
                break;
            case '>':
            case 'M':
                // Jim's test for what follows is always true.
                out += "(?<=";
                appendBytes(out, wordBytes(false));
                out += ')';
                break;
            case 'd':
            case 'D':
            case 'w':
            case 'W':
            case 's':
            case 'S':
                // Lower-case letters select the class, upper-case ones its complement, passed to
                // textBytes as negated.
                if (which == 'd' || which == 'D') {
                    addClass(set, DIGIT);
                } else if (which == 'w' || which == 'W') {
                    addClass(set, ALPHA);
                    addRange(set, '0', '9');
                    addRange(set, '_', '_');
                } else {
                    addClass(set, SPACE);
                }
                appendBytes(out, textBytes(set, std::isupper(static_cast<unsigned char>(which))));
                *flags |= HAS_WIDTH | SIMPLE;
                break;
            default:
                // Any other escape is a literal character that literal decodes.
                return literal(flags);
        }
        // Every escape handled in this switch takes exactly two bytes of pattern.
        p_ += 2;
        return true;
    }

    // A run of ordinary characters; the last one stands alone when a repeat follows it.
    bool literal(int* flags) {
        // Characters that end a run; a backslash is not among them, so decoded escapes join the
        // run.
        static const char META[] = "^$.[()|?{+*";
        std::vector<int> characters;
        while (*p_ != '\0' && std::strchr(META, *p_) == nullptr) {
            int n = 1;
            int ch = fold(static_cast<unsigned char>(*p_));
            if (*p_ == '\\' && p_[1] != '\0') {
                // Escapes that escape handles end the run, so that atom meets them next.
                if (std::strchr("<>mMwWdDsSAZ", p_[1]) != nullptr) {
                    break;
                }
                n += decodeEscape(p_ + 1, &ch);
                if (ch == 0) {
                    return fail(NULL_CHAR);
                }
            }
            // In 'abc*' the run ends after 'ab' and leaves 'c' to the next atom, so the repeat
            // applies to 'c' alone.
            if (isRepeat(p_[n])) {
                if (!characters.empty()) {
                    break;
                }
                characters.push_back(ch);
                p_ += n;
                break;
            }
            characters.push_back(ch);
            p_ += n;
        }
        if (characters.empty()) {
            return fail(INTERNAL);
        }
        // Each character is written as the bytes that fold to it: 'A' under -nocase gives
        // [\x{41}\x{61}], without it just A.
        for (const int ch : characters) {
            Bytes one;
            addRange(one, ch, ch);
            // A decoded escape is not folded: under -nocase it may match nothing.
            Bytes bytes;
            for (unsigned b = 1; b < 256; ++b) {
                bytes.set(b, one.test(static_cast<std::size_t>(fold(static_cast<int>(b)))));
            }
            appendBytes(out, bytes);
        }
        *flags |= HAS_WIDTH | (characters.size() == 1 ? SIMPLE : 0);
        return true;
    }

    // After '[': a set, as Jim reads it.
    bool set() {
        // NAMES and ORDER list the classes in the same order, so the index found in NAMES picks
        // the class.
        static const char* const NAMES[CLASSES] = {
            ":alpha:", ":alnum:",  ":space:", ":blank:", ":upper:", ":lower:",
            ":digit:", ":xdigit:", ":cntrl:", ":graph:", ":print:", ":punct:"};
        static const Class ORDER[CLASSES] = {ALPHA, ALNUM,  SPACE, BLANK, UPPER, LOWER,
                                             DIGIT, XDIGIT, CNTRL, GRAPH, PRINT, PUNCT};
        const char* q = p_;
        // A leading '^' negates the set, and a ']' or '-' right after it (or right after '[') is a
        // member: '[]a]' holds ']' and 'a'.
        const bool negated = *q == '^';
        q += negated ? 1 : 0;
        Bytes set;
        if (*q == ']' || *q == '-') {
            addRange(set, static_cast<unsigned char>(*q), static_cast<unsigned char>(*q));
            ++q;
        }
        while (*q != ']') {
            if (*q == '\0') {
                return fail(UNMATCHED_BRACKET);
            }
            // Members are folded as they are read, to agree with textBytes, which looks up folded
            // text bytes.
            int start = fold(static_cast<unsigned char>(*q++));
            if (start == '\\') {
                const char shorthand = *q;
                // Inside a set only \s, \d and \w are classes, and \w is ALNUM plus '_'.
                if (shorthand == 's' || shorthand == 'd' || shorthand == 'w') {
                    ++q;
                    if (shorthand == 'w') {
                        addRange(set, '_', '_');
                    }
                    addClass(set, shorthand == 's' ? SPACE : shorthand == 'd' ? DIGIT : ALNUM);
                    continue;
                }
                q += decodeEscape(q, &start);
                if (start == 0) {
                    return fail(NULL_CHAR);
                }
                // decodeEscape leaves a final backslash as '\', so '[a\' fails as an invalid
                // escape rather than an unbalanced bracket.
                if (start == '\\' && *q == '\0') {
                    return fail(INVALID_ESCAPE);
                }
            }
            // '-' makes a range unless it is last before ']' or the end: '[a-]' holds 'a' and '-'.
            if (q[0] == '-' && q[1] != '\0' && q[1] != ']') {
                ++q;
                int end = fold(static_cast<unsigned char>(*q++));
                if (end == '\\') {
                    q += decodeEscape(q, &end);
                    if (end == 0) {
                        return fail(NULL_CHAR);
                    }
                    // Jim tests the start of the range here.
                    if (start == '\\' && *q == '\0') {
                        return fail(INVALID_ESCAPE);
                    }
                }
                // Range ends are folded, so under -nocase '[a-z]' becomes 'A' to 'Z' and matches
                // both cases through textBytes.
                addRange(set, start, end);
                continue;
            }
            // '[:name:]' inside a set names a class; an unknown name leaves '[' as an ordinary
            // member.
            if (start == '[' && q[0] == ':') {
                int which = 0;
                for (; which < CLASSES; ++which) {
                    const std::size_t length = std::strlen(NAMES[which]);
                    if (std::strncmp(q, NAMES[which], length) == 0) {
                        // Jim steps over the closing ']' without looking at it.
                        q += length + 1;
                        break;
                    }
                }
                if (which < CLASSES) {
                    addClass(set, ORDER[which]);
                    continue;
                }
            }
            addRange(set, start, start);
        }
        // p_ moves past the closing ']'; negation is applied to text bytes after folding, so
        // '[^a]' under -nocase excludes both 'a' and 'A'.
        p_ = q + 1;
        appendBytes(out, textBytes(set, negated));
        return true;
    }

    const char* p_;
    bool nocase_;
    bool newline_;
    int depth_ = 0;
    // Set by fail; read returns it once any reader step has failed.
    int error_ = NONE;
};

const char* const TclRegexp::TOO_DEEP = MESSAGES[Error::TOO_DEEP];

// A pattern that fails to read leaves error_ set and nothing compiled, so match reports the error
// on each call.
TclRegexp::TclRegexp(const char* pattern, bool nocase, bool newline) : newline_(newline) {
    Reader reader(pattern, nocase, newline);
    const int error = reader.read();
    if (error != NONE) {
        error_ = MESSAGES[error];
        return;
    }
    groups_ = reader.groups_;
    anchoredAtLines_ = reader.anchored;
    // Which PCRE2 group holds each of Jim's groups.
    std::string written;
    int opened = 0;
    // Each CAPTURE_MARK follows the '(' of a Jim group, so the count of plain '(' seen so far is
    // its PCRE2 number: in 'a(?:b)(c)' Jim's group 1 is PCRE2 group 2.
    for (std::size_t i = 0; i < reader.out.size(); ++i) {
        const char c = reader.out[i];
        if (c == CAPTURE_MARK) {
            groupOf_.push_back(opened);
            continue;
        }
        // A '(' followed by '?' opens a wrapper or an assertion that PCRE2 does not number;
        // literal parentheses are always written as \x{28}, so they are never counted.
        opened += c == '(' && reader.out[i + 1] != '?' ? 1 : 0;
        written += c;
    }
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // A little above MAX_NESTING, leaving room for the (?: wrappers that piece adds around groups.
    pcre2_set_parens_nest_limit(context, MAX_NESTING + 10);
    // Program 0 writes START_MARK as \A, program 1 as (?!), for texts that do not begin at a true
    // start; a compile error stops the loop.
    for (int notAtStart = 0; notAtStart < 2 && error_.empty(); ++notAtStart) {
        std::string text = written;
        for (std::size_t at = text.find(START_MARK); at != std::string::npos;
             at = text.find(START_MARK, at)) {
            text.replace(at, 1, notAtStart ? "(?!)" : "\\A");
        }
        int code = 0;
        PCRE2_SIZE offset = 0;
        code_[notAtStart] =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                          PCRE2_NEVER_UTF | PCRE2_NEVER_UCP, &code, &offset, context);
        // Matching compiled to machine code where PCRE2 can (else it interprets).
        if (code_[notAtStart] != nullptr) {
            pcre2_jit_compile(code_[notAtStart], PCRE2_JIT_COMPLETE);
        }
        if (code_[notAtStart] == nullptr) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(code, message, sizeof(message));
            error_ = reinterpret_cast<const char*>(message);
        }
    }
    pcre2_compile_context_free(context);
    if (!error_.empty()) {
        return;
    }
    // Match data sized from program 0 serves both programs, since their groups are the same.
    data_ = pcre2_match_data_create_from_pattern(code_[0], nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (data_ == nullptr || context_ == nullptr) {
        error_ = "out of memory";
        return;
    }
    pcre2_set_match_limit(context_, MATCH_LIMIT);
}

TclRegexp::~TclRegexp() {
    pcre2_match_context_free(context_);
    pcre2_match_data_free(data_);
    pcre2_code_free(code_[0]);
    pcre2_code_free(code_[1]);
}

int TclRegexp::match(const char* text, int length, bool notAtStart, int wanted,
                     std::vector<Span>& spans, std::string& failure) const {
    // Every wanted span starts as -1,-1, so groups that take no part in the match, or that Jim
    // does not have, stay unset.
    spans.assign(static_cast<std::size_t>(wanted), Span{-1, -1});
    const pcre2_code* code = code_[notAtStart ? 1 : 0];
    if (code == nullptr || data_ == nullptr) {
        failure = error_;
        return -1;
    }
    const std::size_t size = static_cast<std::size_t>(length);
    // Without a leading ^, PCRE2 searches the whole text itself from offset 0.
    if (!anchoredAtLines_) {
        return run(code, text, size, 0, false, spans, failure);
    }
    // As Jim: at the start (unless told it is none), then with -line at each line's start.
    if (!notAtStart) {
        const int result = run(code, text, size, 0, true, spans, failure);
        // An error, a match or an empty text ends the search here; an empty text has no line after
        // it.
        if (result != 0 || length == 0) {
            return result;
        }
    }
    const char* const end = text + length;
    // Each retry gives PCRE2 the text from just past a newline, so \A holds at that line's start
    // and base shifts the spans back: in 'x\nab', '^a' matches from 2 to 3.
    for (const char* line = text; newline_ && line < end;) {
        line =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (line == nullptr) {
            break;
        }
        ++line;
        const int result = run(code, line, static_cast<std::size_t>(end - line),
                               static_cast<int>(line - text), true, spans, failure);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int TclRegexp::run(const pcre2_code* code, const char* subject, std::size_t length, int base,
                   bool anchored, std::vector<Span>& spans, std::string& failure) const {
    // Anchored: the match must start at offset 0 of this subject.
    const std::uint32_t options = anchored ? PCRE2_ANCHORED : 0;
    int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), length, 0, options, data_,
                             context_);
    // The compiled machine code has a small stack of its own; the interpreter keeps its
    // backtracking on the heap, bounded by the match limit.
    if (result == PCRE2_ERROR_JIT_STACKLIMIT) {
        result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), length, 0,
                             options | PCRE2_NO_JIT, data_, context_);
    }
    if (result > 0) {
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data_);
        const std::size_t pairs = pcre2_get_ovector_count(data_);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // Span 0 is the whole match and span i is Jim's group i, found through groupOf_; a
            // span past Jim's groups gets index pairs, which is out of range and stays unset.
            const std::size_t group = i == 0 ? 0
                                      : i <= groupOf_.size()
                                          ? static_cast<std::size_t>(groupOf_[i - 1])
                                          : pairs;
            // A PCRE2 group that took no part in the match leaves its span at -1,-1.
            if (group < pairs && vector[2 * group] != PCRE2_UNSET) {
                spans[i] = Span{static_cast<int>(vector[2 * group]) + base,
                                static_cast<int>(vector[2 * group + 1]) + base};
            }
        }
        return 1;
    }
    // Any result but no-match, the match limit included, returns -1 with PCRE2's message in
    // failure.
    if (result != PCRE2_ERROR_NOMATCH) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(result, message, sizeof(message));
        failure = reinterpret_cast<const char*>(message);
        return -1;
    }
    return 0;
}

}  // namespace orvo
