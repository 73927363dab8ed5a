// The module's exports: GetProc with the operation table, and the four operations, each run in
// the frame they share.
#include "HostDir.h"
#include "ModuleBox.h"
#include "TBIG_Letters.h"
#include "TDBF.h"
#include "TFileNamerF.h"
#include "TSDirF.h"

#include "Bstr.h"
#include "FileListText.h"
#include "Paths.h"
#include "Records.h"
#include "Stdcall.h"

#include <QApplication>
#include <QFile>

#include <array>

namespace {

struct Operation {
    const char16_t* ProcName;
    const char16_t* ProcTitle;
    const char16_t* Description;
    const char16_t* Version;
};

// The operations GetProc offers; SortToDir and DBF are exported but not offered.
constexpr std::array<Operation, 2> ModulProcTable{{
    {u"RenameFromID3Tag", u"Pomenovať súbory podľa ID3 Tag",
     u"Pomenuje súbory podľa informácie z ID3Tag", u"1.1"},
    {u"BIG", u"Zmeniť na veľké/malé písmená", u"Zmení vybrané položky na veľké alebo malé písmená",
     u"1.1"},
}};

// Set up when the program loads the module, undone when it unloads it.
struct Loaded {
    Loaded() {
        pellory::setHostDir(QFile::decodeName(QByteArray::fromStdString(paths::programFolder())));
        pellory::routeBoxesToProgram();
    }
    ~Loaded() { pellory::setHostDir(QString()); }
} loaded;

// The frame of every operation: the dialog belongs to the program's active window, gets the
// list of files, and is gone when the export returns; a failure is shown in the module's box
// and never reaches the program. The program's window handle is not needed.
template <typename Dialog> void runOperation(char16_t* fileList) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return; // no windows to show in this process
    pellory::guarded([fileList] {
        QStringList files;
        for (const std::u16string& path : filelist::paths(bstr::toU16(fileList)))
            files.append(QString::fromStdU16String(path));
        Dialog dialog(QApplication::activeWindow());
        dialog.Execute(files);
    });
}

} // namespace

MELVORA_EXPORT uint8_t MELVORA_STDCALL GetProc(int32_t index, PrcData* data) {
    if (!data || index < 1 || index > int32_t(ModulProcTable.size()))
        return 0;
    const Operation& operation = ModulProcTable[size_t(index - 1)];
    try {
        bstr::assign(&data->ProcName, operation.ProcName);
        bstr::assign(&data->ProcTitle, operation.ProcTitle);
        bstr::assign(&data->Description, operation.Description);
        bstr::assign(&data->Version, operation.Version);
    } catch (...) {
        return 0; // out of memory: nothing may unwind into the program
    }
    return 1;
}

MELVORA_EXPORT void MELVORA_STDCALL SortToDir(void*, char16_t* Files) {
    runOperation<pellory::TSDirF>(Files);
}

MELVORA_EXPORT void MELVORA_STDCALL DBF(void*, char16_t* Files) {
    runOperation<pellory::TDBF>(Files);
}

MELVORA_EXPORT void MELVORA_STDCALL RenameFromID3Tag(void*, char16_t* Files) {
    runOperation<pellory::TFileNamerF>(Files);
}

MELVORA_EXPORT void MELVORA_STDCALL BIG(void*, char16_t* Files) {
    runOperation<pellory::TBIG_Letters>(Files);
}
