// Where two pictures of one widget differ, as a few rectangles: for a fader
// that moves, its handle's old and new places rather than the whole bar, so
// a repaint draws and sends only the pixels that change.
#pragma once

#include <QImage>
#include <QRegion>

// Pictures of another size, depth or pixel ratio count as different
// everywhere. Along the bar's length the differing stretches become separate
// rectangles (stretches closer than a few pixels are joined); across it each
// covers just the rows or columns that differ. In widget coordinates.
QRegion changedArea(const QImage& before, const QImage& after, Qt::Orientation along);

// The same for two pictures that are kept and met again (a fader's moves, a
// fade's steps): compared once, then remembered by the pair of pictures
// (QImage::cacheKey, which no other picture ever shares).
QRegion knownChangedArea(const QImage& before, const QImage& after, Qt::Orientation along);
