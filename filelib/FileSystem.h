#pragma once

#include <string>

// The few file-system helpers the jobs share.
namespace brackwel {

// Why a file operation failed, for a message box: Slovak words for the common errno values,
// the system's text for the others.
std::string reasonOf(int error);

// Why a target could not be made or put in its place. As reasonOf, except that a name the file
// systems of players, phones and memory cards refuse (FAT, exFAT: no \ : * ? " < > | and no
// control character) is named as the cause where such a file system says only that the file
// or folder does not exist, or that the name is invalid.
std::string reasonForTarget(int error, const std::string& target);

} // namespace brackwel
