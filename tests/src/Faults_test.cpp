/*
 * Checks the path from a signal to its report: signal and detail code give a numeric fault code,
 * and that code gives a name. The death tests then raise real signals in a child process after
 * installing the handlers, and match both the error output and the way the child ended. The last
 * test also passes a command to the handlers and reads the file it leaves behind.
 */
#include "platform/system/Faults.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

using namespace plat;

namespace {

TEST(Faults, CodesHaveTheirNames) {
    // Zero and a code without an entry both come back as Unknown, not as null.
    const std::pair<std::uint32_t, const char16_t*> cases[] = {
        {0xC0000005u, u"EXCEPTION_ACCESS_VIOLATION"}, {0xC0000094u, u"EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0x80000001u, u"EXCEPTION_GUARD_PAGE"},       {0xC000013Au, u"CONTROL_C_EXIT"},
        {0xC00000FDu, u"EXCEPTION_STACK_OVERFLOW"},   {0u, u"Unknown"},
        {0xE06D7363u, u"Unknown"},
    };
    for (auto [code, name] : cases) EXPECT_EQ(std::u16string(sehCodeName(code)), name) << std::hex << code;
}

TEST(Faults, SignalsMapToCodes) {
    struct Case {
        int signal, code;
        std::uint32_t expected;
    };
    // The detail code decides within one signal: SIGFPE gives 0xC0000094 with FPE_INTDIV but
    // 0xC000008E with FPE_FLTDIV. SIGTERM is no fault and gives 0.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005u}, {SIGFPE, FPE_INTDIV, 0xC0000094u}, {SIGFPE, FPE_INTOVF, 0xC0000095u},
        {SIGFPE, FPE_FLTDIV, 0xC000008Eu},   {SIGFPE, FPE_FLTINV, 0xC0000090u}, {SIGILL, ILL_ILLOPC, 0xC000001Du},
        {SIGILL, ILL_PRVOPC, 0xC0000096u},   {SIGBUS, BUS_ADRALN, 0x80000002u}, {SIGBUS, BUS_ADRERR, 0xC0000006u},
        {SIGTRAP, TRAP_BRKPT, 0x80000003u},  {SIGTERM, 0, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(faultCodeForSignal(c.signal, c.code), c.expected) << c.signal << "/" << c.code;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Killed by the signal, or, when a sanitizer's handler was there first,
// ended by it after it has printed the stack.
testing::ExitedWithCode endedBySanitizer(1);
bool endedBy(int sig, int status) {
    // These three signals must kill the process themselves even in a sanitized build; the others
    // may end there with exit code 1.
    if (kSanitized && sig != SIGABRT && sig != SIGILL && sig != SIGTRAP) return endedBySanitizer(status);
    return testing::KilledBySignal(sig)(status);
}

TEST(FaultsDeathTest, AFaultIsReportedByNameAndEndsTheProcess) {
    // This style starts the test program anew for each child instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int signal;
        const char* name;
    };
    const Case cases[] = {
        {SIGSEGV, "EXCEPTION_ACCESS_VIOLATION"}, {SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO"}, {SIGABRT, "Unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = std::string("Exception: ") + c.name + (kSanitized && c.signal != SIGABRT ? "\n.*AddressSanitizer" : "");
        EXPECT_EXIT(
            {
                installFaultHandlers();
                raise(c.signal);
            },
            [&](int status) { return endedBy(c.signal, status); }, report);
    }
}

// A file that can't be opened gives an empty line, so the comparison fails.
std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The box is shown by a program of its own: here one that writes down its arguments.
TEST(FaultsDeathTest, TheReportProgramGetsTheCaptionAndTheName) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes where this process reads
    kel::test::TempFolder temp("Faults_test");
    const std::string file = (temp.path() / "shown").string();
    // The shell takes the first argument after the script as $0, here the file; the caption and
    // name added behind it become $1 and $2.
    const std::vector<std::string> command = {"/bin/sh", "-c", "printf '%s|%s' \"$1\" \"$2\" > \"$0\"", file};
    EXPECT_EXIT(
        {
            installFaultHandlers(command);
            raise(SIGSEGV);
        },
        [](int status) { return endedBy(SIGSEGV, status); }, "Exception: EXCEPTION_ACCESS_VIOLATION");
    EXPECT_EQ(firstLine(file), "Exception|EXCEPTION_ACCESS_VIOLATION");
    // std::terminate ends in abort: an uncaught exception is reported too.
    EXPECT_EXIT(
        {
            installFaultHandlers(command);
            std::thread([] { throw 1; }).join();
        },
        [](int status) { return endedBy(SIGABRT, status); }, "Exception: Unknown");
    // The redirection truncates the file, so this line comes from the second run.
    EXPECT_EQ(firstLine(file), "Exception|Unknown");
}

}  // namespace
