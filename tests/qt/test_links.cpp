// The link actions with the real desktop lookup: a private handler for http addresses that
// notes each address it is given.

#include "qtfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// The desktop's lookup reads where its handlers live once per process: one private desktop
// for every test, whose http handler is a script that each test writes anew, or leaves out
// so that the handler cannot start.
class PrivateDesktop {
public:
    PrivateDesktop()
    {
        for (const char* dir : {"data/applications", "config", "none"})
            QDir().mkpath(home_.filePath(dir));
        setenv("XDG_DATA_HOME", qPrintable(home_.filePath("data")), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(home_.filePath("config")), 1);
        setenv("XDG_DATA_DIRS", qPrintable(home_.filePath("none")), 1);
        setenv("XDG_CONFIG_DIRS", qPrintable(home_.filePath("none")), 1);
        Write(home_.filePath("data/applications/recorder.desktop"),
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + Browser() +
                  " %u\nMimeType=x-scheme-handler/http;\n");
        Write(home_.filePath("config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n");
    }
    QString Browser() const { return home_.filePath("browser.sh"); }
    QString Path(const QString& name) const { return home_.filePath(name); }

    static void Write(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private:
    QTemporaryDir home_;
};

class Links : public NoticeForm {
protected:
    void SetUp() override
    {
        static PrivateDesktop desktop;
        desktop_ = &desktop;
        static int tests = 0;  // a file of its own, which no earlier test's browser can reach
        opened_ = desktop.Path("opened") + QString::number(++tests);
        QFile::remove(desktop.Browser());
        NoticeForm::SetUp();
    }

    void RegisterBrowser()
    {
        const QString script = desktop_->Browser();
        PrivateDesktop::Write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened_ + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The addresses the handler has been given, once there are `count` of them.
    QStringList Opened(int count)
    {
        QStringList lines;
        (void)QTest::qWaitFor([&] {
            QFile file(opened_);
            if (file.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            return lines.size() >= count;
        }, 10000);
        return lines;
    }

    // What the handler had been given before a sentinel address, which the test hands it last
    // through the same desktop lookup (gio open): a browser that the program started has had
    // its say by then.
    QStringList OpenedBeforeASentinel()
    {
        const QString sentinel = "http://sentinel.invalid/";
        if (QProcess::execute("gio", {"open", sentinel}) != 0)
            return {"the sentinel could not be handed over"};
        QStringList lines;
        (void)QTest::qWaitFor([&] {
            lines = Opened(1);
            return lines.contains(sentinel);
        }, 10000);
        if (!lines.removeOne(sentinel))
            return {"the sentinel never arrived"};
        return lines;
    }

    static void Click(TControl* control) { ClickOn(control); }

    void ExpectEnded()
    {
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

private:
    const PrivateDesktop* desktop_ = nullptr;
    QString opened_;
};

const std::string Base = "http://quillbrook.example/";

// What a click on a link, or on Download Now with the address its hint is given, has the
// browser open; an empty address: nothing opened, one warning.
struct LinkCase {
    const char* name;
    const char* control;
    std::string hint;  // empty: the description's own
    std::string opened;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkActions : public Links, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkActions, OpenWhatTheyShowOrWarnThenEndTheProgram)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    auto* control = dynamic_cast<TControl*>(frmSetup->FindComponent(GetParam().control));
    ASSERT_NE(control, nullptr);
    if (!GetParam().hint.empty())
        control->SetHint(GetParam().hint);
    Click(control);
    const QString opened = QString::fromStdString(GetParam().opened);
    if (GetParam().opened.empty()) {
        EXPECT_EQ(answerer.boxes, std::vector<std::string>{"Warning|Could not launch default Internet Browser"});
        EXPECT_EQ(OpenedBeforeASentinel(), QStringList{}) << "not opened, not even cut short";
    } else {
        EXPECT_TRUE(answerer.boxes.empty());
        EXPECT_EQ(OpenedBeforeASentinel(), QStringList{opened});
    }
    ExpectEnded();
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkActions,
    testing::Values(LinkCase{"UpperSiteLink", "Label10", "", HomePageAddress},
                    LinkCase{"LowerSiteLink", "Label11", "", HomePageAddress},
                    LinkCase{"DownloadNow", "bbtnDownloadNow", "", DownloadAddress},
                    LinkCase{"DownloadNowWithAnotherHint", "bbtnDownloadNow",
                             "http://quillbrook.example/fileqb/next.exe", "http://quillbrook.example/fileqb/next.exe"},
                    LinkCase{"AnAddressOfSeventyNineCharacters", "bbtnDownloadNow",
                             Base + std::string(79 - Base.size(), 'a'), Base + std::string(79 - Base.size(), 'a')},
                    LinkCase{"AnAddressOfEightyCharacters", "bbtnDownloadNow",
                             Base + std::string(80 - Base.size(), 'b'), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Links, WhenTheBrowserCannotStartOneWarningShowsAndTheProgramEnds)
{
    BoxAnswerer answerer;
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(answerer.boxes, std::vector<std::string>{"Warning|Could not launch default Internet Browser"});
    EXPECT_FALSE(answerer.busyOverBox) << "the box shows the normal arrow";
    ExpectEnded();
}

// While the warning is up, what the form paints (texts, links, logo) reports itself unavailable
// to screen readers, and offers no action; the buttons, which the box's modality guards, stay
// as they are.
TEST_F(Links, WhileTheWarningIsUpScreenReadersMeetThePaintedPartsAsUnavailable)
{
    bool boxSeen = false;
    std::vector<std::string> availableWhileBoxIsUp, actionsWhileBoxIsUp;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxSeen = true;
        QAccessibleInterface* window = FormAccessible();
        for (int i = 0; window && i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            const std::string name = child->text(QAccessible::Name).toStdString();
            if (!child->state().disabled)
                availableWhileBoxIsUp.push_back(name);
            if (child->role() != QAccessible::Button && child->actionInterface() &&
                !child->actionInterface()->actionNames().isEmpty())
                actionsWhileBoxIsUp.push_back(name);
        }
        box->buttons().at(0)->click();
    });
    timer.start(10);
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(availableWhileBoxIsUp, (std::vector<std::string>{"Download Now", "Exit"}));
    EXPECT_TRUE(actionsWhileBoxIsUp.empty()) << actionsWhileBoxIsUp.front();
    ExpectEnded();
}

TEST_F(Links, OnceTheProgramIsEndingAFurtherClickDoesNothing)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    Click(frmSetup->Label10);
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(OpenedBeforeASentinel(), QStringList{HomePageAddress});
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(Links, AScreenReaderCanFollowASiteLink)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    QAccessibleInterface* site = AccessibleChild(QAccessible::Link, SiteHost);
    QAccessibleInterface* greeting = AccessibleChild(QAccessible::Paragraph, "Dear User, ");
    ASSERT_TRUE(site && greeting);
    QAccessibleActionInterface* link = site->actionInterface();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_TRUE(greeting->actionInterface()->actionNames().isEmpty()) << "a plain text has no action";
    link->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Opened(1), QStringList{HomePageAddress});
    ExpectEnded();
    EXPECT_TRUE(answerer.boxes.empty());
}

}  // namespace
