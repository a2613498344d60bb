/*
 * Turns scene JSON into a plan that builds the scene in a World. Text is read and parsed, the
 * object tree is flattened into a list with a path index, and each object is checked against the
 * registry; the first problem ends the work with a message and an empty plan. The returned plan
 * shares ownership of the document, list and index. When run, it creates objects and components,
 * then applies fields, then sets activity and persistence. It relies on the checks and does not
 * repeat them.
 */
#include "engine/scenes/SceneLoader.h"

#include "engine/files/JsonFile.h"
#include "platform/math/Quaternion.h"

#include <deque>
#include <unordered_map>

namespace wb {

namespace {

// One object of the file, flattened in build order (parents before children).
struct Declared {
    // The path index holds views of this string, so it must not change or move once the entry is
    // indexed.
    std::string path;
    // Points into the parsed document, which has to outlive the list and must not be modified
    // meanwhile.
    const Json* node;
    int parent; // index in the list, -1 for a root
    // Type names in file order, with repeats kept; flatten stores them before anyone has asked
    // whether they are registered.
    std::vector<std::string> classes;
};

// The accepted name becomes a file name under the scene directory. Letters, digits, underscore and
// hyphen leave no room for a separator or a dot, so "a/b" and ".." are refused and the extension
// is added by prepare alone.
bool validSceneName(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Object paths to their place in the flattened list: lookups by path stay constant-time, so
// checking and building are linear in the number of objects and references.
using PathIndex = std::unordered_map<std::string_view, std::size_t>;

// Answers the questions of field checks from the flattened file. It holds references only and
// serves during prepareText; the finished plan uses Built instead.
class FileCheck : public SceneCheck {
public:
    FileCheck(const std::deque<Declared>& objects, const PathIndex& index, ResourceStore& resources,
              const ComponentRegistry& registry)
        : objects_(objects), index_(index), resources_(resources), registry_(registry) {}

    // Paths match exactly, from the root down: for a Head under Wolf, "Wolf/Head" is found and
    // "Head" alone is not.
    const Declared* find(std::string_view path) const {
        auto it = index_.find(path);
        return it == index_.end() ? nullptr : &objects_[it->second];
    }
    bool hasObject(std::string_view path) const override { return find(path) != nullptr; }
    bool objectHas(std::string_view path,
                   const std::function<bool(const Component&)>& isA) const override {
        const Declared* o = find(path);
        if (o == nullptr) {
            return false;
        }
        for (auto& cls : o->classes) {
            const Component* proto = registry_.prototype(cls);
            // Objects are checked one after another, so a path may lead to one whose class names
            // have not been verified yet. An unregistered class has no prototype and is passed
            // over here; checkObject reports it when it reaches that object.
            if (proto != nullptr && isA(*proto)) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> classesOf(std::string_view path) const override {
        const Declared* o = find(path);
        return o ? o->classes : std::vector<std::string>{};
    }
    const Json* componentEntry(std::string_view path, std::string_view cls) const override {
        const Declared* o = find(path);
        if (o == nullptr || !o->node->contains("components")) {
            return nullptr;
        }
        // Reading "type" without a test is possible because flatten refused component entries that
        // lack a string there.
        for (const Json& c : (*o->node)["components"]) {
            if (c["type"].get<std::string>() == cls) {
                return &c;
            }
        }
        return nullptr;
    }
    ResourceStore& resources() const override { return resources_; }
    const ComponentRegistry& registry() const override { return registry_; }

private:
    const std::deque<Declared>& objects_;
    const PathIndex& index_;
    ResourceStore& resources_;
    const ComponentRegistry& registry_;
};

// Resolves paths to live objects while a plan runs. It refers to the plan's own vector of created
// objects, so it sees each one as it is added and is valid only during that run.
class Built : public SceneBuild {
public:
    Built(const PathIndex& index, const std::vector<SceneObject*>& made, ResourceStore& resources,
          const ComponentRegistry& registry)
        : index_(index), made_(made), resources_(resources), registry_(registry) {}
    SceneObject* object(std::string_view path) const override {
        auto it = index_.find(path);
        // The index covers the whole file while the vector grows during creation. With 5 declared
        // and 2 created, a path at place 3 gives nullptr instead of reading past the end.
        return it == index_.end() || it->second >= made_.size() ? nullptr : made_[it->second];
    }
    ResourceStore& resources() const override { return resources_; }
    const ComponentRegistry& registry() const override { return registry_; }

private:
    const PathIndex& index_;
    const std::vector<SceneObject*>& made_;
    ResourceStore& resources_;
    const ComponentRegistry& registry_;
};

// Reads the object tree into `out` and `index`; "" or the first structural problem. The
// recursion is as deep as the file nests, which the reader has already bounded.
std::string flatten(const Json& list, int parent, const std::string& prefix,
                    std::deque<Declared>& out, PathIndex& index) {
    if (!list.is_array()) {
        return "object \"" + prefix + "\", field \"children\": expected a list of objects";
    }
    for (const Json& node : list) {
        if (!node.is_object() || !node.contains("name") || !node["name"].is_string() ||
            node["name"].get<std::string>().empty()) {
            return "object under \"" + prefix + "\", field \"name\": every object needs a name";
        }
        std::string name = node["name"].get<std::string>();
        // The slash joins names into paths, so a root called "A/B" could not be told apart from a
        // child B of A.
        if (name.find('/') != std::string::npos) {
            return "object \"" + name + "\", field \"name\": a name cannot hold \"/\"";
        }
        // Roots arrive with an empty prefix and get no leading slash: "Wolf" at the root, then
        // "Wolf/Head" for its child.
        std::string path = prefix.empty() ? name : prefix + "/" + name;
        Declared d{path, &node, parent, {}};
        if (node.contains("components")) {
            if (!node["components"].is_array()) {
                return "object \"" + path + "\", field \"components\": expected a list";
            }
            for (const Json& c : node["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    return "object \"" + path + "\", field \"type\": every component needs a type";
                }
                d.classes.push_back(c["type"].get<std::string>());
            }
        }
        // The key views the path held by the list's element; a deque keeps elements in place.
        out.push_back(std::move(d));
        // The insertion fails when the path is already indexed. Siblings must therefore differ in
        // name, while the same name under different parents is fine.
        if (!index.emplace(out.back().path, out.size() - 1).second) {
            return "object \"" + path + "\", field \"name\": two objects with this path";
        }
        // Taken before the recursion, which appends to the same list. For Wolf with a child Head,
        // Wolf gets place 0 and parent -1, and Head gets place 1 and parent 0.
        int self = static_cast<int>(out.size()) - 1;
        if (node.contains("children")) {
            if (std::string e = flatten(node["children"], self, path, out, index); !e.empty()) {
                return e;
            }
        }
    }
    return "";
}

const char* const kObjectKeys[] = {"name",  "active",          "position",   "rotation",
                                   "scale", "keepAcrossLoads", "components", "children"};
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

// The array is taken by reference so that its length is deduced, and a key added to a table needs
// no count changed.
template <std::size_t N> bool knownKey(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

// Returns the first problem of one object, or an empty string. It expects flatten to have accepted
// the tree, since it reads component types without testing them, and the plan in turn leans on
// what is proved here.
std::string checkObject(const Declared& d, const SceneCheck& check,
                        const ComponentRegistry& registry) {
    const Json& node = *d.node;
    auto where = [&](const std::string& field) {
        return "object \"" + d.path + "\", field \"" + field + "\": ";
    };
    for (auto& [key, value] : node.items()) {
        if (!knownKey(key, kObjectKeys)) {
            return where(key) + "unknown field";
        }
        if ((key == "active" || key == "keepAcrossLoads") && !value.is_boolean()) {
            return where(key) + "expected true or false";
        }
        if (key == "position" || key == "rotation" || key == "scale") {
            if (std::string e = fieldvalue::checkVector(value, 3); !e.empty()) {
                return where(key) + e;
            }
        }
    }
    // value() throws if the entry has another JSON type, so this has to follow the loop above,
    // which has refused anything but a boolean.
    if (node.value("keepAcrossLoads", false) && d.parent != -1) {
        return where("keepAcrossLoads") + "only a root object can be kept across loads";
    }
    if (!node.contains("components")) {
        return "";
    }
    for (const Json& c : node["components"]) {
        std::string cls = c["type"].get<std::string>();
        // An unknown class stops the load here, which is why the requirement pass and the plan use
        // later lookups without a null test.
        const ComponentType* type = registry.find(cls);
        if (type == nullptr) {
            return where("type") + "unknown class \"" + cls + "\"";
        }
        for (auto& [key, value] : c.items()) {
            if (!knownKey(key, kComponentKeys)) {
                return where(key) + "unknown field of a component entry";
            }
        }
        if (c.contains("enabled") && !c["enabled"].is_boolean()) {
            return where("enabled") + "expected true or false";
        }
        if (!c.contains("fields")) {
            continue;
        }
        if (!c["fields"].is_object()) {
            return where("fields") + "expected an object of field values";
        }
        for (auto& [key, value] : c["fields"].items()) {
            auto f = type->fields.find(key);
            if (f == type->fields.end()) {
                return where(cls + "." + key) + "unknown field";
            }
            // The check sees the whole flattened file, so a value may refer to an object declared
            // further down.
            if (std::string e = f->second.check(value, check); !e.empty()) {
                return where(cls + "." + key) + e;
            }
        }
    }
    // What each component needs of its object, once every field is known to be well formed.
    for (const Json& c : node["components"]) {
        const ComponentType* type = registry.find(c["type"].get<std::string>());
        // Requirements may read their entry's fields without testing types again. A pass of its
        // own also lets one component depend on a sibling listed after it.
        for (const Requirement& r : type->requirements) {
            if (auto unmet = r.check(c, d.path, check)) {
                return where(unmet->field) + unmet->message;
            }
        }
    }
    return "";
}

} // namespace

// Finds and reads the file for a scene name, then leaves the rest to prepareText. A failure
// returns an empty plan, with the reason in the error argument.
World::ScenePlan SceneLoader::prepare(std::string_view name, std::string& error) const {
    if (!validSceneName(name)) {
        error.assign(name).insert(0, "\"").append("\" is not a scene name");
        return {};
    }
    std::filesystem::path file = dir_ / (std::string(name) + ".json");
    std::error_code ec;
    // The overload taking an error code does not throw; a failed query returns false and is
    // reported like a missing file.
    if (!std::filesystem::exists(file, ec)) {
        error = file.string() + ": no such scene file";
        return {};
    }
    std::string text;
    if (!readBoundedFile(file, text, error)) {
        error = file.string() + ": " + error;
        return {};
    }
    return prepareText(text, file.string(), error);
}

World::ScenePlan SceneLoader::prepareText(const std::string& text, const std::string& file,
                                          std::string& error) const {
    // Shared ownership keeps addresses stable: list entries point into the document and index keys
    // view strings in the list. Copies of the plan share the three, whereas copying their contents
    // would leave those pointers aimed at the originals.
    auto doc = std::make_shared<Json>();
    if (!parseBoundedJson(text, *doc, error)) {
        error = file + ": " + error;
        return {};
    }
    if (!doc->is_object() || !doc->contains("objects")) {
        error = file + ": expected {\"objects\": [...]}";
        return {};
    }
    auto objects = std::make_shared<std::deque<Declared>>();
    auto index = std::make_shared<PathIndex>();
    if (std::string e = flatten((*doc)["objects"], -1, "", *objects, *index); !e.empty()) {
        error = file + ": " + e;
        return {};
    }
    // Built after flattening has finished, because field checks may ask about objects anywhere in
    // the file.
    FileCheck check(*objects, *index, resources_, registry_);
    for (const Declared& d : *objects) {
        if (std::string e = checkObject(d, check, registry_); !e.empty()) {
            error = file + ": " + e;
            return {};
        }
    }

    // Everything is checked: building cannot fail from here on.
    const ComponentRegistry* registry = &registry_;
    // The registry and resource store are captured as plain pointers, so both must outlive the
    // plan. The loader itself is not captured by it.
    ResourceStore* resources = &resources_;
    return [doc, objects, index, registry, resources](World& world) {
        std::vector<SceneObject*> made;
        made.reserve(objects->size());
        // Refers to the vector above, which is still empty; objects added below become visible
        // through it.
        Built built(*index, made, *resources, *registry);
        std::vector<std::pair<Component*, const Json*>> fieldsToApply;
        for (const Declared& d : *objects) {
            const Json& node = *d.node;
            // Places in the vector match places in the list, and a parent precedes its children in
            // both, so the parent already exists here.
            SceneObject* parent = d.parent >= 0 ? made[d.parent] : nullptr;
            SceneObject& o = world.createObject(node["name"].get<std::string>(), parent);
            made.push_back(&o);
            Transform& t = o.transform();
            if (node.contains("position")) {
                t.setLocalPosition(fieldvalue::toVector3(node["position"]));
            }
            if (node.contains("rotation")) {
                t.setLocalEulerAngles(fieldvalue::toVector3(node["rotation"]));
            }
            if (node.contains("scale")) {
                t.setLocalScale(fieldvalue::toVector3(node["scale"]));
            }
            if (node.contains("components")) {
                for (const Json& c : node["components"]) {
                    const ComponentType* type = registry->find(c["type"].get<std::string>());
                    std::unique_ptr<Component> component = type->make();
                    // Taken before ownership moves to the object, because the enabled flag and,
                    // later, the fields are still set through it.
                    Component* raw = component.get();
                    o.attach(std::move(component));
                    if (c.contains("enabled")) {
                        raw->setEnabled(c["enabled"].get<bool>());
                    }
                    if (c.contains("fields")) {
                        fieldsToApply.emplace_back(raw, &c);
                    }
                }
            }
        }
        // References need every object in place, so fields go on after the whole tree.
        for (auto& [component, entry] : fieldsToApply) {
            const ComponentType* type = registry->find((*entry)["type"].get<std::string>());
            // Json keeps object keys sorted by name, so "clips" is applied before "speed" however
            // the file lists them; a field must not depend on the written order.
            for (auto& [key, value] : (*entry)["fields"].items()) {
                // Both lookups succeed because checkObject found the same class and field in the
                // registry. Entries removed from it between preparing and running would break
                // this.
                type->fields.find(key)->second.apply(*component, value, built);
            }
        }
        // Runs last, so no object has its active flag set while fields anywhere in the scene are
        // still waiting to be applied.
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const Json& node = *(*objects)[i].node;
            if (node.contains("active")) {
                made[i]->setActive(node["active"].get<bool>());
            }
            if (node.value("keepAcrossLoads", false)) {
                world.keepAcrossLoads(*made[i]);
            }
        }
    };
}

} // namespace wb
