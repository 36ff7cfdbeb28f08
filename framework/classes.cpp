/*
 * Implements component ownership and the by-name look-ups that the form loader relies on. Each
 * class has one static ClassInfo linked to its parent's, and a search climbs that chain; the
 * registry maps class names to these tables. The converters check a value's kind before handing it
 * to a setter. An owner deletes its components, and a component that dies first takes itself off
 * its owner's list.
 */
#include "classes.h"

#include <algorithm>
#include <map>

namespace {

// Searches the class itself before its ancestors, so an entry in a derived class hides one of the
// same name further up.
template <class Info>
const Info* FindIn(const ClassInfo* info, std::vector<Info> ClassInfo::*table, std::string_view name)
{
    for (; info; info = info->parent)
        for (const Info& entry : info->*table)
            if (SameText(entry.name, name))
                return &entry;
    return nullptr;
}

// Orders names without regard to ASCII case, so that "tlabel" finds "TLabel". The unsigned casts
// keep the order the same whether or not char is signed.
struct LessText {
    bool operator()(std::string_view a, std::string_view b) const
    {
        return std::ranges::lexicographical_compare(a, b, [](char x, char y) {
            return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
        });
    }
};

// The keys are views, not copies: a registered ClassInfo and the text of its name must last as
// long as the registry.
std::map<std::string_view, const ClassInfo*, LessText>& Registry()
{
    static std::map<std::string_view, const ClassInfo*, LessText> registry;
    return registry;
}

}  // namespace

const PropertyInfo* ClassInfo::FindProperty(std::string_view property) const
{
    return FindIn(this, &ClassInfo::properties, property);
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const
{
    return FindIn(this, &ClassInfo::fields, field);
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const
{
    return FindIn(this, &ClassInfo::methods, method);
}

// Compares addresses, which works because each class has a single table. A class counts as
// inheriting from itself.
bool ClassInfo::InheritsFrom(const ClassInfo& ancestor) const
{
    for (const ClassInfo* info = this; info; info = info->parent)
        if (info == &ancestor)
            return true;
    return false;
}

void RegisterComponentClass(const ClassInfo& info)
{
    Registry()[info.name] = &info;
}

const ClassInfo* GetClass(std::string_view name)
{
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

int ValueConverter<int>::From(const Value& v)
{
    if (v.kind != ValueKind::Integer)
        throw EReadError(std::string("expected an integer, found ") + KindName(v.kind));
    return static_cast<int>(v.integer);
}

bool ValueConverter<bool>::From(const Value& v)
{
    if (v.kind != ValueKind::Boolean)
        throw EReadError(std::string("expected True or False, found ") + KindName(v.kind));
    return v.boolean;
}

std::string ValueConverter<std::string>::From(const Value& v)
{
    if (v.kind != ValueKind::String)
        throw EReadError(std::string("expected a string, found ") + KindName(v.kind));
    return v.text;
}

// Refers into the value itself, so the result is good only while that value lives.
const Bytes& ValueConverter<Bytes>::From(const Value& v)
{
    if (v.kind != ValueKind::Binary)
        throw EReadError(std::string("expected binary data, found ") + KindName(v.kind));
    return v.bytes;
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // By now the derived parts of this object are gone. A class whose children need them while
    // they die must call DestroyComponents in its own destructor.
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

const ClassInfo& TComponent::StaticClass()
{
    static const ClassInfo info{.name = "TComponent"};
    return info;
}

void TComponent::SetName(const std::string& name)
{
    name_ = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    // Without this check an empty name would match the first component that has none.
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_)
        if (SameText(component->Name(), name))
            return component;
    return nullptr;
}

void TComponent::DestroyComponents()
{
    // Last created first; each one takes itself off the list as it goes.
    while (!components_.empty())
        delete components_.back();
}
