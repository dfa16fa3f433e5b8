// File names are bytes; the window speaks QString. A name that is not valid
// UTF-8 (common in shows unpacked from Windows archives: "caf\xe9.orv")
// must survive the trip to the window and back byte for byte: each byte
// that is no part of a UTF-8 character travels as one of the code units
// U+DC80..U+DCFF, which no valid text holds, and turns back into its byte.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString pathToQString(std::string_view bytes);
std::string qStringToPath(const QString& text);
