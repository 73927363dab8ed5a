#include "Application.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

Application::ErrorHandler& errorHandler() {
    static Application::ErrorHandler current;
    return current;
}

QString demangled(const std::type_info* type) {
    if (!type)
        return QStringLiteral("Exception");
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString result = QString::fromUtf8(status == 0 && name ? name : type->name());
    std::free(name);
    return result;
}

void report(const QString& className, const QString& message) {
    if (errorHandler()) {
        // A copy: the handler may replace itself.
        auto handler = errorHandler();
        handler(className, message);
    } else {
        qCritical("%s: %s", qUtf8Printable(className), qUtf8Printable(message));
    }
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

void Application::setErrorHandler(ErrorHandler handler) {
    errorHandler() = std::move(handler);
}

void Application::reportCurrentException() {
    QString className;
    QString message;
    try {
        throw;
    } catch (const std::exception& e) {
        className = demangled(&typeid(e));
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Anything else thrown (an int, an object of our own): its type when the runtime knows
        // it, the message empty.
        className = demangled(abi::__cxa_current_exception_type());
    }
    try {
        report(className, message);
    } catch (...) {
        // Nothing may leave notify(): a failing handler must not end the program.
        qCritical("the error handler failed on %s", qUtf8Printable(className));
    }
}

namespace {

// Qt names its standard buttons (Yes, No, Cancel) in the context "QPlatformTheme"; some of its
// translations, Slovak among them, still hold those texts under the older "QDialogButtonBox".
class ButtonTextTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        const QString text = QTranslator::translate(context, source, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            return QTranslator::translate("QDialogButtonBox", source, disambiguation, n);
        return text;
    }
};

} // namespace

QTranslator* Application::installQtTranslation(const QString& language) {
    QTranslator* translator = new ButtonTextTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
