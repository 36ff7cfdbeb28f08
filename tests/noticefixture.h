#pragma once

// The notice form as the program creates it, for tests that run in the test process.

#include "qbsetupMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Answers every message box that opens with its first button, noting "caption|text" of each.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back((box->windowTitle() + "|" + box->text()).toStdString());
                box->buttons().at(0)->click();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> boxes;

private:
    QTimer timer_;
};

inline const char DownloadAddress[] = "http://quillbrook.example/fileqb/Quillbrook_Setup_1.3.2.217.exe";
inline const char HomePageAddress[] = "http://quillbrook.example/indexqb.htm";
