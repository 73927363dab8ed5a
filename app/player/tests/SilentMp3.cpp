#include "SilentMp3.h"

#include <QByteArray>
#include <QFile>

bool writeSilentMp3(const QString& path, int milliseconds) {
    // Header: sync, MPEG-1, layer III, no CRC; 32 kbit/s, 44100 Hz, no padding; mono. A frame
    // is 144 * 32000 / 44100 = 104 bytes; zero side information and data decode to silence.
    QByteArray frame(104, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x10);
    frame[3] = char(0xC0);
    const qint64 frames = (qint64(milliseconds) * 44100 / 1000 + 1151) / 1152;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 i = 0; i < frames; ++i)
        if (file.write(frame) != frame.size())
            return false;
    return true;
}
