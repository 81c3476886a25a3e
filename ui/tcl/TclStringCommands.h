#pragma once

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// Commands over strings whose cost in Jim 0.81 is the product of their inputs' lengths (every
// position of the text against every character of the needle, key or separator set), done here
// with Jim's results and errors in time that grows with the inputs' sum: string first and last
// (memmem), split and string trim (a set of characters) and string map (keys by their first
// character; a text full of keys that share a long prefix still costs a product, and asks the
// budget as it goes). split {} into more elements, and string map into more bytes, than the
// sandbox's bounds are refused.

// string first and string last (argv as string's own); last tells which.
int stringFirst(Jim_Interp* interp, int argc, Jim_Obj* const* argv, bool last);
// string trim, trimleft and trimright: which ends to trim.
enum TrimmedEnds { TRIM_LEFT = 1, TRIM_RIGHT = 2 };
int stringTrim(Jim_Interp* interp, int argc, Jim_Obj* const* argv, int ends);
// string map ?-nocase? mapping text.
int stringMap(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
// A command of the sandbox (see TclSandbox).
int tclSplit(Jim_Interp* interp, int argc, Jim_Obj* const* argv);

}  // namespace orvo
