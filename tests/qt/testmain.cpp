// Runs the tests with the toolkit up, drawing off screen unless a display is chosen, each on a
// fresh application and within a limit of its own.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "freshapplication.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The toolkit's visible top-level windows, one a line: a box with its text.
std::string ShownWindows()
{
    std::string shown;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        shown += "  \"" + window->windowTitle().toStdString() + "\" (" + window->metaObject()->className() + ")";
        if (const auto* box = qobject_cast<const QMessageBox*>(window))
            shown += ": " + box->text().toStdString();
        shown += "\n";
    }
    return shown.empty() ? "  none\n" : shown;
}

// A test that runs past its limit ends the program, naming the test and the windows shown then
// (the box or window it waits on). The timer fires in every event loop, a box's included; a test
// stuck where no events are handled is ended by CTest's limit of each test, a little later.
class TestLimit : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override
    {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        QObject::connect(timer_.get(), &QTimer::timeout, [name] {
            std::printf("FAIL: %s did not end within its limit of %lld s; the windows shown then:\n%s", name.c_str(),
                        static_cast<long long>(Limit.count()), ShownWindows().c_str());
            std::fflush(stdout);
            std::_Exit(EXIT_FAILURE);
        });
        timer_->start(Limit);
    }

    void OnTestEnd(const testing::TestInfo&) override { timer_.reset(); }

private:
    static constexpr std::chrono::seconds Limit{30};
    std::unique_ptr<QTimer> timer_;
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshApplication);
    testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
    return RUN_ALL_TESTS();
}
