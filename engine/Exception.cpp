/*
 * Builds the text of the engine's errors and carries one error from another thread to the caller
 * of the rethrow. The constructors that take an error site pass its file and line on to the plain
 * ones, and system error codes become text while the exception is built. toString puts message,
 * shortened path and line together only when asked. The kept thread exception sits in one slot
 * behind a mutex, filled by one call and emptied by the other.
 */
#include "engine/Exception.h"

#include <cerrno>
#include <mutex>
#include <string>

#include "engine/Utf.h"
#include "platform/system/System.h"

namespace kel {

namespace {

// A string can't be built from a null pointer, so a site without a text gives an empty message.
std::u16string siteMessage(const ErrorSite& where) {
    return where.message ? std::u16string(where.message) : std::u16string();
}

}  // namespace

// The file name is kept as a pointer, so its characters must outlive the exception and its copies.
Exception::Exception(const char16_t* file, int line, std::u16string message)
    : message_(std::move(message)), file_(file), line_(line) {}

Exception::Exception(const ErrorSite& where, std::u16string message)
    : Exception(where.file, where.line, std::move(message)) {}

Exception::Exception(const ErrorSite& where) : Exception(where.file, where.line, siteMessage(where)) {}

std::u16string Exception::toString() const {
    std::u16string out = u"Exception : '";
    out += message_;
    out += u"' in ";
    out += compactPath(file_ ? std::u16string(file_) : std::u16string());
    out += u" line ";
    out += fromAscii(std::to_string(line_));
    return out;
}

// errno is read here, so a library call between the failure and the throw can replace the code
// that gets reported.
Win32Exception::Win32Exception(const char16_t* file, int line)
    : Exception(file, line, formatWin32Error(errno)) {}
Win32Exception::Win32Exception(const char16_t* file, int line, int code)
    : Exception(file, line, formatWin32Error(code)) {}
Win32Exception::Win32Exception(const ErrorSite& where) : Win32Exception(where.file, where.line) {}
Win32Exception::Win32Exception(const ErrorSite& where, int code)
    : Win32Exception(where.file, where.line, code) {}

IOException::IOException(const char16_t* file, int line) : Exception(file, line, formatCrtError(errno)) {}
IOException::IOException(const char16_t* file, int line, int errnum)
    : Exception(file, line, formatCrtError(errnum)) {}
IOException::IOException(const char16_t* file, int line, std::u16string message)
    : Exception(file, line, std::move(message)) {}
IOException::IOException(const ErrorSite& where) : IOException(where.file, where.line) {}
IOException::IOException(const ErrorSite& where, int errnum) : IOException(where.file, where.line, errnum) {}
IOException::IOException(const ErrorSite& where, std::u16string message)
    : IOException(where.file, where.line, std::move(message)) {}

OutOfMemoryException::OutOfMemoryException(const char16_t* file, int line)
    : Exception(file, line, u"Out of memory!") {}
OutOfMemoryException::OutOfMemoryException(const ErrorSite& where)
    : OutOfMemoryException(where.file, where.line) {}

std::u16string formatWin32Error(int code) { return plat::systemErrorText(code); }

std::u16string formatCrtError(int errnum) {
    std::u16string text = plat::systemErrorText(errnum);
    // Unlike formatWin32Error, this one doesn't pass an empty system text on.
    if (text.empty()) text = u"Unknown error";
    return text;
}

std::u16string compactPath(const std::u16string& path, std::size_t maxVisible) {
    if (path.size() <= maxVisible) return path;
    const std::u16string dots = u"...";
    // No room for a name beside the dots: a limit of 2 gives "..".
    if (maxVisible <= dots.size()) return dots.substr(0, maxVisible);
    std::size_t sep = path.find_last_of(u"/\\");
    std::u16string name = sep == std::u16string::npos ? path : path.substr(sep + 1);
    // The name alone is too long: cut it and mark the cut.
    if (name.size() + dots.size() + 1 > maxVisible) return name.substr(0, maxVisible - dots.size()) + dots;
    // Keep the front of the path and the whole name, dots for the folders between.
    std::size_t front = maxVisible - dots.size() - 1 - name.size();
    return path.substr(0, front) + dots + path[sep] + name;
}

namespace {

struct ThreadException {
    std::mutex lock;
    std::exception_ptr error;
};

ThreadException& threadException() {
    static ThreadException kept;
    return kept;
}

}  // namespace

void keepThreadException(std::exception_ptr error) {
    ThreadException& kept = threadException();
    std::lock_guard<std::mutex> guard(kept.lock);
    // A later error is often a result of the first, so an occupied slot is left alone.
    if (!kept.error) kept.error = std::move(error);
}

void rethrowThreadException() {
    ThreadException& kept = threadException();
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> guard(kept.lock);
        // Swapping empties the slot before the throw, so the same error isn't raised twice and a
        // new one can be kept.
        error.swap(kept.error);
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace kel
