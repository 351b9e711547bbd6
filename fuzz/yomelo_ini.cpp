// Yomelo.ini: any bytes give settings; written back they are five lines that
// read back as the same settings and settle after one save.

#include "fuzz/fuzzcheck.h"
#include "scheduler/shell/settings.h"
#include "shared/textfile.h"

using namespace kirimo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SettingsFile s;
    s.setLines(linesFromBytes(fuzz::bytes(data, size)));
    FUZZ_CHECK(s.checks()[0] == 0 || s.checks()[0] == 1);
    soundChoiceIndex(s.soundFile());

    const QByteArray saved = encodeLines(s.lines());
    FUZZ_CHECK(linesFromBytes(saved).size() == kSettingsLines);
    SettingsFile again;
    again.setLines(linesFromBytes(saved));
    FUZZ_CHECK(again.checks() == s.checks());
    FUZZ_CHECK(encodeLines(again.lines()) == saved);
    return 0;
}
