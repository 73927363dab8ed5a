#include "CaughtException.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

QString demangled(const std::type_info* type) {
    if (!type)
        return QStringLiteral("Exception");
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString result = QString::fromUtf8(status == 0 && name ? name : type->name());
    std::free(name);
    return result;
}

} // namespace

CaughtException currentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return {demangled(&typeid(e)), QString::fromUtf8(e.what())};
    } catch (...) {
        // Anything else thrown (an int, an object of our own): its type when the runtime knows
        // it, the message empty.
        return {demangled(abi::__cxa_current_exception_type()), QString()};
    }
}

void warnCaught(const char* place) noexcept {
    try {
        const CaughtException caught = currentException();
        const QString what = caught.message.isEmpty()
                                 ? caught.className
                                 : caught.className + QStringLiteral(": ") + caught.message;
        qWarning("Passed over in %s: %s", place, qUtf8Printable(what));
    } catch (...) {
        // No memory for the text: the place at least, without allocating.
        std::fprintf(stderr, "Passed over in %s\n", place);
    }
}
