// The 142 type pictures (16 × 16) that tell what a channel controls. A hint
// stores only the index; 142 or more shows no picture.
#pragma once

#include <QPixmap>
#include <QString>

inline constexpr int GoboImageCount = 142;

// The picture for an index, or a null pixmap for 142 and above.
const QPixmap& goboImage(int index);
// A short Russian description of the picture, for hints.
QString goboImageName(int index);
