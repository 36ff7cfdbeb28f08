// What a screen reader is told about the notice window.

#include "noticefixture.h"

#include <QAccessible>

namespace {

// Qt owns the interface it returns, so callers must not delete it. The result can be null, which
// is why the tests assert before using it when they walk the controls.
QAccessibleInterface* Accessible(TControl* control)
{
    return QAccessible::queryAccessibleInterface(control->Widget());
}

// One expected row; the name is looked up among the form's components, and the spoken text is
// compared in full, spaces included.
struct Reading {
    const char* name;        // the control
    QAccessible::Role role;
    const char* spoken;      // its accessible name
};

TEST_F(NoticeForm, ScreenReadersMeetTheNoticeAsItReads)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(frmSetup->Widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Quillbrook New Release Info");

    // The leading, trailing and doubled spaces are part of the expected names. Trimming them here
    // would make the comparison fail, as nothing is normalised on either side.
    const Reading readings[] = {
        {"Label3", QAccessible::StaticText, "Dear User, "},
        {"Label2", QAccessible::StaticText,
         "      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer release."},
        {"Label4", QAccessible::StaticText, "        Please, visit "},
        {"Label10", QAccessible::Link, "quillbrook.example"},
        {"Label5", QAccessible::StaticText, " or  press on the "},
        {"Label6", QAccessible::StaticText, "'Download Now' button below to get the latest version of the program."},
        {"bbtnDownloadNow", QAccessible::Button, "Download Now"},
        {"Label12", QAccessible::StaticText, "Last Version: v1.3.2 - 2012 June"},
        {"Label11", QAccessible::Link, "quillbrook.example"},
        {"btnExit", QAccessible::Button, "Exit"},
        {"Image2", QAccessible::Graphic, "Quillbrook"},
        {"imgAppBigLogoAbout", QAccessible::Graphic, ""},
        {"imgAppBlueLineAbout2", QAccessible::Graphic, ""},
        {"imgBottomBar", QAccessible::Graphic, ""},
    };
    for (const Reading& r : readings) {
        // The cast gives null for a component that is not a TControl as well as for a null lookup.
        // The assertions end the whole test at that row, while a wrong role or name is reported
        // and the remaining rows are still checked.
        auto* control = dynamic_cast<TControl*>(frmSetup->FindComponent(r.name));
        ASSERT_NE(control, nullptr) << r.name;
        QAccessibleInterface* accessible = Accessible(control);
        ASSERT_NE(accessible, nullptr) << r.name;
        EXPECT_EQ(accessible->role(), r.role) << r.name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), r.spoken) << r.name;
    }
    // The button's hint holds the address it opens, so a description taken from the hint would
    // read that address aloud.
    EXPECT_TRUE(Accessible(frmSetup->bbtnDownloadNow)->text(QAccessible::Description).isEmpty())
        << "the download address stays hidden, as it does from the tooltip";
}

TEST_F(NoticeForm, AScreenReaderCanFollowASiteLink)
{
    QAccessibleActionInterface* actions = Accessible(frmSetup->Label11)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Comparing the whole list means that pressing must be offered and nothing else beside it. The
    // action is not carried out here.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // A plain label must still supply an action interface, since it is used unchecked; what sets
    // it apart from a link is the empty list.
    EXPECT_TRUE(Accessible(frmSetup->Label2)->actionInterface()->actionNames().isEmpty());
}

}  // namespace
