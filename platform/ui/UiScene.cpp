#include "platform/ui/UiScene.h"

#include <algorithm>

#include "platform/core/FindComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color TintedColor(const Graphic& g) {
    Color c = g.GetColor();
    if (const Button* b = g.Owner().GetComponentInParent<Button>(); b && b->TargetGraphic() == &g)
        c = Multiply(c, b->CurrentTint());
    return c;
}

void Walk(const SceneObject& object, const ScreenRect& parentRect, float scale, std::vector<UiDrawItem>& out) {
    if (!object.ActiveSelf()) return;
    ScreenRect rect = parentRect;
    const auto* rt = object.GetComponent<Canvas>() ? nullptr : object.GetComponent<RectTransform>();
    if (rt) rect = rt->PlacedIn(parentRect, scale);
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Rect;
            item.rect = image->VisibleRect(rect);
            item.hitRect = rect;
            item.color = TintedColor(*image);
            item.texture = image->Sprite();
            item.uv = image->VisibleUv();
            item.source = image;
            out.push_back(std::move(item));
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.rect = item.hitRect = rect;
            item.color = TintedColor(*text);
            item.text = text->GetText();
            item.runs =
                text->RichText() ? ParseRichText(item.text, item.color) : std::vector<TextRun>{{item.text, item.color}};
            item.fontSizePixels = text->FontSize() * scale;
            item.alignment = text->Alignment();
            item.source = text;
            out.push_back(std::move(item));
        }
    }
    for (const auto& child : object.Children()) Walk(*child, rect, scale, out);
}

}  // namespace

std::vector<UiDrawItem> CollectUiScene(const World& world, const Screen& screen) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindComponents<Canvas>(world)) {
        const SceneObject* parent = c->Owner().Parent();
        bool nested = parent && parent->GetComponentInParent<Canvas>();
        if (c->Enabled() && !nested) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::vector<UiDrawItem> out;
    for (const Canvas* canvas : canvases)
        if (std::optional<ScreenRect> area = canvas->Area(screen))
            Walk(canvas->Owner(), *area, canvas->ScaleFactor(screen), out);
    return out;
}

const Graphic* HitTestUi(const World& world, const Screen& screen, Vec2 position) {
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->source->RaycastTarget() && it->hitRect.Contains(position)) return it->source;
    return nullptr;
}

}  // namespace platform
