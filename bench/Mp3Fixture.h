#pragma once

#include <cstdint>
#include <string>

// Builds plausible MP3 files for the benchmarks: an ID3v2.3 tag with the usual frames and
// padding, MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz) and an ID3v1 tag. Texts are
// encoding 0 and use only characters that CP1250 and ISO-8859-1 share, so every reader
// decodes them alike.
class Mp3Fixture {
public:
    // The file's bytes; number varies the texts and the frame contents.
    static std::string build(uint32_t number, size_t tagBytes, size_t audioBytes);
    static void write(const std::string& path, const std::string& bytes);

    // The title the file of this number carries in both tags.
    static std::string title(uint32_t number);

private:
    static std::string id3v2(uint32_t number, size_t tagBytes);
    static std::string frames(uint32_t number, size_t audioBytes);
    static std::string id3v1(uint32_t number);
};
