#include "platform/system/Faults.h"

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace plat {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// The actions before ours, handed the signal once it is reported.
struct sigaction previousActions[kSignalCount];
bool installed = false;

// The report command, made ready before any fault: the handler only puts the
// name into its slot. The strings live in a fixed buffer, not on the heap.
constexpr int kMaxReportArgs = 16;
char reportStrings[4096];
char* reportArgv[kMaxReportArgs + 3];
int reportNameSlot = -1;  // -1: no report command
char reportCaption[] = "Exception";

// The thread reporting the first fault; 0 before any.
std::atomic<long> reportingThread{0};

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

int signalIndex(int sig) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kFaultSignals[i] == sig) return i;
    return -1;
}

pid_t forkInHandler() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return _Fork();  // no fork handlers: safe in a signal handler
#else
    return fork();
#endif
}

// Runs the report command with the name and waits for it.
void runReport(const char* name) {
    if (reportNameSlot < 0) return;
    reportArgv[reportNameSlot] = const_cast<char*>(name);
    pid_t child = forkInHandler();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(reportArgv[0], reportArgv, environ);
        _exit(127);
    }
    if (child < 0) return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// A fault the processor raised happens again when the handler returns; a
// sent signal and a trap (reported past the instruction) have to be raised.
bool recursOnReturn(int sig, const siginfo_t* info) {
    if (!info || info->si_code <= 0) return false;
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

void onFault(int sig, siginfo_t* info, void*) {
    // Only async-signal-safe calls from here on: the heap may be what broke.
    const long self = syscall(SYS_gettid);
    long none = 0;
    if (reportingThread.compare_exchange_strong(none, self)) {
        std::uint32_t code = faultCodeForSignal(sig, info ? info->si_code : 0);
        if (sig == SIGSEGV && info && isStackOverflow(info->si_addr)) code = 0xC00000FDu;
        const char* name = sehCodeNameAscii(code);
        writeAll("Exception: ");
        writeAll(name);
        writeAll("\n");
        runReport(name);
    } else if (none != self) {
        // Another thread is reporting; the process ends with its report.
        for (;;) pause();
    }
    const int index = signalIndex(sig);
    if (index >= 0) sigaction(sig, &previousActions[index], nullptr);
    // Delivered to the action from before once the handler returns.
    if (!recursOnReturn(sig, info)) raise(sig);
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

void installFaultHandlers(const std::vector<std::string>& reportCommand) {
    noteStackBounds();
    reportNameSlot = -1;
    std::size_t used = 0;
    int argc = 0;
    for (const std::string& arg : reportCommand) {
        if (argc == kMaxReportArgs || used + arg.size() + 1 > sizeof reportStrings) {
            argc = 0;  // too long to keep: no report program
            break;
        }
        std::memcpy(reportStrings + used, arg.c_str(), arg.size() + 1);
        reportArgv[argc++] = reportStrings + used;
        used += arg.size() + 1;
    }
    if (argc > 0) {
        reportArgv[argc] = reportCaption;
        reportNameSlot = argc + 1;
        reportArgv[argc + 2] = nullptr;
    }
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
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &sa, installed ? nullptr : &previousActions[i]);
    installed = true;
}

void removeFaultHandlers() {
    if (!installed) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &previousActions[i], nullptr);
    installed = false;
}

}  // namespace plat
