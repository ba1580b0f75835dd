// The toolkit's node type ids and the node flag word.
#pragma once

#include <cstdint>

namespace kel {

// What a stored id answers to in xuiNode::isA besides the kinds below.
enum xuiNodeKindBits : std::uint32_t {
    xuiKindSelf = 1,       // isA(own id) holds
    xuiKindControl = 2,    // isA(2) holds
    xuiKindContainer = 4,  // isA(5) holds
    xuiKindGroup = 8,      // isA(14) holds
    xuiKindResource = 16,  // isA(18) holds
};

// X(name, id, element name or nullptr, kind bits)
#define XUI_NODE_TYPES(X)                                                                      \
    X(Clock, 1, u"clock", xuiKindSelf)                                                         \
    X(Control, 2, nullptr, xuiKindSelf | xuiKindControl)                                       \
    X(Button, 3, u"button", xuiKindSelf | xuiKindControl)                                      \
    X(Checkbox, 4, u"checkbox", xuiKindSelf | xuiKindControl)                                  \
    X(Container, 5, u"container", xuiKindSelf | xuiKindControl | xuiKindContainer)             \
    X(Container2, 6, nullptr, xuiKindContainer)                                                \
    X(Frame, 7, u"frame", xuiKindSelf | xuiKindControl)                                        \
    X(Image, 8, u"image", xuiKindSelf | xuiKindControl)                                        \
    X(Label, 9, u"label", xuiKindSelf | xuiKindControl)                                        \
    X(Slider, 10, u"slider", xuiKindSelf | xuiKindControl)                                     \
    X(Use, 11, u"use", xuiKindSelf | xuiKindControl)                                           \
    X(Cursor, 12, u"cursor", xuiKindSelf | xuiKindControl)                                     \
    X(CursorShape, 13, u"cursorshape", xuiKindSelf)                                            \
    X(Group, 14, u"group", xuiKindSelf | xuiKindGroup)                                         \
    X(Document, 15, u"xui", xuiKindSelf | xuiKindGroup)                                        \
    X(Kern, 16, u"kerninfo", xuiKindSelf)                                                      \
    X(CharInfo, 17, u"charinfo", xuiKindSelf)                                                  \
    X(Resource, 18, nullptr, xuiKindSelf | xuiKindResource)                                    \
    X(AudioStream, 19, u"audiostream", xuiKindSelf | xuiKindResource)                          \
    X(Font, 20, u"font", xuiKindSelf | xuiKindResource)                                        \
    X(MusicPlayer, 21, u"musicplayer", xuiKindSelf | xuiKindResource)                          \
    X(MusicTrack, 22, u"musictrack", xuiKindSelf | xuiKindResource)                            \
    X(SFX, 23, u"sfx", xuiKindSelf | xuiKindResource)                                          \
    X(Texture, 24, u"texture", xuiKindSelf | xuiKindResource)                                  \
    X(Dialog, 185, nullptr, 0u)

// xuiNodeType::Button == 3, ...
struct xuiNodeType {
#define XUI_NODE_TYPE_ENUM(name, id, element, kinds) name = id,
    enum : std::int32_t { XUI_NODE_TYPES(XUI_NODE_TYPE_ENUM) };
#undef XUI_NODE_TYPE_ENUM
};

// The kind bits of a toolkit id; 0 for any other id (the game's included).
constexpr std::uint32_t xuiNodeTypeKinds(std::int32_t type) {
    switch (type) {
#define XUI_NODE_TYPE_KINDS(name, id, element, kinds) \
    case id:                                          \
        return kinds;
        XUI_NODE_TYPES(XUI_NODE_TYPE_KINDS)
#undef XUI_NODE_TYPE_KINDS
    }
    return 0;
}

// The element name of a toolkit id, or nullptr.
constexpr const char16_t* xuiNodeTypeElement(std::int32_t type) {
    switch (type) {
#define XUI_NODE_TYPE_ELEMENT(name, id, element, kinds) \
    case id:                                            \
        return element;
        XUI_NODE_TYPES(XUI_NODE_TYPE_ELEMENT)
#undef XUI_NODE_TYPE_ELEMENT
    }
    return nullptr;
}

// The class-name part of a toolkit id ("Button"), or nullptr.
constexpr const char* xuiNodeTypeName(std::int32_t type) {
    switch (type) {
#define XUI_NODE_TYPE_NAME(name, id, element, kinds) \
    case id:                                         \
        return #name;
        XUI_NODE_TYPES(XUI_NODE_TYPE_NAME)
#undef XUI_NODE_TYPE_NAME
    }
    return nullptr;
}

// The flag word gating the walks; "flags" spells them with these words.
struct xuiNodeFlags {
    enum : std::uint32_t {
        Traverse = 1,  // "traverse"
        Update = 2,    // "update"
        Render = 4,    // "render"
        Events = 8,    // "events"
        Default = 15,
        Visible = Update | Render | Events,  // shown: 14
    };
};

}  // namespace kel
