// The application: creating forms, running the loop and ending it.

#include "fakeplatform.h"
#include "application.h"
#include "fixtureform.h"

#include <gtest/gtest.h>

namespace {

// Drives the global Application against the fake platform. Each test calls Initialize first, then
// checks the outcome through Application's own state or what Fake() recorded.
TEST(Application, AFormThatCannotBeConstructedIsFreedAndItsReferenceCleared)
{
    Application->Initialize();
    TTestForm earlier(nullptr);
    TTestForm* form = &earlier;  // whatever the reference held, a failed creation clears it
    EXPECT_THROW(Application->CreateForm(&form), EReadError);  // the test form has no description
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(Application, TheLoopEndsAtTheFirstQuitRequestAndFreesTheForms)
{
    Application->Initialize();
    // Application owns this form, so the test doesn't delete it; the count of 0 after Run shows it
    // was freed.
    new TTestForm(Application);
    bool ranAfterQuit = false;
    // The second task would set the flag if the loop went on after the first one's request.
    Fake().tasks = {[] {
                        Application->Terminate();
                        Application->Terminate();
                    },
                    [&] { ranAfterQuit = true; }};
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(ranAfterQuit);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST(Application, TheTitleGoesToThePlatformAndNamesErrorReports)
{
    Application->Initialize();
    Application->SetTitle("Quillbrook_Setup_1.0.0.209");
    EXPECT_EQ(Fake().title, "Quillbrook_Setup_1.0.0.209");
    try {
        // HandleException takes no argument, so it is called inside the handler, while the
        // exception is still current.
        throw Exception("broken");
    } catch (...) {
        Application->HandleException();
    }
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{"Quillbrook_Setup_1.0.0.209|broken"});
}

}  // namespace
