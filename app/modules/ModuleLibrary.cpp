/*
 * Loads a module file with dlopen only after a chain of checks: an absolute path, a regular file,
 * the module signature in its version texts, and the ownership test of moduletrust. Only a trust
 * refusal or a dlopen failure gives a reason; the other refusals leave why empty. Symbol looks up
 * exports through the handle until the destructor unloads it.
 */
#include "modules/ModuleLibrary.h"

#include "modules/ModuleTrust.h"

#include "ModuleInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

std::unique_ptr<ModuleLibrary> ModuleLibrary::Open(const QString& path, QString* why) {
    const auto refuse = [&](const QString& text) {
        if (why)
            *why = text;
        return nullptr;
    };
    if (!path.startsWith(QLatin1Char('/')))
        return refuse(QString());
    const QFileInfo info(path);
    if (!info.isFile())
        return refuse(QString());
    if (!moduleinfo::readVersionTexts(QFile::encodeName(path).toStdString()).isModule())
        return refuse(QString());
    const QString reason = moduletrust::UntrustedReason(path);
    if (!reason.isEmpty())
        return refuse(reason);
    // The file the checks read, by its absolute name.
    const QByteArray file = QFile::encodeName(info.canonicalFilePath());
    // RTLD_NOW resolves every symbol here, so a missing one refuses the load instead of failing
    // later during a call.
    void* handle = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        return refuse(QStringLiteral("Modul sa nedá načítať: ") +
                      QString::fromLocal8Bit(error ? error : "neznáma chyba"));
    }
    // Emptied on success, so no text from a caller's earlier use stays.
    if (why)
        why->clear();
    return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(handle));
}

ModuleLibrary::~ModuleLibrary() {
    // Objects queued with deleteLater still run their destructors while the module's code is
    // loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::dlclose(handle_);
}

void* ModuleLibrary::Symbol(const QByteArray& name) const {
    return ::dlsym(handle_, name.constData());
}
