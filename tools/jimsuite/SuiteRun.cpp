#include "tools/jimsuite/SuiteRun.h"

#include <jim.h>

#include <cstdio>

#include "core/locator/ServiceSingleton.h"
#include "core/log/Logger.h"
#include "core/log/LoggerOutputFunctor.h"
#include "tools/jimsuite/SuiteHarness.h"
#include "tools/jimsuite/SuiteResults.h"
#include "ui/RocketSystem.h"

// The extensions the game registers (see RocketSystem::initialise).
extern "C" {
int Jim_arrayInit(Jim_Interp* interp);
int Jim_namespaceInit(Jim_Interp* interp);
int Jim_packInit(Jim_Interp* interp);
int Jim_packageInit(Jim_Interp* interp);
int Jim_regexpInit(Jim_Interp* interp);
}

using namespace orvo;

namespace {

// The engine's log goes with what the harness prints, away from the results.
class LogToStandardError : public LoggerOutputFunctor {
public:
    void operator()(const char* text) const override { std::fputs(text, stderr); }
};

// As jimsh sources a file: from line 1, and a return at the top ends it.
int evaluate(Jim_Interp* interp, const std::string& path, const std::string& text) {
    const int code = Jim_EvalSource(interp, path.c_str(), 1, text.c_str());
    return code == JIM_RETURN ? JIM_OK : code;
}

// The harness, then the test file if the harness loaded, each through script.
template <class Script>
int harnessAndTest(const SuiteRun& run, Script script) {
    const int code = script(run.harness->path(), run.harness->text());
    return code == JIM_OK ? script(run.testPath, run.testText) : code;
}

}  // namespace

int runPlain(const SuiteRun& run) {
    Jim_Interp* interp = Jim_CreateInterp();
    Jim_RegisterCoreCommands(interp);
    Jim_packageInit(interp);
    Jim_arrayInit(interp);
    Jim_namespaceInit(interp);
    Jim_packInit(interp);
    Jim_regexpInit(interp);
    SuiteHarness::prepare(interp, run.testPath, *run.results);
    const int code =
        harnessAndTest(run, [interp](const std::string& path, const std::string& text) {
            return evaluate(interp, path, text);
        });
    run.results->finish(interp, code, false);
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
    TclSandbox& sandbox = ui->getSandbox();
    sandbox.setBudget(budget);
    Jim_Interp* interp = ui->getInterpreter();
    SuiteHarness::prepare(interp, run.testPath, *run.results);
    // Each script as the service runs one (RocketSystem::executeTclString), from line 1.
    bool stopped = false;
    const int code = harnessAndTest(run, [&](const std::string& path, const std::string& text) {
        sandbox.enterScript();
        const int result = sandbox.spent() ? JIM_SIGNAL : evaluate(interp, path, text);
        stopped = sandbox.leaveScript(result);
        return result;
    });
    run.results->finish(interp, code, stopped);
    Locator::deregisterService<RocketSystem>();
    ZqLog.setOutputFunctor(nullptr);
    return 0;
}
