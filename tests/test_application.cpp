/*
 * Checks that a form creation that throws leaves nothing registered with the application, and that
 * the event loop stops on a quit request and destroys the form the application owns.
 */
#include "fixtureform.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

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
    auto* form = new TTestForm(Application);
    // The timer fires only once Run processes events, so both quit requests arrive inside the
    // loop.
    QTimer::singleShot(0, [] {
        Application->Terminate();
        Application->Terminate();
    });
    QPointer<QWidget> window = form->Widget();
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
