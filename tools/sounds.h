#pragma once
// The alarm sounds and the start-up tune, synthesised here. Each alarm sound
// is shorter than the bell's 500 ms restart period, so repeated playing gives
// a clean rhythm instead of cutting a sound off.

#include "tools/audiobytes.h"

#include <vector>

namespace kirimo::assets {

constexpr int kSampleRate = 44100;

std::vector<double> beepSound();  // "ピッ": a short, soft-edged beep
std::vector<double> pianoSound(); // "ピアノ": one struck note with decaying partials
std::vector<double> paSound();    // "ぱ": a plosive and a bright vowel
MidiTune chimeTune();             // "osirase.mid": a music-box phrase of about 5 s

} // namespace kirimo::assets
