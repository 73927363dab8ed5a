#pragma once

// Functions that cross a deliverable use the Windows standard calling convention there; on
// x86-64 there is only one convention, so the marker is empty and kept for the reader.
#define MELVORA_STDCALL

// A function another deliverable binds by name: C linkage, visible from the shared object.
#define MELVORA_EXPORT extern "C" __attribute__((visibility("default")))
