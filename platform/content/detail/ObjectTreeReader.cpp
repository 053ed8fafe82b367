/*
 * Builds a tree of scene objects and components from JSON in two passes. ReadObject creates
 * objects, template copies, components and children, and records ids in ids_; field values are put
 * aside in pending_, because they may refer to ids that appear later in the file. ResolveFields
 * must run after the tree is complete, and hands this reader to FieldReader as the scope in which
 * ids are looked up. Errors and the object count are kept in the shared session, so the object
 * limit covers the whole load and not one file.
 */
#include "platform/content/detail/ObjectTreeReader.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonPointer.h"
#include "platform/content/detail/ContentValues.h"
#include "platform/content/detail/FieldReader.h"

namespace platform::content {

using nlohmann::json;

namespace {

// Counts the object itself and everything below it: a root with two children, one of which has a
// child of its own, gives 1 + 1 + 2 = 4.
size_t CountObjects(const SceneObject& o) {
    size_t n = 1;
    for (const auto& c : o.Children()) n += CountObjects(*c);
    return n;
}

}  // namespace

// Looks at the part before the first slash: for "car/wheel" it asks whether the instance "car"
// failed. An id without a slash is not inside an instance, so the answer is false.
bool ObjectTreeReader::InFailedTemplate(const std::string& id) const {
    const size_t slash = id.find('/');
    return slash != std::string::npos && failedInstances_.count(std::string_view(id).substr(0, slash)) != 0;
}

Object* ObjectTreeReader::Local(const std::string& id) {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

// Refused ids are reported but the object itself stays in the tree, just without an entry in ids_.
void ObjectTreeReader::RegisterId(const json& id, Object& object, const std::string& pointer) {
    if (!id.is_string() || id.get<std::string>().empty()) {
        Error(pointer, "an id must be a non-empty string, got " + DescribeJson(id));
        return;
    }
    const std::string name = id.get<std::string>();
    // The slash is reserved for ids such as "car/wheel" that ReadObject makes for template copies;
    // a written id of that form could clash with one of them.
    if (name.find('/') != std::string::npos) {
        Error(pointer, "an id may not contain '/' (it separates template instance ids from inner ids)");
        return;
    }
    // The first use keeps the id. Looking in idPointers_ rather than ids_ gives the place of that
    // first use for the message.
    if (auto it = idPointers_.find(name); it != idPointers_.end()) {
        Error(pointer, "duplicate id \"" + name + "\" (first used at " + it->second + ")");
        return;
    }
    ids_[name] = &object;
    idPointers_[name] = pointer;
}

// A null result means that nothing was made for this value. Every such return comes before the id
// is registered, so ids_ does not point at an object that was dropped.
std::unique_ptr<SceneObject> ObjectTreeReader::ReadObject(const json& value, const std::string& pointer) {
    if (!value.is_object()) {
        Error(pointer, "expected an object, got " + DescribeJson(value));
        return nullptr;
    }
    CheckKeys(value,
              {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
               "template", "overrides"},
              file_, pointer, session_.errors);
    // Checked before creating anything and again for each nested object, because children come
    // through this function too. The flag limits the report to one error, however many objects are
    // then refused.
    if (session_.objectCount >= kMaxObjectsPerLoad) {
        if (!reportedTooMany_)
            Error(pointer, "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
        reportedTooMany_ = true;
        return nullptr;
    }

    std::unique_ptr<SceneObject> object;
    const TemplatePrototype* prototype = nullptr;
    CopyMap copies;
    bool templateFailed = false;
    if (auto t = value.find("template"); t != value.end()) {
        const std::string tPointer = PointerAppend(pointer, "template");
        if (!t->is_string()) {
            Error(tPointer, "expected a template path \"templates/<path>\", got " + DescribeJson(*t));
        } else {
            const std::string path = t->get<std::string>();
            if (path.compare(0, kTemplatePrefix.size(), kTemplatePrefix) != 0 || !CheckContentPath(path).empty())
                Error(tPointer, "invalid template path \"" + path + "\" (expected \"templates/<path>\")");
            else prototype = external_.Template(path, tPointer);
            // True for a malformed path as well as for a template that could not be supplied; both
            // leave the inner ids of this instance unknown.
            templateFailed = !prototype || !prototype->root;
        }
        if (prototype && prototype->root) {
            // The whole copy is counted before it is made. With 199990 objects present, a template
            // of 10 still fits, while one of 11 would reach 200001 and is refused.
            const size_t count = CountObjects(*prototype->root);
            if (session_.objectCount + count > kMaxObjectsPerLoad) {
                if (!reportedTooMany_)
                    Error(pointer, "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
                reportedTooMany_ = true;
                return nullptr;
            }
            session_.objectCount += count;
            // CopyTemplate fills copies, which leads from each original in the prototype to its
            // new counterpart. The inner ids and the overrides below both depend on it.
            object = CopyTemplate(*prototype->root, copies);
        } else {
            // Cleared so that a non-null prototype means, from here on, that a copy was really
            // made.
            prototype = nullptr;
        }
    } else if (value.contains("overrides")) {
        Error(PointerAppend(pointer, "overrides"), "\"overrides\" is only possible together with \"template\"");
    }
    // Also reached when the template failed: a plain object takes its place, so the rest of the
    // entry is still read and its errors are found in the same run.
    if (!object) {
        object = std::make_unique<SceneObject>("SceneObject");
        // Counted here only for a new object; a template copy has already been added with its full
        // size.
        ++session_.objectCount;
    }

    if (auto id = value.find("id"); id != value.end()) {
        RegisterId(*id, *object, PointerAppend(pointer, "id"));
        // Remembered so that references into this instance fail without an error of their own,
        // through InFailedTemplate.
        if (templateFailed && id->is_string()) failedInstances_.insert(id->get<std::string>());
        // Comparing with Local() shows whether the id was really given to this object. With a
        // duplicate id it belongs to an earlier one, whose inner ids would otherwise be
        // overwritten.
        if (prototype && id->is_string() && Local(id->get<std::string>()) == object.get()) {
            const std::string prefix = id->get<std::string>() + "/";
            // Makes the copy's inner objects reachable from this file: instance "car" with inner
            // id "wheel" becomes "car/wheel", pointing at the copy and not at the shared
            // prototype.
            for (const auto& [inner, original] : prototype->ids)
                if (auto it = copies.find(original); it != copies.end()) ids_[prefix + inner] = it->second;
        }
    }
    // Applied before the overrides, so an override that addresses the same object has the last
    // word.
    ApplyObjectProperties(*object, value, pointer);
    if (prototype) {
        if (auto o = value.find("overrides"); o != value.end())
            ApplyOverrides(*o, *prototype, copies, PointerAppend(pointer, "overrides"));
    }

    if (auto components = value.find("components"); components != value.end()) {
        const std::string cPointer = PointerAppend(pointer, "components");
        if (!components->is_array()) {
            Error(cPointer, "expected an array of components, got " + DescribeJson(*components));
        } else {
            // A component that cannot be read is skipped and the loop goes on. Error pointers keep
            // the index from the file, even when earlier entries were dropped.
            for (size_t i = 0; i < components->size(); ++i)
                if (auto component = ReadComponent((*components)[i], PointerAppend(cPointer, i)))
                    object->AddComponent(std::move(component));
        }
    }
    if (auto children = value.find("children"); children != value.end()) {
        const std::string chPointer = PointerAppend(pointer, "children");
        if (!children->is_array()) {
            Error(chPointer, "expected an array of objects, got " + DescribeJson(*children));
        } else {
            // These children are added to any that came with the template copy.
            for (size_t i = 0; i < children->size(); ++i)
                if (auto child = ReadObject((*children)[i], PointerAppend(chPointer, i)))
                    object->AddChild(std::move(child));
        }
    }
    return object;
}

// Checks the type step by step before creating anything, and leaves the field values for
// ResolveFields.
std::unique_ptr<Component> ObjectTreeReader::ReadComponent(const json& value, const std::string& pointer) {
    if (!value.is_object()) {
        Error(pointer, "expected a component {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(value));
        return nullptr;
    }
    CheckKeys(value, {"id", "type", "enabled", "fields"}, file_, pointer, session_.errors);
    auto typeIt = value.find("type");
    const std::string typePointer = PointerAppend(pointer, "type");
    if (typeIt == value.end() || !typeIt->is_string()) {
        // A missing key has no place of its own, so the error points at the component; a wrong
        // value is reported at the key.
        Error(typeIt == value.end() ? pointer : typePointer, "a component needs a \"type\" (a registered type name)");
        return nullptr;
    }
    const std::string typeName = typeIt->get<std::string>();
    const reflect::TypeInfo* type = reflect::TypeRegistry::Instance().Find(typeName);
    if (!type) {
        Error(typePointer, "unknown component type \"" + typeName + "\"");
        return nullptr;
    }
    // The registry holds other types besides components, so a name that is found still has to be
    // checked.
    if (!type->IsA(Component::StaticType())) {
        Error(typePointer, "\"" + typeName + "\" is not a component type");
        return nullptr;
    }
    if (type->isAbstract || !type->create) {
        Error(typePointer, "component type \"" + typeName + "\" cannot be created (it is abstract)");
        return nullptr;
    }
    std::unique_ptr<Object> made = type->create();
    // The cast is tried while made still owns the object, so a failed cast lets made delete it on
    // return.
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) {
        Error(typePointer, "component type \"" + typeName + "\" did not create a component");
        return nullptr;
    }
    // Ownership moves from the Object pointer to the Component pointer; without the release both
    // would delete the same object.
    made.release();
    std::unique_ptr<Component> owned(component);
    if (auto enabled = value.find("enabled"); enabled != value.end()) {
        if (!enabled->is_boolean())
            Error(PointerAppend(pointer, "enabled"), "expected true or false, got " + DescribeJson(*enabled));
        else owned->SetEnabled(enabled->get<bool>());
    }
    // ids_ stores the raw pointer. It stays valid when the owner is moved into the scene object,
    // since moving a unique_ptr does not move what it points to.
    if (auto id = value.find("id"); id != value.end()) RegisterId(*id, *owned, PointerAppend(pointer, "id"));
    auto fields = value.find("fields");
    // Checked on the JSON right away, and also when "fields" is absent, since a component without
    // it may still have required fields.
    CheckRequiredFields(*type, fields != value.end() ? &*fields : nullptr, file_, PointerAppend(pointer, "fields"),
                        session_.errors);
    // Both pointers are borrowed: the JSON document and the component have to outlive the call to
    // ResolveFields.
    if (fields != value.end()) pending_.push_back({owned.get(), &*fields, PointerAppend(pointer, "fields")});
    return owned;
}

// Serves new objects, template copies and overrides alike. An absent key leaves the property as it
// is, and a bad value is reported without stopping the others.
void ObjectTreeReader::ApplyObjectProperties(SceneObject& object, const json& value, const std::string& pointer) {
    if (auto name = value.find("name"); name != value.end()) {
        if (!name->is_string()) Error(PointerAppend(pointer, "name"), "expected a string, got " + DescribeJson(*name));
        else object.SetName(name->get<std::string>());
    }
    if (auto tag = value.find("tag"); tag != value.end()) {
        const std::string p = PointerAppend(pointer, "tag");
        if (!tag->is_string()) Error(p, "expected a string, got " + DescribeJson(*tag));
        else if (!project_.IsKnownTag(tag->get<std::string>()))
            Error(p, "unknown tag \"" + tag->get<std::string>() + "\" (tags are listed in project.json)");
        else object.SetTag(tag->get<std::string>());
    }
    if (auto layer = value.find("layer"); layer != value.end()) {
        const std::string p = PointerAppend(pointer, "layer");
        if (layer->is_number_integer()) {
            // A negative number has the signed JSON type and fails the first test, so -1 is
            // refused along with 32. The comparison is made in 64 bits, before the narrowing to
            // int.
            if (layer->is_number_unsigned() && layer->get<uint64_t>() <= 31)
                object.SetLayer(static_cast<int>(layer->get<uint64_t>()));
            else Error(p, "a layer number must be from 0 to 31, got " + layer->dump());
        } else if (layer->is_string()) {
            if (auto number = project_.LayerByName(layer->get<std::string>())) object.SetLayer(*number);
            else
                Error(p,
                      "unknown layer \"" + layer->get<std::string>() + "\" (layer names are listed in project.json)");
        } else {
            Error(p, "expected a layer number or name, got " + DescribeJson(*layer));
        }
    }
    if (auto active = value.find("active"); active != value.end()) {
        if (!active->is_boolean())
            Error(PointerAppend(pointer, "active"), "expected true or false, got " + DescribeJson(*active));
        else object.SetActive(active->get<bool>());
    }
    if (auto position = value.find("position"); position != value.end()) {
        Vec3 v;
        if (std::string why = ReadVec3(*position, v); !why.empty()) Error(PointerAppend(pointer, "position"), why);
        else object.SetLocalPosition(v);
    }
    if (auto rotation = value.find("rotation"); rotation != value.end()) {
        Quat q;
        if (std::string why = ReadRotation(*rotation, q); !why.empty()) Error(PointerAppend(pointer, "rotation"), why);
        else object.SetLocalRotation(q);
    }
    if (auto scale = value.find("scale"); scale != value.end()) {
        Vec3 v;
        if (std::string why = ReadVec3(*scale, v); !why.empty()) Error(PointerAppend(pointer, "scale"), why);
        else object.SetLocalScale(v);
    }
}

// Changes objects and components inside a fresh copy; the prototype serves only to find them, so
// other instances are not affected.
void ObjectTreeReader::ApplyOverrides(const json& overrides, const TemplatePrototype& prototype, const CopyMap& copies,
                                      const std::string& pointer) {
    if (!overrides.is_object()) {
        Error(pointer, "expected an object of template-local id to override, got " + DescribeJson(overrides));
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        // The key "comment" is left free for notes and is not looked up as an id.
        if (it.key() == "comment") continue;
        const std::string p = PointerAppend(pointer, it.key());
        auto inner = prototype.ids.find(it.key());
        // Two lookups are needed: id to original in the prototype, then original to copy. A miss
        // in either ends at copies.end(), so one test covers both.
        auto copy = inner == prototype.ids.end() ? copies.end() : copies.find(inner->second);
        if (copy == copies.end()) {
            Error(p, "template \"" + prototype.path + "\" has no id \"" + it.key() + "\"");
            continue;
        }
        if (!it->is_object()) {
            Error(p, "expected an object, got " + DescribeJson(*it));
            continue;
        }
        if (auto* object = dynamic_cast<SceneObject*>(copy->second)) {
            // The allowed keys leave out "components" and "children", so an override can adjust an
            // object but not add to it.
            CheckKeys(*it, {"name", "tag", "layer", "active", "position", "rotation", "scale"}, file_, p,
                      session_.errors);
            ApplyObjectProperties(*object, *it, p);
        } else if (auto* component = dynamic_cast<Component*>(copy->second)) {
            CheckKeys(*it, {"enabled", "fields"}, file_, p, session_.errors);
            if (auto enabled = it->find("enabled"); enabled != it->end()) {
                if (!enabled->is_boolean())
                    Error(PointerAppend(p, "enabled"), "expected true or false, got " + DescribeJson(*enabled));
                else component->SetEnabled(enabled->get<bool>());
            }
            // Joins the same queue as ordinary components, so overridden references can also name
            // ids from anywhere in this file. Required fields are not checked here, as an override
            // lists just what it changes.
            if (auto fields = it->find("fields"); fields != it->end())
                pending_.push_back({component, &*fields, PointerAppend(p, "fields")});
        }
    }
}

// Call this once the whole tree has been read; before that, a reference to a later id would be
// reported as unknown.
void ObjectTreeReader::ResolveFields() {
    FieldReader reader(file_, session_.errors, *this);
    for (const auto& pending : pending_) reader.ReadObjectFields(*pending.object, *pending.fields, pending.pointer);
    // Drops the borrowed pointers, so a second call does not apply the same values again.
    pending_.clear();
}

}  // namespace platform::content
