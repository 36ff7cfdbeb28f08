#pragma once

#include "graphics.h"

#include <string>

struct RecordedRequest {
    std::string address;
    int showCommand = 0;
    TCursor cursor = crDefault;
    Qt::CursorShape shownCursor = Qt::ArrowCursor;
    bool cursorOverridden = false;
    bool terminated = false;
};

extern RecordedRequest LastRequest;
extern int NextResult;
extern bool ThrowOnRequest;
