#include "platform/ui/Text.h"
#include "platform/reflect/TypeBuilder.h"

// "Text" is the game's own label component; the engine's element is "UIText".
RACER_DEFINE_TYPE(platform::Text, "UIText") {
    type.Field("text", &platform::Text::text);
    type.Field("fontSize", &platform::Text::fontSize);
    type.Field("alignment", &platform::Text::alignment);
    type.Field("richText", &platform::Text::richText);
    type.Operation("SetText", &platform::Text::SetText);
}
