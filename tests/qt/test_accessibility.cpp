// What a screen reader is told about the notice window through the Qt driver.

#include "qtfixture.h"

#include <QAccessible>

namespace {

struct Reading {
    QAccessible::Role role;
    const char* spoken;  // its accessible name
};

TEST_F(NoticeForm, ScreenReadersMeetTheNoticeAsItReads)
{
    QAccessibleInterface* window = FormAccessible();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Quillbrook New Release Info");
    EXPECT_EQ(window->role(), QAccessible::Dialog) << "a dialog frame is announced as a dialog";
    EXPECT_EQ(window->text(QAccessible::Description).toStdString(),
              "Dear User, The version of Quillbrook you are trying to install is out of date and has been replaced by "
              "a newer release. Please, visit " + std::string(SiteHost) +
                  " or press on the 'Download Now' button below to get the latest version of the program. " +
                  VersionLine);

    // In reading order, the buttons in their places: the texts, the links and the named logo,
    // decorative pictures left out. The texts are paragraphs of the window's message, which its
    // description gives whole: screen readers read a dialog's loose labels in place of its
    // description.
    const Reading readings[] = {
        {QAccessible::Graphic, "Quillbrook"},
        {QAccessible::Paragraph, "Dear User, "},
        {QAccessible::Paragraph,
         "      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer "
         "release."},
        {QAccessible::Paragraph, "        Please, visit "},
        {QAccessible::Link, SiteHost},
        {QAccessible::Paragraph, " or  press on the "},
        {QAccessible::Paragraph, "'Download Now' button below to get the latest version of the program."},
        {QAccessible::Button, "Download Now"},
        {QAccessible::Paragraph, VersionLine},
        {QAccessible::Link, SiteHost},
        {QAccessible::Button, "Exit"},
    };
    ASSERT_EQ(window->childCount(), static_cast<int>(std::size(readings)));
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(child->role(), readings[i].role) << i;
        EXPECT_EQ(child->text(QAccessible::Name).toStdString(), readings[i].spoken) << i;
        EXPECT_EQ(child->parent(), window) << i;
        EXPECT_EQ(window->indexOfChild(child), i) << i;
        EXPECT_EQ(window->child(i), child) << "the same child each time";
    }
    QAccessibleInterface* download = AccessibleChild(QAccessible::Button, "Download Now");
    QAccessibleInterface* logo = AccessibleChild(QAccessible::Graphic, "Quillbrook");
    ASSERT_TRUE(download && logo);
    EXPECT_TRUE(download->text(QAccessible::Description).isEmpty())
        << "the download address stays hidden, as it does from the tooltip";
    // Places are on the screen, where a screen reader's pointer and magnifier look: the window
    // where its client area is, the logo where the description puts it within that (400, 0).
    const QPoint client = WidgetOfControl(frmSetup)->mapToGlobal(QPoint(0, 0));
    ASSERT_NE(client, QPoint(0, 0)) << "a window at the screen's origin would not tell screen from window places";
    EXPECT_EQ(window->rect().topLeft(), client);
    EXPECT_EQ(logo->rect(), QRect(client + QPoint(400, 0), QSize(185, 46)));
    EXPECT_EQ(window->childAt(client.x() + 492, client.y() + 23), logo);
    // Nothing painted lies under the button here: what lies above what is the model's rule, tested there.
    EXPECT_EQ(window->childAt(client.x() + 300, client.y() + 210), download) << "a button found where it stands";
}

}  // namespace
