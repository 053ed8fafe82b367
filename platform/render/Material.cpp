/*
 * Stores a material's colours and textures as short lists searched by name from the front. The
 * main colour is the exception: it lives in its own field, and the colour methods test for its
 * name before they search. Both setters overwrite a matching entry or append a new one, and bump
 * the revision either way.
 */
#include "platform/render/Material.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::MaterialColor, "MaterialColor") {
    type.Field("name", &platform::MaterialColor::name);
    type.Field("value", &platform::MaterialColor::value);
}

RACER_DEFINE_TYPE(platform::MaterialTexture, "MaterialTexture") {
    type.Field("name", &platform::MaterialTexture::name);
    type.Field("texture", &platform::MaterialTexture::texture);
}

RACER_DEFINE_TYPE(platform::Material, "Material") {
    type.Field("color", &platform::Material::color);
    type.Field("colors", &platform::Material::colors);
    type.Field("textures", &platform::Material::textures);
    type.Field("colorProperty", &platform::Material::colorProperty);
    type.Field("textureProperty", &platform::Material::textureProperty);
    type.Field("textureTiling", &platform::Material::textureTiling);
    type.Operation("SetMainColor", &platform::Material::SetMainColor);
}

namespace platform {

void Material::SetColor(std::string_view name, Color value) {
    // Counts calls, not differences: setting the same value again still bumps it.
    ++revision_;
    if (name == kMainColor) {
        color = value;
        return;
    }
    for (auto& c : colors)
        if (c.name == name) {
            c.value = value;
            return;
        }
    // Reached only when no entry matched, so the setter never adds a duplicate name.
    colors.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name) const {
    if (name == kMainColor) return color;
    for (const auto& c : colors)
        if (c.name == name) return c.value;
    // A missing colour looks the same as a stored white one; HasColor tells them apart.
    return Color{};
}

bool Material::HasColor(std::string_view name) const {
    if (name == kMainColor) return true;
    for (const auto& c : colors)
        if (c.name == name) return true;
    return false;
}

void Material::SetTexture(std::string_view name, std::string textureName) {
    ++revision_;
    for (auto& t : textures)
        if (t.name == name) {
            t.texture = std::move(textureName);
            return;
        }
    textures.push_back({std::string(name), std::move(textureName)});
}

// The reference points into the slot itself, so a later SetTexture may change the string or, by
// growing the list, leave the reference dangling.
const std::string& Material::GetTexture(std::string_view name) const {
    // Static, so the reference returned for a missing slot stays valid after the call.
    static const std::string kNone;
    for (const auto& t : textures)
        if (t.name == name) return t.texture;
    return kNone;
}

}  // namespace platform
