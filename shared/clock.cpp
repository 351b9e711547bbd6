/*
 * One global pointer decides whose now() answers; an installed clock must outlive its use, or be
 * replaced with nullptr first.
 */
#include "shared/clock.h"

namespace kirimo {

namespace {
const Clock systemClock;
const Clock *installed = nullptr;
} // namespace

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

const Clock &Clock::current() { return installed ? *installed : systemClock; }

void Clock::install(const Clock *clock) { installed = clock; }

} // namespace kirimo
