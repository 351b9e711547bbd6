#include "tools/sounds.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kirimo::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> silence(double seconds) { return std::vector<double>(size_t(seconds * kSampleRate), 0.0); }

// Scales to the given peak and fades the last milliseconds so the sound ends
// without a click.
void finish(std::vector<double> &s, double peak, double fadeMs)
{
    double max = 0;
    for (double v : s)
        max = std::max(max, std::abs(v));
    if (max > 0)
        for (double &v : s)
            v *= peak / max;
    const size_t fade = std::min(s.size(), size_t(fadeMs * kSampleRate / 1000.0));
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= double(i) / double(fade);
}

// Two-pole resonator (a formant).
struct Resonator {
    double a, b, c, y1 = 0, y2 = 0;
    Resonator(double freq, double bandwidth)
    {
        const double t = 1.0 / kSampleRate;
        c = -std::exp(-2 * kPi * bandwidth * t);
        b = 2 * std::exp(-kPi * bandwidth * t) * std::cos(2 * kPi * freq * t);
        a = 1 - b - c;
    }
    double operator()(double x)
    {
        const double y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

std::vector<double> beepSound()
{
    std::vector<double> s = silence(0.15);
    const double f = 1975.5; // B6: clear without being piercing
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = t > 0.11 ? std::exp(-(t - 0.11) / 0.012) : 1.0;
        const double tone =
            std::sin(2 * kPi * f * t) + 0.12 * std::sin(2 * kPi * 2 * f * t) + 0.05 * std::sin(2 * kPi * 3 * f * t);
        s[i] = tone * attack * release;
    }
    finish(s, 0.55, 8);
    return s;
}

std::vector<double> pianoSound()
{
    std::vector<double> s = silence(0.46);
    const double f0 = 783.99;     // G5
    const double inharm = 0.0004; // a stiff string's sharpened upper partials
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    Resonator hammer(2500, 1800);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        double v = 0;
        for (int n = 1; n <= 10; ++n) {
            const double fn = n * f0 * std::sqrt(1 + inharm * n * n);
            if (fn > kSampleRate / 2.2)
                break;
            const double amp = std::pow(double(n), -1.3) * (n == 2 ? 1.4 : 1.0);
            const double tau = 0.45 / (1 + 0.7 * (n - 1)); // upper partials die first
            // two slightly detuned strings per note give the beating shimmer
            v += amp * std::exp(-t / tau)
                 * (std::sin(2 * kPi * fn * t) + 0.6 * std::sin(2 * kPi * fn * 1.0007 * t + 0.3));
        }
        const double attack = std::min(1.0, t / 0.002);
        const double thump = hammer(noise(rng)) * std::exp(-t / 0.006) * 2.0;
        s[i] = v * attack + thump;
    }
    finish(s, 0.6, 25);
    return s;
}

std::vector<double> paSound()
{
    std::vector<double> s = silence(0.2);
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 1.0);
    Resonator burst(3200, 2000);
    Resonator f1(900, 110), f2(1450, 140), f3(2900, 220), f4(3900, 300);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // the lips open: a short noise burst, then the voice starts
        const double burstEnv = t < 0.012 ? std::exp(-t / 0.004) : 0.0;
        const double voiceT = t - 0.008;
        double voice = 0;
        if (voiceT > 0) {
            const double pitch = 340 - 60 * std::min(1.0, voiceT / 0.19); // falls like a spoken syllable
            phase += pitch / kSampleRate;
            phase -= std::floor(phase);
            const double source = 1.0 - 2.0 * phase; // sawtooth: rich in harmonics
            const double env = std::min(1.0, voiceT / 0.012) * std::exp(-voiceT / 0.07);
            const double x = source * env;
            voice = f1(x) * 1.0 + f2(x) * 0.7 + f3(x) * 0.35 + f4(x) * 0.15;
        }
        s[i] = voice + burst(noise(rng)) * burstEnv * 0.5;
    }
    finish(s, 0.6, 20);
    return s;
}

MidiTune chimeTune()
{
    MidiTune tune;
    tune.ticksPerQuarter = 480;
    tune.microsPerQuarter = 500000;    // 120 per minute; an eighth is 250 ms
    constexpr int e = 240;             // one eighth
    tune.programs = {{0, 10}, {1, 8}}; // music box melody over celesta chords

    // melody: (key, eighths)
    const int melody[][2] = {
        {76, 1}, {79, 1}, {84, 2}, {83, 1}, {79, 1}, {76, 2}, {77, 1}, {81, 1}, {86, 2}, {84, 6},
    };
    int tick = 0;
    for (const auto &m : melody) {
        tune.notes.append({0, m[0], 96, tick, m[1] * e + e / 2});
        tick += m[1] * e;
    }
    // chords on the bar starts; the last one rings out with the melody's end
    const int chords[][4] = {{60, 64, 67, 4}, {59, 62, 67, 4}, {57, 60, 65, 4}, {55, 60, 64, 6}};
    int at = 0;
    for (const auto &c : chords) {
        for (int k = 0; k < 3; ++k)
            tune.notes.append({1, c[k], 58, at + k * 40, c[3] * e});
        at += c[3] * e;
    }
    return tune;
}

} // namespace kirimo::assets
