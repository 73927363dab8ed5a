// Reads a file's ID3v2.3 tag through the library's exports, sets the slots named on the
// command line, and saves the record back: the other side of mutagen_interop.py.
//
//   ormlet_tag2_save FILE [SLOT=TEXT ...]
//
// SLOT is a slot number 0 to 11 (record order); TEXT its CP1250 bytes. Prints the status of
// the read and of the save, then the twelve slots as read, in hex, one a line.
#include "Ormlet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [SLOT=TEXT ...]\n", argv[0]);
        return 2;
    }
    TTag2Rec record{};
    TTag2Rec* pointer = &record;
    const TTagStatus read = GetTAG2(argv[1], &pointer);
    TTag2Rec before = record;
    for (int i = 2; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        const int slot = equals ? std::atoi(argv[i]) : -1;
        if (slot < 0 || slot >= kTag2Slots) {
            std::fprintf(stderr, "bad slot: %s\n", argv[i]);
            return 2;
        }
        const size_t length = std::min<size_t>(std::strlen(equals + 1), 255);
        record.Slots[slot].Len = uint8_t(length);
        std::memcpy(record.Slots[slot].Chars, equals + 1, length);
    }
    const TTagStatus saved = SetTAG2(argv[1], &pointer);
    std::printf("%d %d\n", int(read), int(saved));
    for (const TTag2Text& slot : before.Slots) {
        for (int i = 0; i < slot.Len; ++i)
            std::printf("%02x", slot.Chars[i]);
        std::printf("\n");
    }
    return 0;
}
