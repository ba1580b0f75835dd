#include "engine/xuiSFX.h"
namespace kel {
xuiSFX::xuiSFX() : xuiResource(xuiNodeType::SFX) {}
xuiSFX::~xuiSFX() = default;
void xuiSFX::load(const std::u16string&) {}
void xuiSFX::play() {}
void xuiSFX::stop() {}
}  // namespace kel
