// The engine's names for the UTF-8/UTF-16 conversions at the edges; the one
// implementation lives in the platform layer.
#pragma once

#include "platform/system/Utf.h"

namespace kel {

using plat::fromAscii;
using plat::fromUtf8;
using plat::toUtf8;

}  // namespace kel
