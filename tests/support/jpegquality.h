#ifndef JPEGQUALITY_H
#define JPEGQUALITY_H

// The quality a JPEG file was encoded at, read from the luminance
// quantisation table in its header: the libjpeg quality (1-100) whose scaled
// standard table it is, or -1 when it is none of them (or no JPEG).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

namespace kvtest {

inline int jpegQuality(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const auto byteAt = [&bytes](int i) { return i < bytes.size() ? quint8(bytes.at(i)) : 0; };
    if (byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return -1;
    // The table of the JPEG standard (Annex K), in zig-zag order as stored.
    static const int standard[64] = {
        16, 11,  12, 14, 12, 10, 16,  14,  13,  14, 18, 17,  16,  19,  24,  40,  26, 24,  22,  22, 24, 49,
        35, 37,  29, 40, 58, 51, 61,  60,  57,  51, 56, 55,  64,  72,  92,  78,  64, 68,  87,  69, 55, 56,
        80, 109, 81, 87, 95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
    int at = 2;
    while (at + 4 <= bytes.size() && byteAt(at) == 0xFF) {
        const int marker = byteAt(at + 1);
        const int length = (byteAt(at + 2) << 8) | byteAt(at + 3);
        if (marker == 0xDB && (byteAt(at + 4) & 0x0F) == 0 && (byteAt(at + 4) >> 4) == 0) {
            int table[64];
            for (int i = 0; i < 64; ++i)
                table[i] = byteAt(at + 5 + i);
            for (int quality = 100; quality >= 1; --quality) {
                const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
                bool same = true;
                for (int i = 0; i < 64 && same; ++i)
                    same = table[i] == std::clamp((standard[i] * scale + 50) / 100, 1, 255);
                if (same)
                    return quality;
            }
            return -1;
        }
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return -1;
}

} // namespace kvtest

#endif // JPEGQUALITY_H
