#pragma once

// What a module file carries besides its exports, in two sections of its ELF file that the
// program reads without loading the file:
//   ".melvora_version": UTF-8 texts "Key=Value", each ended by a NUL; an empty text or the
//                       section's end ends the list.
//   ".melvora_icons":   per operation, in the order of its operations, a 4-byte little-endian
//                       byte count and that many bytes of PNG data; a count of 0 is no icon.
// A module built by this project gets both from melvora_module() (cmake/MelvoraModule.cmake).
// One written by hand can declare its texts with the macro below.

#define MELVORA_VERSION_SECTION ".melvora_version"
#define MELVORA_ICONS_SECTION ".melvora_icons"

// Declares a module's version texts, e.g.
//   MELVORA_MODULE_VERSION_TEXTS("InternalName=*ModulMelvora*\0"
//                                "FileVersion=1.0.0.0\0");
// The literal's own final NUL ends the list.
#define MELVORA_MODULE_VERSION_TEXTS(texts)                                                        \
    __attribute__((section(MELVORA_VERSION_SECTION),                                               \
                   used)) static const char melvoraModuleVersionTexts[] = texts

namespace modulesig {

inline constexpr char kVersionSection[] = MELVORA_VERSION_SECTION;
inline constexpr char kIconsSection[] = MELVORA_ICONS_SECTION;

// The InternalName that marks a file as a module; compared ignoring letter case.
inline constexpr char kSignature[] = "*ModulMelvora*";

} // namespace modulesig
