#include "engine/xuiResource.h"

namespace kel {

xuiResource::xuiResource(std::int32_t type) : xuiControl(type) {
    // Resources are never updated, drawn or fed; the walks still descend (traverse).
    setFlagWord(xuiNodeFlags::Traverse);
}

}  // namespace kel
