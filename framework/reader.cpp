/*
 * Builds a component tree under an existing root from a parsed form description. ReadComponent
 * makes a Loader for a single read, which sets an object's properties, then creates its children
 * one by one and descends into each before the next. What it creates goes into created_ with the
 * root's field of the same name, if there is one; that list drives both the closing Loaded() calls
 * and the clean-up after a failure.
 */
#include "classes.h"

#include <utility>

namespace {

class Loader {
public:
    explicit Loader(TComponent& root) : root_(root) {}

    void Read(const FormObject& object)
    {
        // Checked before anything is changed. The name must be that of the root's own class, case
        // aside; an ancestor's name fails too.
        if (!SameText(object.className, root_.Class().name))
            Fail(object, {}, "expected an object of class " + std::string(root_.Class().name));
        root_.SetLoading(true);
        try {
            root_.SetName(object.name);
            Apply(object, root_);
        } catch (...) {
            root_.SetLoading(false);
            // Only created components go: the root keeps its new name and the properties set so
            // far.
            Undo();
            throw;
        }
        root_.SetLoading(false);
        // Loading ends for all components before the first Loaded() runs, so a Loaded() that tests
        // Loading(), as TLabel's does through AdjustBounds(), gets past the test.
        for (const auto& [component, field] : created_)
            component->SetLoading(false);
        root_.Loaded();
        for (const auto& [component, field] : created_)
            component->Loaded();
    }

private:
    [[noreturn]] static void Fail(const FormObject& object, const FormProperty* property, const std::string& what)
    {
        std::string where = "form stream, byte " + std::to_string(property ? property->offset : object.offset) +
                            ", object " + object.name + ": " + object.className;
        if (property)
            where += ", property " + property->name;
        throw EReadError(where + ": " + what);
    }

    void Apply(const FormObject& object, TComponent& target)
    {
        for (const FormProperty& property : object.properties) {
            const PropertyInfo* info = target.Class().FindProperty(property.name);
            if (!info)
                Fail(object, &property, "unknown property of " + std::string(target.Class().name));
            try {
                info->set(target, property.value, root_);
            } catch (const Exception& e) {
                // Raised again with the place in the stream added; what is not an Exception passes
                // through unchanged.
                Fail(object, &property, e.what());
            }
        }
        for (const FormObject& child : object.children)
            Apply(child, Create(child, target));
    }

    TComponent& Create(const FormObject& object, TComponent& parent)
    {
        const ClassInfo* type = FindClass(object.className);
        if (!type || !type->create)
            Fail(object, nullptr, "unknown class " + object.className);
        if (object.name.empty())
            Fail(object, nullptr, "expected a component name");
        // Asked of the root, which is handed to each new component as its owner, so children of
        // different parents cannot share a name either.
        if (root_.FindComponent(object.name))
            Fail(object, nullptr, "a component named " + object.name + " already exists");
        const FieldInfo* field = root_.Class().FindField(object.name);
        if (field && !type->InheritsFrom(*field->type))
            Fail(object, nullptr, "field " + object.name + " holds a " + std::string(field->type->name));

        TComponent* component = type->create(&root_);
        // Listed before the calls below, so that Undo() also frees this component if one of them
        // throws.
        created_.emplace_back(component, field);
        component->SetLoading(true);
        component->SetName(object.name);
        component->SetParentComponent(&parent);
        if (field)
            field->bind(root_, component);
        return *component;
    }

    // A class that a published field of the root names comes first, then the registered ones.
    const ClassInfo* FindClass(const std::string& name) const
    {
        // The root's own class is searched first, then its ancestors, so a derived class's field
        // wins.
        for (const ClassInfo* info = &root_.Class(); info; info = info->parent)
            for (const FieldInfo& field : info->fields)
                if (SameText(field.type->name, name))
                    return field.type;
        return GetClass(name);
    }

    // Frees what this read had built and clears the fields bound to it.
    void Undo()
    {
        // Last created first, so children go before the parent they were put in.
        while (!created_.empty()) {
            auto [component, field] = created_.back();
            created_.pop_back();
            if (field)
                field->bind(root_, nullptr);
            delete component;
        }
    }

    TComponent& root_;
    std::vector<std::pair<TComponent*, const FieldInfo*>> created_;
};

}  // namespace

void ReadComponent(const FormObject& object, TComponent& root)
{
    Loader(root).Read(object);
}
