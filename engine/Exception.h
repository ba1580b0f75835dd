// The one error family of the program. Thrown by value, caught once at the
// top of start-up, shown in a message box by toString().
#pragma once

#include <exception>
#include <string>

#include "engine/ErrorSites.h"

namespace kel {

class Exception {
public:
    Exception(const char16_t* file, int line, std::u16string message);
    Exception(const ErrorSite& where, std::u16string message);
    explicit Exception(const ErrorSite& where);  // uses the site's own message
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception() = default;

    // "Exception : '<message>' in <file, at most 29 chars> line <n>"
    virtual std::u16string toString() const;

    const std::u16string& message() const { return message_; }
    const char16_t* file() const { return file_; }
    int line() const { return line_; }

protected:
    std::u16string message_;
    const char16_t* file_;
    int line_;
};

#define MIR_EXCEPTION_CLASS(Name)                                  \
    class Name : public Exception {                                \
    public:                                                        \
        using Exception::Exception;                                \
        virtual const char16_t* typeName() const { return u## #Name; } \
    };

// Win32Exception: the system text for an error code (errno here); without a
// code, the calling thread's last error (errno).
class Win32Exception : public Exception {
public:
    Win32Exception(const char16_t* file, int line);
    Win32Exception(const char16_t* file, int line, int code);
    explicit Win32Exception(const ErrorSite& where);
    Win32Exception(const ErrorSite& where, int code);
    virtual const char16_t* typeName() const { return u"Win32Exception"; }
};

// IOException: the runtime's text for errno, for a given error number, or a given text.
class IOException : public Exception {
public:
    IOException(const char16_t* file, int line);
    IOException(const char16_t* file, int line, int errnum);
    IOException(const char16_t* file, int line, std::u16string message);
    explicit IOException(const ErrorSite& where);
    IOException(const ErrorSite& where, int errnum);
    IOException(const ErrorSite& where, std::u16string message);
    virtual const char16_t* typeName() const { return u"IOException"; }
};

MIR_EXCEPTION_CLASS(NullException)
MIR_EXCEPTION_CLASS(ArgumentNullException)
MIR_EXCEPTION_CLASS(ArgumentException)

class OutOfMemoryException : public Exception {
public:
    OutOfMemoryException(const char16_t* file, int line);
    explicit OutOfMemoryException(const ErrorSite& where);
    virtual const char16_t* typeName() const { return u"OutOfMemoryException"; }
};

#undef MIR_EXCEPTION_CLASS

// The system's message for an error code; empty when it has none.
std::u16string formatWin32Error(int code);
// The runtime library's message for an error number.
std::u16string formatCrtError(int errnum);
// Shortens a path to at most maxVisible characters, marking the cut with "...".
std::u16string compactPath(const std::u16string& path, std::size_t maxVisible = 29);

// An exception that leaves the game's code on another thread (an audio or
// timer callback) is kept here; the main loop raises it again on the game's
// thread, so it ends the game with its message like any other. The first
// one is kept, later ones are dropped.
void keepThreadException(std::exception_ptr error);
// Raises the kept exception, if there is one, and forgets it.
void rethrowThreadException();

}  // namespace kel
