#pragma once

#include <QString>

// Writes an MP3 file of silence: MPEG-1 layer III frames, 44100 Hz mono at 32 kbit/s, whose
// audio data is all zero (26.1 ms a frame). False when the file cannot be written.
bool writeSilentMp3(const QString& path, int milliseconds);
