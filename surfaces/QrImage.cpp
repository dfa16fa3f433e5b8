#include "surfaces/QrImage.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace {
struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
constexpr int QuietZone = 4;

using QrCode = std::unique_ptr<QRcode, QrDeleter>;

QrCode encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the size; the final 1 keeps upper and lower case apart.
    return QrCode(QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
}

}  // namespace

QString qrText(const QString& text) {
    const QrCode code = encode(text);
    if (!code) return {};
    const int width = code->width;
    // Dark outside the code and beyond its edge is light (the quiet zone).
    const auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < width && (code->data[y * width + x] & 1) != 0;
    };
    // Each cell an upper half block: its colour the upper module, the
    // background the lower, both given outright (black, white), so that the
    // terminal's own colours, light or dark, never stand in for either.
    const auto colours = [](bool topDark, bool bottomDark) {
        return QStringLiteral("\x1b[38;5;%1;48;5;%2m").arg(topDark ? 16 : 231).arg(bottomDark ? 16 : 231);
    };
    QString out;
    for (int y = -QuietZone; y < width + QuietZone; y += 2) {
        QString last;
        for (int x = -QuietZone; x < width + QuietZone; ++x) {
            const QString cell = colours(dark(x, y), dark(x, y + 1));
            if (cell != last) out += cell;
            last = cell;
            out += QChar(u'\u2580');
        }
        out += QStringLiteral("\x1b[0m\n");
    }
    return out;
}

QImage qrImage(const QString& text, int moduleSize) {
    const QrCode code = encode(text);
    if (!code) return {};
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + QuietZone) * moduleSize, (y + QuietZone) * moduleSize, moduleSize, moduleSize,
                                 Qt::black);
    return image;
}
