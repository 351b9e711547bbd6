// Yomelo.ini: any bytes give settings; written back they are five lines that
// read back as the same settings and settle after one save.

#include "fuzzcheck.h"
#include "settings.h"
#include "textfile.h"

using namespace kirimo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Settings s = settingsFromLines(linesFromBytes(fuzz::bytes(data, size)));
    FUZZ_CHECK(s.startMinimised == 0 || s.startMinimised == 1);
    soundChoiceIndex(s.soundFile);

    auto save = [](const Settings &from) {
        return encodeLines(settingsFileLines(from.soundFile, from.skinName, {from.startMinimised, 0, 0}));
    };
    const QByteArray saved = save(s);
    FUZZ_CHECK(linesFromBytes(saved).size() == kSettingsLines);
    const Settings again = settingsFromLines(linesFromBytes(saved));
    FUZZ_CHECK(again.startMinimised == s.startMinimised);
    FUZZ_CHECK(save(again) == saved);
    return 0;
}
