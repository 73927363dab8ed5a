#pragma once

#include "Records.h"

#include <QString>

// Why the tag library refused to write a file's tag, told to the user below the failure box.
// The library answers only with its status byte, so the cause is looked for afterwards in the
// file and its folder: the tag's header (another ID3v2 version, or a damaged tag, for a "bad
// tag"), whether the file is still there, the folder's file system, the rights of the program's
// user, the free space. version is the tag that was to be written (1 ID3v1, 2 ID3v2; an ID3v2
// rewrite makes a whole new file beside the old one). Empty when none of these causes is seen.
QString WriteFailureReason(const QString& path, int version, TTagStatus status);

// The failure box's text: "Súbor … sa nedá uložiť.", with the reason below it when there is one.
QString WriteFailureMessage(const QString& path, const QString& reason);
