#pragma once

// The records that cross deliverables as they lie in memory: packed, little-endian, no gaps.
// Their layout is an interface format shared by the program, the tag library and the modules.

#include <cstddef>
#include <cstdint>

using TTagStatus = uint8_t;
inline constexpr TTagStatus tsOk = 0;
inline constexpr TTagStatus tsOpenFailed = 1;
inline constexpr TTagStatus tsNoTag = 2;
inline constexpr TTagStatus tsWriteFailed = 3;
inline constexpr TTagStatus tsBadTag = 4;
inline constexpr TTagStatus tsTooShort = 5;

// A length-prefixed 8-bit (CP1250) text with room for N characters; no terminating NUL.
template <size_t N> struct ShortText {
    uint8_t Len;
    uint8_t Chars[N];
    static constexpr size_t Room = N;
};

#pragma pack(push, 1)

struct TTag1Rec {
    ShortText<30> Title;
    ShortText<30> Artist;
    ShortText<30> Album;
    ShortText<4> Year;
    // The comment's 30th character and the track number are one byte.
    union {
        ShortText<30> Comment;
        struct {
            uint8_t CommentHead[30];
            uint8_t Track;
        };
    };
    uint8_t Genre;
};

using TTag2Text = ShortText<255>;

inline constexpr int kTag2Slots = 12;

// Slot order is also the order of the frames on disk.
struct TTag2Rec {
    union {
        struct {
            TTag2Text Track;
            TTag2Text Encoder;
            TTag2Text Url;
            TTag2Text Copyright;
            TTag2Text OrigArtist;
            TTag2Text Composer;
            TTag2Text Genre;
            TTag2Text Comment;
            TTag2Text Year;
            TTag2Text Album;
            TTag2Text Artist;
            TTag2Text Title;
        };
        TTag2Text Slots[kTag2Slots];
    };
    int32_t TagSize;
};

struct TExtInfRec {
    int32_t FileLength;
    uint8_t MpegVersion;
    uint8_t Layer;
    int32_t Duration;
    int32_t SampleRate;
    int32_t Bitrate;
    uint8_t NoCrc;
    uint8_t Copyrighted;
    uint8_t OriginalFlag;
    uint8_t JointStereo;
    uint8_t PaddingFlag;
};

#pragma pack(pop)

static_assert(sizeof(TTag1Rec) == 130);
static_assert(offsetof(TTag1Rec, Title) == 0);
static_assert(offsetof(TTag1Rec, Artist) == 31);
static_assert(offsetof(TTag1Rec, Album) == 62);
static_assert(offsetof(TTag1Rec, Year) == 93);
static_assert(offsetof(TTag1Rec, Comment) == 98);
static_assert(offsetof(TTag1Rec, Track) == 128);
static_assert(offsetof(TTag1Rec, Genre) == 129);

static_assert(sizeof(TTag2Text) == 256);
static_assert(sizeof(TTag2Rec) == 3076);
static_assert(offsetof(TTag2Rec, Track) == 0);
static_assert(offsetof(TTag2Rec, Encoder) == 256);
static_assert(offsetof(TTag2Rec, Url) == 512);
static_assert(offsetof(TTag2Rec, Copyright) == 768);
static_assert(offsetof(TTag2Rec, OrigArtist) == 1024);
static_assert(offsetof(TTag2Rec, Composer) == 1280);
static_assert(offsetof(TTag2Rec, Genre) == 1536);
static_assert(offsetof(TTag2Rec, Comment) == 1792);
static_assert(offsetof(TTag2Rec, Year) == 2048);
static_assert(offsetof(TTag2Rec, Album) == 2304);
static_assert(offsetof(TTag2Rec, Artist) == 2560);
static_assert(offsetof(TTag2Rec, Title) == 2816);
static_assert(offsetof(TTag2Rec, TagSize) == 3072);

static_assert(sizeof(TExtInfRec) == 23);
static_assert(offsetof(TExtInfRec, FileLength) == 0);
static_assert(offsetof(TExtInfRec, MpegVersion) == 4);
static_assert(offsetof(TExtInfRec, Layer) == 5);
static_assert(offsetof(TExtInfRec, Duration) == 6);
static_assert(offsetof(TExtInfRec, SampleRate) == 10);
static_assert(offsetof(TExtInfRec, Bitrate) == 14);
static_assert(offsetof(TExtInfRec, NoCrc) == 18);
static_assert(offsetof(TExtInfRec, Copyrighted) == 19);
static_assert(offsetof(TExtInfRec, OriginalFlag) == 20);
static_assert(offsetof(TExtInfRec, JointStereo) == 21);
static_assert(offsetof(TExtInfRec, PaddingFlag) == 22);

// The caller's procedure that the tag library calls after each copied block.
using TTagCallback = void (*)();

// One module operation as the module describes it: four system wide strings. The module frees
// a field's previous text (a null field is empty) and stores one it allocated.
#pragma pack(push, 1)
struct PrcData {
    char16_t* ProcName;
    char16_t* ProcTitle;
    char16_t* Description;
    char16_t* Version;
};
#pragma pack(pop)

static_assert(sizeof(PrcData) == 32);
static_assert(offsetof(PrcData, ProcName) == 0);
static_assert(offsetof(PrcData, ProcTitle) == 8);
static_assert(offsetof(PrcData, Description) == 16);
static_assert(offsetof(PrcData, Version) == 24);

// A module's GetProc: fills the operation with the index (from 1); zero when there is none.
using TModulGetProc = uint8_t (*)(int32_t index, PrcData* data);
// A module operation: the module manager's window and the selected files, each path followed
// by CR LF.
using TModulOperation = void (*)(void* parentWindow, char16_t* fileList);

// The job kind of the file library's SetFiles.
using TFileOpKind = int32_t;
inline constexpr TFileOpKind foCopy = 1;
inline constexpr TFileOpKind foMove = 2;
inline constexpr TFileOpKind foDelete = 3;
