// A QR code of a text (the remote's address with its key), for a phone's camera.
#pragma once

#include <QImage>
#include <QString>

// Black modules on white with the standard quiet zone; a null image if the
// text cannot be encoded.
QImage qrImage(const QString& text, int moduleSize);
