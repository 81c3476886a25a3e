#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace orvo {

class TclBudget;

// A Tcl glob pattern read as Jim reads it (*, ?, [set] with ranges either way round and no
// negation, \ before a character), matched without backtracking: the parts between stars are
// placed leftmost in turn. A part is found in one pass over the text (bit parallel, a word of
// state per 64 elements), a part of plain characters with memmem, and any-character elements at
// a part's edges cost nothing. The longer searches, whose cost is the text's length times the
// part's (over 64), ask the budget now and then. Case folding, when asked, is the C
// library's toupper, as in Jim.
class GlobPattern {
public:
    GlobPattern(const char* pattern, int length, bool nocase);

    // With a budget, a long search gives up (no match) once it is spent: the caller asks
    // budget->spent() after a false answer.
    bool matches(const char* text, int length, TclBudget* budget = nullptr) const;

private:
    // One element: a star, or one character out of a set (any one character, one character
    // and a [set] alike).
    struct Element {
        bool star;
        std::uint32_t set;  // index into sets_
    };
    // The elements between two stars (or before the first, after the last).
    struct Part {
        std::uint32_t first;
        std::uint32_t last;
        // Elements that take any character at its edges.
        std::uint32_t anyHead;
        std::uint32_t anyTail;
        // The same as a plain string, when every one of them is a single character (and case is
        // not folded).
        std::vector<char> plain;
    };

    std::uint32_t addSet(const std::bitset<256>& set);
    void addPart(std::uint32_t first, std::uint32_t last);
    bool accepts(const Element& element, unsigned char c) const {
        return sets_[element.set].test(fold_[c]);
    }
    bool matchesAt(std::uint32_t first, std::uint32_t last, const unsigned char* text) const;
    // Leftmost position in [from, to] where the part matches; -1 when none (or the budget is
    // spent).
    long find(const Part& part, const unsigned char* text, long from, long to,
              TclBudget* budget) const;
    // The same for the elements [first, last) in one pass over the text (bit parallel), for
    // up to 64 elements and for more.
    long findShort(std::uint32_t first, std::uint32_t last, const unsigned char* text, long from,
                   long to) const;
    long findLong(std::uint32_t first, std::uint32_t last, const unsigned char* text, long from,
                  long to, TclBudget* budget) const;

    bool nocase_;
    std::array<unsigned char, 256> fold_;
    std::vector<Element> elements_;
    std::vector<std::bitset<256>> sets_;
    std::vector<Part> parts_;
    bool anyStar_ = false;
};

}  // namespace orvo
