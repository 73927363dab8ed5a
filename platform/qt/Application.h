#pragma once

#include <QApplication>
#include <QString>

class QTranslator;

#include <functional>

// The program's application object. An exception that escapes an event handler (a slot, a
// timer, a paint) is caught here and handed to the error handler the main window sets, and the
// program goes on with the next event.
class Application : public QApplication {
public:
    // className: the exception's type as the source names it ("std::runtime_error"), or
    // "Exception" when the thrown thing has no type to show.
    using ErrorHandler = std::function<void(const QString& className, const QString& message)>;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // An empty handler puts back the default, which writes the error to the standard error.
    static void setErrorHandler(ErrorHandler handler);
    // Hands the exception being handled (inside a catch block) to the error handler.
    static void reportCurrentException();
    // Installs Qt's own translation into a language ("qtbase_sk.qm" among Qt's translations),
    // so that standard buttons, dialogs and edit menus speak it. Returns the installed
    // translator (the application owns it), null when Qt has no such translation.
    static QTranslator* installQtTranslation(const QString& language);
};
