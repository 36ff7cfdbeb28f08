#pragma once

// A small form class for the framework's tests, with a published field and method.

#include "forms.h"
#include "formtext.h"

class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    static const ClassInfo& StaticClass()
    {
        static const ClassInfo info{
            "TTestForm",
            &TForm::StaticClass(),
            [](TComponent* owner) { return new TTestForm(owner); },
            {},
            {Field("lblHello", &TTestForm::lblHello)},
            {Method("Clicked", &TTestForm::Clicked)},
        };
        return info;
    }
    const ClassInfo& Class() const override { return StaticClass(); }

    TLabel* lblHello = nullptr;
    int clicks = 0;
    void Clicked(TObject*) { ++clicks; }
};

// Pictures named in a fixture's text are not available.
inline FormObject ParseFixture(std::string_view text)
{
    return ParseFormText(text, "fixture.dfm", [](const std::string& name) -> Bytes {
        throw Exception("no such file: " + name);
    });
}

inline Bytes CompileFixture(std::string_view text)
{
    return WriteFormStream(ParseFixture(text));
}
