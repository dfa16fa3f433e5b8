#include "surfaces/QrImage.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace {
struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
constexpr int QuietZone = 4;
}  // namespace

QImage qrImage(const QString& text, int moduleSize) {
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, QrDeleter> code(QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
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
