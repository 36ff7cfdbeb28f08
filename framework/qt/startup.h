#pragma once

// Starting the toolkit for the program.

#include <optional>
#include <string>
#include <vector>

class QApplication;

// Qt's application on the window system that the user named or that can be reached, with the
// program's name and no argument of the command line; only Qt's installed plug-ins are loaded,
// no session manager is told of the program, it is given a runtime folder that needs no making,
// and, where no session bus runs, none is started. Throws Exception, saying why, when no display
// can be reached. Before any thread of the program's: the environment is written here only.
QApplication* StartToolkit();

// A variable that the program changed for the toolkit's start, as the program was given it
// (no value: it was not set).
struct GivenVariable {
    std::string name;
    std::optional<std::string> value;
};
// The variables changed for the toolkit's start, as given: the browser is started with these.
const std::vector<GivenVariable>& EnvironmentAsGiven();
