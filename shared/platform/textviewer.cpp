/*
 * Lets a replaceable pointer decide which viewer callers get.
 */
#include "shared/platform/textviewer.h"

namespace kirimo {

namespace {
// Whatever this points to must stay alive while installed.
TextViewer *installed = nullptr;
} // namespace

TextViewer &TextViewer::current() { return installed ? *installed : systemTextViewer(); }

void TextViewer::install(TextViewer *viewer) { installed = viewer; }

} // namespace kirimo
