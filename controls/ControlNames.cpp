/*
 * Pairs the names by meaning with the desk's objectNames and applies the pairs to a registry. The
 * table is built once, at the first call of meaningNames. Controls must be registered before
 * addDeskNames runs, because it passes over a pair whose control it cannot find.
 */
#include "controls/ControlNames.h"

#include "controls/ControlRegistry.h"

namespace orv {

namespace {
constexpr const char* PictureSuffix[16] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                           "Space", "Z", "X", "C", "V", "B", "N", "M"};
}

// The picture indexes the suffix table directly, so it must lie in 0..15.
std::string pictureControlName(int picture) { return std::string("CheckBoxChs") + PictureSuffix[picture]; }

std::string channelControlName(int channel) { return "channel/" + std::to_string(channel); }

const std::vector<std::pair<std::string, std::string>>& meaningNames() {
    static const auto names = [] {
        std::vector<std::pair<std::string, std::string>> n = {
            {"blackout", "CheckBoxBlackOut"},   {"macro", "SpeedButtonMacrosOut"},
            {"manual", "CheckBoxManual"},       {"keyboard", "CheckBoxFlashOn"},
            {"autoadd", "SpeedButtonAVTOPLUS"}, {"crossfade", "RadioGroupRate"},
            {"play", "SpeedButtonPlay"},        {"stop", "SpeedButtonStop"},
            {"scene", "ScrollBarStep"},         {"scene/next", "SceneNext"},
            {"scene/previous", "ScenePrevious"}, {"tempo", "ScrollBarTemp"},
            {"tempo/faster", "TempoFaster"},    {"tempo/slower", "TempoSlower"},
            {"page", "ScrolbarVertPos"},        {"conveyor/keys", "CheckBoxKeyKonveyr"},
        };
        // The public names count from 1 but pictureControlName counts from 0: p = 8 pairs
        // "picture/9" with "CheckBoxChsSpace".
        for (int p = 0; p < 16; ++p) n.emplace_back("picture/" + std::to_string(p + 1), pictureControlName(p));
        for (int k = 1; k <= 27; ++k) n.emplace_back("strip/" + std::to_string(k), "ScrollBar" + std::to_string(k));
        return n;
    }();
    return names;
}

void addDeskNames(ControlRegistry& registry) {
    for (const auto& [meaning, objectName] : meaningNames()) {
        const ControlInfo* byMeaning = registry.find(meaning);
        const ControlInfo* byObject = registry.find(objectName);
        // When both names are already known nothing is done, so a second run over the same
        // registry is harmless: after the first, each registered pair answers to both names.
        if (byMeaning && !byObject) registry.addAlias(objectName, meaning);
        else if (byObject && !byMeaning) registry.rename(objectName, meaning);
    }
}

}  // namespace orv
