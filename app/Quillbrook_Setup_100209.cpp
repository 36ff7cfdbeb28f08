// The program: shows the notice that this setup is out of date, until the user leaves it.

#include "program.h"

int main()
{
    return RunProgram();
}
