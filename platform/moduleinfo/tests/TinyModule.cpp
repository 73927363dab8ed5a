// A module of one operation, built by melvora_module(), for the reader's and the contract's
// tests. Its operation calls one of the program's call-back functions, so it loads only into
// a process that exports it.
#include "HostExports.h"
#include "Records.h"

MELVORA_EXPORT uint8_t MELVORA_STDCALL GetProc(int32_t index, PrcData* data) {
    if (index != 1 || !data)
        return 0;
    bstr::assign(&data->ProcName, u"Hello");
    return 1;
}

MELVORA_EXPORT void MELVORA_STDCALL Hello(void*, char16_t* fileList) {
    UpdateFiles(fileList, nullptr);
}

// Visible by its declaration, yet not named in EXPORTS: the module keeps it to itself.
MELVORA_EXPORT int NotAnOperation() {
    return 42;
}
