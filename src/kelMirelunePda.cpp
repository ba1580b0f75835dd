#include "src/kelMirelunePda.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMirelunePda::kelMirelunePda() : kelPda(kelNodeType::MirelunePda) {}

}  // namespace kel
