/*
 * Draws small 16 by 16 pictures for channel functions, gobos, colour slots and numbered
 * parameters, and gives each its Russian name. A single index selects both, split into consecutive
 * ranges whose bounds are worked out from one another. makeImage picks the drawing helper by
 * range, and goboImageName splits the index the same way, so the two must change together. The
 * pictures are drawn at the first request and kept for the rest of the run.
 */
#include "console/GoboImages.h"

#include "show/GoboHints.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace {

constexpr int Size = 16;
constexpr double Pi = 3.14159265358979323846;

// The named fixture functions (show/GoboHints.h); after them come numbered
// gobos, colour-wheel slots and numbered parameters.
enum Symbol {
    // The values run on from the first hint without gaps, and they serve both as picture indices
    // and as positions in Names. A symbol inserted in the middle shifts those after it.
    Intensity = orv::HintIntensity, Red, Green, Blue, White, Amber, UltraViolet, Cyan, Magenta, Yellow,
    ColourWheel, GoboWheel, GoboRotation, Prism, PrismRotation, Pan, Tilt, PanFine, TiltFine, Speed,
    Strobe, Shutter, Focus, Zoom, Iris, Frost, Reset, Lamp, Macro, Effect,
    Fog, Fan, ColourTemperature, DimmerCurve, Laser,
    NamedCount
};
// Stops the build if this list and the shared hints drift apart in length, or if Pan or Laser
// moves. Two neighbours swapped elsewhere would not be noticed.
static_assert(NamedCount == orv::HintNamedCount && Laser == orv::HintLaser && Pan == orv::HintPan);
constexpr int GoboFirst = NamedCount;        // 35..74: gobos 1..40
constexpr int GoboCount = 40;
constexpr int SlotFirst = GoboFirst + GoboCount;  // 75..114: colour slots
constexpr int SlotCount = 40;
constexpr int NumberFirst = SlotFirst + SlotCount;  // 115..141: parameters 1..27
// The ranges must fill the whole count: 35 + 40 + 40 + 27 = 142. A change to one range has to be
// matched in the header's count.
static_assert(NumberFirst + 27 == GoboImageCount);

// Kept in the order of Symbol. A missing entry would still compile, leaving a null pointer at the
// end of the array.
const std::array<const char*, NamedCount> Names = {
    "Яркость", "Красный", "Зеленый", "Синий", "Белый", "Янтарный", "Ультрафиолет", "Голубой (C)", "Пурпурный (M)",
    "Желтый (Y)", "Колесо цветов", "Колесо гобо", "Вращение гобо", "Призма", "Вращение призмы", "Pan", "Tilt",
    "Pan точно", "Tilt точно", "Скорость", "Строб", "Шторка", "Фокус", "Зум", "Ирис", "Фрост", "Сброс",
    "Лампа", "Макро", "Эффект", "Дым", "Вентилятор", "Цветовая температура", "Кривая диммера", "Лазер"};

void disc(QPainter& p, const QColor& c) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(c);
    p.drawEllipse(QRectF(2, 2, 12, 12));
}

// The head is two strokes from the tip, each going 3 back along the line and 2.5 to one side. From
// (8, 8) to (15, 8) they end at (12, 10.5) and (12, 5.5). The caller's pen sets colour and width.
void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // Without a length there is no direction, and the division below would be by zero.
    if (len == 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawLine(to, to - u * 3 + n * 2.5);
    p.drawLine(to, to - u * 3 - n * 2.5);
}

void rotationArrow(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // runs from 30 to 310 degrees, leaving a gap of 80 on the right, and the arrowhead sits at its
    // 30-degree end.
    p.drawArc(QRectF(1.5, 1.5, 13, 13), 30 * 16, 280 * 16);
    arrow(p, QPointF(12.5, 3.5), QPointF(14, 6));
}

void goboPattern(QPainter& p, int n) {
    // Gobo n: a dark disc with a pattern of holes that differs from gobo to gobo.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // Several traits vary at different rates: 2 to 8 holes by n % 7, a ring radius of 4 or 3 by
    // odd or even, and a hole radius of 1.0, 1.6 or 2.2 that changes every seven gobos. Gobo 3 has
    // 5 holes of 1.0 on ring 4; gobo 10 also has 5, but of 1.6 on ring 3.
    const int holes = 2 + n % 7;
    const double ring = n % 2 ? 4.0 : 3.0;
    const double r = 1.0 + (n / 7) % 3 * 0.6;
    for (int i = 0; i < holes; ++i) {
        // The added n * 0.3 radians turns the whole pattern, so gobos with equal hole counts also
        // differ in angle.
        const double a = 2 * Pi * i / holes + n * 0.3;
        p.drawEllipse(QPointF(8 + ring * std::cos(a), 8 + ring * std::sin(a)), r, r);
    }
    // Hole count and size repeat after 21 gobos, so numbers 21 to 39 get a hole in the centre as
    // well. Gobo 24 has the 5 small holes of gobo 3 plus this one.
    if (n / 21 == 1) p.drawEllipse(QPointF(8, 8), 1.2, 1.2);
}

// Each case may change pen and brush without restoring them, because makeImage uses a new painter
// for each picture. Coordinates are in pixels, with the centre at (8, 8).
void drawNamed(QPainter& p, int s) {
    p.setPen(QPen(Qt::black, 1.2));
    switch (s) {
        case Intensity:
            p.setBrush(QColor(255, 230, 80));
            p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
            // Eight rays, 45 degrees apart, run from radius 5 to 7 and so stay clear of the disc
            // of radius 3.5.
            for (int i = 0; i < 8; ++i) {
                const double a = i * Pi / 4;
                p.drawLine(QPointF(8 + 5 * std::cos(a), 8 + 5 * std::sin(a)), QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a)));
            }
            break;
        case Red: disc(p, QColor(230, 20, 20)); break;
        case Green: disc(p, QColor(20, 200, 40)); break;
        case Blue: disc(p, QColor(30, 60, 230)); break;
        case White: disc(p, Qt::white); break;
        case Amber: disc(p, QColor(255, 170, 0)); break;
        case UltraViolet: disc(p, QColor(120, 40, 200)); break;
        case Cyan: disc(p, QColor(0, 220, 230)); break;
        case Magenta: disc(p, QColor(230, 0, 200)); break;
        case Yellow: disc(p, QColor(250, 240, 0)); break;
        case ColourWheel: {
            const QColor c[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
            for (int i = 0; i < 6; ++i) {
                p.setBrush(c[i]);
                p.drawPie(QRectF(1, 1, 14, 14), i * 60 * 16, 60 * 16);
            }
            break;
        }
        case GoboWheel:  // a wheel of small gobos
            p.setBrush(QColor(150, 150, 160));
            p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
            p.setBrush(QColor(30, 30, 30));
            for (int i = 0; i < 5; ++i) {
                // Starting at minus a quarter turn puts the first small disc at the top, since y
                // grows downwards.
                const double a = 2 * Pi * i / 5 - Pi / 2;
                p.drawEllipse(QPointF(8 + 4.6 * std::cos(a), 8 + 4.6 * std::sin(a)), 2.2, 2.2);
            }
            break;
        case GoboRotation:
            goboPattern(p, 3);
            // goboPattern leaves the painter with no pen, so one must be set before the arrow or
            // it would not show.
            p.setPen(QPen(Qt::red, 1.5));
            rotationArrow(p);
            break;
        case Prism:
        case PrismRotation: {
            QPolygonF tri;
            tri << QPointF(8, 2) << QPointF(14, 13) << QPointF(2, 13);
            p.setBrush(QColor(180, 220, 255));
            p.drawPolygon(tri);
            if (s == PrismRotation) {
                p.setPen(QPen(Qt::red, 1.5));
                rotationArrow(p);
            }
            break;
        }
        case Pan:
        case PanFine:
            p.setPen(QPen(Qt::darkBlue, 1.6));
            arrow(p, QPointF(8, 8), QPointF(15, 8));
            arrow(p, QPointF(8, 8), QPointF(1, 8));
            // The fine variant differs from the coarse one just by the letter, placed in the upper
            // half, above the horizontal arrows. Tilt puts it in the right half, beside the
            // vertical ones.
            if (s == PanFine) p.drawText(QRectF(0, 0, 16, 8), Qt::AlignCenter, QStringLiteral("f"));
            break;
        case Tilt:
        case TiltFine:
            p.setPen(QPen(Qt::darkBlue, 1.6));
            arrow(p, QPointF(8, 8), QPointF(8, 15));
            arrow(p, QPointF(8, 8), QPointF(8, 1));
            if (s == TiltFine) p.drawText(QRectF(8, 0, 8, 16), Qt::AlignCenter, QStringLiteral("f"));
            break;
        case Speed:
            p.setBrush(Qt::NoBrush);
            // The upper half of a circle centred at (8, 10), which is also where the needle
            // starts.
            p.drawArc(QRectF(1, 3, 14, 14), 0, 180 * 16);
            p.setPen(QPen(Qt::red, 1.5));
            p.drawLine(QPointF(8, 10), QPointF(12, 5));
            break;
        case Strobe: {
            QPolygonF bolt;
            bolt << QPointF(10, 1) << QPointF(4, 9) << QPointF(8, 9) << QPointF(6, 15) << QPointF(12, 6) << QPointF(8, 6);
            p.setBrush(QColor(255, 230, 0));
            p.drawPolygon(bolt);
            break;
        }
        case Shutter:
            p.setBrush(QColor(60, 60, 60));
            p.drawRect(QRectF(1.5, 1.5, 6, 13));
            p.drawRect(QRectF(8.5, 1.5, 6, 13));
            break;
        case Focus:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(2, 2, 12, 12));
            p.drawLine(QPointF(8, 0), QPointF(8, 5));
            p.drawLine(QPointF(8, 11), QPointF(8, 16));
            p.drawLine(QPointF(0, 8), QPointF(5, 8));
            p.drawLine(QPointF(11, 8), QPointF(16, 8));
            break;
        case Zoom:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            p.setPen(QPen(Qt::black, 2.2));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
            break;
        case Iris:
            p.setBrush(QColor(60, 60, 60));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(5, 5, 6, 6));
            break;
        case Frost:
            p.setPen(QPen(QColor(90, 140, 200), 1.4));
            for (int i = 0; i < 3; ++i) {
                // Three lines through the centre, 60 degrees apart, make a six-pointed flake.
                const double a = i * Pi / 3;
                p.drawLine(QPointF(8 - 6 * std::cos(a), 8 - 6 * std::sin(a)), QPointF(8 + 6 * std::cos(a), 8 + 6 * std::sin(a)));
            }
            break;
        case Reset:
            p.setPen(QPen(Qt::darkRed, 1.8));
            rotationArrow(p);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("R"));
            break;
        case Lamp:
            p.setBrush(QColor(255, 250, 200));
            p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
            p.drawRect(QRectF(5.5, 10.5, 5, 4));
            break;
        case Macro: p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("M")); break;
        case Effect: {
            QPainterPath wave;
            wave.moveTo(1, 8);
            // One full wave takes 8 pixels, so the 14 pixels drawn hold one and three quarters. At
            // x = 3 the sine is 1 and the curve peaks at y = 3.
            for (int x = 1; x <= 15; ++x) wave.lineTo(x, 8 - 5 * std::sin((x - 1) * Pi / 4));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::darkMagenta, 1.5));
            p.drawPath(wave);
            break;
        }
        case Fog:
            p.setBrush(QColor(200, 200, 200));
            p.setPen(QPen(Qt::gray, 1));
            p.drawEllipse(QRectF(1, 6, 7, 6));
            p.drawEllipse(QRectF(5, 3, 8, 8));
            p.drawEllipse(QRectF(8, 7, 7, 6));
            break;
        case Fan:
            p.setBrush(QColor(150, 180, 200));
            // Three blades of 50 degrees start 120 degrees apart, leaving gaps of 70.
            for (int i = 0; i < 3; ++i) p.drawPie(QRectF(1, 1, 14, 14), i * 120 * 16, 50 * 16);
            break;
        case ColourTemperature: {
            QLinearGradient g(0, 0, 16, 0);
            g.setColorAt(0, QColor(255, 150, 60));
            g.setColorAt(1, QColor(180, 210, 255));
            p.setBrush(g);
            p.drawRect(QRectF(1.5, 4.5, 13, 7));
            break;
        }
        case DimmerCurve: {
            QPainterPath curve;
            curve.moveTo(1, 15);
            // The control points make the curve leave the bottom left and reach the top right
            // level, giving an S shape.
            curve.cubicTo(8, 15, 9, 1, 15, 1);
            p.setBrush(Qt::NoBrush);
            p.drawPath(curve);
            break;
        }
        case Laser:
            p.setPen(QPen(Qt::green, 1.2));
            // Five beams spread from (2, 8) to the right, ending at heights 2, 5, 8, 11 and 14.
            for (int i = -2; i <= 2; ++i) p.drawLine(QPointF(2, 8), QPointF(15, 8 + i * 3));
            break;
        // A symbol added without a case of its own ends here and gives a fully transparent
        // picture.
        default: break;
    }
}

// Expects an index within the count; goboImage sees to that. Anything past the colour slots is
// drawn as a numbered parameter.
QPixmap makeImage(int index) {
    QPixmap pm(Size, Size);
    // A new pixmap has undefined contents, so it must be cleared before the shapes are drawn on
    // it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    if (index < NamedCount) {
        drawNamed(p, index);
    } else if (index < SlotFirst) {
        goboPattern(p, index - GoboFirst);
    } else if (index < NumberFirst) {
        // Colour-wheel slot: a hue around the wheel, every other slot a paler tint.
        const int slot = index - SlotFirst;
        // Two neighbouring slots share a hue, and hues step by 18 degrees: slots 0 and 1 have hue
        // 0, slot 5 has hue 36 in the pale tint, and slot 39 has 342. The 40 slots thus give 20
        // hues without a repeat.
        disc(p, QColor::fromHsv((slot / 2) * 18 % 360, slot % 2 ? 110 : 255, 255));
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(235, 235, 200));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        // Numbers reach two digits (27), so they are set a little smaller than the letters.
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::number(index - NumberFirst + 1));
    }
    return pm;
}

}  // namespace

// The first call draws the whole set, so it must come after the GUI application object exists, as
// QPixmap requires. References stay valid until the program ends. An index out of range gives an
// empty pixmap, so callers need no check of their own.
const QPixmap& goboImage(int index) {
    static const std::array<QPixmap, GoboImageCount> images = [] {
        std::array<QPixmap, GoboImageCount> all;
        for (int i = 0; i < GoboImageCount; ++i) all[static_cast<std::size_t>(i)] = makeImage(i);
        return all;
    }();
    static const QPixmap none;
    return index >= 0 && index < GoboImageCount ? images[static_cast<std::size_t>(index)] : none;
}

// Numbers shown to the operator start from 1 within each range: index 35 is "Гобо 1", 75 is "Цвет
// 1" and 115 is "Параметр 1". The range check comes first because Names is indexed without one.
QString goboImageName(int index) {
    if (index < 0 || index >= GoboImageCount) return QStringLiteral("нет");
    if (index < NamedCount) return QString::fromUtf8(Names[static_cast<std::size_t>(index)]);
    if (index < SlotFirst) return QStringLiteral("Гобо %1").arg(index - GoboFirst + 1);
    if (index < NumberFirst) return QStringLiteral("Цвет %1").arg(index - SlotFirst + 1);
    return QStringLiteral("Параметр %1").arg(index - NumberFirst + 1);
}
