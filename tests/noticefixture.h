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

inline const char DownloadAddress[] = "http://quillbrook.example/fileqb/Quillbrook_Setup_1.3.2.217.exe";
inline const char HomePageAddress[] = "http://quillbrook.example/indexqb.htm";
