/*
 * Maps genre numbers to their names and back, using one fixed table of CP1250 texts whose index is
 * the genre number. genreName looks a number up, sending any number at or past kGenreCount to
 * kDefaultGenre's entry so that no read leaves the table. findGenre walks the table from index 0
 * and returns the first entry equal to the name when ASCII letters are compared without regard to
 * case. A name matching nothing gives kDefaultGenre. Only a–z are folded, so bytes above 127 must
 * match exactly, byte for byte.
 */
#include "Genres.h"

#include <array>

namespace ormlet {

namespace {

// CP1250 texts: the published list with its later extension, as the program has always
// spelled it (12 is Slovak, 92 keeps its old misspelling, which stored tags depend on).
constexpr std::array<std::string_view, kGenreCount> kGenres = {"Blues",
                                                               "Classic Rock",
                                                               "Country",
                                                               "Dance",
                                                               "Disco",
                                                               "Funk",
                                                               "Grunge",
                                                               "Hip-Hop",
                                                               "Jazz",
                                                               "Metal",
                                                               "New Age",
                                                               "Oldies",
                                                               "In\xFD", // "Iný"
                                                               "Pop",
                                                               "R&B",
                                                               "Rap",
                                                               "Reggae",
                                                               "Rock",
                                                               "Techno",
                                                               "Industrial",
                                                               "Alternative",
                                                               "Ska",
                                                               "Death Metal",
                                                               "Pranks",
                                                               "Soundtrack",
                                                               "Euro-Techno",
                                                               "Ambient",
                                                               "Trip-Hop",
                                                               "Vocal",
                                                               "Jazz+Funk",
                                                               "Fusion",
                                                               "Trance",
                                                               "Classical",
                                                               "Instrumental",
                                                               "Acid",
                                                               "House",
                                                               "Game",
                                                               "Sound Clip",
                                                               "Gospel",
                                                               "Noise",
                                                               "AlternRock",
                                                               "Bass",
                                                               "Soul",
                                                               "Punk",
                                                               "Space",
                                                               "Meditative",
                                                               "Instrumental Pop",
                                                               "Instrumental Rock",
                                                               "Ethnic",
                                                               "Gothic",
                                                               "Darkwave",
                                                               "Techno-Industrial",
                                                               "Electronic",
                                                               "Pop-Folk",
                                                               "Eurodance",
                                                               "Dream",
                                                               "Southern Rock",
                                                               "Comedy",
                                                               "Cult",
                                                               "Gangsta",
                                                               "Top 40",
                                                               "Christian Rap",
                                                               "Pop/Funk",
                                                               "Jungle",
                                                               "Native American",
                                                               "Cabaret",
                                                               "New Wave",
                                                               "Psychadelic",
                                                               "Rave",
                                                               "Showtunes",
                                                               "Trailer",
                                                               "Lo-Fi",
                                                               "Tribal",
                                                               "Acid Punk",
                                                               "Acid Jazz",
                                                               "Polka",
                                                               "Retro",
                                                               "Musical",
                                                               "Rock & Roll",
                                                               "Hard Rock",
                                                               "Folk",
                                                               "Folk-Rock",
                                                               "National Folk",
                                                               "Swing",
                                                               "Fast Fusion",
                                                               "Bebob",
                                                               "Latin",
                                                               "Revival",
                                                               "Celtic",
                                                               "Bluegrass",
                                                               "Avantgarde",
                                                               "Gothic Rock",
                                                               "Progessive Rock",
                                                               "Psychedelic Rock",
                                                               "Symphonic Rock",
                                                               "Slow Rock",
                                                               "Big Band",
                                                               "Chorus",
                                                               "Easy Listening",
                                                               "Acoustic",
                                                               "Humour",
                                                               "Speech",
                                                               "Chanson",
                                                               "Opera",
                                                               "Chamber Music",
                                                               "Sonata",
                                                               "Symphony",
                                                               "Booty Bass",
                                                               "Primus",
                                                               "Porn Groove",
                                                               "Satire",
                                                               "Slow Jam",
                                                               "Club",
                                                               "Tango",
                                                               "Samba",
                                                               "Folklore",
                                                               "Ballad",
                                                               "Power Ballad",
                                                               "Rhythmic Soul",
                                                               "Freestyle",
                                                               "Duet",
                                                               "Punk Rock",
                                                               "Drum Solo",
                                                               "A capella",
                                                               "Euro-House",
                                                               "Dance Hall"};

// Folds only 'a' through 'z', e.g. 'q' becomes 'q' - 'a' + 'A' = 'Q'; digits, punctuation and
// bytes outside that range, negative chars included, come back unchanged, so the result does not
// depend on the locale.
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Both sides are folded, so "hip-hop" and "Hip-Hop" both become "HIP-HOP" and match, while a byte
// above 127 matches only itself.
bool equalFoldingAscii(std::string_view a, std::string_view b) {
    // Checking sizes first keeps b[i] in range and rules out prefixes, so "Rock" does not match
    // "Rock & Roll".
    if (a.size() != b.size())
        return false;
    // Stops at the first position whose folded bytes differ.
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    // Reached only when every position matched; two empty views also compare equal.
    return true;
}

} // namespace

// Returns a view into the constant table, so the text outlives the call; the export decodes it
// into a BSTR.
std::string_view genreName(uint8_t number) {
    // A number below kGenreCount is the index itself, e.g. 7 gives "Hip-Hop" (Blues is 0);
    // anything greater or equal gives the default genre's text rather than an error.
    return kGenres[number < kGenreCount ? number : kDefaultGenre];
}

// Linear scan in table order, at most kGenreCount comparisons; the name must be in the table's
// CP1250 bytes, which is why the export encodes a UTF-16 name first.
uint8_t findGenre(std::string_view name) {
    // The first matching index wins, so "HIP-HOP" returns 7.
    for (int i = 0; i < kGenreCount; ++i)
        if (equalFoldingAscii(name, kGenres[size_t(i)]))
            return uint8_t(i);
    // A miss gives kDefaultGenre, the same value the default genre's own name returns, so a caller
    // cannot tell the two apart.
    return kDefaultGenre;
}

} // namespace ormlet
