/*
 * Compiles a glob pattern (star, '?', bracket sets and backslash quoting) into elements, each a
 * star or the index of a set of accepted bytes, and matches whole texts against it. The elements
 * between stars form parts. Without a star, the single part must match the whole text; otherwise
 * the first part is matched at the start, the last at the end, and each middle part is placed
 * leftmost after the one before. find places a middle part with memmem when it is plain text, by
 * direct comparison when the search is short, or else by a bit-parallel scan; the longer loops
 * check the TclBudget now and then and give up as no match once it is spent. With nocase, the sets
 * hold characters folded to upper case through fold_.
 */
#include "ui/tcl/GlobPattern.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "ui/tcl/TclBudget.h"

namespace orvo {

namespace {

// The set of any character.
constexpr std::uint32_t ANY = 0;
// How many element comparisons a search makes between two looks at the budget.
constexpr long BUDGET_STEPS = 1 << 16;
// Element comparisons below which a search does without the bit-parallel masks.
constexpr long SHORT_SEARCH = 4096;
// The longest part searched with masks (of 256 words of 64 bits per character, 512 KiB).
constexpr long MAX_MASKED = 256 * 64;

}  // namespace

GlobPattern::GlobPattern(const char* pattern, int length, bool nocase) : nocase_(nocase) {
    for (unsigned c = 0; c < 256; ++c) {
        fold_[c] = static_cast<unsigned char>(nocase ? std::toupper(static_cast<int>(c)) : c);
    }
    // Set 0 accepts every byte; ANY refers to it.
    sets_.push_back(std::bitset<256>().set());
    // The set of each single (folded) character, made once.
    std::array<std::uint32_t, 256> single{};
    // An entry of 0 means the set is not made yet, since index 0 is ANY and never a single
    // character's set; repeated characters share one set.
    const auto character = [&](unsigned char c) {
        if (single[c] == 0) {
            single[c] = addSet(std::bitset<256>().set(c));
        }
        return single[c];
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);
    int i = 0;
    while (i < length) {
        const unsigned char c = p[i++];
        if (c == '*') {
            // Consecutive stars collapse into one, so "a**b" has the same elements as "a*b".
            if (elements_.empty() || !elements_.back().star) {
                elements_.push_back({true, 0});
            }
        } else if (c == '?') {
            elements_.push_back({false, ANY});
        } else if (c == '[') {
            // Up to ']' or the pattern's end; a backslash stands for itself, "a-z" (either way
            // round) for a range, and '^' has no special meaning.
            std::bitset<256> set;
            while (i < length && p[i] != ']') {
                const unsigned char start = fold_[p[i++]];
                // A range needs a '-' and a character after it; "[z-a]" accepts the same bytes as
                // "[a-z]".
                if (start != '\\' && i < length && p[i] == '-' && length - i > 1) {
                    const unsigned char end = fold_[p[i + 1]];
                    i += 2;
                    for (unsigned v = std::min(start, end); v <= std::max(start, end); ++v) {
                        set.set(v);
                    }
                } else {
                    set.set(start);
                }
            }
            // The closing ']' is skipped when present; an unclosed set runs to the pattern's end.
            i += i < length ? 1 : 0;
            elements_.push_back({false, addSet(set)});
        } else if (c == '\\' && i < length && p[i] != '\0') {
            elements_.push_back({false, character(fold_[p[i++]])});
        } else {
            elements_.push_back({false, character(fold_[c])});
        }
    }
    // Each star ends a part, so n stars give n + 1 parts, some of them possibly empty: "a*b?*c"
    // gives the elements a, *, b, ?, *, c and the parts [0,1), [2,4) and [5,6).
    std::uint32_t start = 0;
    for (std::uint32_t e = 0; e < elements_.size(); ++e) {
        if (elements_[e].star) {
            anyStar_ = true;
            addPart(start, e);
            start = e + 1;
        }
    }
    addPart(start, static_cast<std::uint32_t>(elements_.size()));
}

std::uint32_t GlobPattern::addSet(const std::bitset<256>& set) {
    sets_.push_back(set);
    return static_cast<std::uint32_t>(sets_.size() - 1);
}

void GlobPattern::addPart(std::uint32_t first, std::uint32_t last) {
    Part part{first, last, 0, 0, {}};
    // anyHead and anyTail count the '?' elements at the part's edges, which find leaves out of its
    // search and adds back to the position; a part made only of '?' has them all in anyHead.
    while (first + part.anyHead < last && elements_[first + part.anyHead].set == ANY) {
        ++part.anyHead;
    }
    while (first + part.anyHead < last - part.anyTail &&
           elements_[last - part.anyTail - 1].set == ANY) {
        ++part.anyTail;
    }
    bool plain = true;
    for (std::uint32_t e = first + part.anyHead; e < last - part.anyTail; ++e) {
        const std::bitset<256>& set = sets_[elements_[e].set];
        // plain keeps the part's inner text only when every inner element accepts one byte and
        // case is not ignored, so that memmem can find it; otherwise it is emptied.
        plain = plain && set.count() == 1 && !nocase_;
        if (plain) {
            part.plain.push_back(static_cast<char>(set._Find_first()));
        }
    }
    if (!plain) {
        part.plain.clear();
    }
    parts_.push_back(std::move(part));
}

bool GlobPattern::matchesAt(std::uint32_t first, std::uint32_t last,
                            const unsigned char* text) const {
    for (; first != last; ++first, ++text) {
        if (!accepts(elements_[first], *text)) {
            return false;
        }
    }
    return true;
}

long GlobPattern::find(const Part& part, const unsigned char* text, long from, long to,
                       TclBudget* budget) const {
    // The part without its edges: placed leftmost in [from + anyHead, to + anyHead].
    const std::uint32_t first = part.first + part.anyHead;
    const std::uint32_t last = part.last - part.anyTail;
    const long size = last - first;
    from += part.anyHead;
    to += part.anyHead;
    // from and to bound the part's start; from greater than to leaves no room for it.
    if (from > to) {
        return -1;
    }
    // A part made only of '?' fits at the first start allowed.
    if (size == 0) {
        return from - part.anyHead;
    }
    if (!part.plain.empty()) {
        // The text searched runs from the first inner start to the last inner start plus the inner
        // length, so no match can end past to + size.
        const void* found = memmem(text + from, static_cast<std::size_t>(to - from + size),
                                   part.plain.data(), part.plain.size());
        return found != nullptr ? static_cast<const unsigned char*>(found) - text - part.anyHead
                                : -1;
    }
    // Short searches compare directly; longer ones pay for the masks once.
    if ((to - from + 1) * size <= SHORT_SEARCH || size > MAX_MASKED) {
        long steps = 0;
        for (long position = from; position <= to; ++position) {
            if (matchesAt(first, last, text + position)) {
                return position - part.anyHead;
            }
            steps += size;
            // The budget is looked at after about every BUDGET_STEPS comparisons; once it is
            // spent, the part counts as not found.
            if (steps > BUDGET_STEPS && budget != nullptr) {
                steps = 0;
                if (budget->spent()) {
                    return -1;
                }
            }
        }
        return -1;
    }
    const long found = size <= 64 ? findShort(first, last, text, from, to)
                                  : findLong(first, last, text, from, to, budget);
    return found < 0 ? -1 : found - part.anyHead;
}

// Bit j of the state: the text read so far ends with the part's first j + 1 elements. The mask
// of a character has bit j set when element j accepts it.
long GlobPattern::findShort(std::uint32_t first, std::uint32_t last, const unsigned char* text,
                            long from, long to) const {
    const long size = last - first;
    std::array<std::uint64_t, 256> masks{};
    for (long j = 0; j < size; ++j) {
        const std::bitset<256>& set = sets_[elements_[first + j].set];
        for (unsigned c = 0; c < 256; ++c) {
            masks[c] |= static_cast<std::uint64_t>(set.test(fold_[c])) << j;
        }
    }
    // Example for "[ab]c": masks['a'] and masks['b'] are 1 and masks['c'] is 2; on "xbc" the state
    // goes 0, 1, 2, and bit 1 set at position 2 gives the start 1.
    const std::uint64_t done = std::uint64_t(1) << (size - 1);
    std::uint64_t state = 0;
    // Positions run up to to + size - 1 so that the last allowed start can finish; each step
    // shifts a new candidate in at bit 0.
    for (long position = from; position < to + size; ++position) {
        state = ((state << 1) | 1) & masks[text[position]];
        if ((state & done) != 0) {
            return position - size + 1;
        }
    }
    return -1;
}

// The same over several words a state.
long GlobPattern::findLong(std::uint32_t first, std::uint32_t last, const unsigned char* text,
                           long from, long to, TclBudget* budget) const {
    const long size = last - first;
    // The state has one bit per element, spread over words of 64 bits; the mask row of byte c
    // begins at c * words.
    const std::size_t words = static_cast<std::size_t>(size + 63) / 64;
    std::vector<std::uint64_t> masks(256 * words);
    for (long j = 0; j < size; ++j) {
        const std::bitset<256>& set = sets_[elements_[first + j].set];
        for (unsigned c = 0; c < 256; ++c) {
            masks[c * words + static_cast<std::size_t>(j / 64)] |=
                static_cast<std::uint64_t>(set.test(fold_[c])) << (j % 64);
        }
    }
    // The finishing bit is element size - 1, in the last word: for 100 elements, bit 35 of word 1.
    const std::uint64_t done = std::uint64_t(1) << ((size - 1) % 64);
    std::vector<std::uint64_t> state(words);
    long steps = 0;
    for (long position = from; position < to + size; ++position) {
        const std::uint64_t* mask = &masks[text[position] * words];
        std::uint64_t carry = 1;
        for (std::size_t k = 0; k < words; ++k) {
            // Bit 63 of each word carries into bit 0 of the next word, and a fresh candidate
            // enters the first word.
            const std::uint64_t next = state[k] >> 63;
            state[k] = ((state[k] << 1) | carry) & mask[k];
            carry = next;
        }
        if ((state[words - 1] & done) != 0) {
            return position - size + 1;
        }
        steps += static_cast<long>(words);
        if (steps > BUDGET_STEPS && budget != nullptr) {
            steps = 0;
            if (budget->spent()) {
                return -1;
            }
        }
    }
    return -1;
}

bool GlobPattern::matches(const char* text, int length, TclBudget* budget) const {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const Part& head = parts_.front();
    if (!anyStar_) {
        // Without a star there is one part, starting at 0, and it must span the whole text.
        return length == static_cast<long>(head.last) && matchesAt(head.first, head.last, t);
    }
    // Before the first star at the start, after the last one at the end, and each part between
    // stars leftmost in what lies between.
    const Part& tail = parts_.back();
    const long headSize = head.last - head.first;
    const long tailSize = tail.last - tail.first;
    // The text must hold the first and last parts without overlap: "ab*ba" rejects "aba".
    if (length < headSize + tailSize || !matchesAt(head.first, head.last, t) ||
        !matchesAt(tail.first, tail.last, t + length - tailSize)) {
        return false;
    }
    long position = headSize;
    const long limit = length - tailSize;
    // Each middle part starts no earlier than where the one before ended, and no later than limit
    // - size, so it ends before the tail; placing each one leftmost leaves the most room for those
    // after it. For "a*b*c" on "axbyc", "b" is searched from 1 to 3 and found at 2.
    for (std::size_t p = 1; p + 1 < parts_.size(); ++p) {
        const Part& part = parts_[p];
        const long size = part.last - part.first;
        const long found = find(part, t, position, limit - size, budget);
        if (found < 0) {
            return false;
        }
        position = found + size;
    }
    return true;
}

}  // namespace orvo
