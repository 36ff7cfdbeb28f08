#pragma once

// Starting the toolkit for the program.

class QApplication;

// Qt's application on the window system that the user named or that can be reached, with the
// program's name and no argument of the command line; only Qt's installed plug-ins are loaded,
// no session manager is told of the program, and it is given a runtime folder that needs no
// making. Throws Exception, saying why, when no display can be reached.
QApplication* StartToolkit();
