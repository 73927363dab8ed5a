// Tags this library writes must read right in TagLib, the library most players use, and tags
// TagLib writes must read right here and survive a save of another field.

#include "Cp1250.h"
#include "Ormlet.h"
#include "TestFiles.h"

#include <attachedpictureframe.h>
#include <commentsframe.h>
#include <id3v1tag.h>
#include <id3v2header.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <mpegproperties.h>
#include <textidentificationframe.h>
#include <urllinkframe.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The frame IDs of the record's slots, in slot order. TagLib reads TYER of a version 3 tag
// as TDRC.
constexpr std::array<const char*, kTag2Slots> kSlotFrames = {
    "TRCK", "TENC", "WXXX", "TCOP", "TOPE", "TCOM", "TCON", "COMM", "TDRC", "TALB", "TPE1", "TIT2"};

TagLib::String toTagLib(std::u16string_view text) {
    // Test texts stay in the basic plane, so one unit is one character.
    return TagLib::String(std::wstring(text.begin(), text.end()));
}

std::u16string fromTagLib(const TagLib::String& text) {
    const std::wstring wide = text.toWString();
    return std::u16string(wide.begin(), wide.end());
}

template <size_t N> void setText(ShortText<N>& field, std::u16string_view text) {
    const std::string bytes = cp1250::encode(text);
    ASSERT_LE(bytes.size(), N);
    field.Len = static_cast<uint8_t>(bytes.size());
    std::memcpy(field.Chars, bytes.data(), bytes.size());
}

template <size_t N> std::string bytesOf(const ShortText<N>& field) {
    return std::string(reinterpret_cast<const char*>(field.Chars), field.Len);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What TagLib reads for a slot's frame: the text, the URL or the comment without a
// description; empty when the frame is missing.
std::u16string slotInTagLib(const TagLib::ID3v2::Tag& tag, const char* id) {
    const TagLib::ID3v2::FrameList& frames = tag.frameList(id);
    for (const TagLib::ID3v2::Frame* f : frames) {
        if (auto* url = dynamic_cast<const TagLib::ID3v2::UserUrlLinkFrame*>(f)) {
            if (url->description().isEmpty())
                return fromTagLib(url->url());
        } else if (auto* comm = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(f)) {
            if (comm->description().isEmpty())
                return fromTagLib(comm->text());
        } else {
            return fromTagLib(f->toString());
        }
    }
    return u"";
}

class Interop : public ::testing::Test {
protected:
    // MPEG-1 Layer III frames, 128 kbit/s, 44.1 kHz: enough for TagLib to find the stream.
    static std::string audio() {
        std::string out;
        for (int i = 0; i < 40; ++i) {
            std::string frame(417, '\0');
            frame.replace(0, 4, "\xFF\xFB\x90\x44");
            for (size_t j = 4; j < frame.size(); ++j)
                frame[j] = char((i * 31 + j * 7) % 251);
            out += frame;
        }
        return out;
    }

    void writeAudio() { std::ofstream(mp3_, std::ios::binary) << audio(); }

    ScratchDir dir_;
    fs::path mp3_ = dir_.file("song.mp3");
};

// ---- written here, read by TagLib ------------------------------------------------------

struct Tag2Case {
    const char* name;
    std::array<std::u16string, kTag2Slots> slots; // in slot order
};

std::u16string repeat(char16_t c, size_t n) {
    return std::u16string(n, c);
}

TEST_F(Interop, OurId3v2TagReadsTheSameInTagLib) {
    // Texts that ISO-8859-1 spells like CP1250 go as encoding 0, the rest as UTF-16: either
    // way they read the same there. A URL is ISO-8859-1 by the format.
    const Tag2Case cases[] = {
        {"slovak",
         {u"1/3", u"Kódovač č. 2", u"http://www.example.sk/", u"© 2004 Slovenská filharmónia",
          u"Ľudová pieseň", u"Ján Cikker, Eugen Suchoň", u"Vážna hudba",
          u"Ťažký, ľúbezný a žiarivý", u"2004", u"Zimná pieseň č. 1",
          u"Šťastný Ďuro & Žofia Ňaňková", u"Zimná pieseň č. 1: šťastný ľad, žiara"}},
        {"accented",
         {u"7/12", u"LAME 3.100", u"http://www.example.sk/~ján", u"© 1998 Opus", u"Béla Bartók",
          u"Zoltán Kodály", u"Iný", u"Nahrané v Bratislave, Ádám és Éva", u"1998",
          u"Über die Brücke", u"Ján Rázus & Dömötör Ékes", u"Úsvit nad Dunajom, Óda"}},
        {"full slots",
         {repeat(u'1', 255), repeat(u'e', 255), u"http://x.sk/" + repeat(u'u', 243),
          repeat(u'c', 255), repeat(u'o', 255), repeat(u'm', 255), repeat(u'g', 255),
          repeat(u'ž', 255), repeat(u'2', 255), repeat(u'á', 255), repeat(u'Ü', 255),
          repeat(u'č', 255)}},
        {"empty", {}},
    };
    for (const Tag2Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAudio();
        const std::string audioBytes = readFile(mp3_);
        TTag2Rec rec{};
        for (int i = 0; i < kTag2Slots; ++i)
            setText(rec.Slots[i], c.slots[i]);
        TTag2Rec* p = &rec;
        ASSERT_EQ(SetTAG2(mp3_.c_str(), &p), tsOk);

        TagLib::MPEG::File f(mp3_.c_str(), true);
        ASSERT_TRUE(f.isValid());
        ASSERT_TRUE(f.hasID3v2Tag());
        const TagLib::ID3v2::Tag& tag = *f.ID3v2Tag();
        EXPECT_EQ(tag.header()->majorVersion(), 3u);
        EXPECT_EQ(tag.header()->completeTagSize(), static_cast<unsigned>(rec.TagSize));
        for (int i = 0; i < kTag2Slots; ++i)
            EXPECT_EQ(slotInTagLib(tag, kSlotFrames[i]), c.slots[i]) << kSlotFrames[i];
        // TagLib finds the audio right after our tag.
        ASSERT_NE(f.audioProperties(), nullptr);
        EXPECT_EQ(f.audioProperties()->bitrate(), 128);
        EXPECT_EQ(f.audioProperties()->sampleRate(), 44100);
        EXPECT_EQ(readFile(mp3_).substr(static_cast<size_t>(rec.TagSize)), audioBytes);
        fs::remove(mp3_);
    }
}

TEST_F(Interop, Id3v1ReadsTheSameBothWays) {
    // TagLib reads byte 125 = 0 as a version 1.1 block with a track number, so the comment
    // stays within 28 characters here.
    writeAudio();
    TTag1Rec rec{};
    setText(rec.Title, u"Úsvit nad Dunajom, Óda o rieke"); // the whole 30 characters
    setText(rec.Artist, u"Dömötör Ékes");
    setText(rec.Album, u"Über die Brücke");
    setText(rec.Year, u"1998");
    setText(rec.Comment, u"Nahrané v Bratislave");
    rec.Track = 7;
    rec.Genre = 17;
    TTag1Rec* p = &rec;
    ASSERT_EQ(SetTAG1(mp3_.c_str(), &p), tsOk);
    {
        TagLib::MPEG::File f(mp3_.c_str(), false);
        ASSERT_TRUE(f.hasID3v1Tag());
        const TagLib::ID3v1::Tag& tag = *f.ID3v1Tag();
        EXPECT_EQ(fromTagLib(tag.title()), u"Úsvit nad Dunajom, Óda o rieke");
        EXPECT_EQ(fromTagLib(tag.artist()), u"Dömötör Ékes");
        EXPECT_EQ(fromTagLib(tag.album()), u"Über die Brücke");
        EXPECT_EQ(tag.year(), 1998u);
        EXPECT_EQ(fromTagLib(tag.comment()), u"Nahrané v Bratislave");
        EXPECT_EQ(tag.track(), 7u);
        EXPECT_EQ(tag.genreNumber(), 17u);
    }

    // And TagLib's own block reads the same here.
    {
        TagLib::MPEG::File f(mp3_.c_str(), false);
        TagLib::ID3v1::Tag* tag = f.ID3v1Tag(true);
        tag->setTitle(toTagLib(u"Zimné ráno"));
        tag->setArtist(toTagLib(u"Zoltán Kodály"));
        tag->setComment(toTagLib(u"Óda és ß"));
        tag->setTrack(11);
        tag->setGenre("Jazz");
        ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone, TagLib::ID3v2::v3,
                           TagLib::File::DoNotDuplicate));
    }
    ASSERT_EQ(GetTAG1(mp3_.c_str(), &p), tsOk);
    EXPECT_EQ(bytesOf(rec.Title), cp1250::encode(u"Zimné ráno"));
    EXPECT_EQ(bytesOf(rec.Artist), cp1250::encode(u"Zoltán Kodály"));
    EXPECT_EQ(bytesOf(rec.Album), cp1250::encode(u"Über die Brücke"));
    EXPECT_EQ(bytesOf(rec.Comment), cp1250::encode(u"Óda és ß"));
    EXPECT_EQ(rec.Track, 11);
    EXPECT_EQ(rec.Genre, 8);
}

// ---- written by TagLib, read here and saved back -----------------------------------------

// TagLib writes version 4 unless told otherwise. Such a tag cannot be read here: it reads as
// damaged, SetTAG2 leaves the file alone (a new tag in front would bury it in the audio), and
// DelTAG2 removes it whole, after which the program's own tag can be written.
TEST_F(Interop, Id3v24TagFromTagLibIsLeftAloneAndCanBeDeleted) {
    writeAudio();
    const std::string audioBytes = readFile(mp3_);
    {
        TagLib::MPEG::File f(mp3_.c_str(), false);
        TagLib::ID3v2::Tag* tag = f.ID3v2Tag(true);
        tag->setTitle(toTagLib(u"Zimná pieseň č. 1"));
        tag->setArtist(toTagLib(u"Ľudová"));
        ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4,
                           TagLib::File::DoNotDuplicate));
    }
    const std::string tagged = readFile(mp3_);
    ASSERT_EQ(tagged.substr(0, 4), std::string("ID3\x04", 4));

    TTag2Rec rec{};
    TTag2Rec* p = &rec;
    EXPECT_EQ(GetTAG2(mp3_.c_str(), &p), tsBadTag);
    setText(rec.Title, u"Nový");
    EXPECT_EQ(SetTAG2(mp3_.c_str(), &p), tsBadTag);
    EXPECT_EQ(readFile(mp3_), tagged);

    ASSERT_EQ(DelTAG2(mp3_.c_str()), tsOk);
    EXPECT_EQ(readFile(mp3_), audioBytes);
    ASSERT_EQ(SetTAG2(mp3_.c_str(), &p), tsOk);
    TagLib::MPEG::File f(mp3_.c_str(), false);
    ASSERT_TRUE(f.hasID3v2Tag());
    EXPECT_EQ(f.ID3v2Tag()->header()->majorVersion(), 3u);
    EXPECT_EQ(fromTagLib(f.ID3v2Tag()->title()), u"Nový");
}

TEST_F(Interop, NumericGenreFromTagLibReadsAsItsName) {
    // TagLib writes a genre number into a version 3 tag as "(17)".
    writeAudio();
    {
        TagLib::MPEG::File f(mp3_.c_str(), false);
        TagLib::ID3v2::Tag* tag = f.ID3v2Tag(true);
        tag->setTitle("Song");
        auto* genre = new TagLib::ID3v2::TextIdentificationFrame("TCON", TagLib::String::Latin1);
        genre->setText("17");
        tag->addFrame(genre);
        ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                           TagLib::File::DoNotDuplicate));
    }
    ASSERT_NE(readFile(mp3_).find("(17)"), std::string::npos);

    TTag2Rec rec{};
    TTag2Rec* p = &rec;
    ASSERT_EQ(GetTAG2(mp3_.c_str(), &p), tsOk);
    EXPECT_EQ(bytesOf(rec.Genre), "Rock");
    setText(rec.Title, u"Other song");
    ASSERT_EQ(SetTAG2(mp3_.c_str(), &p), tsOk);

    TagLib::MPEG::File f(mp3_.c_str(), false);
    ASSERT_TRUE(f.hasID3v2Tag());
    EXPECT_EQ(f.ID3v2Tag()->title(), "Other song");
    EXPECT_EQ(f.ID3v2Tag()->genre(), "Rock");
}

class InteropFromTagLib : public Interop {
protected:
    // A version 3 tag as players write it: UTF-16 texts, a picture first (so the tag is far
    // longer than 4 KB and the texts come after it), TXXX frames, a described comment ahead
    // of the plain one, and texts CP1250 cannot hold.
    void writeTagLibTag() {
        writeAudio();
        using namespace TagLib;
        MPEG::File f(mp3_.c_str(), false);
        ID3v2::Tag* tag = f.ID3v2Tag(true);

        auto* picture = new ID3v2::AttachedPictureFrame;
        picture->setMimeType("image/jpeg");
        picture->setType(ID3v2::AttachedPictureFrame::FrontCover);
        picture->setDescription(toTagLib(u"Obal"));
        picture->setTextEncoding(String::UTF16);
        picture_ = ByteVector(20000, 'j');
        for (unsigned i = 0; i < picture_.size(); ++i)
            picture_[i] = char(i * 13 % 256);
        picture->setPicture(picture_);
        tag->addFrame(picture);

        for (int i = 0; i < kTag2Slots; ++i) {
            const char* id = kSlotFrames[i];
            if (std::strcmp(id, "WXXX") == 0) {
                auto* url = new ID3v2::UserUrlLinkFrame(String::UTF16);
                url->setUrl(toTagLib(kTexts[i]));
                tag->addFrame(url);
            } else if (std::strcmp(id, "COMM") == 0) {
                auto* described = new ID3v2::CommentsFrame(String::UTF16);
                described->setLanguage("eng");
                described->setDescription("iTunNORM");
                described->setText(" 000003C1 00000402 00004B2A 00004D4E");
                tag->addFrame(described);
                auto* plain = new ID3v2::CommentsFrame(String::UTF16);
                plain->setLanguage("slk");
                plain->setText(toTagLib(kTexts[i]));
                tag->addFrame(plain);
            } else {
                auto* text = new ID3v2::TextIdentificationFrame(id, String::UTF16);
                text->setText(toTagLib(kTexts[i]));
                tag->addFrame(text);
            }
        }
        tag->addFrame(new ID3v2::UserTextIdentificationFrame(
            "REPLAYGAIN_TRACK_GAIN", StringList("-6.20 dB"), String::UTF16));
        tag->addFrame(new ID3v2::UserTextIdentificationFrame(
            toTagLib(u"Nálada"), StringList(toTagLib(u"Veselá, ľahká")), String::UTF16));
        ASSERT_TRUE(f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v3, File::DoNotDuplicate));
    }

    // The audio and anything else after the ID3v2 tag, as TagLib sees the tag's length.
    std::string afterTag() {
        TagLib::MPEG::File f(mp3_.c_str(), false);
        EXPECT_TRUE(f.hasID3v2Tag());
        return readFile(mp3_).substr(f.ID3v2Tag()->header()->completeTagSize());
    }

    // Slot order; the artist, copyright and composer hold characters CP1250 has not.
    static constexpr std::array<std::u16string_view, kTag2Slots> kTexts = {
        u"3/9",
        u"LAME 3.100",
        u"http://www.example.sk/",
        u"℗ 2004 Opus",
        u"Mikuláš Schneider-Trnavský",
        u"Eugen Suchoň a Пётр",
        u"Ľudová",
        u"Pôvodná nahrávka, 1954",
        u"2004",
        u"Žltá ľalia",
        u"Dvořák & 日本",
        u"Čierny kôň ťahá"};

    TagLib::ByteVector picture_;
};

TEST_F(InteropFromTagLib, Utf16FramesReadIntoCp1250Slots) {
    ASSERT_NO_FATAL_FAILURE(writeTagLibTag());
    {
        // The frames really are version 3 and UTF-16 on disk.
        TagLib::MPEG::File f(mp3_.c_str(), false);
        ASSERT_EQ(f.ID3v2Tag()->header()->majorVersion(), 3u);
        ASSERT_GT(f.ID3v2Tag()->header()->completeTagSize(), 20000u);
        auto* title = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(
            f.ID3v2Tag()->frameList("TIT2").front());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->textEncoding(), TagLib::String::UTF16);
    }

    TTag2Rec rec;
    std::memset(&rec, 0x55, sizeof rec);
    TTag2Rec* p = &rec;
    ASSERT_EQ(GetTAG2(mp3_.c_str(), &p), tsOk);
    for (int i = 0; i < kTag2Slots; ++i)
        EXPECT_EQ(bytesOf(rec.Slots[i]), cp1250::encode(kTexts[i])) << kSlotFrames[i];
    EXPECT_EQ(bytesOf(rec.Artist), "Dvo\xF8\xE1k & ??");
}

TEST_F(InteropFromTagLib, OtherFramesSurviveASaveOfTheTitle) {
    ASSERT_NO_FATAL_FAILURE(writeTagLibTag());
    const std::string audioBytes = afterTag();

    // As the program saves: read the tag, change one field, write the record back.
    TTag2Rec rec{};
    TTag2Rec* p = &rec;
    ASSERT_EQ(GetTAG2(mp3_.c_str(), &p), tsOk);
    setText(rec.Title, u"Nový názov");
    ASSERT_EQ(SetTAG2(mp3_.c_str(), &p), tsOk);

    EXPECT_EQ(afterTag(), audioBytes);
    TagLib::MPEG::File f(mp3_.c_str(), false);
    ASSERT_TRUE(f.hasID3v2Tag());
    const TagLib::ID3v2::Tag& tag = *f.ID3v2Tag();
    EXPECT_EQ(tag.header()->majorVersion(), 3u);

    // The edited field, and the untouched ones with every character they had.
    for (int i = 0; i < kTag2Slots; ++i) {
        const std::u16string expected = i == 11 ? u"Nový názov" : std::u16string(kTexts[i]);
        EXPECT_EQ(slotInTagLib(tag, kSlotFrames[i]), expected) << kSlotFrames[i];
    }

    const TagLib::ID3v2::FrameList pictures = tag.frameList("APIC");
    ASSERT_EQ(pictures.size(), 1u);
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(pictures.front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mimeType(), "image/jpeg");
    EXPECT_EQ(picture->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    EXPECT_EQ(fromTagLib(picture->description()), u"Obal");
    EXPECT_TRUE(picture->picture() == picture_);

    auto* gain = TagLib::ID3v2::UserTextIdentificationFrame::find(
        const_cast<TagLib::ID3v2::Tag*>(&tag), "REPLAYGAIN_TRACK_GAIN");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->fieldList().back(), "-6.20 dB");
    auto* mood = TagLib::ID3v2::UserTextIdentificationFrame::find(
        const_cast<TagLib::ID3v2::Tag*>(&tag), toTagLib(u"Nálada"));
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(fromTagLib(mood->fieldList().back()), u"Veselá, ľahká");

    int described = 0;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("COMM")) {
        auto* comm = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame);
        ASSERT_NE(comm, nullptr);
        if (comm->description() == "iTunNORM") {
            ++described;
            EXPECT_EQ(comm->language(), "eng");
            EXPECT_EQ(comm->text(), " 000003C1 00000402 00004B2A 00004D4E");
        }
    }
    EXPECT_EQ(described, 1);

    // And it reads back here as saved.
    TTag2Rec again{};
    TTag2Rec* q = &again;
    ASSERT_EQ(GetTAG2(mp3_.c_str(), &q), tsOk);
    for (int i = 0; i < kTag2Slots; ++i)
        EXPECT_EQ(bytesOf(again.Slots[i]), bytesOf(rec.Slots[i])) << kSlotFrames[i];
}

} // namespace
