#pragma once

// Components, the classes that the form stream names, and the loader that turns a stream's
// objects into components.

#include "formstream.h"
#include "sysutils.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent;

// Declares, in a component class's body, the table of what the form stream may set on it
// (StaticClass, defined with the class) and the virtual Class() that finds the table of an
// object's own class. Leaves the class body public.
#define PUBLISHED_CLASS                    \
public:                                    \
    static const ClassInfo& StaticClass(); \
    const ClassInfo& Class() const override { return StaticClass(); }

// Defines Class::StaticClass(): the class's table, named after the class and below Parent's,
// with the rest of its fields given by name (.create, .properties, .fields, .methods).
#define PUBLISHED_CLASS_INFO(Class, Parent, ...)                                                         \
    const ClassInfo& Class::StaticClass()                                                                \
    {                                                                                                    \
        static const ClassInfo info{.name = #Class, .parent = &Parent::StaticClass() __VA_OPT__(, ) __VA_ARGS__}; \
        return info;                                                                                     \
    }

// How the loader reaches a component's properties, published fields and published methods by name.
struct PropertyInfo {
    std::string_view name;
    std::function<void(TComponent& self, const Value& value, TComponent& root)> set;
};

struct FieldInfo {
    std::string_view name;
    const struct ClassInfo* type;
    std::function<void(TComponent& self, TComponent* component)> bind;  // component is of `type`
};

struct MethodInfo {
    std::string_view name;
    std::function<TNotifyEvent(TComponent& self)> bind;
};

// Written with the fields' names ({.name = "TLabel", .parent = ..., .properties = {...}}); what
// a class leaves out is empty.
struct ClassInfo {
    std::string_view name{};
    const ClassInfo* parent = nullptr;
    std::function<TComponent*(TComponent* owner)> create{};  // empty for a class that the stream cannot create
    std::vector<PropertyInfo> properties{};
    std::vector<FieldInfo> fields{};
    std::vector<MethodInfo> methods{};

    // Case-insensitive look-ups through this class and its ancestors.
    const PropertyInfo* FindProperty(std::string_view property) const;
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool InheritsFrom(const ClassInfo& ancestor) const;
};

// The classes that the form stream may name, by class name.
void RegisterComponentClass(const ClassInfo& info);
const ClassInfo* GetClass(std::string_view name);

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& Class() const { return StaticClass(); }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    // The owned component of that name, compared case-insensitively, or null.
    TComponent* FindComponent(std::string_view name) const;

    // True while the form reader sets the component's properties, so that a component can
    // leave work that depends on several of them (its size, say) to Loaded.
    bool Loading() const { return loading_; }
    void SetLoading(bool value) { loading_ = value; }
    // Where the form description places a child object: its parent's own object.
    virtual void SetParentComponent(TComponent* /*parent*/) {}
    // Called once the whole form description has been read into this component.
    virtual void Loaded() {}

protected:
    void DestroyComponents();

private:
    std::string name_;
    TComponent* owner_;
    bool loading_ = false;
    std::vector<TComponent*> components_;
};

// Gives `root` the properties of the stream's root object and creates its child objects with
// `root` as their owner, binding published fields and event handlers by name.
// Policy: a form description is fixed at build time, so any fault in it is fatal: EReadError.
void ReadComponent(const FormObject& object, TComponent& root);

// The `create` of a class that the stream may create: a new object of class C, owned by `owner`.
template <class C>
TComponent* NewComponent(TComponent* owner)
{
    return new C(owner);
}

// Property table entries: the value's kind follows from the setter's parameter type.
template <class T>
struct ValueConverter;  // static T From(const Value&): throws Exception for a value of the wrong kind

template <>
struct ValueConverter<int> {
    static int From(const Value& v);
};
template <>
struct ValueConverter<bool> {
    static bool From(const Value& v);
};
template <>
struct ValueConverter<std::string> {
    static std::string From(const Value& v);
};
template <>
struct ValueConverter<Bytes> {
    static const Bytes& From(const Value& v);  // the value's own bytes: pictures are large
};

template <class C, class T>
PropertyInfo Property(std::string_view name, void (C::*setter)(T))
{
    return {name, [setter](TComponent& self, const Value& value, TComponent&) {
                (static_cast<C&>(self).*setter)(ValueConverter<std::decay_t<T>>::From(value));
            }};
}

// An event property such as OnClick: its value names a published method of the root.
template <class C>
PropertyInfo EventProperty(std::string_view name, void (C::*setter)(TNotifyEvent))
{
    return {name, [setter](TComponent& self, const Value& value, TComponent& root) {
                if (value.kind != ValueKind::Ident)
                    throw EReadError(std::string("expected a method name, found ") + KindName(value.kind));
                const MethodInfo* method = root.Class().FindMethod(value.text);
                if (!method)
                    throw EReadError("unknown method " + value.text + " of " + std::string(root.Class().name));
                (static_cast<C&>(self).*setter)(method->bind(root));
            }};
}

// A published field of form class F holding a control of class C.
template <class F, class C>
FieldInfo Field(std::string_view name, C* F::*field)
{
    return {name, &C::StaticClass(), [field](TComponent& self, TComponent* component) {
                static_cast<F&>(self).*field = static_cast<C*>(component);
            }};
}

template <class F>
MethodInfo Method(std::string_view name, void (F::*method)(TObject*))
{
    return {name, [method](TComponent& self) -> TNotifyEvent {
                F* form = &static_cast<F&>(self);
                return [form, method](TObject* sender) { (form->*method)(sender); };
            }};
}

// Names of an enumeration's values as the stream writes them.
template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

template <class E, std::size_t N>
E EnumFromValue(const Value& v, const EnumEntry<E> (&names)[N])
{
    if (v.kind != ValueKind::Ident)
        throw EReadError(std::string("expected an identifier, found ") + KindName(v.kind));
    for (const auto& entry : names)
        if (SameText(entry.name, v.text))
            return entry.value;
    throw EReadError("unknown value " + v.text);
}

// An enumeration that the stream can set: its unit specialises EnumNames with a table
//   template <> struct EnumNames<TAlign> { static constexpr EnumEntry<TAlign> table[] = {...}; };
// and properties of the enumeration, and of sets of it ([fsBold, fsUnderline]), read by name.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { EnumNames<E>::table; };

template <NamedEnum E>
struct ValueConverter<E> {
    static E From(const Value& v) { return EnumFromValue(v, EnumNames<E>::table); }
};

template <NamedEnum E>
struct ValueConverter<std::set<E>> {
    static std::set<E> From(const Value& v)
    {
        if (v.kind != ValueKind::Set)
            throw EReadError(std::string("expected a set, found ") + KindName(v.kind));
        std::set<E> set;
        for (const std::string& item : v.items)
            set.insert(EnumFromValue(Value::Ident(item), EnumNames<E>::table));
        return set;
    }
};
