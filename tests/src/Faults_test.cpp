#include "platform/system/Faults.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

using namespace plat;

namespace {

TEST(Faults, CodesHaveTheirNames) {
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
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005u}, {SIGFPE, FPE_INTDIV, 0xC0000094u}, {SIGFPE, FPE_INTOVF, 0xC0000095u},
        {SIGFPE, FPE_FLTDIV, 0xC000008Eu},   {SIGFPE, FPE_FLTINV, 0xC0000090u}, {SIGILL, ILL_ILLOPC, 0xC000001Du},
        {SIGILL, ILL_PRVOPC, 0xC0000096u},   {SIGBUS, BUS_ADRALN, 0x80000002u}, {SIGBUS, BUS_ADRERR, 0xC0000006u},
        {SIGTRAP, TRAP_BRKPT, 0x80000003u},  {SIGTERM, 0, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(faultCodeForSignal(c.signal, c.code), c.expected) << c.signal << "/" << c.code;
}

TEST(FaultsDeathTest, AFaultIsReportedByNameAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            installFaultHandlers();
            raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "Exception: EXCEPTION_ACCESS_VIOLATION");
    EXPECT_EXIT(
        {
            installFaultHandlers();
            raise(SIGFPE);
        },
        testing::KilledBySignal(SIGFPE), "Exception: EXCEPTION_INT_DIVIDE_BY_ZERO");
}

}  // namespace
