/*
 * Answers what happens to an object dropped in the finale and when the door, the basket and the
 * whole stage are done. The functions read a board of flags and change nothing, so the caller has
 * to record a verdict before it asks the completion checks.
 */
#include "src/kelFinaleRules.h"

namespace kel {

const char16_t* kelFinaleObjectId(std::int32_t object) {
    // Built from the same list as the enum, so an object's number is its index here.
    static constexpr const char16_t* kIds[] = {
#define KEL_FINALE_OBJECT_ID(name, id) id,
        KEL_FINALE_OBJECTS(KEL_FINALE_OBJECT_ID)
#undef KEL_FINALE_OBJECT_ID
    };
    return object >= 0 && object < kelFinaleObject::Count ? kIds[object] : u"";
}

namespace {

bool fitsOnlyInBasket(std::int32_t o) {
    return o == kelFinaleObject::Wrench || o == kelFinaleObject::Compass || o == kelFinaleObject::Motor ||
           o == kelFinaleObject::FuelCan;
}

}  // namespace

// The view is tested first, because it splits the objects: the four basket parts are refused in
// the scene, and everything else is refused in the basket view.
std::int32_t kelFinaleDecide(const kelFinaleBoard& b, std::int32_t o) {
    using O = kelFinaleObject;
    using V = kelFinaleVerdict;
    if (b.basketView) {
        if (!fitsOnlyInBasket(o)) return V::Refuse;
        if (o == O::Motor) return b.has(O::Wrench) ? V::Fit : V::Refuse;
        // With the cap open, the verdict tells the caller to fit the cap as well, which
        // kelFinaleBasketComplete requires.
        if (o == O::FuelCan) return b.gasCapOpen ? V::FitWithCap : V::Refuse;
        return V::Fit;
    }
    if (fitsOnlyInBasket(o)) return V::Refuse;
    switch (o) {
    case O::Battery: case O::Gear: case O::Key: case O::Crank: case O::Crowbar: case O::Propeller: case O::Hook:
        return V::Fit;
    case O::Tank: return b.has(O::Crowbar) && b.doorOpen ? V::Fit : V::Refuse;
    // Reached by the tape, the basket and the cap, and also by numbers outside the list.
    default: return V::Accept;
    }
}

bool kelFinaleDoorOpens(const kelFinaleBoard& b) {
    return b.has(kelFinaleObject::Key) && b.has(kelFinaleObject::Gear) && b.has(kelFinaleObject::Crank);
}

// The wrench isn't asked for: kelFinaleDecide fits the motor only once the wrench is in.
bool kelFinaleBasketComplete(const kelFinaleBoard& b) {
    return b.has(kelFinaleObject::Cap) && b.has(kelFinaleObject::Motor) && b.has(kelFinaleObject::Compass) &&
           b.has(kelFinaleObject::FuelCan);
}

// The crowbar isn't tested, since the tank's verdict already depends on it. A busy strip or an
// open basket view holds the win back.
bool kelFinaleWon(const kelFinaleBoard& b) {
    using O = kelFinaleObject;
    return b.stripPresent && !b.stripBusy && !b.basketView && b.doorOpen && b.has(O::Propeller) && b.has(O::Battery) &&
           b.has(O::Hook) && b.has(O::Tank) && kelFinaleBasketComplete(b);
}

}  // namespace kel
