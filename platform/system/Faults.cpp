#include "platform/system/Faults.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

// Bounds of the main thread's stack, to tell an overflow from a stray pointer.
std::uintptr_t stackLow = 0;
std::uintptr_t stackHigh = 0;

// The alternate stack the handler runs on; it must outlive every fault.
alignas(16) unsigned char altStack[64 * 1024];

void noteStackBounds() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* base = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &base, &size) == 0) {
        stackLow = reinterpret_cast<std::uintptr_t>(base);
        stackHigh = stackLow + size;
    }
    pthread_attr_destroy(&attr);
}

bool isStackOverflow(const void* address) {
    if (!stackLow) return false;
    auto a = reinterpret_cast<std::uintptr_t>(address);
    // The guard pages lie just below the lowest usable stack address.
    constexpr std::uintptr_t kSlack = 1024 * 1024;
    return a + kSlack >= stackLow && a < stackLow + 64 * 1024;
}

void writeAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void onFault(int sig, siginfo_t* info, void*) {
    std::uint32_t code = faultCodeForSignal(sig, info ? info->si_code : 0);
    if (sig == SIGSEGV && info && isStackOverflow(info->si_addr)) code = 0xC00000FDu;
    // Only async-signal-safe calls from here on: the heap may be what broke.
    writeAll("Exception: ");
    writeAll(sehCodeNameAscii(code));
    writeAll("\n");
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Delivered with the default action once the handler returns.
    raise(sig);
}

}  // namespace

const char16_t* sehCodeName(std::uint32_t code) {
    switch (code) {
#define MIR_FAULT_CASE(name, value) \
    case value:                     \
        return u## #name;
        MIR_FAULT_CODES(MIR_FAULT_CASE)
#undef MIR_FAULT_CASE
    default:
        return u"Unknown";
    }
}

const char* sehCodeNameAscii(std::uint32_t code) {
    switch (code) {
#define MIR_FAULT_CASE(name, value) \
    case value:                     \
        return #name;
        MIR_FAULT_CODES(MIR_FAULT_CASE)
#undef MIR_FAULT_CASE
    default:
        return "Unknown";
    }
}

std::uint32_t faultCodeForSignal(int sig, int signalCode) {
    switch (sig) {
    case SIGSEGV:
        return 0xC0000005u;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTINV: return 0xC0000090u;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return 0xC0000094u;  // FPE_INTDIV, and a raised SIGFPE
        }
    case SIGILL:
        return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG) ? 0xC0000096u : 0xC000001Du;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? 0x80000004u : 0x80000003u;
    default:
        return 0;
    }
}

void installFaultHandlers() {
    noteStackBounds();
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFaultSignals) sigaction(sig, &sa, nullptr);
}

void removeFaultHandlers() {
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : kFaultSignals) sigaction(sig, &dfl, nullptr);
}

}  // namespace plat
