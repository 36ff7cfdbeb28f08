// What screen readers read of the notice through MSAA, in the program's own process: the tree
// both ways, its answers to a reader that gives no place for them, and the warning box.

#include "accessiblechild.h"
#include "dialogs.h"
#include "driverfixture.h"

#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a screen reader reads of a window: the object of its client area, and the states, names
// and parents that an object gives.
IAccessible* ClientObject(HWND window)
{
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(&object));
    return object;
}

std::wstring NameOf(IAccessible* object)
{
    BSTR name = nullptr;
    std::wstring result;
    if (object->get_accName(Child(CHILDID_SELF), &name) == S_OK && name)
        result = name;
    SysFreeString(name);
    return result;
}

// The IAccessible of an object given as an IDispatch; null for none.
IAccessible* Accessible(IDispatch* dispatch)
{
    IAccessible* object = nullptr;
    if (dispatch) {
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
        dispatch->Release();
    }
    return object;
}

IAccessible* ParentOf(IAccessible* object)
{
    IDispatch* parent = nullptr;
    object->get_accParent(&parent);
    return Accessible(parent);
}

// While the warning box is up, the box disables the notice's window only, as Windows' own boxes
// do: the buttons keep their look, and a press that reaches one is dropped. Screen readers read
// the form's object and the parts it paints as unavailable, and hear of each change of state;
// afterwards all is available again and the focus is back on the control that had it.
struct WhileBoxIsUp {
    bool formEnabled = true, exitEnabled = false;
    long formState = 0, textState = 0;
} whileBoxIsUp;
HWND exitButton = nullptr;
std::vector<std::pair<HWND, LONG>> stateChanges;  // the window and child of each event

TEST(WarningBox, DisablesTheNoticeOnlyAndScreenReadersHearOfIt)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    exitButton = FindWindowExW(form, nullptr, L"Button", L"Exit");
    ASSERT_NE(exitButton, nullptr);
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
            if (object == OBJID_CLIENT && GetWindowTextLengthW(hwnd) > 0)
                stateChanges.emplace_back(hwnd, child);
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        HWND form = GetParent(exitButton);
        whileBoxIsUp.formEnabled = IsWindowEnabled(form);
        whileBoxIsUp.exitEnabled = IsWindowEnabled(exitButton);
        SendMessageW(exitButton, BM_CLICK, 0, 0);  // as a screen reader presses it
        if (IAccessible* object = ClientObject(form)) {
            whileBoxIsUp.formState = StateOf(object, CHILDID_SELF).value_or(0);
            whileBoxIsUp.textState = StateOf(object, 2).value_or(0);  // "Dear User, "
            object->Release();
        }
        PostMessageW(FindWindowW(nullptr, L"Warning"), WM_COMMAND, IDOK, 0);
    });
    const std::size_t before = stateChanges.size();
    MessageDlg("Could not launch default Internet Browser", mtWarning, {mbOK}, 0);
    for (int i = 0; i < 20; ++i) {  // events out of context come through the message queue
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    UnhookWinEvent(hook);

    EXPECT_FALSE(whileBoxIsUp.formEnabled) << "the box disables its owner";
    EXPECT_TRUE(whileBoxIsUp.exitEnabled) << "Exit keeps its look";
    EXPECT_FALSE(Application->Terminated()) << "Exit pressed under the box does nothing";
    EXPECT_TRUE(whileBoxIsUp.formState & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(whileBoxIsUp.textState & STATE_SYSTEM_UNAVAILABLE);
    IAccessible* object = ClientObject(form);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(StateOf(object, CHILDID_SELF).value_or(-1) & STATE_SYSTEM_UNAVAILABLE) << "available again";
    EXPECT_FALSE(StateOf(object, 2).value_or(-1) & STATE_SYSTEM_UNAVAILABLE) << "available again";
    const auto told = [&](LONG child) {
        return std::ranges::count(stateChanges.begin() + static_cast<std::ptrdiff_t>(before), stateChanges.end(),
                                  std::pair(form, child));
    };
    EXPECT_EQ(told(CHILDID_SELF), 2) << "the form's state: once as the box came, once as it went";
    EXPECT_EQ(told(2), 2) << "a text's state";
    EXPECT_EQ(told(11), 0) << "Exit's state does not change";
    EXPECT_EQ(GetFocus(), exitButton);
    object->Release();
    delete frmSetup;
}

// A button's object is the same read from the form downward and from the button upward (its
// client area's, as its focus events give it): its parent is the form's object either way.
TEST(ScreenReaders, ReadTheSameTreeDownwardAndUpward)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    IAccessible* object = ClientObject(form);
    ASSERT_NE(object, nullptr);
    IDispatch* down = nullptr;
    ASSERT_EQ(object->get_accChild(Child(11), &down), S_OK);
    IAccessible* downward = Accessible(down);
    IAccessible* upward = ClientObject(FindWindowExW(form, nullptr, L"Button", L"Exit"));
    ASSERT_TRUE(downward && upward);
    for (IAccessible* exit : {downward, upward}) {
        EXPECT_EQ(NameOf(exit), L"Exit");
        HWND window = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(exit, &window), S_OK);
        EXPECT_EQ(window, FindWindowExW(form, nullptr, L"Button", L"Exit"));
        IAccessible* parent = ParentOf(exit);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(NameOf(parent), L"Quillbrook New Release Info") << "the form's object is the parent";
        parent->Release();
        exit->Release();
    }
    object->Release();
    delete frmSetup;
}

// A screen reader that passes no place for an answer is told so, not answered in a crash: by
// the form's object and by a button's.
TEST(ScreenReaders, NoPlaceForTheAnswerIsRefused)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    const VARIANT self = Child(CHILDID_SELF);
    long n = 0;
    for (HWND window : {form, FindWindowExW(form, nullptr, L"Button", L"Exit")}) {
        IAccessible* object = ClientObject(window);
        ASSERT_NE(object, nullptr);
        const bool isForm = window == form;
        const struct {
            const char* call;
            HRESULT result;
        } calls[] = {
            {"get_accParent", object->get_accParent(nullptr)},
            {"get_accChildCount", object->get_accChildCount(nullptr)},
            {"get_accChild", object->get_accChild(Child(1), nullptr)},
            {"get_accName", object->get_accName(self, nullptr)},
            {"get_accValue", object->get_accValue(self, nullptr)},
            {"get_accDescription", object->get_accDescription(self, nullptr)},
            {"get_accRole", object->get_accRole(self, nullptr)},
            {"get_accState", object->get_accState(self, nullptr)},
            {"get_accFocus", object->get_accFocus(nullptr)},
            {"get_accDefaultAction", object->get_accDefaultAction(isForm ? Child(1) : self, nullptr)},
            {"accLocation", object->accLocation(&n, &n, &n, nullptr, self)},
            {"accHitTest", object->accHitTest(0, 0, nullptr)},
            {"accNavigate", object->accNavigate(NAVDIR_NEXT, self, nullptr)},
        };
        for (const auto& call : calls)
            EXPECT_EQ(call.result, E_POINTER) << (isForm ? "the form's " : "Exit's ") << call.call;
        object->Release();
    }
    delete frmSetup;
}

// A reader that walks the form's parts by navigation meets them in reading order, a button as
// its window's object, and nothing beyond either end.
TEST(ScreenReaders, NavigateThePartsInReadingOrder)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    IAccessible* object = ClientObject(form);
    ASSERT_NE(object, nullptr);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    // Each step as the reader reads it: a part's number, or the name of a button's object.
    const auto step = [&](long direction, long from) {
        VARIANT end;
        VariantInit(&end);
        const HRESULT result = object->accNavigate(direction, Child(from), &end);
        if (result != S_OK)
            return std::wstring(L"result ") + std::to_wstring(result);
        if (end.vt == VT_I4)
            return std::to_wstring(end.lVal);
        IAccessible* button = Accessible(end.vt == VT_DISPATCH ? end.pdispVal : nullptr);
        const std::wstring name = button ? NameOf(button) : L"?";
        if (button)
            button->Release();
        return name;
    };
    EXPECT_EQ(step(NAVDIR_FIRSTCHILD, CHILDID_SELF), L"1");
    EXPECT_EQ(step(NAVDIR_LASTCHILD, CHILDID_SELF), L"Exit");
    EXPECT_EQ(step(NAVDIR_NEXT, 1), L"2");
    EXPECT_EQ(step(NAVDIR_PREVIOUS, 2), L"1");
    EXPECT_EQ(step(NAVDIR_NEXT, 7), L"Download Now");
    EXPECT_EQ(step(NAVDIR_PREVIOUS, 1), L"result 1") << "nothing before the first";
    EXPECT_EQ(step(NAVDIR_NEXT, count), L"result 1") << "nothing after the last";
    EXPECT_EQ(step(NAVDIR_NEXT, CHILDID_SELF), L"result 1") << "the form has no siblings here";
    EXPECT_EQ(step(NAVDIR_RIGHT, 1), L"result " + std::to_wstring(E_NOTIMPL));
    EXPECT_EQ(step(NAVDIR_NEXT, count + 1), L"result " + std::to_wstring(E_INVALIDARG));
    object->Release();
    delete frmSetup;
}

// A button's object that a screen reader holds after the notice has gone answers that it is
// disconnected, as the form's does, and never with what it knew; while the button is there, its
// siblings are left to the form's object, and it holds no parts of its own.
TEST(ScreenReaders, AButtonsObjectKnowsItsPlaceAndOutlivesItsWindowSafely)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    IAccessible* exit = ClientObject(FindWindowExW(form, nullptr, L"Button", L"Exit"));
    IAccessible* notice = ClientObject(form);
    ASSERT_TRUE(exit && notice);
    VARIANT end;
    VariantInit(&end);
    EXPECT_EQ(exit->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end), S_FALSE);
    EXPECT_EQ(end.vt, VT_EMPTY);
    EXPECT_EQ(exit->accNavigate(NAVDIR_NEXT, Child(CHILDID_SELF), &end), E_NOTIMPL);
    delete frmSetup;

    for (IAccessible* object : {exit, notice}) {
        const char* which = object == exit ? "Exit's " : "the form's ";
        BSTR name = nullptr;
        EXPECT_EQ(object->get_accName(Child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED) << which << "name";
        EXPECT_EQ(name, nullptr);
        VARIANT state;
        VariantInit(&state);
        EXPECT_EQ(object->get_accState(Child(CHILDID_SELF), &state), CO_E_OBJNOTCONNECTED) << which << "state";
        long left = 0, top = 0, width = 0, height = 0;
        EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), CO_E_OBJNOTCONNECTED)
            << which << "place";
        EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), CO_E_OBJNOTCONNECTED) << which << "action";
        object->Release();
    }
}

}  // namespace
