#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Takes the warnings Qt reports (qWarning) while it lives, instead of the standard error
// output; other messages go on to the handler before it, which is put back when it ends. One
// at a time.
class WarningCapture {
public:
    WarningCapture() : previous_(qInstallMessageHandler(&WarningCapture::take)) {
        current() = this;
    }
    ~WarningCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    const QStringList& warnings() const { return warnings_; }

private:
    static WarningCapture*& current() {
        static WarningCapture* capture = nullptr;
        return capture;
    }
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        WarningCapture* capture = current();
        if (capture && type == QtWarningMsg)
            capture->warnings_.append(text);
        else if (capture && capture->previous_)
            capture->previous_(type, context, text);
    }

    QtMessageHandler previous_;
    QStringList warnings_;
};
