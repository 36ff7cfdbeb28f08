#pragma once

// A small form class for the framework's tests, with a published field and method.

#include "forms.h"
#include "formtext.h"
#include "stdctrls.h"

class TTestForm : public TForm {
    PUBLISHED_CLASS
    explicit TTestForm(TComponent* owner) : TForm(owner) {}

    TLabel* lblHello = nullptr;
    int clicks = 0;
    void Clicked(TObject*) { ++clicks; }
};

inline PUBLISHED_CLASS_INFO(TTestForm, TForm,
    .create = NewComponent<TTestForm>,
    .fields = {Field("lblHello", &TTestForm::lblHello)},
    .methods = {Method("Clicked", &TTestForm::Clicked)})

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

// Reads a fixture's text into `root`, as a form description is read.
inline void LoadFixture(TComponent& root, std::string_view text)
{
    ReadComponent(ReadFormStream(CompileFixture(text)), root);
}
