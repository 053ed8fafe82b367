/*
 * Restyles shared materials by variant index. The select methods all end in SetZoningByIndex,
 * which clamps the index to the longest list among the elements, records it and passes it to each
 * element; the element then looks up its own texture and colour. Lists may differ in length, so an
 * index valid for one element can be missing in another.
 */
#include "levels/Zoning.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Level::MaterialProps, "MaterialProps") {
    type.Field("colorChangeIsActive", &MaterialProps::colorChangeIsActive);
    type.Field("textureChangeIsActive", &MaterialProps::textureChangeIsActive);
    type.Field("colors", &MaterialProps::colors);
    type.Field("textures", &MaterialProps::textures);
}

RACER_DEFINE_TYPE(ZentroFramework::Game::Level::ZoneElement, "ZoneElement") {
    type.Field("textureId", &ZoneElement::textureId);
    type.Field("colorId", &ZoneElement::colorId);
    type.Field("material", &ZoneElement::material);
    type.Field("materialProps", &ZoneElement::materialProps);
}

RACER_DEFINE_TYPE(ZentroFramework::Game::Level::Zoning, "Zoning") {
    type.Field("elements", &Zoning::elements);
    type.Field("selectedZoningIndex", &Zoning::selectedZoningIndex);
    type.Operation("Select", &Zoning::Select);
    type.Operation("SetZoningByIndex", &Zoning::SetZoningByIndex);
    type.Operation("SelectRandomZoning", &Zoning::SelectRandomZoning);
}

namespace ZentroFramework::Game::Level {

const std::string* MaterialProps::GetTextureByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(textures.size())) return nullptr;
    return &textures[static_cast<size_t>(index)];
}

platform::Color MaterialProps::GetColorByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(colors.size())) return platform::Color{1, 1, 1, 1};
    return colors[static_cast<size_t>(index)];
}

void ZoneElement::SetMaterialTexture(int index) const {
    platform::Material* target = material.Get();
    if (!target) return;
    const std::string* texture = materialProps.GetTextureByIndex(index);
    // A missing texture leaves the material's present one in place, while a missing colour is set
    // to white. An element with 2 textures and 3 colours keeps its texture at index 2 and takes
    // the third colour.
    if (texture && materialProps.textureChangeIsActive) target->SetTexture(textureId, *texture);
    if (materialProps.colorChangeIsActive) target->SetColor(colorId, materialProps.GetColorByIndex(index));
}

int Zoning::Max() const {
    int textureMax = 0;
    int colorMax = 0;
    for (const ZoneElement& e : elements) {
        const auto& props = e.materialProps;
        // Compares a size with the largest index so far: a list of 3 gives 2, and a later list of
        // 2 fails 2 > 2 and changes nothing.
        if (static_cast<int>(props.textures.size()) > textureMax)
            textureMax = static_cast<int>(props.textures.size()) - 1;
        if (static_cast<int>(props.colors.size()) > colorMax) colorMax = static_cast<int>(props.colors.size()) - 1;
    }
    return std::max(textureMax, colorMax);
}

void Zoning::Select() { SetZoningByIndex(selectedZoningIndex); }

void Zoning::SetZoningByIndex(int index) {
    // Max() starts from 0 and cannot go below it, so the bounds stay in order even with no
    // elements, and a negative index becomes 0.
    const int i = std::clamp(index, 0, Max());
    lastApplied_ = i;
    for (const ZoneElement& e : elements) e.SetMaterialTexture(i);
}

void Zoning::SelectRandomZoning() {
    platform::World* world = GetWorld();
    const int max = Max();
    // The upper bound is max + 1 so that the last variant can be drawn too; without a world there
    // is no generator and variant 0 is applied.
    SetZoningByIndex(world ? world->Rng().Range(0, max + 1) : 0);
}

}  // namespace ZentroFramework::Game::Level
