/*
 * Converts file names between raw bytes and QString, taking valid text in whole characters and
 * giving each stray byte one code unit, so that the second function undoes the first.
 */
#include "controls/PathText.h"

#include "show/Cp1251.h"

QString pathToQString(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = orv::utf8CharLength(bytes, i);
        if (n == 0) {
            // Byte 0xE9 becomes U+DCE9, from which qStringToPath subtracts 0xDC00 to get 0xE9
            // back.
            out.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        out.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n)));
        i += n;
    }
    return out;
}

std::string qStringToPath(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    qsizetype run = 0;  // start of the text not yet written
    const auto flush = [&](qsizetype end) {
        if (end > run) out += text.mid(run, end - run).toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A low surrogate right after a high one is half of a real character, so it stays in the
        // run and is converted together with its partner.
        const bool escaped = u >= 0xDC80 && u <= 0xDCFF &&
                             (i == 0 || !QChar::isHighSurrogate(text.at(i - 1).unicode()));
        if (!escaped) continue;
        flush(i);
        out += static_cast<char>(u - 0xDC00);
        run = i + 1;
    }
    flush(text.size());
    return out;
}
