/*
 * Fills a show image and a 3D rig with demonstration data. makeDemoShow() wipes the image first
 * and then writes the global settings, rates and channel names, the scenes, and last the pictures.
 * The circle for head 1 is drawn after the scene loop, which leaves that head's pan and tilt
 * alone. makeDemoRig() is independent of the image and changes only some devices of the default
 * rig.
 */
#include "effects/DemoShow.h"

#include <string>

#include "editors/BeamFigures.h"
#include "show/ChannelNames.h"

namespace orv {

namespace {
constexpr int Scenes = 16;
constexpr int Pars = 16;
}  // namespace

void makeDemoShow(ShowImage& image) {
    image.fill(0, ImageSize, 0);
    image.writeSignature();
    // Scenes count from 0, so the last of 16 is stored as 15.
    image.set(param::LastScene, Scenes - 1);
    image.set(param::CurrentScene, 0);
    image.set(param::Temp, 35);  // a scene every 1.2 s
    image.set(param::ColorOn, 1);
    image.set(param::ColorRed, 190);
    image.set(param::ColorGreen, 200);
    image.set(param::ColorBlue, 215);
    // Automaton 1 runs a light over PARs 9..12, automaton 2 a shadow over 13..16.
    const std::uint8_t automata[] = {20, 8, 1, 255, 20, 25, 12, 3, 230, 0};
    // The ten bytes go to consecutive places from Avtomat1Temp on, five for each automaton. The
    // first, 20, is a tempo and gives a beat of 20 × 20 = 400 ms.
    for (std::size_t i = 0; i < 10; ++i) image.set(param::Avtomat1Temp + i, automata[i]);

    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int c = 1; c <= 255; ++c) image.set(rateByte(static_cast<std::uint8_t>(c)), 12);
    for (int p = 1; p <= Pars; ++p) saveName(image, static_cast<std::uint8_t>(p), "PAR " + std::to_string(p));
    // Heads 1..6: 14 channels each from 18 (shutter inverted, width, pan, tilt, colour).
    for (int k = 0; k < 6; ++k) {
        // Head 1 starts at channel 18, head 2 at 32 and head 6 at 88, so the last head ends at
        // 101.
        const int base = 18 + 14 * k;
        const std::string head = "Head" + std::to_string(k + 1);
        saveName(image, static_cast<std::uint8_t>(base), head + " dim");
        saveName(image, static_cast<std::uint8_t>(base + 3), head + " pan");
        saveName(image, static_cast<std::uint8_t>(base + 4), head + " tilt");
    }
    // In the chase, scene 3 raises PARs 4 and 3. Scenes 8 to 15 repeat 0 to 7, and scenes 0 and 8
    // raise PAR 1 alone, as there is no PAR 0.
    for (int s = 0; s < Scenes; ++s) {
        const auto scene = static_cast<std::uint8_t>(s);
        // PAR chase: two neighbours up, the rest at a glow.
        for (int p = 1; p <= 8; ++p) image.DataWrite(scene, static_cast<std::uint8_t>(p), (p - 1 == s % 8 || p == s % 8) ? 255 : 30);
        for (int k = 0; k < 6; ++k) {
            const int base = 18 + 14 * k;
            image.DataWrite(scene, static_cast<std::uint8_t>(base), 0);                        // open (inverted)
            image.DataWrite(scene, static_cast<std::uint8_t>(base + 1), 20);                   // width
            // Exactly one of the three colour channels is 0 in a given scene. It moves on with
            // both scene and head: in scene 0 it is red for head 1, blue for head 2 and green for
            // head 3.
            image.DataWrite(scene, static_cast<std::uint8_t>(base + 5), (s + k) % 3 == 0 ? 0 : 255);   // red
            image.DataWrite(scene, static_cast<std::uint8_t>(base + 6), (s + k) % 3 == 1 ? 0 : 255);   // blue
            image.DataWrite(scene, static_cast<std::uint8_t>(base + 7), (s + k) % 3 == 2 ? 0 : 255);   // green
            // Head 1 is skipped because makeFigure() writes its movement below. The others keep a
            // fixed pan, 110 for head 2 up to 150 for head 6, and nod between two tilts.
            if (k > 0) {
                image.DataWrite(scene, static_cast<std::uint8_t>(base + 3), 100 + 10 * k);
                image.DataWrite(scene, static_cast<std::uint8_t>(base + 4), s % 2 ? 245 : 255);
            }
        }
    }
    // Head 1's pan and tilt trace a circle across the scenes.
    makeFigure(image, BeamRange{0, Scenes - 1, 20}, Figure::Circle, 120, 7);

    // Pictures: "1" all PARs full, "2" the heads white and open, "M" a blue wash.
    for (int p = 1; p <= Pars; ++p) {
        image.set(pictureFlagByte(0, static_cast<std::uint8_t>(p)), 1);
        image.set(pictureLevelByte(0, static_cast<std::uint8_t>(p)), 255);
    }
    for (int k = 0; k < 6; ++k)
        for (int offset : {0, 5, 6, 7}) {
            // For head 2 the offsets give channels 32, 37, 38 and 39.
            const auto c = static_cast<std::uint8_t>(18 + 14 * k + offset);
            image.set(pictureFlagByte(1, c), 1);
            image.set(pictureLevelByte(1, c), 0);
        }
    for (int p : {4, 12}) {
        image.set(pictureFlagByte(15, static_cast<std::uint8_t>(p)), 1);
        image.set(pictureLevelByte(15, static_cast<std::uint8_t>(p)), 255);
    }
}

ColorEditData makeDemoRig() {
    ColorEditData rig = ColorEditData::defaults();
    for (std::size_t d = 1; d <= 6; ++d) {
        rig.DevType[d] = 1;
        // Runs from 40 to 215 in steps of 35, which still fits a byte.
        rig.DevX[d] = static_cast<std::uint8_t>(40 + 35 * (d - 1));
        rig.DevY[d] = 230;
        rig.DevZ[d] = 90;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        // Devices 19 to 26 form the first row of eight and 27 to 34 the second; i % 8 restarts X
        // at 30 for the second row.
        const std::size_t d = 19 + i;
        rig.DevType[d] = 3;
        rig.DevX[d] = static_cast<std::uint8_t>(30 + 28 * (i % 8));
        rig.DevY[d] = i < 8 ? 200 : 170;
        rig.DevZ[d] = i < 8 ? 40 : 150;
        rig.DevRotX[d] = 127;
        rig.DevRotY[d] = i < 8 ? 215 : 200;
        rig.DevWide[d] = 30;
    }
    return rig;
}

}  // namespace orv
