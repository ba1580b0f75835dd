// The finale's fitting rules, apart from the nodes that carry the objects.
#pragma once

#include <array>
#include <cstdint>

namespace kel {

// X(name, id in the stage's "objects")
#define KEL_FINALE_OBJECTS(X) \
    X(Battery, u"battery")    \
    X(Crank, u"crank")        \
    X(Crowbar, u"crowbar")    \
    X(Gear, u"gear")          \
    X(Hook, u"hook")          \
    X(Key, u"key")            \
    X(Propeller, u"propeller") \
    X(Tank, u"tank")          \
    X(Tape, u"tape")          \
    X(Compass, u"compass")    \
    X(FuelCan, u"fuelcan")    \
    X(Motor, u"motor")        \
    X(Wrench, u"wrench")      \
    X(Basket, u"basket")      \
    X(Cap, u"cap")

struct kelFinaleObject {
#define KEL_FINALE_OBJECT_ENUM(name, id) name,
    enum : std::int32_t { None = -1, KEL_FINALE_OBJECTS(KEL_FINALE_OBJECT_ENUM) Count };
#undef KEL_FINALE_OBJECT_ENUM
};

// The element id of a named object; empty for None and out of range.
const char16_t* kelFinaleObjectId(std::int32_t object);

// What the stage knows when an object is dropped.
struct kelFinaleBoard {
    std::array<bool, kelFinaleObject::Count> fitted{};
    bool basketView = false;
    bool doorOpen = false;
    bool gasCapOpen = false;
    bool stripPresent = false;
    bool stripBusy = false;

    bool has(std::int32_t object) const {
        return object >= 0 && object < kelFinaleObject::Count && fitted[static_cast<std::size_t>(object)];
    }
};

struct kelFinaleVerdict {
    enum : std::int32_t {
        Refuse = 0,
        Accept = 1,      // taken, nothing fitted
        Fit = 2,         // the dropped object is fitted
        FitWithCap = 3,  // the fuel can and the cap are fitted together
    };
};

// The answer to a drop of that object in the board's view.
std::int32_t kelFinaleDecide(const kelFinaleBoard& board, std::int32_t object);
// Key, gear and crank all in: the door opens.
bool kelFinaleDoorOpens(const kelFinaleBoard& board);
// The basket's four parts: cap, motor, compass, fuel can.
bool kelFinaleBasketComplete(const kelFinaleBoard& board);
// The balloon is ready and nothing is in the air.
bool kelFinaleWon(const kelFinaleBoard& board);

// The silhouettes: exactly this many placed completes the stage.
inline constexpr std::int32_t kelSilhouettesToPlace = 8;
inline bool kelSilhouettesComplete(std::int32_t placed) { return placed == kelSilhouettesToPlace; }

}  // namespace kel
