#include "controls/PathText.h"

namespace {

// The length of the valid UTF-8 character at s[i], 0 if none starts there.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    char32_t cp = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) { n = 2; cp = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 3; cp = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 4; cp = b & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

QString pathToQString(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = utf8Length(bytes, i);
        if (n == 0) {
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
