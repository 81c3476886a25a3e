#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/tcl/TclSandbox.h"

struct Jim_Interp;

namespace orvo {

// The page interpreter's string match, regexp and regsub against plain Jim's (a plain
// interpreter with the same extensions in the same process) on commands made from a stream of
// choices: small alphabets, sets, ranges either way round, escapes, classes, anchors,
// quantifiers, groups and the commands' options. Commands on which plain Jim itself misbehaves
// (reads outside the text, loops for ever, backtracks for long) are not made or not run.
class TclMatchOracle {
public:
    // A choice in [0, count): random numbers or a fuzzer's bytes.
    typedef std::function<unsigned(unsigned count)> Choose;

    TclMatchOracle();
    ~TclMatchOracle();
    TclMatchOracle(const TclMatchOracle&) = delete;
    TclMatchOracle& operator=(const TclMatchOracle&) = delete;

    // An interpreter with the core commands and the page interpreter's extensions.
    static Jim_Interp* makeInterpreter();
    // Empty when script gives the same code and result in both interpreters; else the script
    // and both answers.
    std::string compareScript(const std::string& script);

    // One command's words.
    static std::vector<std::string> makeCommand(const Choose& choose);
    // Empty when both interpreters give the same code and result (or the command is left out);
    // else the command and both answers.
    std::string compare(const std::vector<std::string>& words);

private:
    // Whether plain Jim's regsub -all could loop for ever on pattern.
    bool mayMatchEmpty(const std::string& pattern);
    // The code and result of words in interp.
    static std::string evaluate(Jim_Interp* interp, const std::vector<std::string>& words);

    Jim_Interp* plain_;
    Jim_Interp* page_;
    TclSandbox sandbox_;
    // Open for the oracle's life, as a script's window is while it runs.
    std::unique_ptr<TclSandbox::Script> window_;
};

}  // namespace orvo
