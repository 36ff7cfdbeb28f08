// The link actions with the real desktop lookup: a private handler for http addresses that
// notes each address it is given.

#include "qtfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

class Links : public NoticeForm {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        opened_ = home_.filePath("opened");
        for (const char* dir : {"data/applications", "config", "none"})
            QDir().mkpath(home_.filePath(dir));
        setenv("XDG_DATA_HOME", qPrintable(home_.filePath("data")), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(home_.filePath("config")), 1);
        setenv("XDG_DATA_DIRS", qPrintable(home_.filePath("none")), 1);
        setenv("XDG_CONFIG_DIRS", qPrintable(home_.filePath("none")), 1);
        NoticeForm::SetUp();
    }

    void RegisterBrowser()
    {
        const QString script = home_.filePath("browser.sh");
        Write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened_ + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write(home_.filePath("data/applications/recorder.desktop"),
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + script +
                  " %u\nMimeType=x-scheme-handler/http;\n");
        Write(home_.filePath("config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n");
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

    static void Click(TControl* control) { ClickOn(control); }

    void ExpectEnded()
    {
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

private:
    static void Write(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir home_;
    QString opened_;
};

class SiteLinks : public Links, public testing::WithParamInterface<const char*> {};

TEST_P(SiteLinks, OpenTheHomePageAndEndTheProgram)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    Click(dynamic_cast<TControl*>(frmSetup->FindComponent(GetParam())));
    EXPECT_EQ(Opened(1), QStringList{HomePageAddress});
    ExpectEnded();
    EXPECT_TRUE(answerer.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLinks, SiteLinks, testing::Values("Label10", "Label11"));

TEST_F(Links, TheDownloadButtonOpensWhatItsHintHoldsWhenClicked)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    auto* button = dynamic_cast<TBitBtn*>(frmSetup->FindComponent("bbtnDownloadNow"));
    ASSERT_NE(button, nullptr);
    button->SetHint("http://quillbrook.example/fileqb/next.exe");
    Click(button);
    EXPECT_EQ(Opened(1), QStringList{"http://quillbrook.example/fileqb/next.exe"});
    ExpectEnded();
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(Links, WithNoBrowserSetUpOneWarningShowsAndTheProgramEnds)
{
    BoxAnswerer answerer;
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(answerer.boxes, std::vector<std::string>{"Warning|Could not launch default Internet Browser"});
    ExpectEnded();
}

TEST_F(Links, OnceTheProgramIsEndingAFurtherClickDoesNothing)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    Click(frmSetup->Label10);
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(Opened(1), QStringList{HomePageAddress});
    QTest::qWait(300);
    EXPECT_EQ(Opened(1).size(), 1);
    EXPECT_TRUE(answerer.boxes.empty());
}

const std::string Base = "http://quillbrook.example/";

TEST_F(Links, AnAddressOfSeventyNineCharactersOpens)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    const std::string fits = Base + std::string(79 - Base.size(), 'a');
    frmSetup->bbtnDownloadNow->SetHint(fits);
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(Opened(1), QStringList{QString::fromStdString(fits)});
    EXPECT_TRUE(answerer.boxes.empty());
    ExpectEnded();
}

TEST_F(Links, AnAddressOfEightyCharactersIsNotOpenedButWarned)
{
    RegisterBrowser();
    BoxAnswerer answerer;
    frmSetup->bbtnDownloadNow->SetHint(Base + std::string(80 - Base.size(), 'b'));
    Click(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(answerer.boxes, std::vector<std::string>{"Warning|Could not launch default Internet Browser"});
    QTest::qWait(300);
    EXPECT_TRUE(Opened(0).isEmpty()) << "not opened, not even cut short";
    ExpectEnded();
}

}  // namespace
