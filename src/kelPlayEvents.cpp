/*
 * Finds the application's event interface by dynamic_cast; null gives null.
 */
#include "src/kelPlayEvents.h"

#include "src/kelApplication.h"

namespace kel {

kelPlayEvents* kelPlayEvents::of(kelApplication* application) { return dynamic_cast<kelPlayEvents*>(application); }

}  // namespace kel
