// The core speaks UTF-8 std::string; the window speaks QString.
#pragma once

#include <QString>
#include <string_view>

inline QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
