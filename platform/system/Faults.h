// Processor faults: the signals a crash raises are reported by the name of
// the matching exception code, the way the game always reported them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The exception codes we report (X(name, code)).
#define MIR_FAULT_CODES(X)                                   \
    X(EXCEPTION_GUARD_PAGE, 0x80000001u)                     \
    X(EXCEPTION_DATATYPE_MISALIGNMENT, 0x80000002u)          \
    X(EXCEPTION_BREAKPOINT, 0x80000003u)                     \
    X(EXCEPTION_SINGLE_STEP, 0x80000004u)                    \
    X(EXCEPTION_ACCESS_VIOLATION, 0xC0000005u)               \
    X(EXCEPTION_IN_PAGE_ERROR, 0xC0000006u)                  \
    X(EXCEPTION_INVALID_HANDLE, 0xC0000008u)                 \
    X(EXCEPTION_ILLEGAL_INSTRUCTION, 0xC000001Du)            \
    X(EXCEPTION_NONCONTINUABLE_EXCEPTION, 0xC0000025u)       \
    X(EXCEPTION_INVALID_DISPOSITION, 0xC0000026u)            \
    X(EXCEPTION_ARRAY_BOUNDS_EXCEEDED, 0xC000008Cu)          \
    X(EXCEPTION_FLT_DENORMAL_OPERAND, 0xC000008Du)           \
    X(EXCEPTION_FLT_DIVIDE_BY_ZERO, 0xC000008Eu)             \
    X(EXCEPTION_FLT_INEXACT_RESULT, 0xC000008Fu)             \
    X(EXCEPTION_FLT_INVALID_OPERATION, 0xC0000090u)          \
    X(EXCEPTION_FLT_OVERFLOW, 0xC0000091u)                   \
    X(EXCEPTION_FLT_STACK_CHECK, 0xC0000092u)                \
    X(EXCEPTION_FLT_UNDERFLOW, 0xC0000093u)                  \
    X(EXCEPTION_INT_DIVIDE_BY_ZERO, 0xC0000094u)             \
    X(EXCEPTION_INT_OVERFLOW, 0xC0000095u)                   \
    X(EXCEPTION_PRIV_INSTRUCTION, 0xC0000096u)               \
    X(EXCEPTION_STACK_OVERFLOW, 0xC00000FDu)                 \
    X(CONTROL_C_EXIT, 0xC000013Au)

// The name of an exception code; "Unknown" for any other code.
const char16_t* sehCodeName(std::uint32_t code);
const char* sehCodeNameAscii(std::uint32_t code);

// The exception code for a signal and its si_code (0 when the signal is not a fault).
std::uint32_t faultCodeForSignal(int signal, int signalCode);

// Installs handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGABRT
// (abort and std::terminate; its name is "Unknown"), on an alternate stack
// so a stack overflow is reported too. A fault writes "Exception: <name>" to
// stderr. A handler cannot show a message box safely: with a report command,
// it runs that program in a new process with two more arguments, the caption
// "Exception" and the name, and waits for it. Then the handler that was
// installed before takes the signal: the default action ends the process (a
// core dump, where the system keeps them), so the status is never 0; a
// sanitizer's handler prints its stack. Only the first fault is reported.
void installFaultHandlers(const std::vector<std::string>& reportCommand = {});
// Puts the handlers from before back.
void removeFaultHandlers();

}  // namespace plat
