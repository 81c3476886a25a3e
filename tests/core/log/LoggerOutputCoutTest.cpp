#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/log/Logger.h"
#include "core/log/LoggerOutputCout.h"
#include "core/log/LoggerOutputPlaybook.h"

namespace orvo {
namespace {

// Standard output sent into a pipe while it lives; text() reads what was written.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        if (pipe(ends_) == 0) {
            dup2(ends_[1], STDOUT_FILENO);
            close(ends_[1]);
        }
    }
    ~StdoutCapture() {
        restore();
        close(ends_[0]);
    }

    std::string text() {
        restore();
        std::string all;
        char buffer[256];
        for (ssize_t got; (got = read(ends_[0], buffer, sizeof buffer)) > 0;) {
            all.append(buffer, static_cast<std::size_t>(got));
        }
        return all;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stdout);
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    int saved_ = -1;
    int ends_[2] = {-1, -1};
};

// An error line as the system writes it: its kind in red, then white for the rest.
std::string errorLine(bool colours) {
    StdoutCapture capture;
    {
        Logger logger;
        logger.setOutputFunctor(new LoggerOutputCout(colours));
        logger.setLevel(8);
        logger.processSpecialMode(Logger::RED);
        logger.log("File Error: ");
        logger.processSpecialMode(Logger::WHITE);
        logger.log("missing");
        logger.processSpecialMode(Logger::END_OF_LINE);
    }
    return capture.text();
}

TEST(LoggerOutputCout, LinesEndInTheTerminalsOwnColourOrCarryNone) {
    EXPECT_EQ(errorLine(true), "\x1b[31mFile Error: \x1b[0m\x1b[0mmissing\x1b[0m\n\x1b[0m");
    EXPECT_EQ(errorLine(false), "File Error: missing\n");
}

// What a console may write to: a terminal (a pseudo-terminal's far side), a pipe and a file.
// Tests set NO_COLOR as their cases need; it is put back as it was.
class ConsoleEnds : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("NO_COLOR");
        hadNoColor_ = before != nullptr;
        noColor_ = hadNoColor_ ? before : "";
        terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal_, 0);
        ASSERT_EQ(grantpt(terminal_), 0);
        ASSERT_EQ(unlockpt(terminal_), 0);
        side = open(ptsname(terminal_), O_RDWR | O_NOCTTY);
        ASSERT_GE(side, 0);
        ASSERT_EQ(pipe(ends_), 0);
        pipeEnd = ends_[1];
        char name[] = "/tmp/trellin-console-XXXXXX";
        file = mkstemp(name);
        ASSERT_GE(file, 0);
        unlink(name);
    }
    void TearDown() override {
        setNoColor(hadNoColor_ ? noColor_.c_str() : nullptr);
        for (int descriptor : {file, ends_[0], ends_[1], side, terminal_}) {
            if (descriptor >= 0) {
                close(descriptor);
            }
        }
    }

    // Null unsets it.
    static void setNoColor(const char* value) {
        if (value != nullptr) {
            setenv("NO_COLOR", value, 1);
        } else {
            unsetenv("NO_COLOR");
        }
    }

    int side = -1;  // the terminal
    int pipeEnd = -1;
    int file = -1;

private:
    bool hadNoColor_ = false;
    std::string noColor_;
    int terminal_ = -1;
    int ends_[2] = {-1, -1};
};

TEST_F(ConsoleEnds, ColoursOnlyOnATerminalWithoutNoColor) {
    const struct {
        int descriptor;
        const char* noColor;  // null: unset
        bool colours;
    } cases[] = {
        {side, nullptr, true},     {side, "1", false},   {side, "", true},
        {pipeEnd, nullptr, false}, {pipeEnd, "", false},
    };
    for (const auto& c : cases) {
        setNoColor(c.noColor);
        EXPECT_EQ(LoggerOutputCout::coloursWanted(c.descriptor), c.colours)
            << (c.descriptor == side ? "terminal" : "pipe")
            << " NO_COLOR=" << (c.noColor != nullptr ? c.noColor : "(unset)");
    }
}

// The game's console decides once, as it is made, whether to colour: by standard output, which
// its lines go to, whatever standard error is (trellin > log.txt gets no escapes), and not
// when NO_COLOR is set to a text.
TEST_F(ConsoleEnds, TheGamesConsoleColoursOnlyWhenItsOutputIsATerminal) {
    const struct {
        const char* what;
        int output;
        int error;
        const char* noColor;  // null: unset
        bool colours;
    } cases[] = {
        {"a terminal, errors to a pipe", side, pipeEnd, nullptr, true},
        {"a terminal, NO_COLOR empty", side, side, "", true},
        {"a terminal, NO_COLOR set", side, side, "1", false},
        {"a pipe, errors to a terminal", pipeEnd, side, nullptr, false},
        {"a file, errors to a terminal", file, side, nullptr, false},
    };
    for (const auto& c : cases) {
        setNoColor(c.noColor);
        std::fflush(stdout);
        std::fflush(stderr);
        const int savedOutput = dup(STDOUT_FILENO);
        const int savedError = dup(STDERR_FILENO);
        dup2(c.output, STDOUT_FILENO);
        dup2(c.error, STDERR_FILENO);
        LoggerOutputPlaybook console;
        dup2(savedOutput, STDOUT_FILENO);
        dup2(savedError, STDERR_FILENO);
        close(savedOutput);
        close(savedError);
        StdoutCapture capture;
        console.writeColour(Logger::RED, "\x1b[31m");
        EXPECT_EQ(capture.text(), c.colours ? "\x1b[31m" : "") << c.what;
    }
}

}  // namespace
}  // namespace orvo
