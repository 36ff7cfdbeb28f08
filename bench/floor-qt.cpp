// The toolkit's floor of the start-up benchmark: the least Qt Widgets program of the notice's
// kind, as Qt makes any program on the desktop at hand: a window of the notice's caption and
// fixed size with a text and two push buttons; Return presses Exit, which ends it with exit
// code 0.
//   floor-qt CAPTION TEXT

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? argv[1] : "floor-qt");
    window.setFixedSize(589, 302);
    QLabel text(argc > 2 ? argv[2] : "", &window);
    text.setWordWrap(true);
    text.setGeometry(145, 63, 405, 60);
    QPushButton download("Download Now", &window);
    download.setGeometry(254, 194, 158, 36);
    QPushButton exit("Exit", &window);
    exit.setGeometry(502, 273, 75, 25);
    exit.setAutoDefault(true);
    QObject::connect(&exit, &QPushButton::clicked, &application, &QApplication::quit);
    window.show();
    exit.setFocus();
    return application.exec();
}
