#pragma once

// The notice form as the program creates it, for tests that run in the test process.

#include "qbsetupMain.h"

#include <gtest/gtest.h>

class NoticeForm : public testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Application->CreateForm(&frmSetup);
        ASSERT_NE(frmSetup, nullptr);
    }
    void TearDown() override { delete frmSetup; }
};

// The release values, as the notice's sources hold them (the build reads them there).
inline const char DownloadAddress[] = RELEASE_DOWNLOAD;
inline const char HomePageAddress[] = RELEASE_HOME_PAGE;
inline const char SiteHost[] = RELEASE_SITE_HOST;
inline const char VersionLine[] = RELEASE_VERSION_LINE;
