#pragma once

// Every test meets the framework as a program does when it starts: an application and a screen
// of its own, whatever the test before it left behind (a request to end, forms, a busy cursor).
// Added to GoogleTest's listeners by each test program's main.

#include "forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class FreshApplication : public testing::EmptyTestEventListener {
public:
    // `resetPlatform` puts the platform back as a program finds it, before each test.
    explicit FreshApplication(std::function<void()> resetPlatform = nullptr) : resetPlatform_(std::move(resetPlatform))
    { }

    void OnTestStart(const testing::TestInfo&) override
    {
        if (resetPlatform_)
            resetPlatform_();
        application_ = std::make_unique<TApplication>();
        screen_ = std::make_unique<TScreen>();
        Application = application_.get();
        Screen = screen_.get();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        Screen->SetCursor(crDefault);
        application_.reset();  // frees the forms that the test left
        screen_.reset();
        Application = program_;
        Screen = programScreen_;
    }

private:
    std::function<void()> resetPlatform_;
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<TScreen> screen_;
    TApplication* program_ = Application;
    TScreen* programScreen_ = Screen;
};
