#pragma once

#include <string>

// The few file-system helpers the jobs share.
namespace brackwel {

// Why a file operation failed, for a message box: Slovak words for the common errno values,
// the system's text for the others.
std::string reasonOf(int error);

} // namespace brackwel
