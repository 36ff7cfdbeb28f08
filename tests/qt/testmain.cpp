// Runs the tests with the toolkit up, drawing off screen unless a display is chosen, each on a
// fresh application.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "freshapplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshApplication);
    return RUN_ALL_TESTS();
}
