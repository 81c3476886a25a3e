#include "tools/jimsuite/SuiteRun.h"

#include <jim.h>

#include <cstdio>

#include "core/locator/ServiceSingleton.h"
#include "core/log/Logger.h"
#include "core/log/LoggerOutputFunctor.h"
#include "tools/jimsuite/SuiteHarness.h"
#include "tools/jimsuite/SuiteResults.h"
#include "ui/RocketSystem.h"
#include "ui/tcl/TclExtensions.h"
#include "ui/tcl/TclSandbox.h"

using namespace orvo;

namespace {

// The engine's log goes with what the harness prints, away from the results.
class LogToStandardError : public LoggerOutputFunctor {
public:
    void operator()(const char* text) const override { std::fputs(text, stderr); }
};

// Each script through evaluate (true when it completed) until one does not complete; a script
// that completed provides its package as Jim's package require does.
template <class Evaluate>
bool runScripts(Jim_Interp* interp, const SuiteRun& run, Evaluate evaluate) {
    for (const SuiteScript& script : run.scripts) {
        if (!evaluate(script.path, script.text)) {
            return false;
        }
        if (!script.package.empty()) {
            Jim_PackageProvide(interp, script.package.c_str(), "1.0", JIM_NONE);
        }
    }
    return true;
}

}  // namespace

int runPlain(const SuiteRun& run) {
    Jim_Interp* interp = Jim_CreateInterp();
    // The extensions the game registers, without the sandbox.
    registerPageExtensions(interp);
    SuiteHarness::prepare(interp, run.testPath, *run.results);
    // As jimsh sources a file: from line 1, and a return at the top ends it.
    const bool completed =
        runScripts(interp, run, [interp](const std::string& path, const std::string& text) {
            const int code = Jim_EvalSource(interp, path.c_str(), 1, text.c_str());
            return code == JIM_OK || code == JIM_RETURN;
        });
    run.results->finish(interp, completed, false);
    Jim_FreeInterp(interp);
    return 0;
}

int runPage(const SuiteRun& run, std::chrono::milliseconds budget) {
    ZqLog.setColorMode(Logger::COLOR_MODE_NONE);
    ZqLog.setOutputFunctor(new LogToStandardError());
    RocketSystem* ui = Locator::registerService<RocketSystem>("RocketSystem");
    if (ui == nullptr || ui->getInterpreter() == nullptr) {
        std::fprintf(stderr, "trellin-jim-suite: no UI service\n");
        return 1;
    }
    ui->getSandbox().setBudget(budget);
    Jim_Interp* interp = ui->getInterpreter();
    SuiteHarness::prepare(interp, run.testPath, *run.results);
    // As the game runs a page's script. The service counts lines from 0: a line end in front
    // keeps the file's line numbers.
    const unsigned stops = ui->getSandbox().stops();
    const bool completed =
        runScripts(interp, run, [ui](const std::string& path, const std::string& text) {
            return ui->executeTclString(("\n" + text).c_str(), path.c_str());
        });
    run.results->finish(interp, completed, ui->getSandbox().stops() != stops);
    Locator::deregisterService<RocketSystem>();
    ZqLog.setOutputFunctor(nullptr);
    return 0;
}
