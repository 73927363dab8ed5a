#pragma once

#include "list/FieldTable.h"

#include "Records.h"

#include <QList>

#include <cstdint>
#include <string>
#include <string_view>

// The field conversions of the tag copy and move between ID3v1 and ID3v2, as pure functions over
// the two records. Texts stay CP1250 bytes throughout; each is cut to its field's room.

// The fields a copy takes, ticked in the dialog's check list.
using TagerItems = QList<TagField>;

// The ID3v1 track byte of an ID3v2 track text: a decimal integer from 0 to 255 is kept; any
// other text ("3/12", "", "300", "-1") gives 0, as the byte has no room for it.
uint8_t Tag1TrackOf(std::string_view text);
// The ID3v2 track text of an ID3v1 track byte: decimal, "0" for 0.
std::string Tag2TrackOf(uint8_t track);

// The ID3v2 genre text of an ID3v1 genre number: the tag library's name for it.
std::string Tag2GenreOf(uint8_t genre);
// The ID3v1 genre number of an ID3v2 genre text: the tag library's number for the name; a name
// not in its table gives the default genre (12).
uint8_t Tag1GenreOf(std::string_view text);

// Copies the items from one record into the other; an item not given leaves the target field
// as it was. Into ID3v2 the fields ID3v1 lacks (encoder, URL, copyright, original artist,
// composer) are emptied whatever is given.
void CopyFields1To2(const TTag1Rec& from, TTag2Rec& to, const TagerItems& items);
void CopyFields2To1(const TTag2Rec& from, TTag1Rec& to, const TagerItems& items);
