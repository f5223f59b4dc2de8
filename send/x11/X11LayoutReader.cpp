/*
 * Takes a snapshot of the server's current keyboard layout through the XKB extension, for the
 * group now in effect. readLayout fetches the key types, symbols and modifier map, then reads the
 * current group and the locked modifiers. For each key that has symbols it works out which group
 * applies and records how the key's type maps modifier combinations to levels. Finally it finds
 * the physical keys that carry Shift and the third-level shift, so callers know which keys to
 * press to reach higher levels.
 */
#include "send/x11/X11LayoutReader.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <memory>

namespace vn::x11 {
namespace {

// Lets the unique_ptr release the whole keyboard description, with its components, on every return
// path of readLayout.
struct FreeKeyboard {
    void operator()(XkbDescPtr keyboard) const { XkbFreeKeyboard(keyboard, 0, True); }
};

// The group a key uses when the layout's group is beyond the groups the key has.
int effectiveGroup(XkbDescPtr xkb, int keycode, int group) {
    // readLayout skips keys without groups, so groups is at least 1 and the modulo below cannot
    // divide by zero. Example: a key with 2 groups in layout group 3 wraps to group 1 or clamps to
    // group 1. It redirects to its stored group if that group is below 2, and to group 0
    // otherwise.
    const int groups = XkbKeyNumGroups(xkb, keycode);
    if (group < groups)
        return group;
    const unsigned char info = XkbKeyGroupInfo(xkb, keycode);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbRedirectIntoRange: {
        const int redirect = XkbOutOfRangeGroupNumber(info);
        return redirect < groups ? redirect : 0;
    }
    case XkbClampIntoRange:
        return groups - 1;
    default:
        return group % groups;
    }
}

LayoutKey keyOf(XkbDescPtr xkb, int keycode, int group) {
    LayoutKey key;
    key.keycode = keycode;
    const XkbKeyTypePtr type = XkbKeyKeyType(xkb, keycode, group);
    // relevant holds the modifiers the type looks at; each active map entry names the combination
    // of them that selects a level.
    key.relevant = type->mods.mask;
    for (int i = 0; i < type->map_count; ++i) {
        if (type->map[i].active)
            key.rules.push_back({type->map[i].mods.mask, type->map[i].level});
    }
    const int width = XkbKeyGroupWidth(xkb, keycode, group);
    // A key may list fewer symbols than its type has levels, so the count is the smaller of the
    // two.
    for (int level = 0; level < type->num_levels && level < width; ++level)
        key.symbols.push_back(XkbKeySymEntry(xkb, keycode, level, group));
    return key;
}

// The modifier a key sets when its first-level symbol is `symbol`: its bits in the modifier map.
void addModifier(LayoutSnapshot& snapshot, XkbDescPtr xkb, unsigned long symbol) {
    // Only the first key whose base symbol matches and that has bits in the modifier map is
    // recorded.
    for (const LayoutKey& key : snapshot.keys) {
        if (key.symbols.empty() || key.symbols[0] != symbol)
            continue;
        const ModifierMask mask = xkb->map->modmap[key.keycode];
        if (mask != 0) {
            snapshot.modifiers.push_back({mask, key.keycode});
            return;
        }
    }
}

} // namespace

LayoutSnapshot readLayout(Display* display) {
    LayoutSnapshot snapshot;
    std::unique_ptr<XkbDescRec, FreeKeyboard> xkb(
        XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd));
    XkbStateRec state{};
    // Any failure leaves the snapshot empty.
    if (!xkb || xkb->map == nullptr || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return snapshot;
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        if (XkbKeyNumGroups(xkb.get(), keycode) == 0)
            continue;
        snapshot.keys.push_back(
            keyOf(xkb.get(), keycode, effectiveGroup(xkb.get(), keycode, state.group)));
    }
    // Caps Lock is removed from the locked set.
    snapshot.locked = state.locked_mods & ~static_cast<unsigned>(LockMask);
    // Shift first: with as many modifiers held, it is the plainer choice.
    addModifier(snapshot, xkb.get(), XK_Shift_L);
    // Shift_R is searched only when no Shift_L key was found, so at most one Shift entry and one
    // third-level entry are kept.
    if (snapshot.modifiers.empty())
        addModifier(snapshot, xkb.get(), XK_Shift_R);
    addModifier(snapshot, xkb.get(), XK_ISO_Level3_Shift);
    return snapshot;
}

} // namespace vn::x11
