/*
 * Picks the installed backend if there is one, else the system's, anew at each call.
 */
#include "shared/platform/soundbackend.h"

namespace kirimo {

namespace {
SoundBackend *g_installed = nullptr;
} // namespace

SoundBackend &SoundBackend::current() { return g_installed ? *g_installed : defaultSoundBackend(); }

void SoundBackend::install(SoundBackend *backend) { g_installed = backend; }

} // namespace kirimo
