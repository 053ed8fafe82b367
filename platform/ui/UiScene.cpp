/*
 * Flattens the active UI into one list of draw items, back to front, and answers hit tests from
 * that same list. CollectUiScene gathers and sorts the outermost canvases, then Walk goes down
 * each one, handing every child its parent's pixel rectangle. The `used` counter runs through all
 * canvases and marks how much of a reused list is filled. Since presses and drawing share this
 * order, what is drawn last is hit first.
 */
#include "platform/ui/UiScene.h"

#include <algorithm>
#include <array>

#include "platform/render/VisitComponents.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The tint goes to the button's target graphic alone; other graphics below the same button, such
// as its label, keep their own colour.
Color TintedColor(const Graphic& g) {
    Color c = g.GetColor();
    if (const Button* b = g.Owner().GetComponentInParent<Button>(); b && b->TargetGraphic() == &g)
        c = Multiply(c, b->CurrentTint());
    return c;
}

/// The next item of the list: a slot kept from the last collection (its strings keep their storage) or a new one.
UiDrawItem& NextSlot(std::vector<UiDrawItem>& out, size_t& used) {
    // Growing the list may move its items, so a returned reference holds only until the next call.
    if (used == out.size()) out.emplace_back();
    return out[used++];
}

void Walk(const SceneObject& object, const ScreenRect& parentRect, float scale, std::vector<UiDrawItem>& out,
          size_t& used) {
    // An inactive object ends the walk here, which hides its whole subtree.
    if (!object.ActiveSelf()) return;
    ScreenRect rect = parentRect;
    // A canvas object keeps the rectangle it was given, even if it also has a RectTransform.
    const auto* rt = object.GetComponent<Canvas>() ? nullptr : object.GetComponent<RectTransform>();
    if (rt) rect = rt->PlacedIn(parentRect, scale);
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            UiDrawItem& item = NextSlot(out, used);
            item.kind = UiDrawItem::Kind::Rect;
            item.rect = image->VisibleRect(rect);
            // Presses use the full rectangle, so an image filled to 0.3 still takes a press on its
            // empty part.
            item.hitRect = rect;
            item.color = TintedColor(*image);
            item.texture = image->Sprite();
            item.uv = image->VisibleUv();
            // The slot may have held a label last time, so its text fields are emptied; clearing
            // keeps their storage.
            item.text.clear();
            item.runs.clear();
            item.fontSizePixels = 0;
            item.alignment = TextAnchor::MiddleCenter;
            item.source = image;
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            UiDrawItem& item = NextSlot(out, used);
            const Color color = TintedColor(*text);
            // A label that reads as it did in this slot last time keeps its runs: no parsing, no allocation.
            const bool same = item.kind == UiDrawItem::Kind::Text && item.source == text && item.color == color &&
                              item.richText == text->RichText() && item.text == text->GetText();
            // The comparison above needs the slot's old values, so nothing may be overwritten
            // before this point.
            item.kind = UiDrawItem::Kind::Text;
            item.rect = item.hitRect = rect;
            item.color = color;
            item.texture.clear();
            item.uv = {0, 0, 1, 1};
            // Text, colour and the markup flag are all that shape the runs; rectangle, font size
            // and alignment can change without a new parse and are written each time.
            if (!same) {
                item.text = text->GetText();
                item.richText = text->RichText();
                if (item.richText) {
                    ParseRichText(item.text, color, item.runs);
                } else {
                    // A plain label has exactly one run, even when its text is empty, and
                    // shrinking to one keeps that run's string storage.
                    item.runs.resize(1);
                    item.runs[0].text = item.text;
                    item.runs[0].color = color;
                }
            }
            item.fontSizePixels = text->FontSize() * scale;
            item.alignment = text->Alignment();
            item.source = text;
        }
    }
    for (const auto& child : object.Children()) Walk(*child, rect, scale, out, used);
}

}  // namespace

void CollectUiScene(const World& world, const Screen& screen, std::vector<UiDrawItem>& out) {
    // Few canvases are loaded at once: they are sorted in place here, and only a crowd of them takes the heap.
    constexpr size_t kInline = 32;
    std::array<const Canvas*, kInline> inlineCanvases{};
    std::vector<const Canvas*> manyCanvases;
    size_t count = 0;
    VisitActiveComponents<Canvas>(world, [&](const Canvas& c) {
        const SceneObject* parent = c.Owner().Parent();
        // Walk reaches a nested canvas through its outer one, so starting from it as well would
        // list its elements twice. Its own sorting order and scale are not consulted.
        const bool nested = parent && parent->GetComponentInParent<Canvas>();
        if (!c.Enabled() || nested) return true;
        if (count < kInline) {
            inlineCanvases[count] = &c;
        } else {
            // The 33rd canvas triggers the move: the 32 inline pointers are copied first, so the
            // vector holds the complete list in visiting order.
            if (manyCanvases.empty()) manyCanvases.assign(inlineCanvases.begin(), inlineCanvases.end());
            manyCanvases.push_back(&c);
        }
        ++count;
        return true;
    });
    const Canvas** canvases = count <= kInline ? inlineCanvases.data() : manyCanvases.data();
    // Insertion sort: stable, in place, and quick for a handful.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && canvases[j]->SortingOrder() < canvases[j - 1]->SortingOrder(); --j)
            std::swap(canvases[j], canvases[j - 1]);
    // Counts on across canvases, so each one continues where the last stopped; a canvas without an
    // area adds nothing.
    size_t used = 0;
    for (size_t i = 0; i < count; ++i)
        if (std::optional<ScreenRect> area = canvases[i]->Area(screen))
            Walk(canvases[i]->Owner(), *area, canvases[i]->ScaleFactor(screen), out, used);
    // Items beyond `used` belong to an earlier collection and would otherwise be drawn again.
    out.resize(used);
}

std::vector<UiDrawItem> CollectUiScene(const World& world, const Screen& screen) {
    std::vector<UiDrawItem> out;
    CollectUiScene(world, screen, out);
    return out;
}

const Graphic* HitTestUi(const World& world, const Screen& screen, Vec2 position) {
    // The list is built anew for each call, so the hit follows the current layout, at the cost of
    // a full walk.
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    // Runs from the last item drawn to the first; graphics that are not raycast targets let the
    // press through to what lies below.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->source->RaycastTarget() && it->hitRect.Contains(position)) return it->source;
    return nullptr;
}

}  // namespace platform
