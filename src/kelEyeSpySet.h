// One listed object of a search scene: its names and the pieces that make it
// up. In the object list it fades in, and once found it dims and is struck
// through; in unlimited play it then fades out for its replacement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiTextPicture.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyArea;
class kelEyeSpyImage;
class kelEyeSpyPlaylist;
class kelImage;
class kelXMLExtension;
class xuiFont;

// The states of a set in the object list.
struct kelListState {
    enum : std::int32_t {
        Shown = 0,        // after a fresh layout, waiting for its delay
        FadingIn = 1,     // a replacement, without delay
        Dimming = 2,
        Striking = 3,     // the line grows
        CrossedOff = 4,
        HandingOver = 5,
        FadingOut = 6,
        Blinking = 7,     // interactive sets
    };
};

class kelEyeSpySet : public kelNode<xuiControl> {
public:
    kelEyeSpySet();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    // The name of the stage reached, centred in the set's cell.
    void render(xuiRenderContext& context) override;
    virtual void showPieces(bool skipDone);

    // Every piece is found (true without pieces); also stored in complete.
    bool isComplete();
    // Every piece's found animation has ended.
    bool allPiecesDone() const;
    kelEyeSpyImage* pieceAt(std::size_t index) const { return index < pieces.size() ? pieces[index] : nullptr; }
    bool hasCluePiece() const;
    std::int32_t pieceIndex(const std::u16string& id) const;  // -1 when not a piece of the set

    void disablePieces();
    void startListFade(float seconds);
    // The strike-through starts once every piece is done.
    void startCrossOff();

    // The name shown now: the one whose position is the number of pieces done
    // (the last once all are); empty without names.
    const std::u16string& currentName();
    // font1, or font2 when the name is wider than 130 pixels in font1; null
    // when the font needed is missing.
    xuiFont* nameFont(xuiRenderContext& context, const std::u16string& name) const;

    kelEyeSpyArea* area = nullptr;           // not owned
    kelEyeSpyPlaylist* objectList = nullptr;  // not owned
    kelEyeSpySet* replacement = nullptr;      // the waiting set taking this cell
    kelImage* lineImage = nullptr;            // the cell's strike-through line
    std::vector<std::u16string> names;
    std::vector<kelEyeSpyImage*> pieces;  // owned by their containers
    std::int32_t currentPieceIndex = 0;
    std::int32_t listState = kelListState::Shown;
    std::int32_t slot = -1;
    bool crossedOff = false;
    bool complete = false;
    // The profile holds this set's pick already: a save or the scene's leave
    // counted it before its strike-through ended.
    bool pickCounted = false;
    bool queued = false;
    float alpha = 1.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;

protected:
    explicit kelEyeSpySet(std::int32_t type);  // a subclass passes its own id

private:
    void showLine(float lineAlpha);
    void stepListState();

    // The name as last drawn: a fade draws it again from one picture.
    xuiTextPicture namePicture_;
    // Whether the name as last measured was too wide for the first font; a copy measures anew.
    struct MeasuredName {
        MeasuredName() = default;
        MeasuredName(const MeasuredName&) {}
        MeasuredName& operator=(const MeasuredName&) { font.watch(nullptr); return *this; }
        std::u16string name;
        xuiNodeGuard font;  // null until measured and once the font is gone
        std::uint32_t revision = 0;
        bool wide = false;
    };
    mutable MeasuredName measured_;
};

}  // namespace kel
