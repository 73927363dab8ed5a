#include "Application.h"

#include "CaughtException.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>

namespace {

Application::ErrorHandler& errorHandler() {
    static Application::ErrorHandler current;
    return current;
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
    const CaughtException caught = currentException();
    try {
        report(caught.className, caught.message);
    } catch (...) {
        // Nothing may leave notify(): a failing handler must not end the program.
        qCritical("the error handler failed on %s", qUtf8Printable(caught.className));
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
