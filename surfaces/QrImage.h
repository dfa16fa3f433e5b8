// A QR code of a text (the remote's address with its key), for a phone's camera.
#pragma once

#include <QImage>
#include <QString>

// Black modules on white with the standard quiet zone; a null image if the
// text cannot be encoded.
QImage qrImage(const QString& text, int moduleSize);
// The same code as text for a terminal: two module rows a line in UTF-8
// half blocks, with its quiet zone, in black and white given outright (the
// terminal's colour codes), so that a phone reads it on a light terminal
// and a dark one alike. Empty if the text cannot be encoded.
QString qrText(const QString& text);
