// Components: finding them by name, and what an owner frees.

#include "classes.h"

#include <gtest/gtest.h>

namespace {

// Counts how many of its kind are alive, to see what an owner frees.
class Counted : public TComponent {
public:
    explicit Counted(TComponent* owner, const std::string& name = {}) : TComponent(owner)
    {
        SetName(name);
        ++alive;
    }
    ~Counted() override { --alive; }
    static inline int alive = 0;
};

TEST(Components, FindComponentIgnoresCaseAndFindsOnlyOwnedOnes)
{
    Counted owner(nullptr);
    auto* form = new Counted(&owner, "frmSetup");
    auto* grandchild = new Counted(form, "btnExit");

    EXPECT_EQ(owner.FindComponent("frmSetup"), form);
    EXPECT_EQ(owner.FindComponent("FRMSETUP"), form);
    EXPECT_EQ(owner.FindComponent("frmsetup"), form);
    EXPECT_EQ(owner.FindComponent("btnExit"), nullptr) << "only directly owned components are found";
    EXPECT_EQ(form->FindComponent("BtnExit"), grandchild);
    EXPECT_EQ(owner.FindComponent("frmSetup2"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Components, AnOwnerFreesWhatItOwnsAndAFreedComponentLeavesItsOwner)
{
    Counted::alive = 0;
    {
        Counted owner(nullptr);
        auto* a = new Counted(&owner, "a");
        new Counted(a, "a1");
        new Counted(&owner, "b");
        EXPECT_EQ(Counted::alive, 4);

        delete a;  // frees a1 too, and takes a off the owner's list
        EXPECT_EQ(Counted::alive, 2);
        ASSERT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0)->Name(), "b");
    }
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
