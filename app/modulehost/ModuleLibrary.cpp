/*
 * Checks a module file and loads it. Check accepts only an absolute path to a regular file that
 * carries module version texts and passes moduletrust, and gives back its canonical encoded name.
 * Open runs Check and then Load. The destructor and OwnSymbol make sure that what runs comes from
 * the module itself.
 */
#include "modulehost/ModuleLibrary.h"

#include "modulehost/ModuleTrust.h"

#include "ModuleInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

QByteArray ModuleLibrary::Check(const QString& path, QString* why) {
    const auto refuse = [&](const QString& text) {
        if (why)
            *why = text;
        return QByteArray();
    };
    // A relative path, a missing file or a file that is no module refuses with an empty why, so
    // callers keep its rows silently. Only an untrust reason gives text.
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
    if (why)
        why->clear();
    // The file the checks read, by its absolute name.
    return QFile::encodeName(info.canonicalFilePath());
}

std::unique_ptr<ModuleLibrary> ModuleLibrary::Open(const QString& path, QString* why) {
    const QByteArray file = Check(path, why);
    return file.isEmpty() ? nullptr : Load(file, why);
}

std::unique_ptr<ModuleLibrary> ModuleLibrary::Load(const QByteArray& file, QString* why) {
    // With RTLD_NOW a missing symbol fails here, at load time, and not later inside an operation.
    void* handle = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (why)
            *why = LoadFailure(::dlerror());
        return nullptr;
    }
    return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(handle));
}

ModuleLibrary::~ModuleLibrary() {
    // Objects queued with deleteLater are destroyed while the module's code is still mapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::dlclose(handle_);
}

void* ModuleLibrary::OwnSymbol(void* handle, const char* name) {
    void* symbol = ::dlsym(handle, name);
    if (!symbol)
        return nullptr;
    struct link_map* own = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || !own)
        return nullptr;
    Dl_info info{};
    struct link_map* holder = nullptr;
    // The link map that holds the address differs from the module's own when the symbol comes from
    // one of its dependencies. That symbol is then refused.
    if (!::dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) || !holder)
        return nullptr;
    return holder == own ? symbol : nullptr;
}

QString ModuleLibrary::LoadFailure(const char* dlerrorText) {
    return QStringLiteral("Modul sa nedá načítať: ") +
           QString::fromLocal8Bit(dlerrorText ? dlerrorText : "neznáma chyba");
}
