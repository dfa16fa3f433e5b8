// The fader bank: what a strip's move does, below any window.
#include <gtest/gtest.h>

#include "core/FaderBank.h"
#include "output/OutputWriter.h"
#include "show/ShowImage.h"

namespace orv {
namespace {

struct Bank {
    ShowImage image;
    OutputControls controls;
    OutputWriter out{controls};
    FaderBank bank{image, out};
};

TEST(FaderBank, AMoveGoesToTheOutputAndWhileStoppedIntoTheScene) {
    Bank b;
    b.image.set(param::CurrentScene, 2);
    b.bank.setPage(20);  // strips show channels 21..47
    EXPECT_EQ(b.controls.pageOffset.load(), 20);
    EXPECT_TRUE(b.bank.move(6, 130, false));  // channel 27
    EXPECT_EQ(b.controls.faderLevel[6].load(), 130);
    EXPECT_EQ(b.image.DataRead(2, 27), 130);
    EXPECT_FALSE(b.bank.move(6, 130, false));  // nothing new
    EXPECT_TRUE(b.bank.move(6, 10, true));     // playing: the output only
    EXPECT_EQ(b.controls.faderLevel[6].load(), 10);
    EXPECT_EQ(b.image.DataRead(2, 27), 130);
    EXPECT_TRUE(b.bank.move(6, 999, false));   // into range
    EXPECT_EQ(b.bank.level(6), 255);
    EXPECT_FALSE(b.bank.move(27, 5, false));   // no such strip
}

TEST(FaderBank, AChannelIsItsStripsWhenShownAndTheScenesOtherwise) {
    Bank b;
    b.image.DataWrite(0, 3, 44);
    b.bank.setPage(10);
    EXPECT_TRUE(b.bank.shows(11));
    EXPECT_TRUE(b.bank.shows(37));
    EXPECT_FALSE(b.bank.shows(38));
    EXPECT_FALSE(b.bank.shows(10));
    EXPECT_EQ(b.bank.stripOf(15), 4);
    EXPECT_EQ(b.bank.channelLevel(3), 44);
    EXPECT_TRUE(b.bank.show(4, 77));  // a refresh: shown and held for the output, nothing written
    EXPECT_EQ(b.bank.channelLevel(15), 77);
    EXPECT_EQ(b.image.DataRead(0, 15), 0);
    EXPECT_TRUE(b.bank.setHiddenChannel(3, 50, false));
    EXPECT_EQ(b.image.DataRead(0, 3), 50);
    EXPECT_FALSE(b.bank.setHiddenChannel(3, 60, true));  // a playing show's scene is kept
    EXPECT_FALSE(b.bank.setHiddenChannel(15, 60, false));  // shown: its strip's
    b.bank.setPage(999);
    EXPECT_EQ(b.bank.page(), FaderBank::MaxPage);
}

}  // namespace
}  // namespace orv
